// The colonial phase of the pre-turn sequence, under the full colonial
// rules: the colony statuses brought up to date, the victory points of the
// spheres of influence, the colonies' money upkeep, the growth of the
// spheres, and the per-turn effects of colonial structures (penetration
// rise, trading-post extraction).
#include "turn/UHost.h"

#include "affairs/UColonialModule.h"
#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UMerchandise.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <cmath>
#include <string>

namespace UColonialPhase {

constexpr int32_t ColonialSlot = 12;
constexpr int32_t MessageKind = 7;
constexpr int32_t SOIPrestigeHistory = 1053;

// Every faction's sphere-of-influence victory points of the turn, told with
// the leading faction and the average change.
void PaySOIPrestige(TFactions& factions, int32_t turn) {
    // Two passes are needed because every message names the leader and the average, which are
    // known only once all factions have been counted.
    TFaction* leader = nullptr;
    int64_t sum = 0;
    int32_t count = 0;
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        // Cleared before the tribal test, so that a tribal faction or one without a change holds 0
        // and the second pass leaves it out instead of paying an earlier figure again.
        faction.SOIChange = 0;
        if (faction.IsTribal()) continue;
        const int32_t change = faction.CalcSOIPrestige();
        if (change == 0) continue;
        faction.SOIChange = change;
        sum += change;
        ++count;
        // The strict comparison keeps the earlier faction on a tie. When all changes are losses,
        // the leader is the faction that lost least.
        if (!leader || change > leader->SOIChange) leader = &faction;
    }
    if (!leader) return;
    const std::string leaderName = leader->GetName();
    // A leader implies a count of at least 1, so this never divides by zero. The integer division
    // drops the fraction: changes of 10, 4 and -3 give 11 / 3, told as 3.
    const std::string average = std::to_string(sum / count);
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        const int32_t change = faction.SOIChange;
        if (change == 0) continue;
        const int32_t before = faction.GetVP();
        faction.SetVP(int32_t(int64_t(before) + change));
        faction.GetGameEvents().MakeTextEvent(change >= 1 ? "strSOIPrestigeGain" : "strSOIPrestigeLoss", -1,
                                              MessageKind, std::to_string(change), leaderName, average, "");
        // The history gets the difference read back through GetVP, not the computed change, so it
        // records what SetVP really stored.
        if (faction.History)
            faction.History->SetOverTurnsData(SOIPrestigeHistory, turn, int32_t(int64_t(faction.GetVP()) - before));
    }
}

// The colonies' upkeep in money, rounded at random, each payment told.
void PayColonialUpkeep(const TColonialModule& module, TFactions& factions) {
    // The keys are faction UIDs and the values hundredths of money: 1250 becomes 12.5 and is paid
    // as 12 or 13.
    TDoubleList upkeep;
    module.CalcColonialCostList(upkeep, nullptr, -1);
    for (int32_t i = 0; i < upkeep.GetCount(); ++i) {
        TFaction* faction = factions.GetFactionByUID(upkeep.Keys.GetValue(i), false);
        if (!faction) continue;
        const int32_t amount = UGlobProc::RandomRound(upkeep.Values.GetValue(i) / 100.0);
        // No floor is applied here: an upkeep above the money held is still subtracted in full.
        faction->SetMoney(int32_t(int64_t(faction->GetMoney()) - amount));
        const TRegion* capital = faction->GetCapitalRgn(false, false);
        faction->GetGameEvents().MakeTextEvent("strStateColonialSpending", capital ? int32_t(capital->UID) : -1,
                                               MessageKind, std::to_string(amount), "", "", "");
    }
}

// A structure's penetration rise in its colonial region and its
// trading-post extraction.
void ApplyStructureEffects(TGameSim& world, TRegionCmns& commons, TStructure& structure, int32_t region) {
    const TStrucDef* def = structure.GetDef();
    TFaction* owner = structure.Faction;
    TRegion* record = structure.GetRegion();
    if (!def || !owner || !record) return;
    const int32_t gain = def->ColCPChgTurn, cap = def->ColCPChgCap;
    // The gain is both the points added and the highest roll that succeeds. The sum must stay
    // below the cap: with gain 5 and cap 50, a region at 44 may rise to 49, but one at 45 gets no
    // roll. The dice are thrown only after the first two tests pass, so reordering the conditions
    // changes the sequence of random numbers.
    if (gain > 0 && int64_t(gain) + record->ColonialPenetration < cap && UGlobProc::Dice(100) <= gain &&
        commons.IsColonialRegion(region)) {
        const int32_t before = record->ColonialPenetration;
        record->SetColonialPenetration(std::min(before + gain, cap));
        if (record->ColonialPenetration > before)
            owner->GetGameEvents().MakeTextEvent("strStrucCPChange", region, MessageKind, structure.Name,
                                                 record->Name, "", "");
    }
    // Extraction has its own roll and does not depend on the penetration rise above, nor on the
    // region being colonial.
    if (UGlobProc::Dice(100) > def->ColTradePost) return;
    // The capital is named in the message; an owner without one extracts nothing.
    const TRegion* capital = owner->GetCapitalRgn(false, false);
    if (!capital) return;
    const int32_t merc = commons.PickRegionResource(region);
    if (merc == -1) return;
    owner->ChangeResource(merc, 1);
    const TMerchandises* mercs = world.Merchandises();
    // A resource index beyond the merchandise list only leaves the name blank; the unit has
    // already been credited.
    const std::string mercName = mercs && merc < mercs->Count() ? mercs->Get(merc)->Name : std::string();
    owner->GetGameEvents().MakeTextEvent("strStrucExtractRes", region, MessageKind, structure.Name, record->Name,
                                         mercName, capital->Name);
}

} // namespace UColonialPhase

// Returns true when the rules or the game data leave nothing to do, and false only when the
// guarded call reports that it did not finish.
bool THost::CheckColonialChanges() {
    if (USettings::rulColonialMode != 2 || !GameSim || !GameSim->Factions() || !GameSim->RegionCmns()) return true;
    using namespace UColonialPhase;
    Log({"Starting CheckColonialChanges"});
    UProfiler::ProfilerStart(ColonialSlot);
    std::string step;
    const bool done = UProfiler::GuardedCall(
        "THost.CheckColonialChanges",
        [&] {
            TColonialModule* module = GameSim->ColonialModule();
            TFactions& factions = *GameSim->Factions();
            TRegionCmns& commons = *GameSim->RegionCmns();
            step = "Synch Status";
            // Without a colonial module the statuses, the upkeep and the sphere improvement are
            // skipped, while the prestige and the structure effects still run.
            if (module) module->UpdateColonialStatus(-1, true);
            step = "SOI Changes";
            PaySOIPrestige(factions, GameSim->CurrentTurn);
            step = "Pay Upkeep";
            if (module) {
                PayColonialUpkeep(*module, factions);
                module->CheckSOIImprovement();
            }
            for (int32_t r = 0; r < commons.Count(); ++r) {
                TRegionCmn* common = commons.Get(r);
                if (!common) continue;
                for (int32_t s = 0; s < common->Structures.Count(); ++s)
                    ApplyStructureEffects(*GameSim, commons, *common->Structures.Get(s), common->UID);
            }
        },
        2, [&] { return TLogValues{"Step:", step}; });
    if (!done) return false;
    // The profiler figure is divided by 1000 and rounded to whole milliseconds, so 12600 is logged
    // as 13.
    const int64_t elapsed =
        int64_t(std::nearbyint(double(UProfiler::ProfilerElapsed(ColonialSlot, "", false)) / 1000.0));
    Log({"Ended CheckColonialChanges", elapsed, "ms"});
    ProcessMessages();
    return true;
}
