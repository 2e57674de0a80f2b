// The administration and diplomacy of a faction's rulers.
#include "factions/UFaction.h"

#include "affairs/URulers.h"

int32_t TFaction::GetRulerAdministration() const {
    return Rulers->GetAdministration();
}

int32_t TFaction::GetRulerDiplomacy() const {
    return Rulers->GetDiplomacy();
}
