// The administration of a faction's rulers.
#include "factions/UFaction.h"

#include "affairs/URulers.h"

int32_t TFaction::GetRulerAdministration() const {
    return Rulers->GetAdministration();
}
