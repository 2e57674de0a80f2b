// The last military step of a computer faction's turn: theater by theater,
// each stack not handled yet trims its agendas, draws one weighted by goal
// value and takes it as its orders (the stack it intercepts, joins or keeps
// pace with, its destination with the path checked, its mission text and,
// through FinalizeGroupAgenda, its posture and special orders). Then the
// stacks are renamed, stacks standing together toward one place merge
// ("AutoMerge"), and the agenda dump of the turn tells the modder what each
// stack chose and what it could have chosen.
#include "ai/UAIEngine.h"

#include "ai/UAIAgenda.h"
#include "database/UArea.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "core/UGlobVar.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using UAIShared::Fixed2;

// Agenda kinds the application handles by name.
enum : int32_t {
    NoGoalKind = 0, AttackKind = 1, DefendKind = 2, NavalSuperiorityKind = 5, InterceptKind = 6, MergeKind = 8,
    LandingKind = 11, GarrisonKind = 16, NavalCallingKind = 22, SynchronizeKind = 27, AmphibiousKind = 35
};
// A lock that marks an imposed mission: its draw is not listed.
constexpr int32_t ImposedLock = 1000;
// The naval destination must be friendly water at 120 percent.
constexpr int32_t FriendlyWaterPct = 120;
// A garrison is kept alone below this local ratio.
constexpr double GarrisonRatio = 3.0;
// AutoMerge: the most a stack's lowest move ratio may be to count as slow,
// and the widest gap of two stacks' arrival times, in percent.
constexpr int32_t SlowMoveRatio = 15;
// The gap is inclusive: stacks whose arrival times differ by 25 percent still merge, at 26 they do
// not.
constexpr int32_t MergeTimeGapPct = 25;
// The per-kind mission lists exist for the kind codes 0 to 36.
constexpr int32_t ListedKinds = 37;
// The agenda columns of the dump, in order (the Landing column twice).
constexpr std::array<int32_t, 34> DumpKinds = {1,  2,  6,  8,  11, 17, 18, 20, 23, 3,  9,  14, 16, 19, 5,  4,  21,
                                               22, 11, 25, 26, 28, 29, 34, 35, 30, 31, 32, 12, 13, 24, 27, 33, 36};

// The row of the agenda dump of a stack and its chosen agenda.
std::string DumpRow(TGroup& stack, const TAIAgenda& chosen, const TRegion& destination) {
    // The row opens with the same cells for each stack, in the order of the header line that
    // TAgendaRun puts first in the dump.
    std::string row = std::to_string(stack.UID) + ";" + stack.GetName() + ";" +
                      (stack.GetKind() == UGroup::LandKind ? "LAND" : "NAV") + ";" + std::to_string(stack.GetPower()) +
                      ";" + stack.GetStartRegionName() + ";";
    row += "Count: " + std::to_string(stack.Count()) + "(l " + std::to_string(stack.CountLeaders(-1, false)) + "/L " +
           std::to_string(stack.CountCombatUnits(false)) + "/S " + std::to_string(stack.CountSupportUnits(false)) + ");";
    row += TAIAgenda::KindName(chosen.Kind) + " > " + std::to_string(destination.UID) + " " + destination.GetName() + ";";
    // Several agendas of one kind share a cell, in list order: two with goal values 40 and 25 give
    // "name: 40|25;". A kind the stack has no agenda of adds no cell, so the cells must be read by
    // the name they start with and not by their position.
    for (const int32_t kind : DumpKinds) {
        std::string values;
        for (int32_t a = 0; a < stack.Agendas.Count(); ++a) {
            const TAIAgenda& agenda = *stack.Agendas.Get(a);
            if (agenda.Kind != kind) continue;
            if (!values.empty()) values += "|";
            values += std::to_string(agenda.GoalValue());
        }
        if (!values.empty()) row += TAIAgenda::KindName(kind) + ": " + values + ";";
    }
    return row;
}

// Each line gets its own line end, the last one too. An empty list gives an empty text.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

} // namespace

// The working data of one agenda application: the step label of its error
// line, the per-kind mission lists and the agenda dump.
struct TAgendaRun {
    // A reference to the frame of the running step, so a run must not outlive the RunStep call it
    // was made in.
    TAIStepFrame& Frame;
    // Indexed directly by the agenda kind, so a kind must be checked against 0 and ListedKinds
    // before it is used here. The lists are filled only under FullDebug.
    std::array<std::vector<std::string>, ListedKinds> Missions{};
    std::vector<std::string> Dump = {"UID;Name;Type;Power;Location;Stats;Selected Mission;AGENDAS; "};

    // Replaces the whole extra text, so an error line names just the latest step begun. Set the
    // label before the work it describes, or a failure is reported under the step before.
    void Label(const std::string& text) { Frame.ErrorExtra = {"LogStep:", text}; }
    void Label(const std::string& text, TGroup& stack) {
        Label(text + std::to_string(stack.UID) + " " + stack.GetName());
    }
};

bool TAIEngine::BlockadeHarbors(TFaction& /*faction*/, TArea& /*theater*/) { return true; }

// Runs the whole application as one guarded step. The theaters are walked twice, first for the
// blockades and then for the stacks. Names, merging and dump files follow once the walk is over,
// because they work on the destinations and missions it has set. An exception outside a narrower
// guard ends the step for the whole faction, and the label in the error line then tells which
// stack was being handled.
bool TAIEngine::ApplyAgenda(TFaction& faction) {
    TAIStepFrame frame = TAIStepFrame::Guard("TAIEngine.ApplyAgenda");
    frame.ErrorChannel = 0;
    frame.ErrorSeverity = 2;
    return RunStep(std::move(frame), [&](TAIStepFrame& step) {
        TGameSim& world = *GameSim;
        TAgendaRun run{step};
        // 1.
        Log({""});
        Log({"############ Starting ApplyAgenda: ", faction.GetName(), " ############"});
        Log({""});
        // TheaterOrder is a ranking: its entry holds the index of a theater within the faction's
        // own list. Both walks go through this helper, so they visit the theaters in ranked order
        // and not in list order.
        const auto theaterAt = [&](int32_t entry) { return faction.Theaters.Get(TheaterOrder.Keys.GetValue(entry)); };
        // 2. The naval theaters' blockades.
        for (int32_t t = 0; t < TheaterOrder.GetCount(); ++t) {
            TArea& theater = *theaterAt(t);
            if (theater.IsLandArea()) continue;
            Log({""});
            Log({"*** Theater: ", theater.InternalName, "( NavRatio:", Fixed2(theater.NavRatio), ") ***"});
            run.Label("BlockadeHarbors");
            BlockadeHarbors(faction, theater);
        }
        // 4. Theater by theater.
        for (int32_t t = 0; t < TheaterOrder.GetCount(); ++t) {
            TArea& theater = *theaterAt(t);
            Log({""});
            Log({"*** Theater: ", theater.InternalName, "(Ext:", Fixed2(theater.LandRatio), " - Core:",
                 Fixed2(theater.LandCoreRatio), " - Nav:", Fixed2(theater.NavRatio), ") ***"});
            // 4.3 The stacks, last first; a merge takes a stack out of the
            // list, behind the walk or ahead of it.
            for (int32_t g = faction.Count() - 1; g >= 0; --g) {
                // The count is read again on each pass because ApplyStackAgenda can merge stacks
                // away. If a list of 6 shrank to 4 while g was 5, then g = 4 would lie past the
                // end and is skipped, and the walk goes on at 3.
                if (g >= faction.Count()) continue;
                TGroup& stack = *faction.Get(g);
                // A stack can qualify for more than one theater, and an air stack qualifies for
                // each of them. This flag gives it to the first theater in the order that settles
                // it.
                if (stack.AIDone) continue;
                const int32_t kind = stack.GetKind();
                // Land stacks are matched against the theater's extra regions, naval stacks
                // against the theater itself. Air stacks have no place test.
                const bool taken = (kind == UGroup::LandKind && theater.InExtraRegions(stack.StartSubSpace)) ||
                                   (kind == UGroup::NavalKind && theater.Contains(stack.StartSubSpace, false)) ||
                                   kind == UGroup::AirKind;
                if (taken) ApplyStackAgenda(faction, theater, stack, run);
            }
        }
        // 9. The stacks' automatic names.
        for (int32_t g = faction.Count() - 1; g >= 0; --g) faction.Get(g)->CalcName();
        // 10.
        run.Label("AutoMerge");
        // Must come after the theater walk: it compares the destinations that ApplyStackAgenda
        // gave the stacks, and before that they would still be those of earlier orders.
        AutoMerge(faction, run);
        // 11.
        if (!UGlobVar::AILogsFolder.empty()) {
            // Faction tag and turn number go into each file name, so the dumps of different
            // factions and turns can share one folder.
            const std::string prefix = faction.GetFactionTag() + std::to_string(world.CurrentTurn) + "_";
            if (USettings::FullDebug)
                for (int32_t kind = 0; kind < ListedKinds; ++kind)
                    if (!run.Missions[size_t(kind)].empty())
                        UPlatFiles::WriteFile(DumpFileName(prefix + TAIAgenda::KindName(kind) + ".txt"),
                                              JoinLines(run.Missions[size_t(kind)]));
            // The agenda table is written whenever there is a log folder, with or without
            // FullDebug. A failed write is only logged and the step still succeeds, since the
            // orders are already in place.
            const std::string file = DumpFileName(prefix + "Agendas.csv");
            if (!UPlatFiles::WriteFile(file, JoinLines(run.Dump)))
                Log({"TAIEngine.ApplyAgenda", "The agenda dump could not be written", file}, DebugSeverity);
        }
        return true;
    });
}

// Finds the unit an agenda points at. A result other than null also has a parent group, so callers
// may use GetParentGroup() without a test of their own. The tag only marks the log line.
TUnit* TAIEngine::FindAgendaTarget(TGroup& stack, const TAIAgenda& agenda, const char* tag) {
    TFaction* target = GameSim->Factions()->GetFactionByUID(agenda.TargetFactionUID, false);
    if (!target) {
        Log({tag, stack.UID, stack.GetName(), "is targeting an unknown Faction (UID)", agenda.TargetFactionUID},
            VerboseLog);
        return nullptr;
    }
    // A unit that exists but stands in no group is treated like an unknown one, as there is no
    // stack to follow or join.
    TUnit* unit = target->GetUnitByUID(agenda.TargetUnitUID, true);
    if (!unit || !unit->GetParentGroup())
        Log({tag, stack.UID, stack.GetName(), "is targeting an unknown Unit (UID)", agenda.TargetUnitUID, "Faction",
             target->GetName()},
            VerboseLog);
    return unit && unit->GetParentGroup() ? unit : nullptr;
}

// Takes one stack from its list of possible agendas to finished orders. The exits differ: those
// that set AIDone settle the stack for the turn, while the others (unknown target, foreign faction
// to join, no region or an unknown one) leave the flag unset, so a later theater that also takes
// the stack tries again with the agendas already trimmed.
void TAIEngine::ApplyStackAgenda(TFaction& faction, TArea& theater, TGroup& stack, TAgendaRun& run) {
    TGameSim& world = *GameSim;
    const TRegionCmns& cmns = *world.RegionCmns();
    TAIAgendas& agendas = stack.Agendas;
    // 5. Trimming.
    run.Label("Trimming agendas ", stack);
    // The trims run in order on the same list, and each sees what the ones before it left. After
    // this one keeps only landing agendas, the merge, garrison, calling, superiority and attack
    // tests below find nothing.
    if (agendas.GetBestInKinds({LandingKind})) {
        agendas.KeepKinds({LandingKind}, true);
        Log({stack.GetDescription(), "Keeping only Disembark goal."});
    }
    // The merge is forced only when the stack to join belongs to the same faction and has an
    // intercept agenda itself. Otherwise the merge stays one choice among the others in the draw.
    if (const TAIAgenda* merge = agendas.GetBestInKinds({MergeKind}); merge && merge->TargetFactionUID == faction.UID) {
        const TUnit* unit = faction.GetUnitByUID(merge->TargetUnitUID, true);
        const TGroup* master = unit ? unit->GetParentGroup() : nullptr;
        if (master && master->Agendas.GetBestInKinds({InterceptKind})) {
            agendas.KeepKinds({MergeKind}, true);
            Log({stack.GetDescription(), "Keeping only Merge tw Master goal."});
        }
    }
    TRegion* here = stack.pStartRegion();
    if (const TAIAgenda* garrison = agendas.GetBestInKinds({GarrisonKind});
        garrison && here && garrison->RegionUID == stack.StartSubSpace) {
        const int32_t power = stack.GetPower();
        // The stack is held here only if all four tests pass. With a local ratio of 2.0, a stack
        // of power 180 passes the first two (2.0 is below 3.0, 180 is at most 200), while one of
        // power 250 fails. The last test requires the power counted in the region to equal the
        // stack's own, so any further power counted there lets the stack go.
        if (here->LocalRatio < GarrisonRatio && power <= here->LocalRatio * 100 &&
            cmns.CalcRegionStrategicValue(&faction, here->UID, false) > 0 &&
            GetAgendaPowerInRegion(faction, here->UID, false, true, UGroup::LandKind, 0, {NoGoalKind, GarrisonKind}) ==
                power) {
            agendas.KeepKinds({GarrisonKind}, true);
            Log({stack.GetDescription(), "Keeping only the Garrison goal for", here->UID, here->GetName()});
        }
    }
    // The agenda is set to zero and not deleted, so it still shows in the agenda list and the
    // dump. Should the draw return it all the same, the zero value makes the stack do nothing this
    // turn.
    if (TAIAgenda* calling = agendas.GetBestInKinds({NavalCallingKind});
        calling && stack.GetTransportCapacity() > 0 && !HasStackWaitingForFleet(faction, calling->RegionUID)) {
        calling->Value = 0;
        Log({stack.GetDescription(),
             "had a naval docking mission but no group is waiting anymore, setting to 0 the value", calling->RegionUID,
             UAIShared::IsRegion(calling->RegionUID) ? faction.GetRegions().Fetch(calling->RegionUID, true)->GetName()
                                                     : std::string()});
    }
    if (const TAIAgenda* superiority = agendas.GetBestInKinds({NavalSuperiorityKind})) {
        // Copied out of the agenda because DeleteKinds below changes the list while the loop is
        // still comparing against this sea.
        const int32_t sea = superiority->RegionUID;
        for (int32_t w = 0; w < WorkList.Count(); ++w) {
            const TRegion* landing = dynamic_cast<const TRegion*>(WorkList.Get(w));
            // Entries of the work list that are not regions give null from the cast and are passed
            // over. The sea matters only if it is the one chosen for the landing at that entry.
            const TRegion* chosen = landing ? GetLandingSeaRegion(faction, landing->UID) : nullptr;
            if (!chosen || chosen->UID != sea) continue;
            agendas.DeleteKinds({21, NavalCallingKind});
            Log({stack.GetDescription(),
                 "a landing is planned, aborting Docking&Calling ops in favor of Naval Superiority"});
        }
    }
    // An attack on the region the stack already stands in is an assault under way and shuts out
    // the other goals, so the draw cannot send the stack elsewhere.
    if (const TAIAgenda* attack = agendas.GetBestInKinds({AttackKind});
        attack && here && attack->RegionUID == stack.StartSubSpace) {
        agendas.KeepKinds({AttackKind}, true);
        Log({stack.GetDescription(), "Keeping only the Best Attack (is Assault) goal for", here->UID, here->GetName()});
    }
    // 6. The draw.
    run.Label("Picking an agenda ", stack);
    // The result points into the stack's own agenda list. Nothing between here and
    // FinalizeGroupAgenda may delete from that list, or the pointer dangles.
    TAIAgenda* chosen = agendas.PickRandom();
    // Covers an empty list, the agenda without a goal and an agenda set to zero above. The stack
    // counts as handled, so no later theater draws for it again.
    if (!chosen || chosen->Kind == NoGoalKind || chosen->Value == 0) {
        Log({stack.UID, stack.GetName(), "is doing nothing in", stack.GetStartRegionName(), " Power:", stack.GetPower(),
             " HealthPerc:", stack.GetAverageHitsPercent(false)});
        stack.AIDone = true;
        return;
    }
    if (chosen->Lock != ImposedLock) {
        Log({"List of Agendas for", stack.GetDescription()});
        for (int32_t a = 0; a < agendas.Count(); ++a) Log({"Agenda ", a + 1, " :", agendas.Get(a)->Describe()});
        Log({"Choosen Agenda:", chosen->Describe()});
    }
    // 7. The target stack.
    const int32_t kind = chosen->Kind;
    // -1 in either field means the agenda has no target stack. Such an agenda goes straight on to
    // its destination.
    if (chosen->TargetFactionUID != -1 && chosen->TargetUnitUID != -1) {
        run.Label("Handling Merging Agenda for", stack);
        // These two kinds only note whom to follow, and the target may belong to another faction.
        // The other kinds with a target join it, which is possible only within the stack's own
        // faction.
        if (kind == InterceptKind || kind == SynchronizeKind) {
            if (!FindAgendaTarget(stack, *chosen, kind == InterceptKind ? "(intercept)" : "(synchronize)")) return;
            stack.InterceptFactionUID = chosen->TargetFactionUID;
            stack.InterceptUnitUID = chosen->TargetUnitUID;
            if (kind == InterceptKind && stack.IsGHQStack() && stack.HasSpecOrder(UGroup::OrderSynchronisedMove))
                stack.ApplySynchMoveToFollowers();
        } else {
            if (chosen->TargetFactionUID != faction.UID) {
                Log({"(agregate)", stack.UID, stack.GetName(), "is targeting another Faction (UID)",
                     chosen->TargetFactionUID},
                    VerboseLog);
                return;
            }
            TUnit* unit = FindAgendaTarget(stack, *chosen, "(agregate)");
            if (!unit) return;
            TGroup* target = unit->GetParentGroup();
            // When the two stacks already share a region the merge happens at once and needs no
            // movement. The stack has then been handed over to the target, so the method must
            // return without touching it again. The address test keeps a stack from being merged
            // into itself.
            if (target != &stack && target->StartSubSpace == stack.StartSubSpace) {
                Log({stack.UID, stack.GetName(), stack.GetStartRegionName(), "has been merged in ", target->UID,
                     target->GetName()});
                TGroup* merged = &stack;
                target->AddGroup(merged, true, false);
                return;
            }
            Log({stack.UID, stack.GetName(), stack.GetStartRegionName(), "Health:", stack.GetAverageHitsPercent(false),
                 "% will target ", target->UID, target->GetName()});
            // The target stands elsewhere: it is remembered as a unit and not as a stack, and the
            // code below sends this stack toward the agenda's region.
            stack.InterceptFactionUID = faction.UID;
            stack.InterceptUnitUID = chosen->TargetUnitUID;
        }
    }
    // 8. The destination.
    if (chosen->RegionUID == -1) return;
    const int32_t target = chosen->RegionUID;
    // The UID is tested before the fetch, so a number that is no region ends in the log line below
    // and not in a lookup.
    TRegion* destination = UAIShared::IsRegion(target) ? faction.GetRegions().Fetch(target, true) : nullptr;
    if (!destination) {
        Log({stack.UID, stack.GetName(), "is targeting an unknown region (UID)", target});
        return;
    }
    const bool naval = stack.GetKind() == UGroup::NavalKind;
    // A synchronized stack skips the water and path checks, as it keeps pace with another stack.
    // The water check only writes to the log; the path cost alone can cancel the move.
    if (kind != SynchronizeKind) {
        if (naval && !IsFriendlyWater(faction, *destination, FriendlyWaterPct))
            Log({"ApplyAgenda, Full Pathfinding:", stack.UID, stack.GetName(), ", destination,  is not in friendly water",
                 target, destination->GetName()});
        // Clears the flag when this block is left, whether by the early return, by an exception or
        // at its end. Without it the path searches for later stacks would ignore naval danger too.
        struct TDangerScope {
            bool& Flag;
            ~TDangerScope() { Flag = false; }
        } danger{IgnoreNavalDanger};
        // Danger is ignored for a fleet with an amphibious agenda, or with a naval superiority
        // agenda while the work list has entries. The test looks at all agendas left in the list,
        // not just at the one drawn.
        if (naval && (agendas.GetBestInKinds({AmphibiousKind}) ||
                      (agendas.GetBestInKinds({NavalSuperiorityKind}) && WorkList.Count() > 0)))
            IgnoreNavalDanger = true;
        run.Label("PF'ing ", stack);
        PathTargetRgn = target;
        // A linked stack is not tested, since its path is replaced by a direct one below. For the
        // others a cost of NoPathCost or more means no usable path: the movement is cancelled and
        // the stack is done for this turn.
        if (stack.LinkGroupUID == -1 && GetPathCost(stack, target, false, false, true) >= NoPathCost) {
            Log({"ApplyAgenda, Full Pathfinding:", stack.UID, stack.GetName(), "unable to reach", destination->GetName(),
                 "(can be too much threat along the path)"});
            PathTargetRgn = -1;
            stack.CancelMovement(true);
            stack.AIDone = true;
            return;
        }
    }
    // 8.2 The move.
    PathTargetRgn = -1;
    // The guard is raised only while the destination is set, then put back to its earlier value,
    // so a stack that had it on before keeps it.
    const bool guard = stack.GetPosGuard();
    stack.SetPosGuard(true);
    stack.SetEndSubSpace(target);
    stack.SetPosGuard(guard);
    int32_t x = -1, y = -1;
    world.GetCoo(&faction, stack.StartSubSpace, stack.GetKind(), x, y);
    stack.SetPosX(x);
    stack.SetPosY(y);
    // Reset before the second lookup, so the start position cannot pass for the destination if the
    // call leaves the values alone.
    x = y = -1;
    world.GetCoo(&faction, target, stack.GetKind(), x, y);
    stack.SetDestPosX(x);
    stack.SetDestPosY(y);
    TIntList& path = stack.GetPathList();
    // A planned path is kept only if it ends at the target. With target 15, a path ending in 15
    // stays and one ending in 12 is cleared. A linked stack gets a path of just two entries, start
    // and target, whatever it had before.
    if (stack.LinkGroupUID != -1 || (path.Count() > 0 && path.GetValue(path.Count() - 1) != target)) {
        // A linked stack sails with its partner; a path planned toward
        // another place is dropped, for the move to plan the new one.
        path.Clear();
        if (stack.LinkGroupUID != -1) {
            path.AddValue(stack.StartSubSpace);
            path.AddValue(target);
        }
    }
    // 8.3 The mission text.
    run.Label("Summary", stack);
    std::string mission = std::to_string(stack.UID) + "-" + stack.GetName() + " Power:" +
                          std::to_string(stack.GetPower()) + " Health:" +
                          std::to_string(stack.GetAverageHitsPercent(false)) + "% " + stack.GetStartRegionName() + ">" +
                          destination->GetName() + " Mission:" + TAIAgenda::KindName(kind);
    // These three kinds make no sense without a target, so a stack with none recorded is closed
    // here without orders. The target unit's name is added only for a foreign faction, and stays
    // blank if the unit can no longer be found.
    if (kind == InterceptKind || kind == MergeKind || kind == SynchronizeKind) {
        if (stack.InterceptFactionUID == -1) {
            stack.AIDone = true;
            return;
        }
        if (stack.InterceptFactionUID != faction.UID) {
            const TFaction* other = GameSim->Factions()->GetFactionByUID(stack.InterceptFactionUID, false);
            TUnit* unit = other ? other->GetUnitByUID(stack.InterceptUnitUID, true) : nullptr;
            mission += " " + (unit ? unit->GetName() : std::string());
        }
    }
    mission += " Fitness:" + std::to_string(chosen->Fitness) + "% " + "Need:" + std::to_string(destination->AINeed) +
               " Threat:" + std::to_string(destination->AIThreat) + " GoalValue: " +
               std::to_string(chosen->GoalValue());
    // 8.4
    if (!stack.IsFixed(true, 0)) Log({mission}, 0, false);
    stack.AINote = mission;
    // The range test protects the array index: a kind outside 0 to 36 is left out of the lists,
    // though the stack still gets its orders.
    if (USettings::FullDebug && kind >= 0 && kind < ListedKinds) {
        run.Missions[size_t(kind)].push_back(mission);
        run.Missions[size_t(kind)].push_back(" ");
    }
    // The row must be built before FinalizeGroupAgenda, which deletes the agendas that were not
    // chosen. Later the dump could no longer show the alternatives.
    if (!stack.IsFixed(false, 0)) run.Dump.push_back(DumpRow(stack, *chosen, *destination));
    // 8.5
    run.Label("FinalizeGroupAgenda ", stack);
    FinalizeGroupAgenda(faction, theater, stack, *chosen);
}

// Closes a stack's turn. The agenda must be an element of the stack's own list, because the
// clean-up keeps it by address: an equal copy would be deleted with the rest and the count check
// at the end would log an error.
void TAIEngine::FinalizeGroupAgenda(TFaction& faction, TArea& theater, TGroup& stack, TAIAgenda& agenda) {
    // 1. The orders; 2. the movement options of an attack or a defence come
    // with the fleets' and stacks' movement orders.
    SetAgendaOrders(faction, theater, agenda, stack);
    // 3.
    stack.AIDone = true;
    // 4.
    TAIAgendas& agendas = stack.Agendas;
    // Walks backward so that a deletion does not shift the entries still to be visited.
    for (int32_t a = agendas.Count() - 1; a >= 0; --a)
        if (agendas.Get(a) != &agenda) agendas.Delete(a);
    // 5.
    if (agendas.Count() != 1)
        UProfiler::WriteLog({"FinalizeGroupAgenda", "Erroneous logic on", stack.UID, stack.GetName()}, 2);
}

// Merges at most one pair per search and then searches the region again from the start, because
// each merge changes the list being walked. A region is finished when a search finds no pair.
void TAIEngine::AutoMerge(TFaction& faction, TAgendaRun& run) {
    Log({""});
    Log({"ApplyAgenda", "AutoMerge"});
    TListRegions& records = faction.GetRegions();
    // Both partners must pass this: a plain stack with at least one combat unit and no link to
    // another stack. A linked stack is tied to its partner's move and must stay as it is.
    const auto eligible = [](TGroup& stack) {
        return stack.IsPlainStack() && stack.CountCombatUnits(false) > 0 && stack.LinkGroupUID == -1;
    };
    for (int32_t r = 0; r < records.Count(); ++r) {
        TRegion& region = *records.Get(r);
        if (region.GetGroups().Count() <= 1) continue;
        run.Label("AutoMerge|" + region.GetName());
        for (bool merged = true; merged;) {
            merged = false;
            const TListGroups& stacks = region.GetGroups();
            TGroup* a = nullptr;
            TGroup* b = nullptr;
            for (int32_t i = stacks.Count() - 1; i >= 0 && !a; --i) {
                TGroup& outer = *stacks.Get(i);
                if (!eligible(outer) || outer.IsFixed(false, 0)) continue;
                // Walks the whole list again and not just the stacks below i, because the IsFixed
                // test differs between the two roles. A pair that fails one way round may pass the
                // other.
                for (int32_t j = stacks.Count() - 1; j >= 0; --j) {
                    TGroup& inner = *stacks.Get(j);
                    if (&inner == &outer || !eligible(inner) || inner.IsFixed(true, SlowMoveRatio)) continue;
                    if (inner.EndSubSpace != outer.EndSubSpace || inner.GetKind() != outer.GetKind()) continue;
                    // Tested last, after the comparisons of destination and kind, so that arrival
                    // times are compared only for stacks bound for the same place.
                    if (GetPathTimeGap(outer, inner) > MergeTimeGapPct) continue;
                    a = &outer;
                    b = &inner;
                    break;
                }
            }
            if (!a) break;
            run.Label("Merging-AutoMerge|" + region.GetName());
            TGroup* into = a;
            TGroup* absorbed = b;
            // The stack with more units survives and keeps its identity: with 3 units in a and 5
            // in b, a goes into b. On a tie b goes into a.
            if (a->Count() < b->Count()) std::swap(into, absorbed);
            Log({absorbed->UID, absorbed->GetName(), "will be merged into", into->UID, into->GetName(), "in region",
                 region.GetName()});
            into->AddGroup(absorbed, true, false);
            merged = true;
        }
    }
}
