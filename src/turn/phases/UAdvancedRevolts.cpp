// The revolt phases: revolts under way are won or lost by the share of
// their regions that allies of the rebels hold, new revolts break out from
// the revolt risks of the colonial module, revolts under way are
// reinforced, rebel regions join a neighbour; and tribes recruit in the
// regions they control.
#include "turn/UHost.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UColonialModule.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/phases/UPopulationRules.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace UAdvancedRevolts {

// RegionUpdate is what the join stage passes to commons.Update after a region changes hands;
// MessageKind goes with every event made here.
constexpr int32_t RegionUpdate = 16, MessageKind = 7;
// The kind handed to TriggerAdvRevolt as its last argument: how a revolt broke out, a
// reinforcement, or a tribal recruitment.
constexpr int32_t Primary = 5, Secondary = 10, Tertiary = 15, Reinforcement = 1, TribalRecruitment = 20;
constexpr int32_t JoinContentment = 50;

// May be null when the world has no such faction, so callers test the result: StartRevolts then
// falls back on the revolting faction where it can, and RebelsJoin does nothing.
TFaction* Rebels(TGameSim& world) { return world.Factions()->GetFactionByFactionTag("REB", false); }

// An unknown region gives an empty name instead of a fault, so logs and events can still be made.
std::string RegionName(TRegionCmns& commons, int32_t regionUID) {
    const TRegionCmn* common = commons.Fetch(regionUID);
    return common ? common->Name : std::string();
}

// Stage 1 for one faction whose revolt is under way.
void SettleRevolt(TGameSim& world, TFaction& faction) {
    TRegionCmns& commons = *world.RegionCmns();
    TAdvRevolts& revolt = *faction.AdvRevolts;
    TDoubleList regions;
    // Works on a local list, so the candidates added below do not become Locations of the revolt
    // itself.
    regions.Assign(revolt.Locations, true);
    const TRegion* capital = faction.GetCapitalRgn(false, false);
    // A revolt without locations is judged by the candidate regions around its capital; without a
    // capital too, the list stays empty.
    if (regions.GetCount() == 0 && capital)
        faction.GetRevoltCandidateRegions(capital->UID, USettings::popAdvRevoltMaxDistanceHeur, regions);
    // Nothing to judge: the revolt stays under way, and the division below never meets a zero
    // count.
    if (regions.GetCount() == 0) return;
    int32_t allied = 0;
    std::vector<TFaction*> involved;
    for (int32_t i = 0; i < regions.GetCount(); ++i) {
        TFaction* controller = commons.GetController(regions.Keys.GetValue(i));
        // A region without a controller still counts in the divisor, so it lowers the share.
        if (!controller) continue;
        if (controller->IsAllyOf(&faction)) ++allied;
        // Lists each other controller once, however many regions it holds, so that it gets a
        // single event; the revolting faction has its own text.
        if (controller != &faction && std::find(involved.begin(), involved.end(), controller) == involved.end())
            involved.push_back(controller);
    }
    // With 3 of 8 regions allied the share is 37.5: lost if LosePerc is 40. With 5 of 8 it is
    // 62.5: won if WinPerc is 60 and an ally controls the capital, otherwise still under way.
    const double share = double(allied) * 100.0 / regions.GetCount();
    const TFaction* capitalController = capital ? commons.GetController(capital->UID) : nullptr;
    // The share alone does not win: without a capital, or with it in hands not allied, the revolt
    // can only go on or be lost. Winning is tested first and excludes losing, should the two
    // thresholds overlap.
    const bool won = capitalController && capitalController->IsAllyOf(&faction) && share >= revolt.WinPerc;
    const bool lost = !won && revolt.LosePerc >= share;
    if (!won && !lost) return;
    // Cleared before the later stages run, so StartRevolts no longer treats this record as active
    // and may start a primary revolt from it in the same phase.
    revolt.Underway = false;
    const bool colonial = capital && commons.IsColonialRegion(capital->UID);
    if (lost) {
        // Runs from the end so that removing a stack does not shift those still to be visited.
        for (int32_t g = faction.Count() - 1; g >= 0; --g) {
            TGroup* group = faction.Get(g);
            faction.KillGroup(group, false);
        }
    } else if (capitalController != &faction) {
        // Reached only when won, which requires a controlled capital, so capital is not null here.
        commons.TransfertStruc(&faction, capital->UID, false, 0, -1, true, false);
    }
    const std::string outcome = won ? "Win" : "Lose";
    const std::string scope = colonial ? "strColonial" : "strNational";
    // Read from the record, not from the local list: a revolt judged by candidate regions reports
    // region -1 and an empty name.
    const int32_t first = revolt.Locations.GetCount() > 0 ? revolt.Locations.Keys.GetValue(0) : -1;
    const std::string firstName = first >= 0 ? RegionName(commons, first) : std::string();
    // The text key is put together from its parts, for example "strColonialRevoltWinOwn1"; the
    // number is drawn anew for each receiver.
    faction.GetGameEvents().MakeTextEvent(scope + "Revolt" + outcome + "Own" + std::to_string(UGlobProc::Dice(2)), first,
                                          MessageKind, firstName, "", "", "");
    for (TFaction* other : involved)
        other->GetGameEvents().MakeTextEvent(scope + "Revolt" + outcome + "Opp" + std::to_string(UGlobProc::Dice(2)),
                                             first, MessageKind, faction.GetAdjectiveF(), firstName,
                                             other->GetAdjectiveF(), "");
}

// Stage 2: new revolts from the risks.
void StartRevolts(TGameSim& world) {
    TRegionCmns& commons = *world.RegionCmns();
    TColonialModule* colonial = world.ColonialModule();
    if (!colonial) return;
    TFaction* rebels = Rebels(world);
    // The two lists run in parallel and their index is the region's UID; the shorter one bounds
    // the loop.
    for (size_t i = 0; i < colonial->RevoltFactions.size() && i < colonial->RevoltRisks.size(); ++i) {
        TFaction* rf = colonial->RevoltFactions[i];
        int32_t risk = colonial->RevoltRisks[i];
        if (!rf || risk <= 0 || !rf->AdvRevolts) continue;
        TAdvRevolts& record = *rf->AdvRevolts;
        // A faction already in revolt has its risk scaled by a percentage: 400 at 50 becomes 200.
        // The flag is read anew for each region, as one faction may appear for several.
        if (record.Underway) risk = int32_t(std::nearbyint(double(risk) * USettings::popAdvRevoltCoeffActive / 100.0));
        // The risk is in ten-thousandths: 200 passes on a roll of 200 or less.
        if (risk < UGlobProc::Dice(10000)) continue;
        const int32_t region = int32_t(i);
        TFaction* cf = commons.GetController(region);
        const std::string name = RegionName(commons, region);
        // The faction already controls the region and cannot rise against itself, so the rebels
        // rise there using its record; without rebels nothing happens.
        if (rf == cf) {
            if (!rebels) continue;
            THost::Log({"A tertiary revolt occurs in", region, name, "from", int32_t(rf->UID), rf->GetName()});
            rebels->TriggerAdvRevolt(record, region, Tertiary);
            continue;
        }
        // The rebels act in the faction's place unless it is at war with the controller, when it
        // fights under its own name. It also acts itself when there is no rebel faction.
        TFaction* actor = rebels && !(cf && rf->IsAtWarWith(cf)) ? rebels : rf;
        // Taken before the trigger call, so the log and the revolt kind agree.
        const bool secondary = record.Underway;
        THost::Log({secondary ? "A secondary revolt occurs in" : "A primary revolt occurs in", region, name, "from",
                    int32_t(actor->UID), actor->GetName()});
        actor->TriggerAdvRevolt(record, region, secondary ? Secondary : Primary);
    }
}

// Stage 3: revolts under way reinforced.
void Reinforce(TFactions& factions) {
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction* faction = factions.Get(f);
        TAdvRevolts* record = faction->AdvRevolts.get();
        // Regenerated counts towards MaxRegen, and a revolt that has reached it gets nothing more.
        if (!record || !record->Underway || record->Regenerated >= record->MaxRegen) continue;
        if (USettings::popAdvRevoltReinforcePerc < UGlobProc::Dice(100)) continue;
        // The last portion is cut to what remains: with MaxRegen 100, Regenerated 90 and
        // RegenAmount 25, m is 10.
        const int32_t m = std::min(record->RegenAmount, record->MaxRegen - record->Regenerated);
        record->Regenerated += m;
        record->HitPool += m;
        // The pool is raised before this call, which names no region (-1).
        faction->TriggerAdvRevolt(*record, -1, Reinforcement);
    }
}

// Stage 4: rebel regions join a neighbour most loyal to them.
void RebelsJoin(TGameSim& world) {
    TFaction* rebels = Rebels(world);
    if (!rebels) return;
    TRegionCmns& commons = *world.RegionCmns();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs) return;
    for (int32_t i = 0; i < commons.Count(); ++i) {
        TRegionCmn& common = *commons.Get(i);
        const int32_t region = common.UID;
        // Only rebel-held regions outside the colonies with a contentment of at least 50 may join.
        if (commons.GetController(region) != rebels || commons.IsColonialRegion(region) ||
            common.Contentment < JoinContentment)
            continue;
        if (UGlobProc::Dice(100) > USettings::popRebelsJoinChance) continue;
        TIntList adjacent;
        defs->GetAdjLandRegionsList(region, adjacent, false);
        TFaction* joiner = nullptr;
        // The order is the preference: the second most loyal faction is considered only if the
        // first is missing or controls no adjacent land region.
        for (TFaction* candidate :
             {commons.GetMostLoyalFaction(region, -1), commons.GetSecondMostLoyalFaction(region, -1)}) {
            if (!candidate || joiner) continue;
            for (int32_t a = 0; a < adjacent.Count() && !joiner; ++a)
                if (commons.GetController(adjacent.GetValue(a)) == candidate) joiner = candidate;
        }
        if (!joiner) continue;
        TRegion* theirs = rebels->GetRegions().Fetch(region, true);
        TRegion* ours = joiner->GetRegions().Fetch(region, true);
        // Both region records are needed for the transfer, so this test precedes any change.
        if (!theirs || !ours) continue;
        // The rebels' values are added before being set to zero; the other order would lose them.
        // Control 30 and 60 gives the joiner 90.
        ours->SetControl(ours->GetControl() + theirs->GetControl());
        ours->SetLoyalty(ours->GetLoyalty() + theirs->GetLoyalty());
        theirs->SetControl(0);
        theirs->SetLoyalty(0);
        for (int32_t g = rebels->Count() - 1; g >= 0; --g) {
            TGroup* group = rebels->Get(g);
            // Only the rebel stacks that start in this region are removed; those elsewhere remain.
            if (group->StartSubSpace == region) rebels->KillGroup(group, false);
        }
        commons.TransfertStruc(joiner, region, false, 0, rebels->UID, true, false);
        commons.Update(region, RegionUpdate);
        joiner->GetGameEvents().BroadcastTextEvent("strRebelsJoin", region, MessageKind, common.Name,
                                                   joiner->GetAdjectiveF(), "", "");
    }
}

} // namespace UAdvancedRevolts

// Runs the four stages in a fixed order: settling first frees finished revolts, and reinforcement
// follows the outbreaks, so it sees the records as those left them. A fault caught by the guard
// returns false and skips the message processing.
bool THost::CheckAdvancedRevolts() {
    using namespace UAdvancedRevolts;
    // The risks are computed before the phase's guard: that check catches
    // its own faults.
    Log({"Starting CheckAdvancedRevolts"});
    if (GameSim && GameSim->ColonialModule()) GameSim->ColonialModule()->CheckTribalRevolts();
    if (!UProfiler::GuardedCall(
            "THost.CheckAdvancedRevolts",
            [this] {
                if (!GameSim || !GameSim->RegionCmns()) return;
                TFactions& factions = *GameSim->Factions();
                for (int32_t f = 0; f < factions.Count(); ++f) {
                    TFaction* faction = factions.Get(f);
                    if (faction->AdvRevolts && faction->AdvRevolts->Underway) SettleRevolt(*GameSim, *faction);
                }
                StartRevolts(*GameSim);
                Reinforce(factions);
                RebelsJoin(*GameSim);
            },
            2))
        return false;
    ProcessMessages();
    Log({"Ending CheckAdvancedRevolts"});
    return true;
}

bool THost::CheckTribalReinforcements() {
    using namespace UAdvancedRevolts;
    // A turn on which no recruitment is due counts as success, not as failure.
    if (!GameSim || !UPopulationRules::PeriodTurn(*GameSim, USettings::popTribalRecFreq)) return true;
    return UPopulationRules::RegionPhase(*this, "CheckTribalReinforcements", [](TRegionCmn& common, std::string& step) {
        TRegionCmns& commons = *common.Commons;
        TFaction* faction = commons.GetController(common.UID);
        if (!faction) return;
        step = "Region " + std::to_string(common.UID) + " " + std::to_string(faction->UID) + " " + faction->GetName();
        TAdvRevolts* record = faction->AdvRevolts.get();
        // Recruitment is for tribal factions at peace: one whose revolt is under way is left to
        // the revolt stages, and a zero RevoltStrength gives nothing to recruit.
        if (!faction->IsTribal() || !record || record->RevoltStrength == 0 || record->Underway) return;
        const TRegion* own = faction->GetRegions().Fetch(common.UID, true);
        // Without a region record of its own the faction has loyalty 0, which makes the chance 0.
        const int32_t loyalty = own ? own->GetLoyalty() : 0;
        // Sparsely peopled regions count as 1000 people, so a small population does not push the
        // chance towards zero.
        const int32_t people = std::max(1000, common.GetPopulation());
        // Loyalty 50, 4000 people and a base chance of 10 give 0.5 * 4 * 10 = 20, which recruits
        // on a roll of 20 or less.
        const int32_t chance = UGlobProc::RandomRound(double(loyalty) / 100.0 * people / 1000.0 *
                                                      USettings::popTribalRecBaseChance);
        if (chance < UGlobProc::Dice(100)) return;
        THost::Log({"A tribal recruitment occurs in", common.UID, common.Name, "for", int32_t(faction->UID), faction->GetName()});
        faction->TriggerAdvRevolt(*record, common.UID, TribalRecruitment);
    });
}
