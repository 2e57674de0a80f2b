// The population of the regions under the social rules: businessmen who turn
// capital into the scarcest merchandise every turn; then, on the population
// turns, growth by the growth rate, the climb and fall of people between
// the six classes, emigration out of overcrowded classes; militancy and
// contentment moving by classes, police and faith; and the behaviour the
// contentment gives, whose riots and revolts plunder the owner's stocks.
#include "turn/UHost.h"

#include "affairs/UColonialModule.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"
#include "database/URegionDefs.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/phases/UPopulationRules.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// ---- Shared by the population phases -----------------------------------------------------------

bool UPopulationRules::PeriodTurn(const TGameSim& world, int32_t frequency) {
    // A frequency of 0 switches the phase off, and testing it first also keeps the modulo from
    // dividing by zero. With a frequency of 4, period index 12 runs the phase and index 13
    // doesn't.
    return frequency != 0 && ULocalize::GetTurnPeriodIndex(world.CurrentTurn) % frequency == 0;
}

// The gate for the militancy, contentment and behaviour phases. CheckPopulationDynamic makes the
// same tests apart from the period, because part of its work runs between them.
bool UPopulationRules::SocialTurn(const TGameSim& world, int32_t frequency) {
    return USettings::rulSocialMode > 1 && !world.TutorialScenario && PeriodTurn(world, frequency);
}

// The owner of the region's structures comes before the dominant faction. The result can be null,
// so callers test it before use.
TFaction* UPopulationRules::RegionOwner(const TRegionCmns& commons, int32_t regionUID) {
    if (TFaction* owner = commons.GetStructureOwner(regionUID)) return owner;
    return commons.GetDominantFaction(regionUID);
}

// Answers false while the region definitions aren't loaded and for a UID that is no region, so
// callers can pass a bare loop index or a link's target.
bool UPopulationRules::IsLand(int32_t regionUID) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(regionUID) && defs->IsLandRegion(regionUID);
}

bool UPopulationRules::IsNational(TFaction& faction, int32_t regionUID) {
    return faction.GetNationalRgns().Contains(regionUID, false);
}

// Values come for the faction as a whole, not for one region. Several callers compute the kind as
// a base plus a class or relation index, so the kinds of such a group must stay consecutive.
int32_t UPopulationRules::FM(const TFaction& faction, int32_t kind) {
    return faction.FM_GetFacModValue(kind, WholeFaction);
}

// Gives an empty name rather than failing when the list is missing or the index is out of range,
// -1 included.
std::string UPopulationRules::MerchandiseName(const TGameSim& world, int32_t merc) {
    const TMerchandises* mercs = world.Merchandises();
    return mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc)->Name : std::string();
}

std::string UPopulationRules::StepText(const std::string& text, const TRegionCmn& common) {
    return text + std::to_string(common.UID) + " " + common.Name;
}

// Visits every region, sea included, so each check has to filter out what it doesn't handle. The
// label is shared by reference: a check writes its current step into it, and the log callback
// reads the latest text, which tells which region was being worked on when a fault struck.
bool UPopulationRules::RegionPhase(THost& host, const std::string& logName,
                                   const std::function<void(TRegionCmn&, std::string&)>& check) {
    std::string label = "Init";
    return host.PhaseFrame(
        logName,
        [&] {
            TRegionCmns& commons = *host.GameSim->RegionCmns();
            for (int32_t r = 0; r < commons.Count(); ++r) check(*commons.Get(r), label);
        },
        [&label] { return TLogValues{label}; });
}

namespace UPopulationDynamics {

using UPopulationRules::FM;
using UPopulationRules::MerchandiseName;
using UPopulationRules::StepText;

// ---- Businessmen emergence ----

void Businessmen(TGameSim& world) {
    // The merchandise is picked once, before the loop, so all factions get the same one even
    // though their new units make it less scarce. Nothing happens when there is none (-1) or the
    // economy mode is below 2.
    TFactions& factions = *world.Factions();
    const int32_t merc = factions.GetScarcestMerchandise();
    if (merc == -1 || USettings::rulEconomyMode < 2) return;
    const std::string name = MerchandiseName(world, merc);
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        if (faction.IsTribal()) continue;
        const int32_t invested = faction.GetBusinessCapitalUse();
        if (invested <= 0) continue;
        // The capital is spent in full, while the yield grows only with its square root, so large
        // investments return fewer units for each point spent.
        faction.SetCapitalStock(faction.GetCapitalStock() - invested);
        // A spread of 0 to 9 units that differs by faction and turn but is repeatable. The cast
        // widens the product before the modulo so it can't overflow. With 100 invested, turn 7 and
        // UID 3, the bonus is 21 % 10 = 1 and the units are 10 + 1 = 11.
        const int64_t bonus = int64_t(world.CurrentTurn) * faction.UID % 10;
        const int32_t units = int32_t(std::nearbyint(std::sqrt(double(invested)) + double(bonus)));
        faction.ChangeResource(merc, units);
        faction.GetGameEvents().MakeTextEvent("strBusinessmanEmerge" + std::to_string(UGlobProc::Dice(3)), -1, 6,
                                              std::to_string(units), name, std::to_string(invested), "");
    }
}

// ---- Population variation ----

std::string RateText(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rate);
    return text;
}

// Growth follows the dominant faction's own record of the region, not the structure owner that the
// later passes prefer. Without such a record, or with nobody living there, the region is left as
// it is.
void VaryPopulation(TRegionCmns& commons, TRegionCmn& common) {
    TFaction* owner = commons.GetDominantFaction(common.UID);
    TRegion* record = owner ? owner->GetRegions().Fetch(common.UID, false) : nullptr;
    if (!record) return;
    const int32_t population = common.GetPopulation();
    if (population == 0) return;
    const double rate = record->GetPopGrowthRate();
    // The rate is a percentage and may be negative. 250 people at 1.5 give 3.75, which RandomRound
    // turns into a whole number; a result of zero is neither logged nor applied.
    const int32_t change = UGlobProc::RandomRound(population * rate / 100.0);
    if (change == 0) return;
    THost::Log({"Population Variation in region", common.UID, common.Name, ":", change, "Prev Total:", population,
                "Growth Rate:", RateText(rate), "%"});
    common.ChangePopulation(change, true, true, true, true, true, true);
}

// ---- Classes ----

enum TClass : int32_t { clsAristocrats, clsUpper, clsMiddle, clsWorkers, clsPeasants, clsServiles };

// Returns a reference, so callers change the region's own field through it. The default branch
// stands for clsServiles, so a class added to the enum without a case here would silently count as
// serviles.
int32_t& ClassCount(TRegionCmn& common, TClass cls) {
    switch (cls) {
    case clsAristocrats: return common.Aristocrats;
    case clsUpper: return common.UpperClass;
    case clsMiddle: return common.MiddleClass;
    case clsWorkers: return common.Workers;
    case clsPeasants: return common.Peasants;
    default: return common.Serviles;
    }
}

// The room of each class a region's structures give: upper class, middle
// class, workers, peasants. Negative when the class is overcrowded.
struct TRooms {
    // Aristocrats and serviles have no entry, so moves into or out of them are never held back by
    // their own room.
    int32_t Upper = 0, Middle = 0, Workers = 0, Peasants = 0;
};

// Upper class is measured against a limit that depends on whether the region is the owner's
// capital, the other three against the needs. With 12 workers needed and 15 present, Workers is
// -3. A null owner is accepted and counts as no capital.
TRooms Rooms(TRegionCmn& common, const TFaction* owner) {
    const bool capital = owner && owner->IsCapitalRgn(common.UID);
    TRooms rooms;
    rooms.Upper = common.CalcUpperClassLimit(capital) - common.UpperClass;
    rooms.Middle = common.GetMiddleClassNeeds() - common.MiddleClass;
    rooms.Workers = common.GetWorkersNeeds() - common.Workers;
    rooms.Peasants = common.GetPeasantsNeeds() - common.Peasants;
    return rooms;
}

// One person moves from one class to another, logged with the new counts.
void MovePerson(TRegionCmn& common, TClass from, TClass to, const char* gained, const char* lost) {
    // Nothing here checks that the source class has anyone left; callers must make sure of it, or
    // the count goes negative. The gained text belongs to the target class and the lost text to
    // the source.
    --ClassCount(common, from);
    ++ClassCount(common, to);
    common.GetPopulation();
    THost::Log({"Social Class change in", common.UID, common.Name, gained, ClassCount(common, to), lost,
                ClassCount(common, from)});
}

// One roll against the chance: one person moves on success.
void SingleMove(TRegionCmn& common, int32_t chance, TClass from, TClass to, const char* gained, const char* lost) {
    if (chance >= UGlobProc::Dice(100)) MovePerson(common, from, to, gained, lost);
}

// Rolls against the chance, one person moving on each success; the chance
// drops by 100 after each attempt, and another follows while it stays 100
// above the last roll and people are left to move.
void RepeatedMoves(TRegionCmn& common, int32_t chance, TClass from, TClass to, const char* gained,
                   const char* lost) {
    // Chance 250 as an example: a roll of 40 moves one person and leaves 150; 150 - 100 is not
    // below 40, so a second roll follows. A roll of 30 moves another and leaves 50; now 50 - 100
    // is below 30 and the loop ends with two moved.
    for (;;) {
        const int32_t roll = UGlobProc::Dice(100);
        if (chance >= roll) MovePerson(common, from, to, gained, lost);
        // The chance drops after a failed roll as well, so the number of attempts is bounded even
        // if nobody moves.
        chance -= 100;
        if (chance - 100 < roll || ClassCount(common, from) <= 0) return;
    }
}

void SocialMobility(TRegionCmns& commons, TRegionCmn& common, std::string& label) {
    TFaction* owner = UPopulationRules::RegionOwner(commons, common.UID);
    if (!owner) return;
    label = StepText("Social Mobility Region ", common);
    // A snapshot taken before any move. The class counts below are references and follow each
    // move, but the rooms stay as they were unless a step adjusts them by hand.
    TRooms rooms = Rooms(common, owner);
    const int32_t education = common.Education;
    // Scales a faction value by the region's education in percent, and by a factor that is 1 or
    // the room in the target class. A value of 4, factor 3 and education 50 give a chance of 6;
    // without education the chance is 0.
    const auto byEducation = [&](int32_t kind, int64_t factor) {
        return int32_t(std::nearbyint(double(FM(*owner, kind)) * double(factor) * education / 100.0));
    };
    const int32_t& a = common.Aristocrats;
    const int32_t& u = common.UpperClass;
    const int32_t& m = common.MiddleClass;
    const int32_t& w = common.Workers;
    const int32_t& p = common.Peasants;
    const int32_t& s = common.Serviles;
    // The steps run in a fixed order and each sees the counts the earlier ones left. Here the
    // climb stops once aristocrats are as many as the upper class, which keeps the top of the
    // pyramid narrow.
    if (u > 0 && a < u)
        SingleMove(common, byEducation(100, 1), clsUpper, clsAristocrats, "Aristocrat gained 1", "Upper-Class lost 1");
    // Written out instead of calling SingleMove because the room must shrink only when the move
    // really happens.
    if (a > 0 && rooms.Upper > 0 && FM(*owner, 99) >= UGlobProc::Dice(100)) {
        MovePerson(common, clsAristocrats, clsUpper, "Upper-Class gained 1", "Aristocrat lost 1");
        // Keeps the next step from letting a middle-class person climb into the place just taken.
        --rooms.Upper;
    }
    // People climb only out of a class that is already full, into one that has room and is smaller
    // than their own. The step from workers to middle class follows the same rule.
    if (m > 0 && rooms.Upper > 0 && u < m && rooms.Middle <= 0)
        SingleMove(common, byEducation(98, 1), clsMiddle, clsUpper, "Upper-Class gained 1", "Middle-Class lost 1");
    if (w > 0 && rooms.Middle > 0 && m < w && rooms.Workers <= 0)
        SingleMove(common, byEducation(97, 1), clsWorkers, clsMiddle, "Middle-Class gained 1", "Workers lost 1");
    // Surplus workers fall back to the land. Education plays no part, and more free peasant places
    // raise the chance and so the number of attempts. This step and the next exclude each other,
    // since one needs negative and the other positive room for workers.
    if (w > 0 && rooms.Peasants > 0 && rooms.Workers < 0)
        RepeatedMoves(common, FM(*owner, 96) * rooms.Peasants, clsWorkers, clsPeasants, "Peasants gained 1",
                      "Workers lost 1");
    if (p > 0 && rooms.Workers > 0 && rooms.Peasants < 0)
        RepeatedMoves(common, byEducation(95, rooms.Workers), clsPeasants, clsWorkers, "Workers gained 1",
                      "Peasants lost 1");
    // Serviles need no overcrowding to leave their class, only free places. Both servile steps can
    // run for one region; the second tests the count again because the first may have used up the
    // last of them.
    if (s > 0 && rooms.Workers > 0)
        RepeatedMoves(common, byEducation(94, rooms.Workers), clsServiles, clsWorkers, "Workers gained 1",
                      "Serviles lost 1");
    if (s > 0 && rooms.Peasants > 0)
        RepeatedMoves(common, FM(*owner, 93) * rooms.Peasants, clsServiles, clsPeasants, "Peasants gained 1",
                      "Serviles lost 1");
}

// ---- Emigration ----

struct TEmigrationClass {
    // Describes how one class emigrates. Room is a pointer to member, so the same row reads the
    // room of the class in the source and in the target region. OwnKind is looked up in the
    // faction people leave, TargetKind in the one that receives them.
    TClass Class;
    int32_t TRooms::*Room;
    int32_t OwnKind, TargetKind;
    const char* CountText;
};

// Rows are tried in this order for each neighbour. Aristocrats and serviles are absent because
// they have no room figure to be overcrowded by, so they never emigrate.
constexpr TEmigrationClass EmigrationClasses[] = {
    {clsUpper, &TRooms::Upper, 104, 108, "New Upper-Class count:"},
    {clsMiddle, &TRooms::Middle, 103, 107, "New Middle-Class count:"},
    {clsWorkers, &TRooms::Workers, 102, 106, "New Worker-Class count:"},
    {clsPeasants, &TRooms::Peasants, 101, 105, "New Peasant-Class count:"},
};

// The link a region's people may not take.
constexpr int32_t ClosedJumpKind = 21;

void Emigrate(TRegionCmns& commons, TRegionCmn& from, TRandomBag& bag, std::string& label) {
    TFaction* owner = UPopulationRules::RegionOwner(commons, from.UID);
    if (!owner) return;
    label = StepText("Emigration Checks, Region ", from);
    TRooms rooms = Rooms(from, owner);
    // Only an overcrowded class sends people away, so a region with no negative room is done
    // before its links are read.
    if (rooms.Upper >= 0 && rooms.Middle >= 0 && rooms.Workers >= 0 && rooms.Peasants >= 0) return;
    const TRegionLinks& links = URegionDefs::RegionDefs->GetLinks(from.UID);
    // Neighbours are drawn in random order with equal weight. The order matters because the
    // overcrowding is worked off along the way, and a fixed order would always favour the first
    // links. The loop ends only because each draw takes its entry out of the bag.
    bag.Clear();
    for (int32_t i = 0; i < links.Count(); ++i) bag.Add(i, 1, false);
    while (bag.Count() > 0) {
        const TRegionLink* link = links.Get(bag.Draw(true, false));
        const int32_t toUID = link->RegionID;
        if (link->LinkTerrain == ClosedJumpKind || !UPopulationRules::IsLand(toUID)) continue;
        TRegionCmn* to = commons.Get(toUID);
        TFaction* target = to ? UPopulationRules::RegionOwner(commons, toUID) : nullptr;
        // Unowned regions and those of an enemy of the owner take nobody in.
        if (!target || target->IsEnemyOf(owner)) continue;
        // Measured afresh for every neighbour, so people who arrived there earlier in the same
        // pass already use up its places.
        TRooms toRooms = Rooms(*to, target);
        for (const TEmigrationClass& cls : EmigrationClasses) {
            // A reference into the source's rooms, so what one neighbour works off is no longer
            // there for the next. An overcrowding of 3 allows at most three attempts over all
            // neighbours together.
            int32_t& room = rooms.*cls.Room;
            int32_t& toRoom = toRooms.*cls.Room;
            int32_t& count = ClassCount(from, cls.Class);
            if (room >= 0 || toRoom <= 0 || count <= 0) continue;
            // Both factions' values add up, then free places multiply them. Values 5 and 3 with 20
            // places give 160: a roll of 70 moves one person, the chance falls to 60, and 60 - 100
            // is below 70, so the loop stops.
            int32_t chance = (FM(*owner, cls.OwnKind) + FM(*target, cls.TargetKind)) * toRoom;
            for (;;) {
                const int32_t roll = UGlobProc::Dice(100);
                if (chance >= roll) {
                    --count;
                    ++ClassCount(*to, cls.Class);
                    from.GetPopulation();
                    to->GetPopulation();
                    THost::Log({"Population migration from", from.UID, from.Name, "to", to->UID, to->Name,
                                cls.CountText, ClassCount(*to, cls.Class)});
                }
                ++room;
                --toRoom;
                chance -= 100;
                if (chance - 100 < roll || room >= 0 || toRoom < 0 || count <= 0) break;
            }
        }
    }
}

// ---- Militancy ----

void CheckMilitancy(TRegionCmns& commons, TRegionCmn& common, std::string& label) {
    // Cleared before any exit, so that a region skipped this time doesn't keep showing the changes
    // of an earlier turn.
    common.PopChanges.MilitancyByClass = 0;
    common.PopChanges.MilitancyByPolice = 0;
    common.PopChanges.ContentmentByPolice = 0;
    if (!UPopulationRules::IsLand(common.UID)) return;
    TFaction* owner = UPopulationRules::RegionOwner(commons, common.UID);
    if (!owner) return;
    // The value at entry, against which the effect of the classes is measured further down.
    const int32_t militancy = common.Militancy;
    // Any value other than -1 pins the militancy of every owned land region and skips the whole
    // calculation.
    if (USettings::twkMilitancyResetTo != -1) {
        common.SetMilitancy(USettings::twkMilitancyResetTo);
        return;
    }
    // The three cases from here on each take one point off and end the check, so classes and
    // police don't count there. Colonial regions lose the point at every check. Other non-national
    // ones lose it only on a roll of 1, and otherwise go on to the class step.
    if (militancy > 0 && commons.IsColonialRegion(common.UID)) {
        common.SetMilitancy(militancy - 1);
        return;
    }
    if (militancy > 0 && !UPopulationRules::IsNational(*owner, common.UID) && UGlobProc::Dice(10) == 1) {
        common.SetMilitancy(militancy - 1);
        return;
    }
    // Holds the militancy of factions with a non-zero AILevel down: once above 20 it can only fall
    // at this check.
    if (militancy > 20 && owner->AILevel != 0) {
        common.SetMilitancy(militancy - 1);
        return;
    }
    label = StepText("Militantism check, Region ", common);
    std::array<int32_t, 6> coefs{}; // serviles to aristocrats
    // Kinds 109 to 114 are the six classes from serviles up. Education scales them from half: a
    // value of 4 becomes 2 at education 0, 4 at 50 and 6 at 100, before rounding.
    for (int32_t c = 0; c < 6; ++c)
        coefs[size_t(c)] = UGlobProc::RandomRound(FM(*owner, 109 + c) * (common.Education + 50) / 100.0);
    // The array is filled from the lowest class up but handed over from the highest down, hence
    // the falling indices. TClass runs the other way and must not be used to index it.
    common.ChgMilitancyByClass(coefs[5], coefs[4], coefs[3], coefs[2], coefs[1], coefs[0], true);
    common.PopChanges.MilitancyByClass = common.Militancy - militancy;
    const TRegion* record = owner->GetRegions().Fetch(common.UID, false);
    // Police matter only where the owner has a record of the region and that record reports a
    // militancy threat; elsewhere the two police figures stay at zero.
    if (!record || !record->IsMilitancyThreat()) return;
    const int32_t current = common.Militancy;
    const double police = commons.GetPoliceValue(common.UID, owner->UID, false);
    const int32_t u = std::min(UGlobProc::RandomRound(police / 100.0 * FM(*owner, 115) / 100.0 * current / 100.0),
                               current);
    const int32_t w = std::min(UGlobProc::RandomRound(u * FM(*owner, 116) / 100.0), common.Contentment);
    common.SetMilitancy(current + u);
    common.SetContentment(common.Contentment + w);
    common.PopChanges.MilitancyByPolice = -u;
    common.PopChanges.ContentmentByPolice = -w;
}

// ---- Contentment ----

void CheckContentment(TRegionCmns& commons, TRegionCmn& common, std::string& label) {
    // Reset ahead of the exits for the same reason as in CheckMilitancy; a step that is not
    // reached reports zero.
    common.PopChanges.ContentmentByClass = 0;
    common.PopChanges.ContentmentByMilitancy = 0;
    common.PopChanges.ContentmentByReligion = 0;
    common.PopChanges.ContentmentByEthnic = 0;
    if (!UPopulationRules::IsLand(common.UID)) return;
    TFaction* owner = UPopulationRules::RegionOwner(commons, common.UID);
    if (!owner) return;
    // Outside the national regions contentment just drifts one point towards 50 and rests there;
    // classes, faith and militancy have no say.
    if (!UPopulationRules::IsNational(*owner, common.UID)) {
        if (common.Contentment < 50)
            common.SetContentment(common.Contentment + 1);
        else if (common.Contentment > 50)
            common.SetContentment(common.Contentment - 1);
        return;
    }
    // The more content the people, the likelier they lose a point, which pulls high values down.
    // It comes before the first measurement, so none of the recorded changes includes it.
    if (owner->AILevel < 2 && UGlobProc::Dice(100) <= common.Contentment) common.SetContentment(common.Contentment - 1);
    label = StepText("Contentment check, Region ", common);
    // Taken anew before each step, so that every PopChanges figure holds the effect of its own
    // step alone, as the region really took it.
    int32_t before = common.Contentment;
    common.ChgContentmentByClass(FM(*owner, 122), FM(*owner, 121), FM(*owner, 120), FM(*owner, 119),
                                 FM(*owner, 118), FM(*owner, 117), true);
    common.PopChanges.ContentmentByClass = common.Contentment - before;
    std::array<int32_t, 6> coefs{}; // serviles to aristocrats
    // Militancy eats into contentment: each class value is taken as a percentage, scaled by
    // militancy and negated. A value of 200 at militancy 50 gives -1; at militancy 0 nothing is
    // lost.
    for (int32_t c = 0; c < 6; ++c)
        coefs[size_t(c)] = -UGlobProc::RandomRound(FM(*owner, 123 + c) / 100.0 * common.Militancy / 100.0);
    before = common.Contentment;
    common.ChgContentmentByClass(coefs[5], coefs[4], coefs[3], coefs[2], coefs[1], coefs[0], false);
    common.PopChanges.ContentmentByMilitancy = common.Contentment - before;
    const TRegion* record = owner->GetRegions().Fetch(common.UID, false);
    // Faith and ethnic relation are read from the owner's record, so without one both figures
    // remain zero while the class and militancy effects stand.
    if (!record) return;
    before = common.Contentment;
    // The relation is an offset that selects the faction value, from base 141 here and 144 for the
    // ethnic step. The values are hundredths of a point: 150 means 1.5, rounded to a whole step.
    common.SetContentment(before + UGlobProc::RandomRound(FM(*owner, 141 + record->GetReligionRelation()) / 100.0));
    common.PopChanges.ContentmentByReligion = common.Contentment - before;
    before = common.Contentment;
    common.SetContentment(before + UGlobProc::RandomRound(FM(*owner, 144 + record->GetEthnicRelation()) / 100.0));
    common.PopChanges.ContentmentByEthnic = common.Contentment - before;
}

// ---- Behaviour ----

// Behaviours: -2 Enthusiast to 7 RevoltSevere; from 4 on the people plunder.
constexpr int32_t FirstPlunderBehavior = 4, LastPlunderBehavior = 7;

// The share of the stock value to destroy, in percent. The default covers 7, so callers must pass
// only plundering behaviours.
int32_t StockDestruction(int32_t behavior) {
    switch (behavior) {
    case 4: return USettings::PopBhv_StockDestRiotLight;
    case 5: return USettings::PopBhv_StockDestRiotSevere;
    case 6: return USettings::PopBhv_StockDestRevoltLight;
    default: return USettings::PopBhv_StockDestRevoltSevere;
    }
}

// Rioters take single units of the owner's tradable merchandise, each at
// most once, until the value of the behaviour's share of the stock is gone.
void Plunder(TGameSim& world, TFaction& owner, TRegionCmn& common, int32_t behavior, TRandomBag& bag) {
    // A region's rioters reach only its share of the stock. The lower bound of 1 avoids a division
    // by zero. A stock worth 10000 over 5 national regions gives 2000, and a share of 15 percent
    // sets the target at 300.
    const int32_t regions = std::max(1, owner.GetNationalRgns().Count());
    const double value = std::nearbyint(double(owner.GetStockValue()) / regions);
    int32_t rest = int32_t(std::nearbyint(value * StockDestruction(behavior) / 100.0));
    if (rest <= 0) return;
    const TMerchandises* mercs = world.Merchandises();
    const TEcoModule* eco = world.EcoModule();
    if (!mercs || !eco) return;
    bag.Clear();
    const TDoubleList& stock = owner.GetResources();
    for (int32_t i = 0; i < stock.GetCount(); ++i) {
        const int32_t merc = stock.Keys.GetValue(i);
        // Keys outside the merchandise list are skipped before the lookup. The weight is a tenth
        // of the amount held, so plentiful goods are taken more often.
        if (merc >= 0 && merc < mercs->Count() && mercs->Get(merc)->CanTrade)
            bag.Add(merc, std::nearbyint(stock.Values.GetValue(i) / 10.0), true);
    }
    // Fixed before rest starts to fall. It caps the number of draws, so goods with a price of 0
    // can't keep the loop going on their own.
    const int32_t draws = rest;
    int32_t taken = 0;
    for (int32_t n = 0; bag.Count() > 0 && rest > 0 && n < draws; ++n) {
        const int32_t merc = bag.Draw(true, true);
        owner.ChangeResource(merc, -1);
        // The last unit may overshoot. With 300 to destroy and prices of 120, 150 and 90, rest
        // goes to 180, 30 and -60, and three units are gone.
        rest -= eco->GetPrice(merc);
        ++taken;
    }
    if (taken > 0) owner.GetGameEvents().MakeStockpilePlunderedEvent(common.UID, taken);
}

// Only national regions get a behaviour; others keep the one they have.
void CheckBehavior(TGameSim& world, TRegionCmn& common, TRandomBag& bag, std::string& label) {
    TRegionCmns& commons = *world.RegionCmns();
    if (!UPopulationRules::IsLand(common.UID)) return;
    TFaction* owner = UPopulationRules::RegionOwner(commons, common.UID);
    if (!owner || !UPopulationRules::IsNational(*owner, common.UID)) return;
    label = StepText("Contentment Effect check, Region ", common);
    // Each row covers five points of contentment: 47 falls in row 9 and 100 in row 20. The clamp
    // keeps odd values inside the matrix.
    const int32_t row = std::clamp(common.Contentment / 5, 0, 20);
    bag.Clear();
    for (int32_t c = 0; c < 10; ++c) bag.Add(c, USettings::PopBehaviorMatrix[row][c], false);
    if (bag.Count() == 0) return;
    // The ten columns stand for behaviours -2 to 7, hence the shift by 2.
    int32_t behavior = bag.Draw(false, false) - 2;
    const int32_t old = common.PopBehavior;
    // A jump of at least the threshold is pulled one step back towards the old behaviour. With a
    // threshold of 3, old 0 and a draw of 5 become 4; a draw of 2 stays.
    if (std::abs(old - behavior) >= USettings::PopBhvRubberBandThres) behavior += old > behavior ? 1 : -1;
    if (behavior > 1) {
        int32_t police = commons.GetPoliceValue(common.UID, owner->UID, false);
        const TRegion* record = owner->GetRegions().Fetch(common.UID, false);
        if (record && record->IsMilitancyThreat())
            police += int32_t(std::nearbyint(double(police) * FM(*owner, 115) / 100.0));
        // Enough police calm the people by one step. This can turn a 4 into a 3 and so prevent the
        // plunder below.
        if (police >= USettings::PopBhv_PolicePtForBhvMod) --behavior;
    }
    // Stored after both corrections, because it is the old behaviour the next check compares with.
    common.PopBehavior = behavior;
    // Plunder empties and refills the same bag, so it must come after the behaviour has been
    // drawn.
    if (behavior >= FirstPlunderBehavior && behavior <= LastPlunderBehavior)
        Plunder(world, *owner, common, behavior, bag);
}

} // namespace UPopulationDynamics

bool THost::CheckPopulationDynamic() {
    using namespace UPopulationDynamics;
    // A frequency of 0 stops the businessmen too, not just the population passes. Having nothing
    // to do counts as success.
    if (USettings::rulSocialMode <= 1 || USettings::stcPopDynamicFreq == 0 || GameSim->TutorialScenario)
        return true;
    std::string label = "Init";
    const auto extra = [&label] { return TLogValues{label}; };
    // The businessmen of every turn run under the phase's guard, so that a
    // fault there aborts the turn like any other fault of the phase.
    if (!UProfiler::GuardedCall(
            "THost.CheckPopulationDynamic",
            [&] {
                label = "Businessmen emergence";
                Businessmen(*GameSim);
            },
            2, extra))
        return false;
    // The period is tested only after the businessmen, who don't wait for a population turn.
    if (!UPopulationRules::PeriodTurn(*GameSim, USettings::stcPopDynamicFreq)) return true;
    return PhaseFrame(
        "CheckPopulationDynamic",
        [&] {
            // Each step is a full pass over all regions, so mobility works on populations that
            // have all grown, and emigration on classes that have all settled. Merging the loops
            // would let people move into regions not yet updated.
            TRegionCmns& commons = *GameSim->RegionCmns();
            label = "Population Variation";
            for (int32_t r = 0; r < commons.Count(); ++r)
                if (UPopulationRules::IsLand(r)) VaryPopulation(commons, *commons.Get(r));
            label = "Social Mobility";
            for (int32_t r = 0; r < commons.Count(); ++r)
                if (UPopulationRules::IsLand(r)) SocialMobility(commons, *commons.Get(r), label);
            label = "Population Emigration";
            // One bag serves all regions; Emigrate clears it before filling it.
            TRandomBag bag;
            for (int32_t r = 0; r < commons.Count(); ++r)
                if (UPopulationRules::IsLand(r)) Emigrate(commons, *commons.Get(r), bag, label);
        },
        extra);
}

bool THost::CheckPopMilitantism() {
    if (!UPopulationRules::SocialTurn(*GameSim, USettings::stcPopMiliContFreq)) return true;
    TRegionCmns& commons = *GameSim->RegionCmns();
    return UPopulationRules::RegionPhase(*this, "CheckPopMilitantism", [&](TRegionCmn& common, std::string& label) {
        UPopulationDynamics::CheckMilitancy(commons, common, label);
    });
}

// Reads the militancy as it stands at the time of the call, so running it before or after
// CheckPopMilitantism changes the result.
bool THost::CheckPopContentment() {
    if (!UPopulationRules::SocialTurn(*GameSim, USettings::stcPopMiliContFreq)) return true;
    TRegionCmns& commons = *GameSim->RegionCmns();
    return UPopulationRules::RegionPhase(*this, "CheckPopContentment", [&](TRegionCmn& common, std::string& label) {
        UPopulationDynamics::CheckContentment(commons, common, label);
    });
}

// Follows the frequency of the population dynamics, not the one that militancy and contentment
// share, so it can run on turns when those two don't.
bool THost::CheckPopContentmentEffects() {
    if (!UPopulationRules::SocialTurn(*GameSim, USettings::stcPopDynamicFreq)) return true;
    TRandomBag bag;
    const bool done = UPopulationRules::RegionPhase(*this, "CheckPopContentmentEffects",
                                                    [&](TRegionCmn& common, std::string& label) {
                                                        UPopulationDynamics::CheckBehavior(*GameSim, common, bag, label);
                                                    });
    // The new behaviours change the revolt risks (the check catches its own faults).
    if (done && GameSim->ColonialModule()) GameSim->ColonialModule()->CheckTribalRevolts();
    return done;
}
