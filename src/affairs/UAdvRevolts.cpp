/*
 * Resets a faction's revolt record and turns it into one line of text and back. Writing and
 * reading list the same seven numbers in the same order, and reading resets first, so a text it
 * turns away leaves the start values.
 */
#include "affairs/UAdvRevolts.h"

#include "core/ZUProcUtils.h"

namespace {

const std::string RevoltTag = "#Revolt#";

} // namespace

TAdvRevolts::TAdvRevolts(TFaction* faction) : Faction(faction) {}

// Faction is left as it is, so the record keeps its owner when UnSerialize calls this.
void TAdvRevolts::Reset() {
    Underway = false;
    RevoltStrength = RegenAmount = HitPool = MaxRegen = Regenerated = 0;
    LosePerc = 10;
    WinPerc = 50;
    RevoltForcePool.Clear();
    Locations.Clear();
    CityUp = CountryUp = -1;
}

std::string TAdvRevolts::Serialize() const {
    std::string text = RevoltTag + "PH0|";
    for (int32_t value : {RevoltStrength, RegenAmount, HitPool, MaxRegen, Regenerated, CityUp, CountryUp})
        text += ZUProcUtils::IntToString(value) + "|";
    text += "PH1|PH2|PH3|" + RevoltTag;
    text += RevoltForcePool.Serialize() + RevoltTag;
    return text + Locations.Serialize() + RevoltTag;
}

void TAdvRevolts::UnSerialize(const std::string& text) {
    Reset();
    const std::string trimmed = ZUProcUtils::Trim(text);
    if (trimmed.empty() || trimmed == "NULL" || trimmed == "0" || text.find(RevoltTag) == std::string::npos)
        return;
    const std::string values = ZUProcUtils::GetTextBetween(text, RevoltTag, 1);
    int32_t* const fields[] = {&RevoltStrength, &RegenAmount, &HitPool,  &MaxRegen,
                               &Regenerated,    &CityUp,      &CountryUp};
    // Field 1 holds the PH0 placeholder, so RevoltStrength is read from field 2 and CountryUp from
    // field 8; the array must keep the order Serialize writes.
    int32_t n = 2;
    for (int32_t* field : fields)
        *field = ZUProcUtils::GetIntField(values, n++, '|', 0, 0);
    RevoltForcePool.UnSerialize(ZUProcUtils::GetTextBetween(text, RevoltTag, 2), true);
    Locations.UnSerialize(ZUProcUtils::GetTextBetween(text, RevoltTag, 3), true);
}
