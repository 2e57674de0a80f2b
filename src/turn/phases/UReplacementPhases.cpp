// Replacements and hit recovery in the pre-turn sequence: the factions'
// replacement points become the missing elements of their units, and the
// elements' lost hits come back, under the simple rule in regions with
// recovery structures for regional supply, under the advanced rule
// everywhere at region rates for replacement points, conscripts, money or
// war supplies, newly raised units being paid and completed on the way.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UStrucDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace UReplacementPhases {

// Faction modifiers: extra elements per draw for land, naval and air units;
// the experience of a newly paid element by domain (land, air, naval).
constexpr int32_t ExtraLandElements = 195, ExtraNavalElements = 196, ExtraAirElements = 197;
constexpr int32_t PaidLandExperience = 165, PaidAirExperience = 166, PaidNavalExperience = 167;
// The history series of a payment, plus the merchandise index.
constexpr int32_t PaymentHistory = 650;
// Families: engineers who repair ships in a harbour.
constexpr int32_t ShipwrightFamily = 76;
// Unit sub-type of the stacks that need no training structure.
constexpr int32_t IrregularSubType = 1;
// Same value as IrregularSubType but compared with another field: this one is held against a
// model's ModelSubType, the other is passed to CountUnitsOfClasses.
constexpr int32_t IrregularCategory = 1;

// Uses the current rounding mode, by default halves to even: 2.5 becomes 2 and 3.5 becomes 4.
// Thresholds below that end in .5 depend on this.
int32_t Rounded(double x) { return int32_t(std::nearbyint(x)); }

// The pool's nation tag of a model: its own, the faction's for the common tag.
std::string NationTagOf(const TModel& model, const TFaction& faction) {
    // Without a faction definition there is no tag to put in its place, so "CMN" itself stays the
    // pool key.
    return model.NationTag == "CMN" && faction.GetFactionDef() ? faction.GetFactionTag() : model.NationTag;
}

// The recovery value of a structure: its rate, times its level when the
// definition says so; the recovery kind through kind.
int32_t RecoveryValue(const TStructure& structure, int32_t& kind) {
    // With no definition kind is left untouched, so callers set it to 0 beforehand; the value 0
    // then adds nothing to any rate. A rate of 5 at level 3 gives 15 when the level counts,
    // otherwise 5.
    const TStrucDef* def = structure.GetDef();
    if (!def) return 0;
    kind = def->RecovKind;
    return def->RecovUseLevel ? def->RecoverRate * structure.Level : def->RecoverRate;
}

// (200 - seniority capped at 100) / 100 rounded: 2 for a young commander.
int32_t SeniorityFactor(TGroup& group) {
    // A group without a leader counts as seniority 0 and gets factor 2, but callers use the factor
    // only when the leader rank is above 0.
    TSubUnit* leader = group.GetLeader();
    const int32_t seniority = leader ? std::min(leader->GetSeniority(), 100) : 0;
    // Seniority 40 gives 1.6 and so 2, seniority 60 gives 1.4 and so 1; at 100 and beyond the cap
    // keeps it at 1.
    return Rounded((200 - seniority) / 100.0);
}

std::string UnitText(const TUnit& unit, TUnit& named) { return std::to_string(unit.UID) + " " + named.GetName(); }

// ---- Replacements ------------------------------------------------------------------------------

enum class TRun { Completed, UnitMissing, Failed };

// Run goes through the factions, FillBag collects the units that may receive elements and Serve
// supplies one drawn unit. The three share Bag and Step, so an object handles one run at a time.
class TReplacements {
public:
    explicit TReplacements(THost& host) : Host(host) {}
    TRun Run(TFactions& factions);

    // Progress text, overwritten as work goes on. Run passes it to GuardedCall through a lambda,
    // which reads the latest text at the time it is called.
    std::string Step = "Init";

private:
    THost& Host;
    // Holds unit UIDs of a single faction and posture; FillBag clears it before each use.
    TRandomBag Bag;
    void FillBag(TFaction& faction, int32_t posture);
    void Serve(TFaction& faction, TUnit& unit, int32_t& received);
};

// Tests the group first and its units after that, so one failed group condition excludes all units
// in it. Units enter with a weight for the draw, not in a fixed order of service.
void TReplacements::FillBag(TFaction& faction, int32_t posture) {
    Bag.Clear();
    for (int32_t g = 0; g < faction.Count(); ++g) {
        TGroup& group = *faction.GetGroup(g);
        if (group.Posture != posture) continue;
        Step = "Checking replacements in group " + std::to_string(group.UID) + " " + group.GetName();
        TRegion* region = group.pStartRegion();
        if (!region) continue;
        // With HardAttrition on, a faction at AILevel 0 gets replacements only where the region
        // has a depot; other AI levels are exempt.
        if (faction.AILevel == 0 && USettings::HardAttrition > 0 && !region->GetDepot()) continue;
        const int32_t kind = group.GetKind();
        // Groups of kind 2 must lie still in an operating harbour. With rulSupply above 1 they
        // must also be in posture 2, so they can then be served only in the first of Run's three
        // posture passes.
        if (kind == 2 &&
            (group.HasMoveOrder() || !region->HarborOperating || (group.Posture != 2 && USettings::rulSupply > 1)))
            continue;
        // Where the region cannot train this kind, the group qualifies only if irregular units and
        // lone leaders make up all of it. Three irregulars and one lone leader pass as a group of
        // four; one further regular unit shuts out the whole group.
        if (!region->CanTrainKind(kind) &&
            group.CountUnitsOfClasses({IrregularSubType}, false) + group.CountLoneLeaders() != group.Count())
            continue;
        const int32_t rank = group.GetLeaderRank();
        for (int32_t u = 0; u < group.Count(); ++u) {
            TUnit& unit = *group.GetUnit(u);
            if (!unit.IsSupplied() || !unit.IsMissingElements()) continue;
            // The larger of a tenth of the region's supply and the unit's detection times hide
            // value. Supply 80 gives 8; detection 3 times hide value 2 gives 6; the weight is 8.
            double weight = std::max(Rounded(region->GetAvailableSupply() / 10.0),
                                     unit.GetDetectLand() * unit.GetHideValue());
            // A leader of rank 3 with seniority factor 2 turns a weight of 8 into 48. Rank 0 or
            // less leaves the weight as it is instead of wiping it out.
            if (rank > 0) weight *= double(rank) * SeniorityFactor(group);
            Step = "Checking unit " + std::to_string(group.UID) + " " + group.GetName() + " " + UnitText(unit, unit);
            Bag.Add(unit.UID, weight, true);
        }
    }
}

// Handles one draw: it fills missing elements in ascending slot order until the unit's limit is
// reached, and adds the number created to received. Low slots therefore use up the limit first.
void TReplacements::Serve(TFaction& faction, TUnit& unit, int32_t& received) {
    // The group may be null; the event then carries region -1 and the step text leaves the group
    // and region names empty.
    TGroup* group = unit.GetParentGroup();
    const int32_t regionUID = group ? group->StartSubSpace : -1;
    Step = "Picking Group/Unit: " + (group ? std::to_string(group->UID) + " " + group->GetName() : std::string()) +
           " " + UnitText(unit, unit) + " " + (group && group->pStartRegion() ? group->pStartRegion()->GetName() : "");
    const TUnitDef* def = unit.GetUnitDef();
    // One element per draw unless a faction modifier raises it: a modifier of 2 allows 3. A unit
    // without a definition, or with another sub-kind, keeps 1.
    int32_t allowed = 1;
    switch (def ? def->GetModelSubKind() : -1) {
    case 0: allowed = faction.FM_GetFacModValue(ExtraLandElements, -1) + 1; break;
    case 1: allowed = faction.FM_GetFacModValue(ExtraAirElements, -1) + 1; break;
    case 2: allowed = faction.FM_GetFacModValue(ExtraNavalElements, -1) + 1; break;
    default: break;
    }
    int32_t added = 0;
    for (int32_t family = 0; family < TRempls::SlotCount && added < allowed; ++family) {
        const int32_t modelUID = unit.GetMissingModel(family);
        const TModel* model = modelUID == -1 || !UModels::Models ? nullptr : UModels::Models->Get(modelUID);
        if (!model) continue;
        // The same tag is used to read the pool and to charge it; resolving it differently in the
        // two places would take points from the wrong entry.
        const std::string tag = NationTagOf(*model, faction);
        // The pool is read again on each pass because every created element takes a point from it.
        // Creation comes before the charge, so a null element ends the loop without costing
        // anything.
        while (added < allowed && faction.GetRemplNumber(tag, family, true) > 0) {
            TSubUnit* element = unit.CreateMissingElement(family);
            if (!element) break;
            ++added;
            ++received;
            Step = "Checking sub-unit " + UnitText(unit, unit) + " " + std::to_string(element->UID) + " " +
                   element->GetName();
            faction.ChangeRemplNumber(tag, family, -1, true);
            // Below economy mode 2 each element gets its own event; from mode 2 on Run sends one
            // message with the total instead.
            if (USettings::rulEconomyMode < 2)
                faction.GetGameEvents().MakeRplReceivedEvent(unit.GetName(), element->GetName(), regionUID);
            // Under the higher supply rules a new ship starts with 1 hit and 1 cohesion in a unit
            // marked as raising, so it does not join at full strength.
            if (element->GetKind() == 2 && USettings::rulSupply > 1) {
                element->SetHits(1);
                element->SetCohesion(1);
                unit.SetRaising(true);
            }
        }
    }
}

// The result starts as Failed and changes only at the two explicit exits, so a run that breaks off
// anywhere else is reported as failed. Elements already handed out by then stay in place.
TRun TReplacements::Run(TFactions& factions) {
    TRun result = TRun::Failed;
    const bool completed = UProfiler::GuardedCall(
        "THost.CheckReplacements",
        [&] {
            Step = "Init";
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                if (!faction.HasAnyRemplEntry(true)) continue;
                int32_t received = 0;
                // Posture 2 is served first, then 1, then 0, so lower postures get only what the
                // earlier passes left in the pool.
                for (int32_t posture : {2, 1, 0}) {
                    FillBag(faction, posture);
                    // Serve spends points, so the pool is checked before each draw; once it is
                    // empty the units still in the bag go without.
                    while (Bag.Count() > 0 && faction.HasAnyRemplEntry(true)) {
                        const int32_t uid = Bag.Draw(true, true);
                        TUnit* unit = faction.GetUnitByUID(uid, true);
                        // A UID that no longer leads to a unit ends the whole run: later factions
                        // are not served and the closing messages are skipped.
                        if (!unit) {
                            THost::Log({"THost.CheckReplacements", "Unable to find unit", uid}, false,
                                       USettings::FullDebug ? 1 : 0);
                            result = TRun::UnitMissing;
                            return;
                        }
                        Serve(faction, *unit, received);
                    }
                }
                // The message is tied to the first capital, so a faction without capitals gets
                // none.
                if (USettings::rulEconomyMode >= 2 && received > 0 && faction.Capitals.GetCount() > 0)
                    faction.GetGameEvents().MakeTextEvent("strTotalReplReceived", faction.Capitals.Keys.GetValue(0),
                                                          3, std::to_string(received), "", "", "");
            }
            Host.ProcessMessages();
            THost::Log({"Ending CheckReplacements"});
            result = TRun::Completed;
        },
        2, [this] { return TLogValues{Step}; });
    // An outcome set inside the lambda counts only if GuardedCall reports completion; otherwise it
    // is overridden with Failed.
    return completed ? result : TRun::Failed;
}

// ---- Simple recovery ---------------------------------------------------------------------------

// Supply paid per healed element by domain (land, air, naval).
constexpr std::array<double, 3> SimpleHealCost{0.2, 0.2, 0.4};

// Takes a percentage of maximum hits per domain from the structures, then heals group by group
// while the region has supply to pay for it.
void SimpleRecoverRegion(TRegion& region) {
    // A snapshot used only for the city test below. The healing loop asks the region again,
    // because each healed element consumes supply.
    const int32_t available = region.GetAvailableSupply();
    // -1 means that no structure serves the domain, and its elements are then passed over.
    std::array<int32_t, 3> rates{-1, -1, -1};
    for (int32_t s = 0; s < region.GetStructures().Count(); ++s) {
        int32_t kind = 0;
        const int32_t value = RecoveryValue(*region.GetStructures().Get(s), kind);
        // The best structure counts, not the sum: rates of 10 and 15 give 15. The range check
        // protects the array index from other recovery kinds.
        if (kind >= 0 && kind < 3 && value > 0) rates[size_t(kind)] = std::max(rates[size_t(kind)], value);
    }
    for (int32_t& rate : rates)
        if (rate > 0) rate *= UGlobVar::NumTurnsInRow;
    // A cut-off city whose structures want more than half of what the region
    // offers heals nobody.
    const bool starved = region.GetCityScape() && !region.CanSupplyCity() &&
                         region.CalcLocalSupply(false) * 50 / 100.0 > available;
    const TListGroups& groups = region.GetGroups();
    for (int32_t g = 0; g < groups.Count(); ++g) {
        TGroup& group = *groups.Get(g);
        // Declared per group, so running out of supply ends only this group's loops. The next
        // group starts again from starved and is held back by the cost test instead.
        bool stop = starved;
        for (int32_t u = 0; u < group.Count() && !stop; ++u) {
            TUnit& unit = *group.GetUnit(u);
            for (int32_t e = 0; e < unit.Count() && !stop; ++e) {
                TSubUnit& element = *unit.GetSubUnit(e);
                // Clamped because it indexes the rate and cost arrays.
                const int32_t domain = std::clamp(element.GetDomain(), 0, 2);
                const int32_t rate = rates[size_t(domain)];
                const double cost = SimpleHealCost[size_t(domain)];
                if (rate <= 0 || element.Hits >= element.MaxHits() || region.GetAvailableSupply() < cost) continue;
                // At 30 percent an element with 20 maximum hits regains 6; from 17 hits it stops
                // at 20 instead of reaching 23.
                element.SetHits(std::min(element.MaxHits(), element.Hits + Rounded(rate * element.MaxHits() / 100.0)));
                region.ConsumeLocalSupply(UGlobProc::RandomRound(cost));
                if (region.GetAvailableSupply() <= 0) stop = true;
            }
        }
    }
}

// ---- Advanced recovery -------------------------------------------------------------------------

class TAdvancedRecovery {
public:
    // Made for one faction and reused for its regions. Region must set Rates before the other
    // methods run, since Heal reads them.
    TAdvancedRecovery(TFaction& faction, int32_t turn) : Faction(faction), Turn(turn) {}
    void Region(TRegion& region);

private:
    TFaction& Faction;
    int32_t Turn;
    // Percent of maximum hits restored in this call, with all turns in a row included.
    std::array<int32_t, 3> Rates{}; // land, air, naval
    void Pay(TRegion& region, TGroup& group, TUnit& unit, TSubUnit& element, bool& skip);
    void Raised(TRegion& region, TGroup& group, TUnit& unit, TSubUnit& element);
    void Heal(TRegion& region, TSubUnit& element);
    int32_t Chance(TRegion& region, TSubUnit& element, int32_t gain, bool category);
};

// Charges the cost of the whole unit type, though it is reached through a single element. If the
// faction cannot cover it, skip is set and nothing has changed.
void TAdvancedRecovery::Pay(TRegion& region, TGroup& group, TUnit& unit, TSubUnit& element, bool& skip) {
    TAssetRec cost;
    Faction.GetUnitDefCost(unit.UnitType, cost);
    if (!Faction.CanChangeAssets(cost, 0)) {
        skip = true;
        return;
    }
    // The stocks go into the history negated before the payment and plain after it, so the two
    // entries sum to the change: 100 before and 80 after give -20. The payment has to stay between
    // the two loops.
    TDoubleList& stocks = Faction.GetResources();
    for (int32_t i = 0; i < stocks.GetCount(); ++i)
        if (Faction.History)
            Faction.History->SetOverTurnsData(PaymentHistory + stocks.Keys.GetValue(i), Turn, -stocks.Values.GetValue(i));
    Faction.PayAssets(cost, 0, false);
    for (int32_t i = 0; i < stocks.GetCount(); ++i)
        if (Faction.History)
            Faction.History->SetOverTurnsData(PaymentHistory + stocks.Keys.GetValue(i), Turn, stocks.Values.GetValue(i));
    // Conscripts may shrink the region's population. With 2 conscripts at a chance cost of 75 the
    // total is 150: the first pass takes one for certain, the second takes one on a roll of 50 or
    // less, and -50 ends the loop.
    if (USettings::rulSocialMode > 0)
        if (TRegionCmn* common = region.GetCmn())
            for (int32_t chance = cost[astConscripts] * USettings::popConscriptChanceCost;
                 chance >= 0 && common->GetPopulation() > 0; chance -= 100)
                if (chance >= UGlobProc::Dice(100)) common->ChangePopulation(-1, true, true, true, true, true, true);
    const int32_t domain = element.GetDomain();
    const int32_t kind = domain == 0 ? PaidLandExperience : domain == 2 ? PaidNavalExperience : PaidAirExperience;
    element.SetExperience(Faction.FM_GetFacModValue(kind, element.GetModel() ? element.GetModel()->Family : 0));
    // Cleared so that the unit's other raised elements, handled later in the same pass, do not pay
    // for it again.
    unit.AwaitingPayment = 0;
    if (region.GetCityScape() && group.GetKind() == 0 && group.InCity == 0) group.SetInCity(1);
}

// Payment comes first; an element of an unpaid unit keeps its hits unchanged. After that the hits
// follow cohesion.
void TAdvancedRecovery::Raised(TRegion& region, TGroup& group, TUnit& unit, TSubUnit& element) {
    if (unit.IsAwaitingPayment()) {
        bool skip = false;
        Pay(region, group, unit, element, skip);
        if (skip) return;
    }
    if (unit.IsAwaitingPayment()) return;
    const TModel* model = element.GetModel();
    if (!model) return;
    const std::string tag = element.GetNationTag();
    const int32_t family = model->Family;
    const int32_t max = element.MaxHits();
    // Kept because SetHits below replaces the value; an element with an UpgradeMark whose hits
    // drop may then cost a replacement point.
    const int32_t before = element.Hits;
    // An element with an UpgradeMark and an empty pool for its tag and family keeps its present
    // hits.
    if (!(element.UpgradeMark != 0 && Faction.GetRemplNumber(tag, family, true) == 0)) {
        // Full hits come at 50 percent cohesion, for kind 2 at 75. With 10 maximum hits and 30
        // percent cohesion that is 6 hits, or 4 for kind 2; the clamp keeps at least 1.
        const int32_t divisor = element.GetKind() == 2 ? 75 : 50;
        element.SetHits(std::clamp(Rounded(element.GetCohesionPercent(false) * max / double(divisor)), 1, std::max(1, max)));
    }
    if (element.Hits < before && element.UpgradeMark != 0) {
        const int32_t loss = Rounded((before - element.Hits) * 100.0 / std::max(1, max));
        if (!(UGlobProc::Dice(100) < loss)) Faction.ChangeRemplNumber(tag, family, -1, true);
    }
}

// Starts from the healed share in percent: 3 of 12 hits give 25. Heal halves it for the roll that
// spends a replacement point, and a result of 0 lets a land element heal even with an empty pool.
int32_t TAdvancedRecovery::Chance(TRegion& region, TSubUnit& element, int32_t gain, bool category) {
    int32_t chance = Rounded(gain * 100.0 / std::max(1, element.MaxHits()));
    if (category && element.GetModel() && element.GetModel()->ModelSubType == IrregularCategory) {
        chance = Rounded((100 - region.GetLoyalty()) * chance / 100.0);
        if (chance >= UGlobProc::Dice(100)) chance = 0;
    }
    if (Faction.IsTribal()) chance = 0;
    // Elements whose tag is not native to the faction drop to 0 on a roll of 20 or less.
    if (!Faction.IsNativeTagIn(element.GetNationTag()) && UGlobProc::Dice(100) <= 20) chance = 0;
    return chance;
}

void TAdvancedRecovery::Heal(TRegion& region, TSubUnit& element) {
    const int32_t max = element.MaxHits();
    const int32_t domain = element.GetDomain();
    // Leaves before max is used as a divisor below.
    if (!element.GetModel() || max < 1) return;
    const TModel& model = *element.GetModel();
    const std::string tag = element.GetNationTag();
    const int32_t family = model.Family;
    int32_t rate = domain == 1 ? Rates[1] : domain == 2 ? Rates[2] : Rates[0];
    // Added after Region has capped the rates at 100, so it may exceed that; the gain is still
    // bounded by the missing hits.
    if (domain == 0 && model.ModelSubType == IrregularCategory) rate += 10;
    // In the higher economy modes a faction at AILevel 0 repairs ships only beside a structure
    // with a naval repair value of at least 1, or, for commerce ships, in a commerce zone.
    if (domain == 2 && USettings::rulEconomyMode > 1 && Faction.AILevel == 0 &&
        !(region.GetStructures().GetMaxAttributeValue("*NavalRepair*", true) >= 1 ||
          (element.HasAttribute("*CommerceShip*") && region.IsCommerceZone())))
        return;
    // At least one hit comes back even at a rate of 0, as for ships without a dockyard. Region
    // calls this only for elements below their maximum, so that one hit cannot overshoot.
    const int32_t gain = std::max(1, std::min(max - element.Hits, UGlobProc::RandomRound(max * rate / 100.0)));
    const int32_t chance = Chance(region, element, gain, domain == 0);
    const bool empty = Faction.GetRemplNumber(tag, family, true) == 0;
    if (domain == 2 && !USettings::rulShipsUseRepl) {
        // The dockyards charge for the repair instead of replacement points.
        const auto pay = [&](int32_t current, double amount) {
            // Stops at zero, so a shortage does not prevent the repair: a stock of 1 charged with
            // 3 ends at 0 and the ship still gains its hits.
            return std::max(0, current - UGlobProc::RandomRound(amount));
        };
        // Conscripts are charged in full proportion to the healed share, money and war supplies at
        // half. Repairing 3 of 12 hits on a model costing 8 conscripts and 80 money takes 2
        // conscripts and 10 money.
        Faction.SetConscripts(pay(Faction.GetConscripts(), gain * double(model.Cost[astConscripts]) / max));
        Faction.SetMoney(pay(Faction.GetMoney(), gain * double(model.Cost[astMoney]) / max * 50 / 100));
        Faction.SetWSU(pay(Faction.GetWSU(), gain * double(model.Cost[astWSU]) / max * 50 / 100));
        element.SetHits(element.Hits + gain);
        return;
    }
    // An empty pool stops air and naval elements outright, land elements only when their chance is
    // above 0.
    if ((domain == 0 && chance > 0 && empty) || (domain != 0 && empty)) return;
    if (50.0 * chance / 100 >= UGlobProc::Dice(100)) Faction.ChangeRemplNumber(tag, family, -1, true);
    // The thinning below removes a quarter of the experience times the healed share: experience 50
    // with 4 of 10 hits healed falls to 45.
    element.SetHits(element.Hits + gain);
    // Land and air elements thin their experience with the recruits.
    if (domain != 2 && element.Experience > 0)
        element.SetExperience(
            Rounded(element.Experience - element.Experience * 25 / 100.0 * gain / std::max(1, max)));
}

// Builds the rates completely, including bonuses, turns and cap, before any element is touched.
void TAdvancedRecovery::Region(TRegion& region) {
    // Land and air recover 5 percent without any structure. Unlike the simple rule, the
    // structures' values are added up.
    Rates = {5, 5, 0};
    for (int32_t s = 0; s < region.GetStructures().Count(); ++s) {
        int32_t kind = 0;
        const int32_t value = RecoveryValue(*region.GetStructures().Get(s), kind);
        if (kind == 0) Rates[0] += value;
        else if (kind == 1) Rates[1] += value;
        else if (kind == 2) Rates[2] += value;
    }
    // Only the land rate is scaled by the faction: 5 plus 10 from structures at 80 percent gives
    // 12. The tribal bonus follows, so it is not scaled.
    Rates[0] = UGlobProc::RandomRound(Rates[0] * Faction.GetRecoverRate() / 100.0);
    if (Faction.IsTribal()) {
        Rates[0] += 25;
        Rates[1] += 15;
        Rates[2] += 15;
    }
    const TListGroups& groups = region.GetGroups();
    if (region.GetHarbor())
        for (int32_t g = 0; g < groups.Count(); ++g)
            if (groups.Get(g)->HasFamily(ShipwrightFamily)) {
                Rates[2] += 10;
                // The bonus counts once, however many groups have shipwrights.
                break;
            }
    // A rate of 40 over three turns would be 120 and is cut to 100.
    for (int32_t& rate : Rates) rate = std::min(100, rate * UGlobVar::NumTurnsInRow);
    bool logged = false;
    for (int32_t g = 0; g < groups.Count(); ++g) {
        TGroup& group = *groups.Get(g);
        // Besieged groups recover only through an operating harbour.
        if (group.IsBesieged() && !region.HarborOperating) continue;
        for (int32_t u = 0; u < group.Count(); ++u) {
            TUnit& unit = *group.GetUnit(u);
            if (!unit.IsSupplied()) continue;
            for (int32_t e = 0; e < unit.Count(); ++e) {
                TSubUnit& element = *unit.GetSubUnit(e);
                // Logged at the first element of a supplied unit, so regions where nobody
                // qualifies stay out of the log. The order is land, naval, air, while Rates holds
                // land, air, naval.
                if (!logged) {
                    THost::Log({"Advanced RecoverHits", "Region", region.UID, region.GetName(),
                                "will probably replace some losses, with coeffs. land/Nav/Air", Rates[0], Rates[2],
                                Rates[1]});
                    logged = true;
                }
                // An element still being raised gets its hits from cohesion and payment, never
                // from Heal in the same pass.
                if (element.Raising != 0) Raised(region, group, unit, element);
                else if (element.Hits < element.MaxHits()) Heal(region, element);
            }
        }
    }
}

} // namespace UReplacementPhases

bool THost::CheckReplacements() {
    if (!GameSim) return true;
    Log({"Starting CheckReplacements"});
    bool result = false;
    // Turns in a row repeat the whole distribution here, whereas the recovery rules multiply their
    // rates. A failed run is followed by the next, a missing unit stops at once; true is returned
    // if any run completed before that.
    for (int32_t repetition = 0; repetition < std::max(1, UGlobVar::NumTurnsInRow); ++repetition) {
        UReplacementPhases::TReplacements run(*this);
        const UReplacementPhases::TRun outcome = run.Run(*GameSim->Factions());
        if (outcome == UReplacementPhases::TRun::Completed) result = true;
        else if (outcome == UReplacementPhases::TRun::UnitMissing) return result;
    }
    return result;
}

bool THost::SimpleRecoverHits() {
    // Returns true when the rule does not apply, so only a failure inside the guarded call gives
    // false.
    if (USettings::rulRecoverHit != 1 || USettings::rulSupply > 1 || !GameSim) return true;
    Log({"Starting Simple RecoverHits"});
    TFactions& factions = *GameSim->Factions();
    if (!UProfiler::GuardedCall("THost.SimpleRecoverHits", [&] {
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TListRegions& records = factions.Get(f)->GetRegions();
                for (int32_t r = 0; r < records.Count(); ++r) {
                    TRegion& region = *records.Get(r);
                    // Without structures all rates would stay at -1 and nobody would heal.
                    if (region.HasStructures() && region.GetGroups().Count() > 0) UReplacementPhases::SimpleRecoverRegion(region);
                }
            }
        }, 2))
        return false;
    ProcessMessages();
    Log({"Ending SimpleRecoverHits"});
    return true;
}

bool THost::AdvancedRecoverHits() {
    if (USettings::rulRecoverHit != 2 || !GameSim) return true;
    return PhaseFrame("Advanced RecoverHits", [this] {
        TFactions& factions = *GameSim->Factions();
        // Supply weighs less under supply rule 2: 10 elements with 50 supply add 5 to the weight
        // there and 100 otherwise.
        const int32_t divisor = USettings::rulSupply == 2 ? 100 : 5;
        TRandomBag bag;
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            TListRegions& records = faction.GetRegions();
            bag.Clear();
            for (int32_t r = 0; r < records.Count(); ++r) {
                TRegion& region = *records.Get(r);
                const TListGroups& groups = region.GetGroups();
                if (groups.Count() == 0) continue;
                // The base of 10 keeps a region with groups but no supply in the draw.
                double weight = 10;
                const int32_t available = region.GetAvailableSupply();
                for (int32_t g = 0; g < groups.Count(); ++g) {
                    TGroup& group = *groups.Get(g);
                    weight += UReplacementPhases::Rounded(double(group.CountSubUnits()) * available / divisor);
                    // Rank 3 with seniority factor 2 adds 120, which can outweigh supply.
                    if (const int32_t rank = group.GetLeaderRank(); rank > 0)
                        weight += double(UReplacementPhases::SeniorityFactor(group)) * rank * 20;
                }
                // The entry is the index into records, not the region's UID, so the list must keep
                // its order until the bag is empty.
                bag.Add(r, weight, true);
            }
            // The draw order matters because the regions share the faction's pools and stocks, and
            // late ones may find them spent. The loop ends only because drawing removes entries
            // from the bag.
            UReplacementPhases::TAdvancedRecovery recovery(faction, GameSim->CurrentTurn);
            while (bag.Count() > 0) recovery.Region(*records.Get(bag.Draw(true, true)));
        }
    });
}
