/*
 * Turns a faction's AI guide and its landing plans into one tagged text and reads them back. The
 * guide owns a landing plan object and places that object's text first among its own fields, so
 * reading the guide also rebuilds the landings. Both directions rely on position alone: fields
 * carry no names, so a writer and its reader must change together. Landing regions are stored as
 * UIDs and looked up again through the faction when read. The guide also answers how much weight a
 * faction tag has in its relationship biases.
 */
#include "ai/UAIFactionGuide.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "world/URegion.h"

#include <algorithm>
#include <vector>

namespace {

// Stands before the first field and after each one, so field n lies between tags n and n + 1. A
// field's own text must not contain it, or the later fields shift.
const std::string GuideTag = "#Aifg#";

// The region UIDs of the list, each followed by "|"; "NULL" when empty.
std::string RegionUIDs(const TList<TRegion>& list) {
    if (list.Count() == 0) return "NULL";
    std::string text;
    for (int32_t i = 0; i < list.Count(); ++i)
        text += ZUProcUtils::IntToString(list.Get(i)->UID) + "|";
    return text;
}

// Keeps an empty field visible in the text; the reader takes "NULL" as not given.
std::string OrNull(const std::string& text) {
    return text.empty() ? "NULL" : text;
}

} // namespace

// ---- TAILandingOps -----------------------------------------------------------------------

TAILandingOps::TAILandingOps(TFaction* faction)
    : Faction(faction), GameSim(faction ? faction->World : nullptr) {
    // A missing faction is only logged and the object still exists; UnSerialize then drops each
    // region entry.
    if (!faction) UProfiler::WriteLog({"TAILandingOps.Create", " Erroneous object creation"}, 3);
}

void TAILandingOps::Clear() {
    OpsValue = 0;
    PlannedLandings.Clear();
    OtherLandings.Clear();
    SpareLandings.Clear();
}

// An OpsValue of 5 with planned regions 3 and 7 and no others gives "5&3|7|&NULL&NULL&".
std::string TAILandingOps::Serialize() const {
    return ZUProcUtils::IntToString(OpsValue) + "&" + RegionUIDs(PlannedLandings) + "&" +
           RegionUIDs(OtherLandings) + "&" + RegionUIDs(SpareLandings) + "&";
}

void TAILandingOps::UnSerialize(const std::string& text) {
    Clear();
    // The old plan is already cleared here, so a text with a wrong field count leaves an empty
    // plan, not the previous one.
    if (ZUProcUtils::CountFields(text, '&') != 4) return;
    OpsValue = ZUProcUtils::GetIntField(text, 1, '&', 0, 0);
    // Without loaded region definitions the count is 0, so the range test below rejects each UID.
    const int32_t regionCount = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Count() : 0;
    TList<TRegion>* const lists[] = {&PlannedLandings, &OtherLandings, &SpareLandings};
    int32_t n = 2;
    for (TList<TRegion>* list : lists) {
        std::vector<std::string> entries;
        ZUProcUtils::SplitToList(ZUProcUtils::GetField(text, n++, '&', 0), entries, '|', true);
        std::vector<TRegion*> regions;
        for (const std::string& entry : entries) {
            // Skipped before the number is read, so the placeholder is not taken for a region.
            if (entry == "NULL") continue;
            const int32_t uid = ZUProcUtils::GetIntField(entry, 1, '|', 0, 0);
            if (uid < 0 || uid >= regionCount || !Faction) continue;
            TRegion* region = Faction->GetRegions().Fetch(uid, true);
            // A region named twice in one list is kept once; the same region may still stand in
            // two different lists.
            if (region && std::find(regions.begin(), regions.end(), region) == regions.end())
                regions.push_back(region);
        }
        // The lists are filled in ascending UID order whatever the text's order: "7|3|7|" adds 3,
        // then 7.
        std::stable_sort(regions.begin(), regions.end(),
                         [](const TRegion* a, const TRegion* b) { return a->UID < b->UID; });
        for (TRegion* region : regions)
            list->Add(region);
    }
}

// ---- TAIFactionGuide ---------------------------------------------------------------------

TAIFactionGuide::TAIFactionGuide(TFaction* faction)
    : Faction(faction), GameSim(faction ? faction->World : nullptr),
      LandingOps(std::make_unique<TAILandingOps>(faction)) {
    // The landing plan is built in the initialiser list, so a missing faction logs its line first
    // and then this one.
    if (!faction) UProfiler::WriteLog({"TAIFactionGuide.Create", " Erroneous object creation"}, 3);
}

// The order here is the order of the numbers in the saved tuning text, so moving or inserting an
// entry gives older texts' values to the wrong settings. The array size must match the entries:
// with fewer, the remaining pointers are null and both loops over them would dereference null.
std::array<int32_t*, 42> TAIFactionGuide::TuningFields() {
    return {&aiLRV_RegionBaseVal,
            &aiLRV_OwnStrucVal,
            &aiLRV_OppStrucVal,
            &aiLRV_MaxLevel,
            &aiLRV_FortValCoef,
            &aiLRV_HarborValCoef,
            &aiLRV_DepotValCoef,
            &aiLRV_OwnPopVal,
            &aiLRV_OppPopVal,
            &aiLRV_VPValue,
            &aiLRV_ValSupply,
            &aiLRV_Conscript,
            &aiLRV_Money,
            &aiLRV_WSU,
            &aiLRV_ObjValue,
            &aiLRV_VPTurnBonusStart,
            &aiLRV_VPEndBonus,
            &aiLRV_ControlVal,
            &aiLRV_HighControl,
            &aiLRV_FullControl,
            &aiLRV_AdjBonusVal,
            &aiLRV_OppControlPerc,
            &aiLRV_NoAdjPerc,
            &aiLRV_PrevalMaxReducPerc,
            &aiLRV_TrackVal,
            &aiLRV_RoadVal,
            &aiLRV_MRoadVal,
            &aiLRV_RailVal,
            &aiLRV_DestRailVal,
            &aiCLR_LocalDistance,
            &aiCLR_StdDistance,
            &aiCLR_AutonomyStd,
            &aiCLR_AutonomyHarsh,
            &aiCLR_AutonomyVHarsh,
            &aiCLR_AutonomyNoGrowth,
            &aiCLR_AutonomyNoSupply,
            &aiCLR_AutonomyNoCloseGoal,
            &aiCLR_BigCity,
            &aiCLR_BigGroup,
            &aiCLR_SupplyPerc,
            &aiCLR_LoyMCPerc,
            &aiCLR_WinterQuarters};
}

// Writes nine fields, whose order matches the numbers 1 to 9 that UnSerialize asks for. The tuning
// field opens with "|", unlike the build weights.
std::string TAIFactionGuide::Serialize() {
    std::string tuning = "|";
    for (const int32_t* value : TuningFields())
        tuning += ZUProcUtils::IntToString(*value) + "|";
    const std::string fields[] = {LandingOps->Serialize(),
                                  TheaterAggro.Serialize(),
                                  LocalInterest.Serialize(),
                                  ZUProcUtils::IntToString(LandBuild) + "|" +
                                      ZUProcUtils::IntToString(NavBuild),
                                  TheaterPrev.Serialize(),
                                  tuning,
                                  OrNull(DiploRelBias.Serialize(false)),
                                  OrNull(DiploItemBias.Serialize(false)),
                                  OrNull(AgentsText)};
    std::string text = GuideTag;
    for (const std::string& field : fields)
        text += field + GuideTag;
    return text;
}

// The first three fields are handed on whatever they hold, so a text without them still clears the
// landing plan.
void TAIFactionGuide::UnSerialize(const std::string& text) {
    const auto field = [&text](int32_t n) { return ZUProcUtils::GetTextBetween(text, GuideTag, n); };
    LandingOps->UnSerialize(field(1));
    TheaterAggro.UnSerialize(field(2), true);
    LocalInterest.UnSerialize(field(3), true);
    // The later fields replace the present values only when they carry some.
    const auto given = [](const std::string& value) {
        // Since empty biases and agents are written as "NULL", reading them back leaves the
        // present values in place and does not empty them.
        return !ZUProcUtils::Trim(value).empty() && value != "NULL";
    };
    if (const std::string weights = field(4); given(weights)) {
        LandBuild = ZUProcUtils::GetIntField(weights, 1, '|', 0, 0);
        NavBuild = ZUProcUtils::GetIntField(weights, 2, '|', 0, 0);
    }
    if (const std::string prevalence = field(5); given(prevalence)) TheaterPrev.UnSerialize(prevalence, true);
    if (const std::string tuning = field(6); given(tuning)) {
        int32_t n = 1;
        // The pointers lead to the guide's own members, so each assignment changes the setting
        // itself. The last argument is 1 here and 0 for the weights, whose text has no leading
        // "|".
        for (int32_t* value : TuningFields())
            *value = ZUProcUtils::GetIntField(tuning, n++, '|', 0, 1);
    }
    if (const std::string relations = field(7); given(relations)) DiploRelBias.UnSerialize(relations, true);
    if (const std::string items = field(8); given(items)) DiploItemBias.UnSerialize(items, true);
    if (const std::string agents = field(9); given(agents)) AgentsText = agents;
}

// Compares tags without regard to ASCII case and returns the key at the first matching text's
// index, so a later duplicate has no effect. A tag without an entry gives 100.
int32_t TAIFactionGuide::GetFactionValue(const std::string& tag) const {
    const std::string wanted = ZUProcUtils::UpperAsciiText(tag);
    for (int32_t i = 0; i < DiploRelBias.Texts.Count(); ++i)
        if (ZUProcUtils::UpperAsciiText(DiploRelBias.Texts.Get(i)) == wanted) return DiploRelBias.Keys.GetValue(i);
    return 100;
}
