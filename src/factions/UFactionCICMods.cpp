// The modifiers that the commanders-in-chief of the theaters give the
// faction's elements.
#include "factions/UFaction.h"

int32_t TFaction::GetCICAbiMod(int32_t theaterKey, int32_t slot) const {
    for (int32_t i = 0; i < CICAbiMods.Count(); ++i) {
        const TCICAbiMods* mods = CICAbiMods.Get(i);
        if (mods->TheaterID != theaterKey) continue;
        if (slot < 0 || slot >= TCICAbiMods::SlotCount) return 0;
        return mods->Mods[size_t(slot)];
    }
    return 0;
}
