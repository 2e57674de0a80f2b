// What a faction records when a battle starts in one of its regions (the
// forces of both sides in its battle summary) and how an attack on a region
// raises the events of its attack rules.
#include "factions/UFaction.h"

#include "affairs/UBattleSummary.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "script/UEventStates.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <set>
#include <string>

namespace UFactionCombat {

using UGroup::OrderAssault;
using UGroup::OrderForcedMarch;
constexpr int32_t Offensive = 0;
// Elements whose model has this sub type are left out of the per-element counts that go to both
// factions' summaries.
constexpr int32_t ExcludedSubType = 5;
constexpr int32_t CrossingApproach = 7, LandingApproach = 8;

// The sums over the elements of one side, formed into percentages and means
// at the end.
struct TSideCount {
    // Sums taken element by element, kept raw until Store so that the division is done once, over
    // all stacks of the side.
    int32_t Elements = 0, Supplied = 0, WithAmmo = 0, InCity = 0, ForcedMarch = 0;
    int32_t Surprise = 0, Roll = 0, Entrenchment = 0;
    TSubUnit* Commander = nullptr;

    // Turns the sums into the summary's figures with whole-number division: 3 supplied elements
    // out of 8 give 37. Ambush and roll are plain means. Entrenchment is a mean times 100, so two
    // elements at levels 1 and 2 give 150.
    void Store(int32_t& supplied, int32_t& withAmmo, int32_t& inCity, int32_t& ambush, int32_t& forcedMarch,
               int32_t& entrenchment, int32_t& roll) const {
        // A side without elements leaves the summary's fields as they are and avoids a division by
        // zero.
        if (Elements == 0) return;
        supplied = Supplied * 100 / Elements;
        withAmmo = WithAmmo * 100 / Elements;
        inCity = InCity * 100 / Elements;
        forcedMarch = ForcedMarch * 100 / Elements;
        ambush = Surprise / Elements;
        roll = Roll / Elements;
        entrenchment = Entrenchment * 100 / Elements;
    }
};

// Counts the stack's elements into the summary's side: model counts, the
// sums of the side, lone leaders into the leader text, the commander by
// prevalence and the men, horses and guns.
void CountStack(TBattleSummary& summary, TSideCount& side, TGroup& group, bool own, int32_t domain) {
    // The stack is always written into the one summary passed in. The own flag only selects which
    // half of it receives the data.
    std::string& leaders = own ? summary.OwnLeaders : summary.OppLeaders;
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            ++side.Elements;
            if (own) summary.AddSideAElement(*element);
            else summary.AddSideBElement(*element);
            // Supply belongs to the unit, and the ratings below belong to the stack, yet they are
            // added once per element. Larger stacks so weigh more in the means: three elements
            // with ambush 10 and one with 2 give 32 / 4 = 8.
            if (unit->IsSupplied()) ++side.Supplied;
            // An element has ammunition if it can cover its usage once; exactly enough counts.
            if (element->Ammo >= element->GetAmmoUsage()) ++side.WithAmmo;
            if (group.InCity == 1) ++side.InCity;
            if (group.HasSpecOrder(OrderForcedMarch)) ++side.ForcedMarch;
            side.Surprise += group.AmbushRating;
            side.Roll += group.WindGauge;
            // Offensive stacks add no entrenchment, but their elements still count in the divisor
            // and lower the mean of the side.
            if (group.Posture != Offensive) side.Entrenchment += group.EntrenchLevel;
            // Each lone leader adds six values, each followed by a bar. A reader can therefore
            // split the text into groups of six, and it ends with a bar.
            if (element->IsPureLeader())
                for (const int32_t value : {element->ModelUID, element->GetStrategic(), element->GetOffensive(),
                                            element->GetDefensive(), element->GetLeaderRank(),
                                            element->GetExperienceLevel()})
                    leaders += std::to_string(value) + "|";
        }
    }
    // The side remembers its commander from stack to stack. The first leader found is taken, and a
    // later one replaces him only if he prevails over him in this domain. The UID and the pointer
    // in the summary are set together so that they name the same leader.
    if (TSubUnit* commander = group.GetLeader();
        commander && (!side.Commander || commander->LeaderIsPrevalent(side.Commander, domain, true))) {
        side.Commander = commander;
        (own ? summary.OwnCommander : summary.OppCommander) = commander->ModelUID;
        (own ? summary.OwnCommanderCandidate : summary.OppCommanderCandidate) = commander;
    }
    (own ? summary.OwnMen : summary.OppMen) += group.CountMen();
    (own ? summary.OwnHorses : summary.OppHorses) += group.CountHorses();
    (own ? summary.OwnGuns : summary.OppGuns) += group.CountGuns();
}

// The stack's posture as a summary keeps it: -1 under a called-off attack.
int32_t SummaryPosture(const TGroup& group) { return group.HasSpecOrder(OrderAssault) ? -1 : group.Posture; }

} // namespace UFactionCombat

// Works in two passes over the region. The first takes the stacks of allied factions, counts them
// as the own side and collects the factions they face. The second counts the stacks of those
// opponents. The detailed counts go into this faction's summary, while posture, power and the
// per-element counts go into the summaries of each stack's faction and its opponent.
void TFaction::StoreInitialCombatInfos(int32_t regionUID) {
    using namespace UFactionCombat;
    TRegion* record = GetRegions().Fetch(regionUID, false);
    // The record is fetched only to make sure that the faction has data for this region; the
    // stacks of the first pass come from the common region record.
    if (!record) {
        UProfiler::WriteLog({"TFaction.StoreInitialCombatInfos", "Missing region data"}, 1);
        return;
    }
    TGameSim* world = UGameSim::GameSim;
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    const TRegionCmn* common = commons ? commons->Get(regionUID) : nullptr;
    if (!BattleSummary || !common) return;
    TBattleSummary& summary = *BattleSummary;
    summary.Weather = world->Weather() ? world->Weather()->GetWeather(regionUID) : 0;
    const bool land = URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsLandRegion(regionUID);
    // The domain decides how rival leaders are compared in CountStack: 0 in a land region, 2
    // elsewhere.
    const int32_t domain = land ? 0 : 2;

    TSideCount own;
    // A set, so that an opponent faced by several stacks is counted once in the second pass. As
    // text, "10" comes before "9", and this order also fixes the order of the leader text.
    std::set<std::string> opponents; // ascending text order
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* group = common->Groups.Get(i);
        TFaction* faction = group->GetFaction();
        if (!faction || !IsAllyOfUID(faction->UID)) continue;
        // A stack's explicit target comes first. Without one, or if it can't be found, the
        // strongest faction returned for the region stands in.
        TFaction* opponent = group->TargetFactionUID != -1 ? group->GetFightAgainstFaction() : nullptr;
        if (!opponent) opponent = commons->GetStrongestFaction(group->GetKind(), regionUID, false, faction);
        // A stack with nobody to fight is left out of everything, including the counts of its own
        // side.
        if (!opponent) continue;
        // This is the summary of the stack's faction, which for an ally's stack is not the summary
        // filled by CountStack. Either pointer may be null, and then only the other side is
        // recorded.
        TBattleSummary* mine = faction->BattleSummary.get();
        TBattleSummary* theirs = opponent->BattleSummary.get();
        const int32_t posture = SummaryPosture(*group);
        const int32_t power = group->GetPower();
        if (mine) {
            // The lowest posture of all stacks is kept, so one offensive stack (0) outweighs
            // defenders, and a stack that SummaryPosture reports as -1 outweighs both.
            mine->OwnPosture = std::min(mine->OwnPosture, posture);
            mine->OwnPower += power;
        }
        if (theirs) {
            theirs->OppPosture = std::min(theirs->OppPosture, posture);
            theirs->OppPower += power;
        }
        opponents.insert(std::to_string(opponent->UID));
        CountStack(summary, own, *group, true, domain);

        const int32_t penalty = group->GetStackCmdPenalty();
        const int32_t approach = group->GetAttackApproach();
        // Only a stack of kind 0 that is not offensive counts as defending the terrain, and
        // neither a crossing nor a landing approach may apply.
        const bool defending = group->GetKind() == 0 && group->Posture != Offensive && approach != CrossingApproach &&
                               approach != LandingApproach;
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                const TSubUnit* element = unit->GetSubUnit(e);
                const TModel* model = element->GetModel();
                // Lone leaders and the excluded sub type are skipped here although CountStack has
                // counted them, so OwnElementCount can be smaller than the divisor used for the
                // percentages.
                if (element->IsPureLeader() || (model && model->ModelSubType == ExcludedSubType)) continue;
                // Every element is booked twice: in the own field of its faction's summary and in
                // the matching opposing field of its opponent's. Passing both fields as a pair
                // keeps the two views in step.
                const auto add = [&](int32_t TBattleSummary::*ownField, int32_t TBattleSummary::*oppField) {
                    if (mine) ++(mine->*ownField);
                    if (theirs) ++(theirs->*oppField);
                };
                add(&TBattleSummary::OwnElementCount, &TBattleSummary::OppElementCount);
                if (penalty > 0) add(&TBattleSummary::OwnCmdPenalty, &TBattleSummary::OppCmdPenalty);
                if (defending) add(&TBattleSummary::OwnTerrain, &TBattleSummary::OppTerrain);
                if (approach == LandingApproach) add(&TBattleSummary::OwnLanding, &TBattleSummary::OppLanding);
                if (group->CrossingTerrain != -1) add(&TBattleSummary::OwnCrossing, &TBattleSummary::OppCrossing);
            }
        }
    }
    own.Store(summary.OwnSupplied, summary.OwnWithAmmo, summary.OwnInCity, summary.OwnAmbush, summary.OwnForcedMarch,
              summary.OwnEntrenchment, summary.OwnBattleRoll);

    TSideCount opposing;
    for (const std::string& uidText : opponents) {
        // The set holds texts, so each UID is turned back into a number for the lookup.
        const int32_t uid = ZUProcUtils::SafeStrToInt(uidText, true, -1);
        TFaction* faction = world->Factions() ? world->Factions()->GetFactionByUID(uid, false) : nullptr;
        if (!faction) {
            UProfiler::WriteLog({"TFaction.StoreInitialCombatInfos", "Unknown faction ", uid}, 2);
            // Ends the pass over the opponents, not just this one. What was counted up to here is
            // still stored below.
            break;
        }
        TRegion* theirRecord = faction->GetRegions().Fetch(regionUID, false);
        if (!theirRecord) {
            UProfiler::WriteLog(
                {"TFaction.StoreInitialCombatInfos", "Missing region data while checking faction", faction->GetName()},
                2);
            break;
        }
        // All stacks the opponent has in the region are counted, whichever faction they are
        // fighting.
        for (int32_t g = 0; g < theirRecord->GetGroups().Count(); ++g)
            CountStack(summary, opposing, *theirRecord->GetGroups().Get(g), false, domain);
    }
    opposing.Store(summary.OppSupplied, summary.OppWithAmmo, summary.OppInCity, summary.OppAmbush,
                   summary.OppForcedMarch, summary.OppEntrenchment, summary.OppBattleRoll);
}

// Reads AttackRules as pairs of lines, an area UID followed by an event name, and allows the event
// to occur once more for each area that contains the attacked region.
void TFaction::TriggerRulesOnAttack(int32_t regionUID) {
    const TGameSim* world = UGameSim::GameSim;
    if (!world || !world->Host() || !world->Host()->Processing) {
        UProfiler::WriteLog({"TFaction.TriggerRulesOnAttack", "This function must only be called while hosting."}, 1,
                            true, false, 2);
        return;
    }
    // The bound leaves room for the event line, so the step to it inside the loop stays within the
    // list.
    for (int32_t i = 0; i + 1 < AttackRules.Count(); ++i) {
        const std::string& line = AttackRules.Get(i);
        // A line that is not a number is skipped alone, so reading finds its place again at the
        // next number. With "x", "12", "EvA" the first line is passed over and area 12 is paired
        // with EvA.
        if (!ZUProcUtils::IsNumeric(line)) continue;
        // This moves the index past the event line even if the area is then rejected, which keeps
        // an event name from being read as an area.
        const std::string event = AttackRules.Get(++i);
        const TArea* area = UArea::Areas ? UArea::Areas->Get(ZUProcUtils::SafeStrToInt(line, true, -1)) : nullptr;
        if (!area || !area->ContainsRegion(regionUID) || !world->EventStates()) continue;
        if (TEventState* state = world->EventStates()->FindByName(event)) {
            // A state at 1 occurrence of 1 goes to 1 of 2. A maximum of -999 is never changed.
            if (state->Occurences <= state->MaxOccurs && state->MaxOccurs != -999) {
                ++state->MaxOccurs;
                if (USettings::FullDebug)
                    THost::Log({"TFaction.TriggerRulesOnAttack", event, "max occurences now at", state->MaxOccurs,
                                "currently at:", state->Occurences});
            }
        } else {
            // An event without a state gets one with 0 occurrences of 1. It is found by name at
            // the next attack, which then raises its maximum.
            auto added = std::make_unique<TEventState>();
            added->Name = event;
            added->Occurences = 0;
            added->MaxOccurs = 1;
            world->EventStates()->Add(std::move(added));
        }
    }
}
