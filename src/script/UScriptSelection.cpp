// The keywords that choose the faction and the regions the later lines act
// on: SelectFaction, SelectRegion, AddToRegList, AddToRegListFromAreas and
// PickFromRegList (the area placement is in UScriptEngine.cpp).
#include "script/UScriptEngine.h"

#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>

namespace UScriptSelection {

// The region exists on the map (a record of any other UID would describe
// a region that is not there).
bool IsMapRegion(const TGameSim* world, int32_t uid) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(uid) && world && world->RegionCmns() && world->RegionCmns()->Get(uid);
}

// One rule serves the NotEnemy option, the neighbour filter and IsRegionThreatened, so a change
// here moves all three together.
bool IsThreatened(const TRegion& record) { return record.IsBesieged(true, false); }

// Puts every land neighbour of the record that is not threatened into the
// bag with the weight.
template <typename TBag> void AddSafeNeighbours(TRegion& record, TBag& bag, double weight) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // Neighbours is read right below, so the list has to be built first. Null entries are skipped,
    // and without region definitions nothing enters the bag. When a caller repeats this for
    // several records, a neighbour common to two of them is passed to Add twice.
    record.BuildNeighbourList(true);
    for (TRegion* next : record.Neighbours)
        if (next && defs && defs->IsLandRegion(next->UID) && !IsThreatened(*next)) bag.Add(next->UID, weight, false);
}

} // namespace UScriptSelection

// Walks the parameters and lets the last one win. A number is taken as a UID and ends the call
// with 1 when no faction has it; other text is looked up as a tag and may leave no faction
// selected. An empty line changes no selection and returns 1.
int32_t TScriptEngine::SelectFaction(const std::vector<std::string>& params) {
    TGameSim* world = World();
    TFactions* factions = world ? world->Factions() : nullptr;
    int32_t lastUID = 0;
    for (const std::string& param : params) {
        const std::string text = ZUProcUtils::Trim(param);
        TFaction* found = nullptr;
        if (ZUProcUtils::IsNumeric(text)) {
            lastUID = ZUProcUtils::SafeStrToInt(text, true, 0);
            found = factions ? factions->GetFactionByUID(lastUID, false) : nullptr;
            if (!found) {
                AddReportLine({"=> SelectFaction, no faction selected, criteria: ", lastUID});
                return 1;
            }
        } else {
            found = FindFactionByTag(text);
        }
        // CMN is noted apart from the faction, so that the check after the loop accepts an empty
        // selection for it without a warning.
        CommonSelected = ZUProcUtils::UpperAsciiText(text) == "CMN";
        // Region records are held per faction, so the old faction's record must not survive the
        // switch. In a triggered run the new faction's record of the same UID replaces it;
        // otherwise the region selection is dropped. Naming the faction already selected keeps the
        // region, group and unit.
        if (found != SelectedFaction) {
            if (TriggeredRun && SelectedRegion && found)
                SetSelectedRegion(found->GetRegions().Fetch(SelectedRegion->UID, true));
            else
                SetSelectedRegion(nullptr);
            SelectedGroup = nullptr;
            SelectedUnit = nullptr;
            HQStack = nullptr;
        }
        SelectedFaction = found;
    }
    if (!SelectedFaction && !CommonSelected)
        AddReportLine({"[WARNING] SelectFaction, no faction selected, criteria: ", lastUID});
    else if (SelectedFaction)
        AddReportLine({"SelectFaction, selected:", SelectedFaction->GetName()});
    if (params.empty()) {
        AddReportLine({"=> SelectFaction, no valid parameter"});
        return 1;
    }
    return 0;
}

// Makes the region current and also adds its UID to SelectedRegions, the list PickFromRegList
// draws from. Returns 1 for a malformed line or an unknown region, and 0 when a valid line ends
// without a new selection.
int32_t TScriptEngine::SelectRegion(const std::vector<std::string>& params) {
    using namespace UScriptSelection;
    TGameSim* world = World();
    if (!SelectedFaction) {
        AddReportLine({"SelectRegion, at least one faction must be selected, selecting first faction"});
        SelectedFaction = world && world->Factions() && world->Factions()->Count() > 0
                              ? world->Factions()->GetFaction(0)
                              : nullptr;
    }
    if (params.empty() || params.size() > 4) {
        AddReportLine({"=> SelectRegion, erroneous number of params", int32_t(params.size()),
                       "Syntax: SelectRegion RgnUID[;NotEnemy][;NotAdj][;CondSkip]"});
        return 1;
    }
    const std::string first = ZUProcUtils::Trim(params[0]);
    const int32_t uid = ZUProcUtils::IsNumeric(first) ? ZUProcUtils::SafeStrToInt(first, true, -1) : -1;
    if (uid < 0) {
        AddReportLine({"=> SelectRegion, First parameter must be a region UID (check if the alias was translated "
                       "correctly):",
                       params[0]});
        return 1;
    }
    const auto has = [&params](const char* option) { return !FindOption(option, params).empty(); };
    // Once the list holds a region, a CondSkip line does nothing and keeps the current selection.
    // The option is read after the syntax and UID tests, so a malformed line still counts as an
    // error.
    if (has("CondSkip") && SelectedRegions.Count() > 0) return 0;
    TRegion* record = SelectedFaction && IsMapRegion(World(), uid)
                          ? SelectedFaction->GetRegions().Fetch(uid, true)
                          : nullptr;
    if (!record) {
        AddReportLine({"=> SelectRegion, Internal Error, no region found, criteria: ", uid});
        return 1;
    }
    const bool notEnemy = has("NotEnemy");
    if (!notEnemy || !IsThreatened(*record)) {
        SetSelectedRegion(record);
        SelectedRegions.AddValue(uid);
        AddReportLine({"SelectRegion,", uid, record->GetName(),
                       notEnemy ? "selected (NotEnemy mode but region is friendly)" : "selected (simple mode)"});
        return 0;
    }
    // NotAdj forbids a replacement from the neighbours, so a threatened region ends in an empty
    // selection. The list keeps what earlier lines put there.
    if (has("NotAdj")) {
        SetSelectedRegion(nullptr);
        AddReportLine({"SelectRegion, no valid selection, Selection is now empty."});
        return 0;
    }
    // The neighbours all weigh 1, so none is preferred. If the draw yields NoValue, the selection
    // and the list stay as they were and the line still returns 0.
    TRandomBag bag;
    AddSafeNeighbours(*record, bag, 1);
    const int32_t drawn = bag.Draw(false, false);
    if (drawn != ZUProcUtils::NoValue) {
        TRegion* chosen = SelectedFaction->GetRegions().Fetch(drawn, true);
        SetSelectedRegion(chosen);
        SelectedRegions.AddValue(drawn);
        AddReportLine({"SelectRegion,", chosen ? chosen->GetName() : std::string(), "selected"});
    }
    return 0;
}

int32_t TScriptEngine::AddToRegList(const std::vector<std::string>& params) {
    if (params.empty()) {
        AddReportLine({"=> Add to Region List: need to have a list of regions UID as an argument (alias allowed): "
                       "AddToRegList UID1;UID2;UID3"});
        return 1;
    }
    for (const std::string& param : params) {
        const std::string text = ZUProcUtils::Trim(param);
        // Entries that are not numbers or not on the map are passed over without a report; the
        // others still enter the list.
        if (!ZUProcUtils::IsNumeric(text)) continue;
        const int32_t uid = ZUProcUtils::SafeStrToInt(text, true, -1);
        if (UScriptSelection::IsMapRegion(World(), uid)) SelectedRegions.AddValue(uid);
    }
    AddReportLine({"Add to Region List: Added", int32_t(params.size()),
                   "in the current regions list, for a total of", SelectedRegions.Count()});
    return 0;
}

int32_t TScriptEngine::AddToRegListFromAreas(const std::vector<std::string>& params) {
    if (params.empty()) {
        AddReportLine({"=> AddToRegListFromAreas: need to have a list of Area UID as an argument (alias allowed): "
                       "AddToRegListFromAreas = AreaUID1;AreaUID2;AreaUID3[;<AreaCapitalOnly>]"});
        return 1;
    }
    const bool capitalOnly = !FindOption("AreaCapitalOnly", params).empty();
    // The option word has to come last, because the count just drops the final parameter:
    // "3;7;AreaCapitalOnly" has three parameters and leaves areas 3 and 7.
    const size_t areaCount = capitalOnly ? params.size() - 1 : params.size();
    const TAreas* areas = UArea::Areas;
    for (size_t i = 0; i < areaCount; ++i) {
        const std::string text = ZUProcUtils::Trim(params[i]);
        const int32_t uid = ZUProcUtils::IsNumeric(text) ? ZUProcUtils::SafeStrToInt(text, true, -1) : -1;
        // The UID serves as an index, so it must lie between 0 and Count - 1. An unknown area
        // stops the line with 1, but the regions of the areas before it stay in the list.
        if (!areas || uid < 0 || uid >= areas->Count()) {
            AddReportLine({"=> AddToRegListFromAreas:", "Unknown area alias", params[i]});
            return 1;
        }
        const TArea* area = areas->Get(uid);
        if (capitalOnly) {
            SelectedRegions.AddValue(area->GetMostValuableRegion());
        } else {
            for (int32_t r = 0; r < area->Count(); ++r) SelectedRegions.AddValue(area->GetValue(r));
        }
    }
    AddReportLine({"Add to Region List: Added", int32_t(params.size()),
                   "in the current regions list, for a total of", SelectedRegions.Count()});
    return 0;
}

// Weighs the usable regions of the list, scales the weights, draws one region, and turns to the
// neighbours when the draw gives nothing. Every path returns 0: finding no region is an outcome of
// the script, not an error.
int32_t TScriptEngine::PickFromRegList(const std::vector<std::string>& params) {
    using namespace UScriptSelection;
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"[Warning]  Pick From Region List: No faction selected"});
        return 0;
    }
    // Cleared before anything is weighed, so a failed pick leaves no region selected from an
    // earlier line.
    SetSelectedRegion(nullptr);
    if (SelectedRegions.Count() == 0) {
        AddReportLine({"[Warning] Pick From Region List: No region in the pick list."});
        return 0;
    }
    TGameSim* world = World();
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    const auto has = [&params](const char* option) { return !FindOption(option, params).empty(); };
    const bool notEnemy = has("NotEnemy"), allowBlocked = has("AllowBlocked"), noBias = has("NoBasicBias");
    // The options in the order their factors apply.
    const bool localRatio = has("FavorLocalRatio"), lackLocalRatio = has("FavorLackLocalRatio");
    const bool cityLevel = has("FavorCityLevel"), harborLevel = has("FavorHarborLevel");
    const bool fortLevel = has("FavorFortLevel"), lackLoyalty = has("FavorLackLoyalty");
    const bool loyalty = !FindOption("FavorLoyalty", params).empty();
    const bool vp = has("FavorVP"), ownObj = has("FavorOwnOBJ"), lackColPen = has("FavorLackColPen");
    const bool colPen = has("FavorColPen");
    const int32_t n = SelectedRegions.Count();
    // Earlier entries weigh more. Three regions get 6, 4 and 2; with sixty, the first eleven get
    // the cap of 100 and the twelfth gets 98. The last entry still gets 2, so position alone never
    // rules a region out.
    const auto basicWeight = [n](int32_t i) { return std::min<int64_t>(2 * int64_t(n) - 2 * i, 100); };
    std::vector<std::pair<int32_t, int64_t>> candidates;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t uid = SelectedRegions.GetValue(i);
        if (!commons || !IsMapRegion(World(), uid)) continue;
        TRegion* record = faction->GetRegions().Fetch(uid, true);
        const TRegionCmn* common = commons->Get(uid);
        if (!record || !common) continue;
        if (notEnemy && IsThreatened(*record)) continue;
        if (common->BlockState != 0 && !allowBlocked) continue;
        int64_t weight = noBias ? 100 : basicWeight(i);
        if (localRatio || lackLocalRatio) {
            // A weight of 6 with a ratio of 1.5 becomes 9 under FavorLocalRatio and 4 under
            // FavorLackLocalRatio. This step rounds, so moving it behind the products below could
            // change the result.
            const double ratio = commons->GetLocalPowerRatio(faction, uid, 3);
            if (localRatio) weight = int64_t(std::nearbyint(double(weight) * ratio));
            if (lackLocalRatio) weight = int64_t(std::nearbyint(double(weight) / ratio));
        }
        // A missing structure counts as level 0. The factors multiply, so a weight of 6 with city
        // level 3 and a VP of 2 becomes 36, while a single 0 cancels all other advantages of the
        // region.
        const auto levelOf = [](const TStructure* s) { return s ? int64_t(s->Level) : 0; };
        if (cityLevel) weight *= levelOf(commons->GetCity(uid));
        if (harborLevel) weight *= levelOf(record->GetHarbor());
        if (fortLevel) weight *= levelOf(record->GetFort());
        if (loyalty) weight *= record->GetLoyalty();
        if (lackLoyalty) weight *= 100 - record->GetLoyalty();
        if (vp) weight *= common->VP;
        if (ownObj) weight *= faction->GetObjectiveValue(uid);
        if (colPen) weight *= record->ColonialPenetration;
        if (lackColPen) weight *= 100 - record->ColonialPenetration;
        candidates.emplace_back(uid, weight);
    }
    int64_t largest = 0;
    for (const auto& c : candidates) largest = std::max(largest, c.second);
    // Avoids a division by zero when no candidate has a positive weight; weights of zero then stay
    // zero.
    if (largest == 0) largest = 1;
    // One run per candidate: the same draw as a bag of single copies.
    TRandomRunBag bag;
    // Holds the result of the latest weighing. The early returns above leave the former values in
    // place.
    LastScaledWeights.Clear();
    for (const auto& [uid, weight] : candidates) {
        // Weights become whole percentages of the largest, cut down: 6, 4 and 2 give 100, 66 and
        // 33. A positive weight below one hundredth of the largest becomes 0.
        const int64_t scaled = weight * 100 / largest;
        LastScaledWeights.Add(uid, int32_t(scaled));
        bag.Add(uid, double(scaled), false);
    }
    int32_t drawn = bag.Draw(false, false);
    if (drawn == ZUProcUtils::NoValue && has("NotAdj")) {
        AddReportLine({"PickFromRegList, no valid selection, Region Selector is now nil and Selection List is now "
                       "empty.."});
        SelectedRegions.Clear();
        return 0;
    }
    // The fallback also looks around listed regions that were refused above. It weighs by list
    // position alone, so the Favor options, NoBasicBias and block states play no part here.
    if (drawn == ZUProcUtils::NoValue) {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t uid = SelectedRegions.GetValue(i);
            if (!IsMapRegion(World(), uid)) continue;
            if (TRegion* record = faction->GetRegions().Fetch(uid, true))
                AddSafeNeighbours(*record, bag, double(basicWeight(i)));
        }
        drawn = bag.Draw(false, false);
    }
    // A successful pick leaves the list in place for a further pick; the failure branch empties
    // it.
    if (drawn != ZUProcUtils::NoValue) {
        TRegion* chosen = faction->GetRegions().Fetch(drawn, true);
        SetSelectedRegion(chosen);
        AddReportLine({"Pick From Region List:", chosen ? chosen->GetName() : std::string(), "selected"});
    } else {
        AddReportLine({"Pick From Region List: no qualified region, Region Selector is now nil and Selection List "
                       "is now empty."});
        SelectedRegions.Clear();
    }
    return 0;
}

bool TScriptEngine::IsRegionThreatened(const TRegion& record) { return UScriptSelection::IsThreatened(record); }

void TScriptEngine::AddSafeNeighbourRegions(TRegion& record, TRandomBag& bag, double weight) {
    UScriptSelection::AddSafeNeighbours(record, bag, weight);
}
