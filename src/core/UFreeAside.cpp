/*
 * Waits for the pending freeing, running it here if deferred; get() empties the future, so a
 * repeated Wait returns at once.
 */
#include "core/UFreeAside.h"

void TFreeAside::Wait() {
    if (FPending.valid()) FPending.get();
}
