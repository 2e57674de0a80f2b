// The faction's player messages and the loss records it turns into messages.
#include "factions/UFaction.h"

TGameEvents& TFaction::GetGameEvents() const {
    FGameEvents->FactionUID = UID;
    return *FGameEvents;
}

void TFaction::PostLossEvents() {
    TGameEvents& events = GetGameEvents();
    for (int32_t i = FLossList->Count() - 1; i >= 0; --i)
        events.MakeLossEvents(*FLossList->Get(i));
    FLossList->Clear();
}
