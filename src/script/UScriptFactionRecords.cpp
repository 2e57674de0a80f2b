// The faction information records that the turn rules read later: the
// unit types of the selected faction's transport assets, its revolter and
// uprising units, its scorched-earth chances, its naval pool and blockade
// values by region, and its lose and win morale levels. Unit types and
// regions are checked against their tables before a name is read, so no
// look-up ever goes outside them.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"

#include <algorithm>
#include <climits>

namespace {

int32_t RecInt(const std::string& text) { return ZUProcUtils::SafeStrToInt(text, true, 0); }

// A missing table counts as empty. RecIsUnitType then refuses every UID, so the keywords stop
// before a name is asked of a null table.
int32_t RecUnitTypeCount() { return UUnitDef::ListUnitDefs ? UUnitDef::ListUnitDefs->Count() : 0; }

// The unit type lies within 0 and the last one.
bool RecIsUnitType(int32_t uid) { return uid >= 0 && uid < RecUnitTypeCount(); }

// The name of a unit type already checked.
std::string RecUnitTypeName(int32_t uid) {
    // The table pointer is not tested here; RecIsUnitType has to have passed first, since it
    // cannot pass without a table.
    const TUnitDef* def = UUnitDef::ListUnitDefs->Get(uid);
    return def ? def->Name : std::string();
}

// The keyword's error line; one error.
int32_t RecRefuse(TScriptEngine& engine, const TLogValues& values) {
    // The 1 is handed straight on as the keyword's result, so a refused line ends at its first
    // error, unlike the value conditions, which add theirs up.
    engine.AddReportLine(values);
    return 1;
}

// SetNavalPool and SetBlockades: each pair (region, value) in order
// replaces the faction's value of the region, a 0 leaving none; the first
// region outside the map ends the line with the pairs before it applied.
int32_t RecSetRegionValues(TScriptEngine& engine, const std::vector<std::string>& params, TDoubleList TFaction::*list,
                           const std::string& keyword, const char* label) {
    TFaction* faction = engine.SelectedFaction;
    if (!faction) {
        engine.AddReportLine({"[Warning] " + keyword + ": No faction selected"});
        return 0;
    }
    if (params.size() % 2 != 0)
        return RecRefuse(engine, {"=> " + keyword + ": Need to give pairs of Region UID & value."});
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    TDoubleList& values = faction->*list;
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        const int32_t region = RecInt(params[i]), value = RecInt(params[i + 1]);
        // A null region table refuses the line at its first pair, which also lets the look-up
        // below use defs without another test.
        if (!defs || !defs->IsRegion(region))
            return RecRefuse(engine, {"=> " + keyword + ": The Region UID is not valid."});
        // IndexOfKey is below 0 for a region with no value yet, and then there is nothing to
        // delete. Deleting before adding keeps one entry for each region: 12|5|12|8 ends with 8
        // alone, 12|5|12|0 with no entry.
        const int32_t index = values.IndexOfKey(region);
        if (index >= 0) values.Delete(index);
        if (value != 0) values.Add(region, value);
        const TRegionDef* def = static_cast<const TMap*>(defs)->Get(region);
        engine.AddReportLine({keyword + ":", faction->GetName(), def ? def->Name : std::string(), label, value});
    }
    return 0;
}

// SetMoraleLevels (adding false) and ChgMoraleLevels (adding true); the
// sums are held within the 32-bit range.
int32_t RecMoraleLevels(TScriptEngine& engine, const std::vector<std::string>& params, bool adding,
                        const char* syntax, const char* noFaction, const char* head) {
    if (params.size() != 2) return RecRefuse(engine, {syntax});
    TFaction* faction = engine.SelectedFaction;
    if (!faction) return RecRefuse(engine, {noFaction});
    const int32_t lose = RecInt(params[0]), win = RecInt(params[1]);
    // One lambda serves both keywords. With a level of 30 and a value of -5, adding gives 25 and
    // setting gives -5. The sum is formed in 64 bits before it is clamped, since a 32-bit sum
    // could overflow first: 2147483640 + 100 is 2147483740 and is stored as 2147483647.
    const auto apply = [adding](int32_t& level, int32_t value) {
        level = adding ? int32_t(std::clamp<int64_t>(int64_t(level) + value, INT32_MIN, INT32_MAX)) : value;
    };
    apply(faction->MoraleLossLevel, lose);
    apply(faction->MoraleWinLevel, win);
    engine.AddReportLine({head, faction->GetName(), "Lose = ", faction->MoraleLossLevel, "Win = ",
                          faction->MoraleWinLevel});
    return 0;
}

} // namespace

// The unit types are all checked before the single call that stores them, so a refused line leaves
// the faction's assets untouched. The naval asset is an optional fourth parameter; further ones
// are not read.
int32_t TScriptEngine::SetTrsAssetsInfos(const std::vector<std::string>& params) {
    if (params.size() < 3)
        return RecRefuse(*this, {"=> SetTRSAssetsInfos, need to have exactly 3 parameters: Alias of UnitDef of the "
                                 "Locomotive Asset, Riverine Asset, Supply Net Unit (adv supply only), Naval "
                                 "Transport asset"});
    if (!SelectedFaction) return RecRefuse(*this, {"=> SetTRSAssetsInfos command, no faction selected"});
    const int32_t rail = RecInt(params[0]), river = RecInt(params[1]), supply = RecInt(params[2]);
    // UID 0 is accepted for rail and river. With 200 unit types the valid range is 0 to 199.
    if (!RecIsUnitType(rail))
        return RecRefuse(*this, {"=> SetTRSAssetsInfos command, the Rail Asset UnitDef UID given is either negative "
                                 "or above the units definitions UID. ",
                                 rail});
    if (!RecIsUnitType(river))
        return RecRefuse(*this, {"=> SetTRSAssetsInfos command, the River Asset UnitDef UID given is either negative "
                                 "or above the units definitions UID. ",
                                 river});
    // Supply here, and naval below, must also differ from 0. RecIsUnitType alone would accept 0,
    // so that case is tested apart.
    if (supply == 0 || !RecIsUnitType(supply))
        return RecRefuse(*this, {"=> SetTRSAssetsInfos command, the Supply Asset UnitDef UID given is either equals "
                                 "to zero (suspicious), negative or above the units definitions UID. ",
                                 supply});
    // -1 is passed on when no fourth parameter is given; it lies outside the range of unit types,
    // so it cannot be mistaken for a given one.
    int32_t naval = -1;
    if (params.size() > 3) {
        naval = RecInt(params[3]);
        if (naval == 0 || !RecIsUnitType(naval))
            return RecRefuse(*this, {"=> SetTRSAssetsInfos command, the Naval Asset UnitDef UID given is either "
                                     "equals to zero (suspicious), negative or above the units definitions UID. ",
                                     naval});
    }
    SelectedFaction->SetTransportAssetsUnitDef(rail, river, supply, naval);
    AddReportLine({"SetTRSAssetsInfos", SelectedFaction->GetName(), "New UIDs for Rail, River, Supply assets are:",
                   rail, river, supply});
    return 0;
}

// Of the four values only the unit type is checked against a table; the three chances are passed
// on as read, in the order of the syntax line: city raise, dismiss, convert.
int32_t TScriptEngine::SetRevoltersInfos(const std::vector<std::string>& params) {
    if (params.size() != 4)
        return RecRefuse(*this, {"=> SetRevoltersInfos, Syntax is SetRevolterInfos = "
                                 "RevolterUID|CityRaiseChance|DismissChance|ConvertChance"});
    if (!SelectedFaction) return RecRefuse(*this, {"=> SetRevoltersInfos command, no faction selected"});
    const int32_t revolter = RecInt(params[0]);
    if (!RecIsUnitType(revolter))
        return RecRefuse(*this, {"=> SetRevoltersInfos command, the UnitDef UID given is either negative or above "
                                 "the units definitions UID. ",
                                 revolter});
    SelectedFaction->SetRevoltersInfos(revolter, RecInt(params[1]), RecInt(params[2]), RecInt(params[3]));
    AddReportLine({"SetRevoltersInfos", SelectedFaction->GetName(), "Revolter Unit (UID/Name) is", revolter,
                   RecUnitTypeName(revolter)});
    return 0;
}

// Three unit types, a faction tag and a number go to the faction in one call, once the units and
// the tag have passed. The tag is turned into the UID of the faction definition, and that UID is
// what is handed over.
int32_t TScriptEngine::SetUprisingInfos(const std::vector<std::string>& params) {
    if (params.size() != 5)
        return RecRefuse(*this, {"=> SetUprisingInfos, Syntax is SetUprisingInfos = "
                                 "UnitUID_City;UnitUID_Wild;UnitUID_Other;FactionTag;PopPerUnit"});
    if (!SelectedFaction) return RecRefuse(*this, {"=> SetUprisingInfos command, no faction selected"});
    const int32_t city = RecInt(params[0]), wild = RecInt(params[1]), other = RecInt(params[2]);
    if (!RecIsUnitType(city) || !RecIsUnitType(wild) || !RecIsUnitType(other))
        return RecRefuse(*this, {"=> SetUprisingInfos command, One of the UnitDef UID given is either negative or "
                                 "above the units definitions UID. ",
                                 city, wild, other});
    const TFactionDefs* defs = UFactionDef::FactionDefs;
    const TFactionDef* receiving = defs ? defs->GetByTag(params[3]) : nullptr;
    // The order matters: with a null defs, receiving is null too, and the first test ends the
    // condition before defs->Count() is reached.
    if (!receiving || receiving->UID < 0 || receiving->UID >= defs->Count())
        return RecRefuse(*this, {"=> SetUprisingInfos command, FactionDef UID given is either negative or above the "
                                 "Factions definitions UID. "});
    const int32_t popPerUnit = RecInt(params[4]);
    SelectedFaction->SetUprisingInfos(city, wild, other, receiving->UID, popPerUnit);
    AddReportLine({"SetUprisingInfos", SelectedFaction->GetName(), "Uprising Units (UID/Name) are", city,
                   RecUnitTypeName(city), wild, RecUnitTypeName(wild), other, RecUnitTypeName(other),
                   "Receiving Faction", receiving->UID, receiving->Name, "Pop needed per unit", popPerUnit});
    return 0;
}

int32_t TScriptEngine::SetScorchEarthInfos(const std::vector<std::string>& params) {
    // The count alone chooses between the reset form and the full form, and any count other than 1
    // or 9 is refused.
    if (params.size() != 1 && params.size() != 9)
        return RecRefuse(*this, {"=> SetScorchEarthInfos, Syntax is either SetScorchEarthInfos = "
                                 "SupplyLossPercent|PillageChance|DepotBurnChance|FortBurnChance|VillageBurnChance|"
                                 "PlaceHolder1|PlaceHolder2|PlaceHolder3|PlaceHolder4 OR SetScorchEarthInfos = NULL"});
    if (!SelectedFaction) return RecRefuse(*this, {"=> SetScorchEarthInfos command, no faction selected"});
    // The reset form (one value, whatever it says) writes five zeros; the
    // four placeholders of the long form are not read.
    const bool reset = params.size() == 1;
    // Testing reset first keeps params[1] to params[4] from being indexed when the list holds a
    // single value.
    const auto value = [&](size_t i) { return reset ? 0 : RecInt(params[i]); };
    const auto shown = [&](size_t i) { return reset ? std::string("0") : params[i]; };
    SelectedFaction->SetScorchEarthInfos(value(0), value(1), value(2), value(3), value(4));
    AddReportLine({"SetScorchEarthInfos", SelectedFaction->GetName(), "SupplyLossPercent:", shown(0),
                   "PillageChance:", shown(1), "DepotBurnChance:", shown(2), "FortBurnChance:", shown(3),
                   "VillageBurnChance:", shown(4)});
    return 0;
}

// The pool is kept in CommerceRegions, one value for each region. Regions not named in the line
// keep theirs, and a value of 0 removes the region's entry.
int32_t TScriptEngine::SetNavalPool(const std::vector<std::string>& params) {
    return RecSetRegionValues(*this, params, &TFaction::CommerceRegions, "SetNavalPools", "Naval Pools set to:");
}

// Writes the same HarborBlockades list as AddHarborNoBlock, so each keyword can replace or, with
// 0, remove what the other has set for a region. The numbers are read by RecInt here and by
// ConditionInt there.
int32_t TScriptEngine::SetBlockades(const std::vector<std::string>& params) {
    return RecSetRegionValues(*this, params, &TFaction::HarborBlockades, "SetBlockades", "Blockade value set to:");
}

// Replaces both levels at once; a line cannot set one and leave the other out.
int32_t TScriptEngine::SetMoraleLevels(const std::vector<std::string>& params) {
    return RecMoraleLevels(*this, params, false, "=> Set Morale Levels , Syntax is SetMoraleLevels = Lose_Level;Win_Level",
                           "=> Set Morale Levels: No faction selected", "Set Morale Levels:");
}

int32_t TScriptEngine::ChgMoraleLevels(const std::vector<std::string>& params) {
    return RecMoraleLevels(*this, params, true,
                           "=> Change Morale Levels , Syntax is ChgMoraleLevels = Lose_Level;Win_Level",
                           "=> Change Morale Levels: No faction selected", "Change Morale Levels:");
}
