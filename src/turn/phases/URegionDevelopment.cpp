// The slow changes of the regions: education toward the ceiling the classes
// allow, faith and peoples converging on the state's, Development moving
// toward what population, city and harbour earn (with roads and tracks
// following it), and the finds of hidden resources by the controllers and
// by prospector stacks.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/phases/UPopulationRules.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace URegionDevelopment {

using UPopulationRules::FM;
using UPopulationRules::MerchandiseName;
using UPopulationRules::StepText;

// ---- Education ----

void CheckEducation(TRegionCmns& commons, TRegionCmn& common, std::string& label) {
    // Reset before any exit, so a region skipped below does not keep showing the change of an
    // earlier check.
    common.PopChanges.Education = 0;
    if (!UPopulationRules::IsLand(common.UID)) return;
    TFaction* owner = UPopulationRules::RegionOwner(commons, common.UID);
    if (!owner || !UPopulationRules::IsNational(*owner, common.UID)) return;
    label = StepText("Education check, Region ", common);
    // Each class share is weighted by its own factor of the owner. If the shares add up to 100 and
    // every factor is 300, the sum is 30000 and the ceiling is 30000 / 100 / 6 = 50.
    const double sum = double(common.GetServilesShare()) * FM(*owner, 135) +
                       double(common.GetPeasantsShare()) * FM(*owner, 136) +
                       double(common.GetWorkersShare()) * FM(*owner, 137) +
                       double(common.GetMiddleClassShare()) * FM(*owner, 138) +
                       double(common.GetUpperClassShare()) * FM(*owner, 139) +
                       double(common.GetAristocratsShare()) * FM(*owner, 140);
    const int32_t ceiling = int32_t(std::nearbyint(sum / 100.0 / 6.0));
    const int32_t education = common.Education;
    // Above the ceiling, education sinks by a single point per check and the growth by classes is
    // left out. At 55 with a ceiling of 50, five checks are needed.
    if (education > ceiling) {
        common.SetEducation(education - 1);
        common.PopChanges.Education = -1;
        return;
    }
    common.ChgEducationByClass(FM(*owner, 134), FM(*owner, 133), FM(*owner, 132), FM(*owner, 131), FM(*owner, 130),
                               FM(*owner, 129), true);
    // The change is measured against the value saved before the growth and counts only up to the
    // ceiling: from 40 with a ceiling of 42, a growth to 45 is noted as 2.
    common.PopChanges.Education = std::min(common.Education, ceiling) - education;
}

// ---- Religions and peoples ----

// g times a religion (people) of the region drawn by its share, not the
// main one when excludeMain, gives a point of share to the state's.
void Convert(TRegionCmns& commons, TDoubleList& shares, int32_t regionUID, int32_t times, int32_t state,
             bool excludeMain, bool religion) {
    for (int32_t i = 0; i < times; ++i) {
        // Drawn anew in each round, so the draw sees the shares as the previous round left them.
        const int32_t drawn = religion ? commons.PickRandomReligion(regionUID, excludeMain)
                                       : commons.PickRandomEthnic(regionUID, excludeMain);
        // Nothing is left to draw from, so further rounds would be pointless.
        if (drawn == ZUProcUtils::NoValue) return;
        // Drawing the state's own religion or people uses up the round without a change, so the
        // result can be fewer conversions than asked for.
        if (drawn == state) continue;
        // The point is taken from one entry and given to the other, so the two updates belong
        // together and leave the total of the shares as it was.
        shares.UpdateValue(drawn, -1, true, true);
        shares.UpdateValue(state, 1, true, true);
    }
}

void CheckFaith(TRegionCmns& commons, TRegionCmn& common, std::string& label) {
    if (!UPopulationRules::IsLand(common.UID)) return;
    TFaction* owner = UPopulationRules::RegionOwner(commons, common.UID);
    if (!owner || !UPopulationRules::IsNational(*owner, common.UID)) return;
    const int32_t religion = owner->GetCapitalMainGroup();
    const int32_t ethnic = owner->GetStateEthnic();
    const TRegion* record = owner->GetRegions().Fetch(common.UID, false);
    // Without a state religion, a state people or the owner's record of the region there is
    // nothing to converge on or no status to read, so neither part runs.
    if (religion == -1 || ethnic == -1 || !record) return;
    label = StepText("Religion check, Region ", common);
    const int32_t religionStatus = record->GetReligionRelation();
    // The status selects the factor: 0 to 2 read 147 to 149, and the ethnic factors start at 150,
    // so a religion status of 3 would read the first ethnic one. A factor of 150 means 1.5
    // conversions before rounding.
    const int32_t religionSteps = UGlobProc::RandomRound(FM(*owner, 147 + religionStatus) / 100.0);
    if (religionSteps == 0) return;
    // Only with status 0 is the region's main religion kept out of the draw. The ethnic call below
    // follows the same rule.
    Convert(commons, common.Religions, common.UID, religionSteps, religion, religionStatus == 0, true);
    label = StepText("Ethnic check, Region ", common);
    const int32_t ethnicStatus = record->GetEthnicRelation();
    const int32_t ethnicSteps = UGlobProc::RandomRound(FM(*owner, 150 + ethnicStatus) / 100.0);
    Convert(commons, common.Ethnics, common.UID, ethnicSteps, ethnic, ethnicStatus == 0, false);
}

// ---- Development ----

int32_t TargetDevelopment(const TRegionCmns& commons, TRegionCmn& common, TFaction* controller) {
    // Without a controller nothing is earned. CheckDevelopment may still raise this 0 to the
    // minimum for railroads.
    if (!controller) return 0;
    const int32_t uid = common.UID;
    // A population of 500 at 10 points per hundred gives 50, and a level 3 city at 5 points each
    // adds 15, for 65 before the harbour and the adjustments below.
    int32_t target = int32_t(std::nearbyint(double(common.GetPopulation()) * USettings::devLvlPointsPerPopH / 100.0)) +
                     commons.GetCityLevel(uid) * USettings::devLvlPointsPerCity +
                     commons.GetHarborLevel(uid) * USettings::devLvlPointsPerHarbor;
    if (common.Forage == 1) target += USettings::devLvlPillageModifier;
    const int32_t style = controller->GetFacStyle();
    // The minimum of the controller's style holds only outside colonial regions, while the maximum
    // below holds everywhere. As the maximum is applied last, it wins if the two settings
    // conflict.
    if (!commons.IsColonialRegion(uid)) {
        if (style == 1) target = std::max(target, USettings::devLvlMinStyleVar1);
        if (style == 2) target = std::max(target, USettings::devLvlMinStyleVar2);
    }
    if (style == 1) target = std::min(target, USettings::devLvlMaxStyleVar1);
    if (style == 2) target = std::min(target, USettings::devLvlMaxStyleVar2);
    return target;
}

// A controller's chance in 10,000 to find a hidden resource: Development,
// twice that for a computer player.
void DiscoverByDevelopment(TGameSim& world, TRegionCmn& common, TFaction& controller) {
    TRegionCmns& commons = *world.RegionCmns();
    if (!commons.HasUndiscoveredResources(common.UID)) return;
    // A Development of 40 gives a chance of 40 in 10,000 to a human controller and 80 to a
    // computer player, whose AILevel is not 0.
    const int32_t chance = (controller.AILevel == 0 ? 1 : 2) * common.GetDevelopment();
    if (chance < UGlobProc::Dice(10000)) return;
    // The roll comes before the choice of the resource, so the chance does not depend on how many
    // are still hidden.
    const int32_t merc = commons.PickUndiscoveredResource(common.UID);
    if (merc == -1) return;
    commons.DiscoverResource(common.UID, merc);
    controller.GetGameEvents().MakeTextEvent("strResourceDiscovered", common.UID, 6, controller.GetAdjectiveM(),
                                             MerchandiseName(world, merc), common.Name, "");
}

void CheckDevelopment(TGameSim& world, TRegionCmn& common, std::string& label) {
    if (!UPopulationRules::IsLand(common.UID)) return;
    TRegionCmns& commons = *world.RegionCmns();
    label = StepText("Development check, Region ", common);
    TFaction* controller = commons.GetController(common.UID);
    int32_t target = TargetDevelopment(commons, common, controller);
    // Applied after the style limits, so a region with transport level 3 or more keeps this
    // minimum even above its style's maximum or without a controller.
    if (common.TransportLvl >= 3) target = std::max(target, USettings::devLvlRailroadsMin);
    const int32_t development = common.GetDevelopment();
    // Development falls only while Forage is 1, but rises whenever the target is higher. At 45
    // with a target of 30 it stays at 45 in quiet times and drops by one variation step when
    // foraged.
    if (target < development && common.Forage == 1)
        common.SetDevelopment(development - USettings::devLvlVariationPerCheck);
    else if (target > development)
        common.SetDevelopment(development + USettings::devLvlVariationPerCheck);
    // Read again because the roads and tracks must follow the value just set, not the one from
    // before the check.
    const int32_t now = common.GetDevelopment();
    // Transport is only ever raised here, and a later loss of Development does not take roads
    // away. Roads are tested first, so a region can go from level 0 straight to 2.
    if (now >= USettings::devLvlForRoads && common.TransportLvl < 2)
        common.TransportLvl = 2;
    else if (now >= USettings::devLvlForTracks && common.TransportLvl < 1)
        common.TransportLvl = 1;
    if (controller) DiscoverByDevelopment(world, common, *controller);
}

// ---- Resources discovery ----

// The four prospector abilities: national or colonial ground, organised
// (DisplayTab 1) or not (DisplayTab 2) merchandise.
constexpr const char* ProspectorAbilities[] = {"*ProspectorNatOrga*", "*ProspectorNatNorg*", "*ProspectorColOrga*",
                                               "*ProspectorColNorg*"};
// In the same order as ProspectorAbilities, because StackFinds uses one index for both tables. A
// change to one must be made in the other.
constexpr const char* ProspectorMessages[] = {"strResourceFoundNatOrga", "strResourceFoundNatNorg",
                                              "strResourceFoundColOrga", "strResourceFoundColNorg"};
// The highest colonial penetration that still counts as colonial ground.
constexpr int32_t ColonialGround = 100;

// An element with the ability drawn by strength and ability value; nothing
// when the stack has none.
TSubUnit* PickProspector(const TGroup& group, const std::string& ability) {
    // Two draws, first the unit within the stack and then the element within that unit, so
    // repeated calls can name different elements.
    TUnit* unit = group.PickUnitWithAbility(ability);
    return unit ? unit->PickElementWithAbility(ability) : nullptr;
}

// What one search keeps from region to region: the undiscovered amounts and
// the bag of the draws.
struct TSearch {
    // One instance serves the whole phase. SearchRegion has Left filled for each region, and each
    // finder clears Bag before use, as draws left from another region or stack would otherwise
    // take part.
    TDoubleList Left;
    TRandomBag Bag;
};

// The controller's own find, by its discovery percentages.
bool ControllerFinds(TGameSim& world, TRegionCmn& common, TFaction& controller, TSearch& search) {
    // Works in two stages: a weighted draw chooses one resource, then a roll decides whether it is
    // found. At most one resource is found per call.
    search.Bag.Clear();
    for (int32_t i = 0; i < search.Left.GetCount(); ++i) {
        const int32_t merc = search.Left.Keys.GetValue(i);
        const int32_t percent = controller.GetResDiscoveryPerc(merc);
        if (percent > 0)
            search.Bag.Add(merc,
                           UGlobProc::RandomRound(double(percent) * search.Left.Values.GetValue(i) *
                                                  common.GetDevelopment() / 100.0),
                           false);
    }
    if (search.Bag.Count() == 0) return false;
    const int32_t merc = search.Bag.Draw(false, false);
    // The amount and Development only affect which resource is drawn. The success itself depends
    // on the plain percentage, so at 20 a roll of 21 or more fails.
    if (controller.GetResDiscoveryPerc(merc) < UGlobProc::Dice(100)) return false;
    world.RegionCmns()->DiscoverResource(common.UID, merc);
    controller.GetGameEvents().BroadcastTextEvent("strResourceFound", common.UID, 6, MerchandiseName(world, merc),
                                                  common.Name, "", "");
    return true;
}

// The ground a stack searches is colonial: the controller's record of the
// region when an ordinary controller has one, else the stack's own record.
bool IsColonialGround(const TRegion* record, const TFaction* controller, TGroup& group) {
    // A record exists only when there is a controller, since SearchRegion fetches it through one.
    // That is why record is tested before controller is used, and the order must stay.
    if (record && controller->GetKind() < 2 && record->ColonialPenetration <= ColonialGround) return true;
    if (record && controller->GetKind() < 2) return false;
    // Reached when there is no record or the controller's kind is 2 or more. The stack's view of
    // its own region then decides, and without one the ground is not colonial.
    const TRegion* own = group.pStartRegion();
    return own && own->ColonialPenetration <= ColonialGround;
}

// One stack's search; true on a find.
bool StackFinds(TGameSim& world, TRegionCmn& common, TFaction* controller, const TRegion* record, TGroup& group,
                TSearch& search) {
    TFaction* faction = group.GetFaction();
    if (!faction) return false;
    // On colonial ground held by an ordinary controller, only stacks of its allies may search.
    // Elsewhere this test keeps nobody out.
    if (record && controller->GetKind() < 2 && record->ColonialPenetration <= ColonialGround &&
        !controller->IsAllyOf(faction))
        return false;
    bool prospector = false;
    // Any one of the four abilities lets the stack take part. Whether it has the one that fits the
    // drawn merchandise is settled only after the draw.
    for (const char* ability : ProspectorAbilities) prospector = prospector || group.HasAbility(ability);
    if (!prospector) return false;
    const bool colonial = IsColonialGround(record, controller, group);
    search.Bag.Clear();
    for (int32_t i = 0; i < search.Left.GetCount(); ++i) {
        const int32_t merc = search.Left.Keys.GetValue(i);
        const int32_t percent = faction->GetResDiscoveryPerc(merc);
        // Unlike the controller's own find, Development has no part in this weight, and the
        // percentage is that of the stack's faction.
        if (percent > 0) search.Bag.Add(merc, double(percent) * search.Left.Values.GetValue(i), false);
    }
    if (search.Bag.Count() == 0) return false;
    const int32_t merc = search.Bag.Draw(false, false);
    const TMerchandises* mercs = world.Merchandises();
    // Merchandise outside the list gets tab 0, which matches neither prospector group and so
    // leaves the chance at 0.
    const int32_t tab = mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc)->DisplayTab : 0;
    // The index into both prospector tables: 0 or 1 on national ground and 2 or 3 on colonial
    // ground, with the odd one for tab 2. Colonial ground and tab 2 give 3, so
    // "*ProspectorColNorg*" is needed.
    const int32_t kind = (colonial ? 2 : 0) + (tab == 2 ? 1 : 0);
    const std::string ability = ProspectorAbilities[kind];
    int32_t chance = 0;
    if (tab == 1 || tab == 2)
        if (TSubUnit* element = PickProspector(group, ability)) {
            // The whole stack's ability total counts, but only the drawn element's experience is
            // added. A total of 30 and an experience of 10 with a divisor of 5 give 32.
            chance = group.GetAbilityTotal(ability);
            // A divisor of 0 or less gives no experience bonus.
            if (USettings::resProspectorXPForPerc > 0)
                chance += int32_t(std::nearbyint(double(element->Experience) / USettings::resProspectorXPForPerc));
        }
    if (chance < UGlobProc::Dice(100)) return false;
    world.RegionCmns()->DiscoverResource(common.UID, merc);
    std::string finder;
    // A new draw, separate from the one for the bonus. The element it names gains the experience
    // and appears in the message, and without one the finder's name stays empty.
    if (TSubUnit* element = PickProspector(group, ability)) {
        element->SetExperience(element->Experience + USettings::resProspectorGain);
        finder = element->GetName();
    }
    faction->GetGameEvents().BroadcastTextEvent(ProspectorMessages[kind], common.UID, 6, MerchandiseName(world, merc),
                                                common.Name, finder, "");
    return true;
}

void SearchRegion(TGameSim& world, TRegionCmn& common, TSearch& search, std::string& label) {
    TRegionCmns& commons = *world.RegionCmns();
    commons.GetUndiscoveredResources(common.UID, search.Left);
    // With nothing left to find, neither the controller nor any stack needs to roll.
    if (search.Left.GetCount() == 0) return;
    TFaction* controller = commons.GetController(common.UID);
    if (controller) {
        label = StepText("Resources discovery check, Region ", common);
        // The controller goes first, and its find ends the region's search, so a region yields at
        // most one resource per run.
        if (ControllerFinds(world, common, *controller, search)) return;
    }
    label = StepText("Resources discovery check (Prospectors), Region ", common);
    const TRegion* record = controller ? controller->GetRegions().Fetch(common.UID, false) : nullptr;
    // The stacks search in their order in the region and the first find ends the loop. Left is
    // therefore never used after one of its resources has been discovered.
    for (int32_t g = 0; g < common.Groups.Count(); ++g)
        if (StackFinds(world, common, controller, record, *common.Groups.Get(g), search)) return;
}

} // namespace URegionDevelopment

bool THost::CheckPopEducation() {
    // Off its turn the phase returns success without entering the region loop.
    if (!UPopulationRules::SocialTurn(*GameSim, USettings::stcPopDynamicFreq)) return true;
    TRegionCmns& commons = *GameSim->RegionCmns();
    return UPopulationRules::RegionPhase(*this, "CheckPopEducation", [&](TRegionCmn& common, std::string& label) {
        URegionDevelopment::CheckEducation(commons, common, label);
    });
}

bool THost::CheckPopEthnicsAndReligions() {
    if (!UPopulationRules::SocialTurn(*GameSim, USettings::stcPopDynamicFreq)) return true;
    TRegionCmns& commons = *GameSim->RegionCmns();
    // RegionPhase hands each region and the label to the callback. The check writes its current
    // step into the label before the work it describes.
    return UPopulationRules::RegionPhase(*this, "CheckPopEthnicsAndReligions",
                                         [&](TRegionCmn& common, std::string& label) {
                                             URegionDevelopment::CheckFaith(commons, common, label);
                                         });
}

bool THost::CheckDevelopmentLevel() {
    // Development runs under the simple social rules and in tutorials too.
    if (USettings::rulSocialMode < 1 || !UPopulationRules::PeriodTurn(*GameSim, USettings::stcPopDynamicFreq))
        return true;
    return UPopulationRules::RegionPhase(*this, "CheckDevelopmentLevel", [&](TRegionCmn& common, std::string& label) {
        URegionDevelopment::CheckDevelopment(*GameSim, common, label);
    });
}

bool THost::CheckResourcesDiscovery() {
    // The search for resources needs an economy mode of 2 or more. Unlike the other phases here it
    // has no turn test of its own, so it runs at every call.
    if (USettings::rulEconomyMode <= 1) return true;
    // Lives outside the callback, which captures it by reference, so its list and bag are reused
    // for all regions instead of being built for each one.
    URegionDevelopment::TSearch search;
    return UPopulationRules::RegionPhase(*this, "CheckResourcesDiscovery",
                                         [&](TRegionCmn& common, std::string& label) {
                                             if (UPopulationRules::IsLand(common.UID))
                                                 URegionDevelopment::SearchRegion(*GameSim, common, search, label);
                                         });
}
