/*
 * Resolves air combat between two lists of planes and the bombing of ground targets in a battle
 * region. The bombing routine gathers each battle faction's planes by distance, picks two opposing
 * leaders by weighted draw, forms the sides and lets them fight before the survivors bomb. The air
 * battle edits the caller's two lists in place, so on return they hold the planes still fit for
 * the mission. Flavour records go through the world's shared store, which each air battle clears
 * before its own events. Both large routines run as lambdas under a guard, with a step number kept
 * outside the lambda to tell how far the work got.
 */
#include "combat/UAirModule.h"

#include "affairs/UGameEvent.h"
#include "combat/UComplexReport.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "database/UFactionDef.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int32_t FighterMission = 0, MissionCost = 1, MediumRangeKind = -3, LandStackKind = 0;
// Fitness grades run from 1, the first choice for a duel, to 4, the last. Planes of the first
// three grades count towards the excess of the larger side; those of grade 4 are left out of that
// count.
constexpr int32_t FitnessGrades = 4, SetAsideGrades = 3;
constexpr int32_t TacSupportMode = 1, MessageKind = 1, RefreshFlags = 16;

using TPlanes = std::vector<TSubUnit*>;

// Read afresh at each use and possibly null, so the helpers below test it and fall back to an
// empty or zero result.
TGameSim* AirWorld() { return UGameSim::GameSim; }

std::string AirRegionName(int32_t regionUID) {
    const TRegionDef* def = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(regionUID) : nullptr;
    return def ? def->Name : std::string();
}

// Gives 0 when there is no world or no weather object, so a caller can't tell that case from a
// region whose weather value is 0.
int32_t AirWeather(int32_t regionUID) {
    const TGameSim* world = AirWorld();
    return world && world->Weather() ? world->Weather()->GetWeather(regionUID) : 0;
}

std::string NameOf(const TFaction* faction) { return faction ? faction->GetName() : std::string(); }

int32_t DefUIDOf(const TFaction* faction) {
    const TFactionDef* def = faction ? faction->GetFactionDef() : nullptr;
    return def ? def->UID : 0;
}

// Compares addresses and doesn't read the plane.
bool Contains(const TPlanes& list, const TSubUnit* plane) {
    return std::find(list.begin(), list.end(), plane) != list.end();
}

// Takes the plane out of the list; false when it was not there.
bool TakeOut(TPlanes& list, const TSubUnit* plane) {
    const auto it = std::find(list.begin(), list.end(), plane);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void Flavour(int32_t key, const std::string& text) {
    if (TGameSim* world = AirWorld()) world->BattleFlavours.Add(key, text);
}

// D|F, or D|F|P with the plane's name.
std::string FactionText(const TFaction* faction) { return std::to_string(DefUIDOf(faction)) + "|" + NameOf(faction); }
std::string PlaneText(TSubUnit& plane) { return FactionText(plane.GetFaction()) + "|" + plane.GetName(); }

// The lambda runs only with air verbosity on, so its texts cost nothing otherwise. For the same
// reason it must have no side effects that the battle depends on.
void Detail(TFunctionRef<TLogValues()> values) {
    if (USettings::Verbosity_Air) THost::Log(values);
}

void Refresh(int32_t regionUID) {
    if (TGameSim* world = AirWorld(); world && world->RegionCmns()) world->RegionCmns()->Update(regionUID, RefreshFlags);
}

// The bags of one side, one per fitness grade (index grade - 1).
struct TSideBags {
    // Plain pointers, not owned. At least four bags are needed, because Fill and DrawExcess index
    // them by grade without a range check; BagCount sees to that.
    std::vector<TRandomPntBag> Bags;

    // Counts the planes in the first so many grades: 3 leaves out grade 4, while the full number
    // of bags counts the whole side.
    int32_t Count(int32_t grades) const {
        int32_t n = 0;
        for (int32_t g = 0; g < grades && g < int32_t(Bags.size()); ++g) n += Bags[size_t(g)].Count();
        return n;
    }
    bool Empty() const { return Count(int32_t(Bags.size())) == 0; }
    // Rebuilds the bags from the list as it stands now. The weight of 1 gives planes of one grade
    // equal weight, and the clamp keeps the index inside the four bags: a fitness of 7 lands in
    // grade 4, one of 0 in grade 1.
    void Fill(const TPlanes& planes) {
        for (TRandomPntBag& bag : Bags) bag.Clear();
        for (TSubUnit* plane : planes) {
            const int32_t grade = std::clamp(plane->GetMissionFit(FighterMission, MissionCost), 1, FitnessGrades);
            Bags[size_t(grade - 1)].Add(plane, 1, false);
        }
    }
    // A plane of the best non-empty bag, taken out; nothing when all are empty.
    TSubUnit* DrawBest() {
        // Bag 0 holds grade 1, so going upwards meets the best grade first. Drawing takes the
        // plane out, which keeps it from a second duel in the same round.
        for (TRandomPntBag& bag : Bags)
            if (bag.Count() > 0) return static_cast<TSubUnit*>(bag.Draw(true, true));
        return nullptr;
    }
    // A plane of the worst non-empty bag among grades 3, 2, 1, taken out.
    TSubUnit* DrawExcess() {
        // Runs from grade 3 down to grade 1, so the weakest of the countable planes sit out first.
        // Grade 4 is passed over, matching the count from which the excess was taken.
        for (int32_t g = SetAsideGrades - 1; g >= 0; --g)
            if (Bags[size_t(g)].Count() > 0) return static_cast<TSubUnit*>(Bags[size_t(g)].Draw(true, true));
        return nullptr;
    }
};

// One duellist's values in one duel.
struct TDuellist {
    TSubUnit* Plane = nullptr;
    int32_t Initiative = 0;
    // Must be set before RollCombat, with the initiative raise and the excess bonus already in it,
    // since it fixes the size of the die.
    int32_t Combat = 0;
    int32_t Final = 0;
    // D|F|P of the plane for its flavour records, made on first use.
    const std::string& Text() {
        // The text is built from the plane itself, so the first call has to come while the plane
        // still exists. The flavour records of a duel are therefore written before a lost plane is
        // removed.
        if (FText.empty()) FText = PlaneText(*Plane);
        return FText;
    }

private:
    std::string FText;
};

// Half of the initiative is certain and the other half is the size of a die. An initiative of 10
// rolls a five-sided die and adds 5, so a roll of 3 gives 8. The total is compared with the
// opponent's to decide who gets the combat raise.
void RollInitiative(TDuellist& d) {
    const int32_t initiative = d.Plane->GetInitiative(MediumRangeKind);
    const int32_t roll = UGlobProc::Dice(UGlobProc::RandomRound(initiative / 2.0));
    d.Initiative = UGlobProc::RandomRound(initiative / 2.0 + roll);
    if (roll == 1) Flavour(50, d.Text());
    if (roll == int32_t(std::nearbyint(d.Initiative / 2.0))) Flavour(51, d.Text());
}

void RollCombat(TDuellist& d) {
    TSubUnit& plane = *d.Plane;
    const int32_t ace = plane.GetAceBonus();
    // The ace bonus is held out of the die and added after the roll, so it isn't subject to chance
    // except on a 1. With a combat value of 12 and a bonus of 2 the die has 10 sides, and a roll
    // of 7 gives 9.
    const int32_t roll = UGlobProc::Dice(d.Combat - ace);
    // A roll of 1 is a fumble and keeps just a percentage of the ace bonus. With a bonus of 2 and
    // a coefficient of 50 the result is 1 + 1 = 2 instead of 3.
    d.Final = roll == 1 ? 1 + UGlobProc::RandomRound(ace * USettings::airCombatAceFumbleCoeff / 100.0) : roll + ace;
    if (roll == 1) Flavour(52, d.Text());
    if (roll == d.Final - ace) Flavour(53, d.Text());
    if (!USettings::Verbosity_Air) return;
    THost::Log([&] {
        return TLogValues{
            NameOf(plane.GetFaction()), "Final AirCbt:", d.Final, "Dice Roll:", roll, "Hit&Coh:", plane.Hits,
            plane.GetCohesion()};
    });
    if (ace <= 0) return;
    if (roll == 1)
        THost::Log([&] {
            return TLogValues{
                "Ace Fumbles!", "Full Ace bonus was:", ace, "only", USettings::airCombatAceFumbleCoeff,
                "% of it used."};
        });
    else
        THost::Log([&] { return TLogValues{"Ace presents!", "Ace bonus", ace}; });
}

// The faction is on neither leader's enemy side: it gets no report or
// message. Else the opposing leader.
TFaction* OpposingLeader(const TFaction* faction, TFaction* leader1, TFaction* leader2) {
    // A faction hostile to both leaders is matched with the first one, so the order of the two
    // tests decides whom its report names as the opponent.
    if (leader1 && faction->IsEnemyOf(leader1)) return leader1;
    if (leader2 && faction->IsEnemyOf(leader2)) return leader2;
    return nullptr;
}

} // namespace

TAirModule::TAirModule(TObject* owner) : Owner(owner) {
    // A wrong owner is logged, not refused: the module is built all the same and keeps the
    // pointer.
    if (!dynamic_cast<TGameSim*>(owner)) UProfiler::WriteLog({"TAirModule.Create", "parent is not the GameSim."}, 3);
}

TAirModule::~TAirModule() = default;

// The number of fitness bags per side, at least 4 whatever the setting says. A larger setting is
// accepted, but the bags beyond the fourth stay empty because Fill clamps the grade.
int32_t TAirModule::BagCount() {
    if (USettings::airMaxCat >= FitnessGrades) return USettings::airMaxCat;
    // The flag limits the warning to one per module, as this is asked again in each air battle.
    if (!MaxCatLogged)
        UProfiler::WriteLog({"TAirModule.MakeAirBattle", "airMaxCat below 4, taken as 4:", USettings::airMaxCat}, 2);
    MaxCatLogged = true;
    return FitnessGrades;
}

// ---- Factions with aircraft -------------------------------------------------------------------------

void TAirModule::CalcAirFactionsList() {
    TGameSim* world = AirWorld();
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (!commons) return;
    for (int32_t i = 0; i < commons->Count(); ++i) {
        TRegionCmn* common = commons->Get(i);
        if (!common) continue;
        // Each region's list is rebuilt from nothing, so a faction whose air groups have left the
        // region drops out and a repeated call adds no duplicates.
        common->AirFactions.clear();
        for (int32_t g = 0; g < common->Groups.Count(); ++g) {
            TGroup* group = common->Groups.Get(g);
            // Groups that count as fixed are passed over before anything else, so a faction with
            // aircraft in such groups alone isn't listed.
            if (group->IsFixed(true, 0)) continue;
            TFaction* faction = group->GetFaction();
            // A faction already listed needs no further look, which also spares counting the
            // elements of its other groups. The order of the list follows the first qualifying
            // group of each faction.
            if (!faction || std::find(common->AirFactions.begin(), common->AirFactions.end(), faction) !=
                                common->AirFactions.end())
                continue;
            if (group->CountSubUnitsOfModelType(1) > 0) common->AirFactions.push_back(faction);
        }
        if (USettings::Verbosity_Air && !common->AirFactions.empty())
            THost::Log([&] {
                return TLogValues{"TAirModule.CalcAirFactionsList",    common->UID,
                                  AirRegionName(common->UID),          "has",
                                  int32_t(common->AirFactions.size()), "non fixed groups with air units"};
            });
    }
}

// ---- Air combat -------------------------------------------------------------------------------------

void TAirModule::MakeAirBattle(int32_t regionUID, int32_t turn, int32_t day, std::vector<TSubUnit*>& missionPlanes,
                               std::vector<TSubUnit*>& interceptPlanes, int32_t mode) {
    // Both sides need at least one plane on entry. An empty list is logged as a caller's error and
    // the call ends before the flavour store, the reports or the region are touched.
    if (missionPlanes.empty() || interceptPlanes.empty()) {
        UProfiler::WriteLog(
            {"TAirModule.MakeAirBattle", "Erroneous logic, only one side found for battle in ", regionUID}, 2);
        return;
    }
    // Lives outside the lambda so that the guard's message can still read the last step reached
    // when the fight breaks off.
    int32_t step = 10;
    const auto fight = [&] {
        TGameSim* world = AirWorld();
        // The store is shared by the whole world and may hold records of an earlier battle. The
        // test for key 59 near the end relies on starting empty.
        if (world) world->BattleFlavours.Clear();
        const std::string regionName = AirRegionName(regionUID);

        // Involved factions, in order of first appearance.
        std::vector<TFaction*> involved;
        // Runs parallel to the involved factions: the same index gives the number of planes of
        // that faction over both lists.
        std::vector<int32_t> counts;
        const auto involve = [&](const TPlanes& planes, uint8_t side) {
            for (TSubUnit* plane : planes) {
                TFaction* faction = plane->GetFaction();
                if (!faction) continue;
                const auto it = std::find(involved.begin(), involved.end(), faction);
                if (it != involved.end()) {
                    ++counts[size_t(it - involved.begin())];
                    continue;
                }
                involved.push_back(faction);
                counts.push_back(1);
                // Set on first appearance only. As the mission list is walked first, a faction
                // with planes in both lists stays on side 0. The losses and the final event read
                // the side from here.
                faction->AirSide = side;
                THost::Log([&] {
                    return TLogValues{side == 0 ? "Mission Side" : "Intercept Side", faction->GetName(),
                                      "is involved"};
                });
            }
        };
        involve(missionPlanes, 0);
        involve(interceptPlanes, 1);
        Detail([&] {
            return TLogValues{"Air combat in region", regionUID, regionName, int32_t(involved.size()),
                              "factions involved."};
        });

        // Side leaders: the most planes, the first on ties.
        TFaction* leader1 = nullptr;
        int32_t best = 0;
        // The strict comparison keeps the earlier faction when counts are equal. The first leader
        // is simply the faction with the most planes, so it may come from the intercept list as
        // well as from the mission list.
        for (size_t i = 0; i < involved.size(); ++i)
            if (counts[i] > best) leader1 = involved[i], best = counts[i];
        TFaction* leader2 = nullptr;
        best = 0;
        // The second leader is the largest faction among the enemies of the first, which need not
        // be the second largest overall. With counts of 9, 6 and 4, where the 6 belong to a friend
        // of the first, the faction with 4 leads.
        for (size_t i = 0; leader1 && i < involved.size(); ++i)
            if (involved[i]->IsEnemyOf(leader1) && counts[i] > best) leader2 = involved[i], best = counts[i];
        // Without two hostile leaders nothing is fought or reported, and both lists go back to the
        // caller unchanged.
        if (!leader1 || !leader2) return;
        Detail([&] { return TLogValues{"Side1", leader1->GetName(), "Side2", leader2->GetName()}; });

        // One report per involved faction.
        std::vector<std::unique_ptr<TComplexReport>> reports;
        const int32_t weather = AirWeather(regionUID);
        for (size_t f = 0; f < involved.size(); ++f) {
            auto report = std::make_unique<TComplexReport>();
            report->HeaderValues[0] = regionUID;
            report->HeaderValues[1] = turn;
            report->HeaderValues[2] = weather;
            report->HeaderValues[3] = 0;
            report->SectionTexts[14].clear();
            reports.push_back(std::move(report));
        }
        // Each plane's record is written once for all the reports of a step.
        const auto addToReports = [&](int32_t ownSection) {
            // One buffer serves all planes; it is filled once per plane and then handed to each
            // faction's report.
            std::string record;
            for (const TPlanes* list : {&missionPlanes, &interceptPlanes})
                for (size_t i = 0; i < list->size(); ++i) {
                    TSubUnit* plane = (*list)[i];
                    if (!plane) {
                        for (TFaction* faction : involved)
                            UProfiler::WriteLog({"THost.MakeAirBattle", "Erroneous logic in SCR step", "Faction",
                                                 int32_t(faction->UID), "SU Index", int32_t(i)},
                                                3);
                        continue;
                    }
                    TCRSUInfo::SubUnitToText(*plane, record);
                    const TFaction* owner = plane->GetFaction();
                    for (size_t f = 0; f < involved.size(); ++f) {
                        // Enmity decides the section, so the planes of neutral factions and those
                        // without an owner are shown among the reader's own. The opposing section
                        // must directly follow the own one, as it is reached by adding 1.
                        const bool own = !owner || !owner->IsEnemyOf(involved[f]);
                        reports[f]->AddPlaneRecord(own ? ownSection : ownSection + 1, record);
                    }
                }
        };
        // Has to come before the first round, while the lists are still complete and the hits and
        // cohesion are those at the start.
        addToReports(TComplexReport::InitialOwnSection);

        // Rounds.
        const int32_t bags = BagCount();
        TSideBags missionBags{std::vector<TRandomPntBag>(size_t(bags))};
        TSideBags interceptBags{std::vector<TRandomPntBag>(size_t(bags))};
        // Planes that have lost at least one duel. They go on fighting in the later rounds and
        // leave the mission after the last one.
        TPlanes aborted;
        // Hits suffered, not planes lost, indexed by the AirSide of the loser's faction.
        int32_t losses[2] = {0, 0};
        bool postedExcess = false;
        const int32_t rounds = USettings::airBaseRndCbtNb + UGlobProc::Dice(USettings::airRndCbtNbDiceAdd);
        int32_t lastRound = 0;
        // The number of rounds is rolled beforehand, but the battle stops sooner once either list
        // has been emptied by planes shot down.
        for (int32_t round = 1; round <= rounds && !missionPlanes.empty() && !interceptPlanes.empty(); ++round) {
            step = 20;
            lastRound = round;
            Detail([&] {
                return TLogValues{"Round",
                                  round,
                                  int32_t(missionPlanes.size()),
                                  "mission planes vs.",
                                  int32_t(interceptPlanes.size()),
                                  "counter planes."};
            });
            // Filling again in each round drops the planes shot down, brings back those set aside
            // in the round before and sorts the rest by their present fitness.
            missionBags.Fill(missionPlanes);
            interceptBags.Fill(interceptPlanes);
            // With equal numbers the intercept side takes the role of the smaller one. The
            // references below let the duels work on small and large without asking which side is
            // which.
            const bool missionSmaller = missionPlanes.size() < interceptPlanes.size();
            TSideBags& smallBags = missionSmaller ? missionBags : interceptBags;
            TSideBags& largeBags = missionSmaller ? interceptBags : missionBags;
            TPlanes& smallList = missionSmaller ? missionPlanes : interceptPlanes;
            TPlanes& largeList = missionSmaller ? interceptPlanes : missionPlanes;

            step = 30;
            // With 10 planes, 3 of them of grade 4, against 5, the excess is 7 - 5 = 2. Five
            // planes of grades 1 to 3 then remain for five duels, so the grade 4 planes stay out.
            // If the better grades are too few, the result is negative, nothing is set aside and
            // grade 4 fills the gaps.
            const int32_t excess = largeBags.Count(SetAsideGrades) - smallBags.Count(bags);
            double excessWorth = 0;
            for (int32_t left = excess; left > 0; --left) {
                TSubUnit* idle = largeBags.DrawExcess();
                if (!idle) {
                    UProfiler::WriteLog({"TAirModule.MakeAirBattle", "Erroneous logic while picking excess airplanes"},
                                        2);
                    break;
                }
                // A plane set aside doesn't duel this round but lends a percentage of its combat
                // value to its own side.
                excessWorth += idle->GetAirCombat() * USettings::airCbtXsWorthPerc / 100.0;
            }
            // The sum is shared among the planes left in the large bags. In the case of 10 planes
            // with an excess of 2, the two values are divided by 8. The divisor can't reach zero,
            // since the excess is smaller than the large list by at least the size of the other
            // side.
            if (excess > 0) excessWorth /= double(int32_t(largeList.size()) - excess);
            Detail([&] {
                return TLogValues{"Excess plane(s):", excess,         "Excess in counters?",
                                  missionSmaller,     "ExcessWorth:", excessWorth};
            });

            // Each plane of the smaller side fights one duel per round. In what follows a is from
            // the smaller side and b from the larger, which the excess bonus and the removal from
            // the lists both rely on.
            while (!smallBags.Empty()) {
                step = 40;
                TDuellist a, b;
                a.Plane = smallBags.DrawBest();
                b.Plane = largeBags.DrawBest();
                if (!a.Plane || !b.Plane) {
                    UProfiler::WriteLog({"TAirModule.MakeAirBattle", "Erroneous logic while picking airplanes"}, 2);
                    break;
                }
                // Posted once per battle, and only for an excess of 5 or more. With an excess of 6
                // it comes when fewer than 6 planes wait in the small bags; the plane just drawn
                // no longer counts.
                if (!postedExcess && smallBags.Count(bags) < excess && excess > 4) {
                    Flavour(61, FactionText(b.Plane->GetFaction()));
                    postedExcess = true;
                }
                Detail([&] {
                    return TLogValues{
                        "Duel between:", NameOf(a.Plane->GetFaction()), a.Plane->UID, a.Plane->GetName(),
                        "vs.",           NameOf(b.Plane->GetFaction()), b.Plane->UID, b.Plane->GetName()};
                });

                step = 50;
                RollInitiative(a);
                RollInitiative(b);
                a.Combat = a.Plane->GetAirCombat();
                b.Combat = b.Plane->GetAirCombat();
                // Adds the configured percentage for the higher initiative: at 10 percent a combat
                // value of 20 becomes 22. Equal initiatives leave both values as they are.
                const auto raise = [](int32_t value) {
                    return UGlobProc::RandomRound(value * (100 + USettings::airCbtModHighInit) / 100.0);
                };
                if (a.Initiative > b.Initiative) a.Combat = raise(a.Combat);
                else if (b.Initiative > a.Initiative) b.Combat = raise(b.Combat);
                // Added after the raise, so the help of the idle planes isn't scaled by
                // initiative. It goes to b alone, the plane of the larger side.
                if (excessWorth > 0) b.Combat += UGlobProc::RandomRound(excessWorth);
                Detail([&] {
                    return TLogValues{"Init and AirCbt:",
                                      NameOf(a.Plane->GetFaction()),
                                      a.Initiative,
                                      a.Combat,
                                      NameOf(b.Plane->GetFaction()),
                                      b.Initiative,
                                      b.Combat};
                });

                step = 60;
                RollCombat(a);
                RollCombat(b);

                step = 70;
                const int32_t margin = std::abs(a.Final - b.Final);
                // Equal results leave both planes untouched: no hits, no cohesion change, no
                // experience and no abort.
                if (margin > 0) {
                    TDuellist& won = a.Final > b.Final ? a : b;
                    TSubUnit& winner = *won.Plane;
                    TSubUnit& loser = *(a.Final > b.Final ? b.Plane : a.Plane);
                    // The margin is turned into hits by a percentage: a lead of 8 at 50 percent
                    // costs the loser 4 hits.
                    const int32_t hits = UGlobProc::RandomRound(margin * USettings::airCombatHealthPerHitH / 100.0);
                    // Held at zero because the tests for a plane shot down further on compare the
                    // hits with exactly 0.
                    loser.SetHits(std::max(0, loser.Hits - hits));
                    if (const TFaction* faction = loser.GetFaction()) losses[faction->AirSide != 0 ? 1 : 0] += hits;
                    loser.SetCohesion(loser.GetCohesion() -
                                      UGlobProc::RandomRound(margin * USettings::airCombatCohesionPerHitH / 100.0));
                    // The dogfight value is added to both planes, on top of the loser's drop by
                    // margin, so a setting meant as a cost has to be negative.
                    winner.SetCohesion(winner.GetCohesion() + USettings::airCombatCohesionDogfight);
                    loser.SetCohesion(loser.GetCohesion() + USettings::airCombatCohesionDogfight);
                    // A plane can lose in several rounds, so it is entered once. The single
                    // removal when it is shot down then leaves no stale pointer behind.
                    if (!Contains(aborted, &loser)) aborted.push_back(&loser);
                    // Has to be read before the experience is raised, because the later test looks
                    // for a bonus that appeared through this very gain.
                    const bool wasAce = winner.GetAceBonus() > 0;
                    const TModel* loserModel = loser.GetModel();
                    // A surviving loser is worth the margin, a destroyed one the combat value of
                    // its model. A margin of 8 at a coefficient of 50 therefore brings 4
                    // experience.
                    const double gain = loser.Hits > 0 ? double(margin)
                                                       : (loserModel ? loserModel->CalcCombatValue() : 0.0);
                    winner.SetExperience(winner.Experience +
                                         UGlobProc::RandomRound(gain * USettings::expXpGainCoeff / 100.0));
                    // Key 55 is for a loser that survives, 57 for an ace shot down and 54 for any
                    // other plane shot down.
                    const int32_t key = loser.Hits > 0 ? 55 : (loser.GetAceBonus() > 0 ? 57 : 54);
                    Flavour(key, won.Text() + "|" + NameOf(loser.GetFaction()) + "|" + loser.GetName());
                    if (!wasAce && winner.GetAceBonus() > 0) Flavour(56, won.Text());
                }
                if (USettings::Verbosity_Air)
                    for (const TDuellist* d : {&b, &a})
                        THost::Log([&] {
                            return TLogValues{
                                NameOf(d->Plane->GetFaction()), "Remaining Hits & Coh:", d->Plane->Hits,
                                d->Plane->GetCohesion(), d->Plane->Hits == 0 ? "Shot down!" : " "};
                        });

                step = 80;
                // A plane shot down leaves every list before it is freed.
                const auto destroy = [&](TSubUnit* plane) {
                    TakeOut(aborted, plane);
                    // This frees the plane, so it comes last. The bags need no cleaning, as both
                    // duellists were drawn out of them, and the next round fills them from the
                    // shortened lists.
                    if (TFaction* faction = plane->GetFaction()) faction->RemoveSubUnit(plane);
                };
                // A duel hurts one plane at most, so these two branches cover the outcomes that
                // remove a plane. If both still have hits, both lists stay as they are.
                if (a.Plane->Hits > 0 && b.Plane->Hits == 0) {
                    TakeOut(largeList, b.Plane);
                    destroy(b.Plane);
                } else if (a.Plane->Hits == 0) {
                    if (!TakeOut(smallList, a.Plane))
                        UProfiler::WriteLog({"THost.MakeAirBattle",
                                             missionSmaller ? "Erroneous logic in Remove step1"
                                                            : "Erroneous logic in Remove step2",
                                             "SU", a.Plane->UID, a.Plane->GetName()},
                                            3);
                    destroy(a.Plane);
                }
            }
            THost::Log([&] { return TLogValues{"Combat Round ", round, "done"}; });
        }

        step = 200;
        THost::Log([&] { return TLogValues{"Storing complex report"}; });
        // Written before the aborting planes are taken out, so this section still shows survivors
        // that are about to turn back.
        addToReports(TComplexReport::FinalOwnSection);

        step = 300;
        THost::Log([&] { return TLogValues{"Aborting Planes"}; });
        // At this point an empty list means that the whole side was shot down, because aborts
        // haven't been applied yet.
        if (missionPlanes.empty()) Flavour(59, "NULL");
        else if (interceptPlanes.empty()) Flavour(60, "NULL");
        // From here on the caller's lists hold just the planes that survived without losing a
        // duel. Each plane is in one of the two lists, and the other removal finds nothing.
        for (TSubUnit* plane : aborted) {
            TakeOut(missionPlanes, plane);
            TakeOut(interceptPlanes, plane);
        }
        // Key 58 marks a mission emptied by aborts, so it is held back when key 59 already says
        // that the planes were shot down.
        if (world && !world->BattleFlavours.HasKey(59) && missionPlanes.empty()) Flavour(58, "NULL");

        step = 310;
        addToReports(TComplexReport::NonAbortOwnSection);
        for (size_t f = 0; f < involved.size(); ++f) {
            TFaction* faction = involved[f];
            reports[f]->ExtraValues[0] = lastRound;
            const TFaction* opposing = OpposingLeader(faction, leader1, leader2);
            // A faction hostile to neither leader took part in the count and has a report object,
            // but gets no event.
            if (!opposing) continue;
            std::string text;
            reports[f]->ToText(text);
            const int32_t side = faction->AirSide != 0 ? 1 : 0;
            // The losses are passed with the faction's own side first and the other side second.
            // With losses of 7 and 3, a faction on side 1 sends 3 and then 7.
            faction->GetGameEvents().MakeAirBattleEvent(regionUID, opposing->UID, day, text, mode, side == 1,
                                                        losses[side], losses[1 - side]);
        }
        Refresh(regionUID);
    };
    UProfiler::GuardedCall("THost.MakeAirBattle", fight, 2,
                           [&] { return TLogValues{"RgnUID", regionUID, "ExportStep:", step}; });
}

// ---- Tactical air support ---------------------------------------------------------------------------

void TAirModule::GatherMissionPlanes(std::vector<TSubUnit*>& best, std::vector<TSubUnit*>& good,
                                     std::vector<TSubUnit*>& fair, int32_t missionKind, TFaction* faction,
                                     const TRegion& targetRegion, int32_t steps, bool clearFirst) {
    // With clearFirst off, the planes are added to what the lists already hold, which lets a
    // caller gather over several calls. The clearing comes before the test for a faction, so a
    // null faction still leaves the lists empty.
    if (clearFirst) {
        best.clear();
        good.clear();
        fair.clear();
    }
    if (!faction) return;
    const int32_t target = targetRegion.UID;
    std::vector<TGroup*> stacks;
    faction->GetStacksNearRegion(stacks, target, true, LandStackKind, steps);
    if (stacks.empty()) return;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // Entry i - 1 holds the regions for distance i. Without region definitions the lists stay
    // empty and each stack gets the distance beyond the last step.
    std::vector<TIntList> rings(size_t(std::max(0, steps)));
    for (int32_t i = 1; defs && i <= steps; ++i) defs->GetRegionsList(target, rings[size_t(i - 1)], i, true, nullptr);
    for (TGroup* stack : stacks) {
        // Kept when the stack's starting place is found in none of the lists: with 3 steps the
        // distance is then 4. The search goes outwards and stops at the first match, so the
        // shortest distance counts.
        int32_t distance = steps + 1;
        for (int32_t i = 1; i <= steps; ++i)
            if (rings[size_t(i - 1)].Contains(stack->StartSubSpace, false)) {
                distance = i;
                break;
            }
        stack->CollectMissionPlanes(missionKind, distance, targetRegion, best, good, fair);
    }
}

bool TAirModule::PerformTacSupport(int32_t regionUID, int32_t turn, std::vector<TFaction*>& battleFactions,
                                   int32_t day) {
    int32_t step = 100;
    // Turns true only at the very end, so each early return reports that no support was flown.
    bool result = false;
    const auto support = [&] {
        TGameSim* world = AirWorld();
        TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
        TRegionCmn* common = commons ? commons->Get(regionUID) : nullptr;
        const std::string regionName = AirRegionName(regionUID);
        const int32_t weather = AirWeather(regionUID);
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        const bool land = defs && defs->IsLandOrClosedWater(regionUID, weather);
        Detail([&] {
            return TLogValues{land ? "Land Bombing mission in" : "Naval Bombing mission in", regionUID,
                              regionName};
        });

        // Each battle faction's planes within reach.
        step = 200;
        // A range setting of zero or less is taken as one step.
        const int32_t seek = USettings::airMaxSeekRangeAbs > 0 ? USettings::airMaxSeekRangeAbs : 1;
        const size_t n = battleFactions.size();
        // These lists and the counts share the index of the battle factions. They hold plain
        // pointers, so they must not be read once the air battle below has freed planes.
        std::vector<TPlanes> bestLists(n), goodLists(n), fairLists(n);
        std::vector<int32_t> counts(n, 0);
        bool anyPlanes = false;
        for (size_t f = 0; f < n; ++f) {
            TFaction* faction = battleFactions[f];
            TRegion* record = faction->GetRegions().Fetch(regionUID, true);
            // A faction without a record for this region keeps its empty lists and a count of 0,
            // which bars it from becoming a leader.
            if (!record) continue;
            GatherMissionPlanes(bestLists[f], goodLists[f], fairLists[f], FighterMission, faction, *record, seek,
                                true);
            counts[f] = int32_t(bestLists[f].size() + goodLists[f].size() + fairLists[f].size());
            if (counts[f] <= 0) continue;
            anyPlanes = true;
            Detail([&] { return TLogValues{faction->GetName(), "at most", counts[f], "will be engaged"}; });
        }
        if (!anyPlanes) return;

        // Side leaders.
        step = 300;
        // The leaders are drawn by chance, with the number of planes as the weight, so 12 planes
        // against 4 give the first faction three chances in four.
        TRandomPntBag factionBag;
        for (size_t f = 0; f < n; ++f)
            if (counts[f] > 0) factionBag.Add(battleFactions[f], counts[f], true);
        TFaction* leader1 = static_cast<TFaction*>(factionBag.Draw(true, true));
        TFaction* drawn = nullptr;
        // Draws on until an enemy of the first leader turns up and discards the rest. If the bag
        // runs out first, drawn holds a faction that isn't hostile, which is why the enmity is
        // tested again below.
        while (factionBag.Count() > 0) {
            drawn = static_cast<TFaction*>(factionBag.Draw(true, true));
            if (drawn->IsEnemyOf(leader1)) break;
        }
        TFaction* leader2 = drawn && leader1->IsEnemyOf(drawn) ? drawn : nullptr;
        Detail([&] { return TLogValues{leader1->GetName(), "will be first side leader"}; });
        if (leader2) Detail([&] { return TLogValues{leader2->GetName(), "will be second side leader"}; });

        // Sides: best lists, then good, then fair ones while their side is short.
        step = 400;
        TPlanes side1, side2;
        // The grades are the outer loop, so the best and good planes of all factions are placed
        // before any fair ones. The comparison of side sizes for the fair planes depends on that
        // order.
        for (const std::vector<TPlanes>* grade : {&bestLists, &goodLists, &fairLists}) {
            const bool isFair = grade == &fairLists;
            for (size_t f = 0; f < n; ++f) {
                const TPlanes& list = (*grade)[f];
                if (list.empty()) continue;
                TFaction* faction = battleFactions[f];
                int32_t side = 0;
                if (faction == leader1) side = 1;
                else if (faction == leader2) side = 2;
                else {
                    // A faction allied to both leaders, or to neither, gets side 0 and its planes
                    // stay out.
                    const bool ally1 = faction->IsAllyOf(leader1), ally2 = leader2 && faction->IsAllyOf(leader2);
                    if (ally1 && !ally2) side = 1;
                    else if (ally2 && !ally1) side = 2;
                }
                if (side == 0) continue;
                TPlanes& own = side == 1 ? side1 : side2;
                const TPlanes& other = side == 1 ? side2 : side1;
                // The size is tested before a whole list joins, so a side can overshoot: with 5
                // planes against 8, a fair list of 6 makes it 11.
                if (isFair && own.size() >= other.size()) continue;
                own.insert(own.end(), list.begin(), list.end());
            }
        }

        // Air combat.
        step = 500;
        // Without a second leader side2 stays empty, so the first side goes on to bomb unopposed.
        if (!side1.empty() && !side2.empty()) {
            Detail([&] {
                return TLogValues{"Air Combat between", leader1->GetName(), "and", NameOf(leader2)};
            });
            // Both lists come back shortened by the planes shot down and those that aborted, so
            // the bombing below uses just the rest.
            MakeAirBattle(regionUID, turn, day, side1, side2, TacSupportMode);
            Detail([&] {
                return TLogValues{"Air Combat finished",
                                  leader1->GetName(),
                                  "has",
                                  int32_t(side1.size()),
                                  "remaining planes",
                                  NameOf(leader2),
                                  "has",
                                  int32_t(side2.size()),
                                  "left."};
            });
        }

        // Target stacks: those engaged, else the enemy stacks the leaders see.
        step = 600;
        std::vector<TGroup*> targets;
        // A TargetGroupUID of -1 means that the group has no target. Groups of all factions are
        // taken here, and the split by enemy comes later.
        for (int32_t g = 0; common && g < common->Groups.Count(); ++g)
            if (TGroup* group = common->Groups.Get(g); group->TargetGroupUID != -1) targets.push_back(group);
        if (targets.empty() && common) {
            for (TFaction* leader : {leader1, leader2}) {
                if (!leader) continue;
                for (int32_t g = 0; g < common->Groups.Count(); ++g) {
                    TGroup* group = common->Groups.Get(g);
                    const TFaction* faction = group->GetFaction();
                    // A group seen by both leaders would be met twice. Entering it once keeps its
                    // elements from being put into the bags a second time.
                    if (faction && faction->IsEnemyOf(leader) && group->IsSeenBy(leader, weather) &&
                        std::find(targets.begin(), targets.end(), group) == targets.end())
                        targets.push_back(group);
                }
            }
        }
        if (targets.empty()) {
            Detail([&] { return TLogValues{"Air support aborted, no involved, no spotted target."}; });
            return;
        }

        // Target bags.
        TRandomPntBag bags[2];
        int32_t targetCounts[2] = {0, 0};
        // The weight for the draw grows with signature and remaining hits: 30 x 10 / 100 = 3. The
        // division drops the remainder, so a product below 100 gives 0 and the element can't be
        // drawn.
        const auto weight = [](const TSubUnit& element) {
            const TModel* model = element.GetModel();
            return model ? model->CbtSignature * element.Hits / 100 : 0;
        };
        for (TGroup* group : targets) {
            // Brings the element list up to date before it is walked below.
            group->CollectSubUnits();
            const TFaction* faction = group->GetFaction();
            int32_t side = -1;
            // Bag 0 holds what side 1 may bomb, bag 1 what side 2 may bomb. An enemy of both
            // leaders goes into bag 0 alone, so no element is in both bags and one destroyed by
            // the first side can't be drawn by the second.
            if (leader1->IsEnemyOf(faction)) side = 0;
            else if (leader2 && leader2->IsEnemyOf(faction)) side = 1;
            if (side < 0) continue;
            for (TSubUnit* element : group->SubUnitList) {
                // Planes still on the mission are kept out of the bags. Otherwise one could be
                // destroyed as a target while its pointer still waits in the list of bombers.
                if (Contains(side1, element) || Contains(side2, element)) continue;
                // Counts elements of weight 0 too, so the logged number can exceed what is in the
                // bag.
                ++targetCounts[side];
                if (const int32_t w = weight(*element); w > 0) bags[side].Add(element, w, false);
            }
        }
        Detail([&] {
            return TLogValues{"Number of Targets for side 1", targetCounts[0], "for side 2", targetCounts[1]};
        });

        // Bombing.
        int32_t sorties[2] = {0, 0}, hits[2] = {0, 0}, disruptions[2] = {0, 0};
        const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
        const TRegionDef* regionDef = defs ? defs->Get(regionUID) : nullptr;
        for (int32_t side = 0; side < 2; ++side) {
            const TPlanes& planes = side == 0 ? side1 : side2;
            TRandomPntBag& bag = bags[side];
            // Ends when the targets run out; the planes left over then fly no sortie and spend no
            // cohesion.
            for (size_t i = 0; i < planes.size() && bag.Count() > 0; ++i) {
                // Tells side and plane in one number: 2003 is the fourth plane of the second side.
                step = (side + 1) * 1000 + int32_t(i);
                TSubUnit* plane = planes[i];
                const int32_t bombing = plane->GetAirBombing();
                // Tested before the sortie is counted, so a plane without bombing value costs
                // nothing and draws no target.
                if (bombing == 0) continue;
                ++sorties[side];
                plane->SetCohesion(plane->GetCohesion() + USettings::airTacBmbCohSpending);
                // The target leaves the bag while it is bombed and is put back afterwards with a
                // weight for its remaining hits.
                TSubUnit* target = static_cast<TSubUnit*>(bag.Draw(true, true));
                Detail([&] {
                    return TLogValues{"Bombing plane:", plane->UID,  plane->GetName(),
                                      "target:",        target->UID, target->GetName()};
                });

                // Protection of the target's ground, structure and trenches.
                TGroup* stack = target->GetGroup();
                const TTerrainDef* terrain = regionDef ? regionDef->GetTerrainDef() : nullptr;
                int32_t level = 1;
                // A finished fort comes before a finished city, and either replaces the terrain of
                // the region. A breached fort keeps the fort terrain but protects at level 1 only,
                // and one still under construction counts for nothing.
                if (stack && stack->InCity == 1) {
                    if (TRegion* record = stack->pStartRegion()) {
                        const TStructure* fort = record->GetStructures().GetFort();
                        const TStructure* city = record->GetStructures().GetCity();
                        if (fort && !fort->IsUnderConstruction()) {
                            terrain = terrains ? terrains->FortTerrain : nullptr;
                            if (!fort->IsBreached()) level = fort->Level;
                        } else if (city && !city->IsUnderConstruction()) {
                            terrain = terrains ? terrains->CityTerrain : nullptr;
                        }
                    }
                }
                const TModel* model = target->GetModel();
                const int32_t terrainProt =
                    terrain ? terrain->GetDEFProt(weather, model ? model->ModelSubType : 0, level) : 0;
                const int32_t targetProt = target->GetProtection();
                const int32_t protection = terrainProt + targetProt;
                const int32_t trench = stack ? stack->EntrenchLevel : 0;
                // The factors are percentages of the chance that remains, so 100 means no
                // protection. Zero or negative protection, and likewise a trench level below 1,
                // skip the compounding altogether.
                const int32_t protFactor =
                    protection <= 0 ? 100 : UGlobProc::CompoundPercent(100 - USettings::airTacBmbProtCoeff, protection);
                const int32_t trenchFactor =
                    trench < 1 ? 100 : UGlobProc::CompoundPercent(100 - USettings::airTacBmbTrenchCoeff, trench);
                Detail([&] {
                    return TLogValues{"Terrain used",
                                      terrain ? terrain->Name : std::string(),
                                      "TerrainProt",
                                      terrainProt,
                                      "Target Prot",
                                      targetProt,
                                      "Trench Level",
                                      trench,
                                      "Prot Coeff",
                                      protFactor,
                                      "Trench Coeff",
                                      trenchFactor,
                                      "(Lower is better for Target)"};
                });

                // One roll serves both the hits and the loss of cohesion, so a low roll is good
                // for the bomber in both tests.
                const int32_t roll = UGlobProc::Dice(100);
                const auto chance = [&](int32_t coeff) {
                    // With bombing 6, a coefficient of 20 and factors of 50 and 100, the chance is
                    // 120 x 0.5 x 1 = 60. The result may exceed 100, which the loops below turn
                    // into several hits.
                    return UGlobProc::RandomRound(bombing * coeff * protFactor / 100.0 * trenchFactor / 100.0);
                };
                const int32_t hitChance = chance(USettings::airTacBmbHitCoeff);
                int32_t scored = 0;
                // Each full 100 above the roll scores once more. A chance of 230 against a roll of
                // 40 hits at 230 and 130 and stops at 30, for 2 hits; a chance below the roll
                // scores none.
                for (int32_t h = hitChance; h >= roll; h -= 100) {
                    target->SetHits(target->Hits - 1);
                    ++hits[side];
                    ++scored;
                }
                if (scored > 0)
                    Detail([&] {
                        return TLogValues{"Perform a hit!", "Chance",    hitChance, "%, DiceRoll", roll,
                                          "Health now at",  target->Hits};
                    });
                else
                    Detail([&] {
                        return TLogValues{"Failed to hit",     "Chance",    hitChance, "%, DiceRoll", roll,
                                          "Health remains at", target->Hits};
                    });
                const int32_t cohChance = chance(USettings::airTacBmbCohCoeff);
                scored = 0;
                for (int32_t c = cohChance; c >= roll; c -= 100) {
                    target->SetCohesion(target->GetCohesion() - 1);
                    ++disruptions[side];
                    ++scored;
                }
                if (scored > 0)
                    Detail([&] {
                        return TLogValues{"Disrupt target succeed!",
                                          "Chance",
                                          cohChance,
                                          "%, DiceRoll",
                                          roll,
                                          "Cohesion now at",
                                          target->GetCohesion()};
                    });
                else
                    Detail([&] {
                        return TLogValues{"Failed to disrupt",  "Chance", cohChance,
                                          "%, DiceRoll",        roll,     "Cohesion remains at",
                                          target->GetCohesion()};
                    });

                // A destroyed target isn't put back into the bag, and its removal comes after the
                // last use of the pointer.
                if (target->Hits <= 0) {
                    THost::Log([&] {
                        return TLogValues{"Target destroyed:", target->UID, target->GetName()};
                    });
                    if (TFaction* owner = target->GetFaction()) owner->RemoveSubUnit(target);
                } else if (const int32_t w = weight(*target); w > 0) {
                    bag.Add(target, w, false);
                }
            }
        }

        // Messages: own side first, then the opposing side.
        for (TFaction* faction : battleFactions) {
            // A faction's side is found through its enemy: one hostile to the first leader belongs
            // to index 1, one hostile to the second to index 0. A faction hostile to neither gets
            // no message.
            int32_t own = -1;
            if (faction->IsEnemyOf(leader1)) own = 1;
            else if (leader2 && faction->IsEnemyOf(leader2)) own = 0;
            if (own < 0) continue;
            for (const int32_t side : {own, 1 - own}) {
                if (sorties[side] == 0) continue;
                const bool scored = hits[side] > 0 || disruptions[side] > 0;
                // Puts together one of four text keys, such as strTacS_MessageOwnSuccess. For a
                // failure the hit and disruption texts are passed empty, while the number of
                // sorties is given in both cases.
                const std::string key = std::string(side == own ? "strTacS_MessageOwn" : "strTacS_MessageOpp") +
                                        (scored ? "Success" : "Failure");
                faction->GetGameEvents().MakeTextEvent(key, regionUID, MessageKind, regionName,
                                                       std::to_string(sorties[side]),
                                                       scored ? std::to_string(hits[side]) : std::string(),
                                                       scored ? std::to_string(disruptions[side]) : std::string());
            }
        }
        result = true;
    };
    // A failed run counts as no support, even if some bombs have already fallen; their effects
    // aren't taken back.
    if (!UProfiler::GuardedCall("THost.PerformTacSupport", support, 2,
                                [&] { return TLogValues{"RgnUID", regionUID, "ExportStep:", step}; }))
        result = false;
    // Stands outside the guarded part, so the region is refreshed after an early return or a
    // failure as well.
    Refresh(regionUID);
    return result;
}
