/*
 * Holds the shared text table and empties all its slots.
 */
#include "ui/UDataSet.h"

namespace UDataSet {

std::array<std::string, SlotCount> DataSet;

void Clear() {
    for (std::string& text : DataSet) text.clear();
}

} // namespace UDataSet
