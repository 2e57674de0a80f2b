// The siege phase of the pre-turn sequence: once per turn every besieged
// structure is weighed against its besiegers; the besieged may surrender,
// the structure suffer or repair a breach, or the besieged stacks take hits.
// Breaches heal by one per turn wherever no siege stands.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "factions/UFaction.h"
#include "forces/UDamageRequest.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace USiegePhase {

// History series of the victory points won by a surrender and of the
// morale moved by it.
constexpr int32_t SurrenderVPHistory = 1062;
// Record writes the points to this series as a plus for the besieger and a minus for the defender.
constexpr int32_t SurrenderMoraleHistory = 1307;
// Supply types paid by the siege: general supply and ammunition.
constexpr int32_t GeneralSupply = 0, Ammunition = 1;
// Hits of one siege damage request; the net result that breaches.
constexpr int32_t SiegeHitsPerStack = 5;
// Reaching this net result is not enough: one besieging group must also be able to breach.
constexpr int32_t BreachThreshold = 3;
// The besieged's supply penalty by supply state.
constexpr int32_t PartlySuppliedPenalty = 2, UnsuppliedPenalty = 4;
// Loss kinds of the faction while the siege deals hits, and none.
constexpr uint8_t SiegeLossCause = 3, NoLossCause = 6;
// Filters of TRegion::PickRandomGroup: weigh the supply units; only stacks
// inside a structure.
constexpr int32_t SupplyUnitsWeight = 0x1000, InsideOnly = 8;

// Under the default rounding mode a half goes to the even neighbour: 2.5 becomes 2, 1.5 becomes 2
// and 0.5 becomes 0.
int32_t Rounded(double x) { return int32_t(std::nearbyint(x)); }

// Without a faction or a history the call does nothing, so callers need not test for either.
void Record(TFaction* faction, int32_t series, int32_t turn, int32_t amount) {
    if (faction && faction->History) faction->History->SetOverTurnsData(series, turn, amount);
}

// Posts the siege message of the subtype to the faction's list: the other
// side's name, two numbers and a count, in the region about the structure.
void Post(TFaction* faction, int32_t subType, const std::string& otherSide, int32_t first, int32_t second,
          int32_t count, int32_t regionUID, const std::string& structure) {
    // The order changes here: MakeSiegeEvent takes the structure and the region ahead of the two
    // numbers and the count.
    if (faction) faction->GetGameEvents().MakeSiegeEvent(subType, otherSide, structure, regionUID, first, second, count);
}

// A missing faction yields an empty name, so messages and log lines can be built without a test.
std::string NameOf(const TFaction* faction) { return faction ? faction->GetName() : std::string(); }

// One besieged region resolved.
class TSiege {
public:
    // Step is a reference to the caller's string, so the progress text outlives this short-lived
    // object and must itself live longer.
    TSiege(TGameSim& game, TRegionCmn& common, std::string& step) : Game(game), Common(common), Step(step) {}

    // Both lists must hold at least one group, as their first entries are read at once. The bag is
    // shared between regions and is cleared before each use. After a surrender the besieged list
    // comes back empty.
    void Run(std::vector<TGroup*>& besiegers, std::vector<TGroup*>& besieged, TRandomPntBag& bag);

private:
    TGameSim& Game;
    TRegionCmn& Common;
    std::string& Step;
    int32_t Region() const { return Common.UID; }
    void Surrender(std::vector<TGroup*>& besieged, TFaction* besieger, TFaction* defender, int32_t units,
                   const std::string& structure);
    void Hits(std::vector<TGroup*>& besieged, TRandomPntBag& bag, TFaction* besieger, TFaction* defender,
              int32_t pressure, int32_t net, const std::string& structure);
};

// Supplies are charged and the values summed first, then the net result is rolled, then protection
// and surrender are decided. Breach, repair or hits follow from that.
void TSiege::Run(std::vector<TGroup*>& besiegers, std::vector<TGroup*>& besieged, TRandomPntBag& bag) {
    // In the tutorial the besieged do not surrender, the structure gains one breach per call
    // whatever the net result, and neither repair nor hits follow.
    const bool tutorial = Game.TutorialScenario;
    Step = "Accessing factions";
    // The first group of each list names its side. The defender picked further down can belong to
    // another faction than this first besieged one.
    TFaction* besieger = besiegers.front()->GetFaction();
    TFaction* firstBesieged = besieged.front()->GetFaction();
    TRegion* firstRecord = firstBesieged ? firstBesieged->GetRegions().Fetch(Region(), true) : nullptr;
    if (firstBesieged) firstBesieged->TriggerRulesOnAttack(Region());

    int32_t besiegerValue = 0, besiegedValue = 0, pressure = 0;
    bool canBreach = false;
    for (TGroup* group : besiegers) {
        besiegerValue += group->GetSiegeAttackValue();
        bool fighting = false;
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            // Set for each unit of the besiegers, so the loop must not stop early once a fighting
            // unit has been found.
            unit->HideOverride = 1;
            // A group adds one to the pressure if it has a unit with a combat element that cannot
            // pillage, however many such units there are.
            if (!unit->CanPillage() && unit->HasCombatElement()) fighting = true;
        }
        if (fighting) ++pressure;
        pressure += USettings::sieExtraModifier;
        // One capable group is enough; after the first yes the others are not asked.
        if (!canBreach) canBreach = group->CanDoBreach();
        // A group short of ammunition halves the pressure gathered so far, so the order of the
        // groups matters. With four fighting groups and an extra modifier of 0, a shortage in the
        // first gives 0, 1, 2, 3 and ends at 3, while a shortage in the last turns 4 into 2.
        if (!group->ConsumeSupply(Ammunition, 25)) pressure = Rounded(pressure * 50 / 100.0);
    }

    Step = "Accessing structure";
    TStructure* structure = Common.Structures.GetMainStructure();
    if (!structure) {
        THost::Log({"No structure found while region is under siege", Common.Name}, false,
                   USettings::FullDebug ? 1 : 0);
        // The region is left without a result, though the besiegers have paid their ammunition by
        // now.
        return;
    }
    const std::string structureName = structure->Name;
    // Earlier breaches help the besieger, one point each, while the level of the structure helps
    // the besieged only if it is a fort.
    besiegerValue += structure->Breaches;
    if (structure->IsFort()) besiegedValue += structure->Level;
    for (TGroup* group : besieged) {
        besiegedValue += group->GetSiegeDefenceValue();
        if (!group->ConsumeSupply(Ammunition, 15)) pressure = Rounded(pressure * 35 / 100.0);
        // The demand grows with the damage: 3 breaches ask 15 of each group, none asks 0. Whether
        // it could be met is not tested here.
        group->ConsumeSupply(GeneralSupply, structure->Breaches * 5);
    }

    Step = "Checking supply state";
    // The worst state among the groups counts for all: a single 2 settles it at once, otherwise a
    // single 1 is enough.
    int32_t supplyState = 0;
    for (TGroup* group : besieged) {
        const int32_t state = group->GetSupplyState();
        if (state == 2) {
            supplyState = 2;
            break;
        }
        if (state == 1) supplyState = 1;
    }
    if (supplyState == 2) besiegedValue -= UnsuppliedPenalty;
    else if (supplyState == 1) besiegedValue -= PartlySuppliedPenalty;

    const int32_t sides = USettings::sieOutcomeDiceRollSides;
    // Two equal dice are subtracted, so neither side is favoured. With values of 9 against 7,
    // rolls of 4 and 2 and NumTurnsInRow at 1, the net result is 2 + 2 + 0 = 4; each further turn
    // in a row adds 1 for the besieger.
    int32_t net = UGlobProc::Dice(sides);
    net -= UGlobProc::Dice(sides);
    net += besiegerValue - besiegedValue + (UGlobVar::NumTurnsInRow - 1);

    Step = "Finding a defender";
    bag.Clear();
    int32_t units = 0;
    for (TGroup* group : besieged) {
        // Each group enters the draw with its number of units. The same loop sums the units that
        // the surrender message reports.
        bag.Add(group, group->Count(), false);
        units += group->Count();
    }
    TGroup* picked = static_cast<TGroup*>(bag.Draw(true, false));
    // Falls back to the first group when the draw yields none, so a group is at hand for the
    // faction and the troop quality.
    if (!picked) picked = besieged.front();
    TFaction* defender = picked->GetFaction();
    const int32_t quality = picked->GetTroopQuality();
    THost::Log({"Siege in region", Common.Name, "Besieger Value", besiegerValue, "BesiegedValue", besiegedValue,
                "Net result", net, "Picked group TQ", picked->GetName(), quality});

    bool isProtected = false;
    if (defender) {
        TRegion* record = defender->GetRegions().Fetch(Region(), true);
        // The supply units or the depot keep fully supplied besieged from
        // surrendering, as often as the chance allows.
        if (supplyState == 0 &&
            (record->PickRandomGroup(SupplyUnitsWeight | InsideOnly) || record->PickRandomGroup(SupplyUnitsWeight) ||
             (firstRecord && firstRecord->GetDepot())) &&
            UGlobProc::Dice(100) <= USettings::sieWagonDepotProtectChance)
            isProtected = true;
    }
    if (!isProtected && firstRecord) {
        // HarborOperating has to be worked out anew before it is read. This second chance does not
        // depend on the supply state and is tried only if the first gave no protection.
        firstRecord->CalcOperatingHarbor();
        if (firstRecord->HarborOperating && UGlobProc::Dice(100) <= USettings::sieUnblockadedHarborProtect)
            isProtected = true;
    }

    int32_t modifier = 0;
    if (supplyState != 0 && structure->Breaches > 0) {
        const TRegionCmns& commons = *Game.RegionCmns();
        // Applies when the besieged lack supply, the structure is breached and the defender's
        // friendly power in the region is below the besieger's.
        if (commons.GetFriendlyPowerInRegion(defender, Region(), 0) <
            commons.GetFriendlyPowerInRegion(besieger, Region(), 0)) {
            modifier = USettings::sieSurrenderModEndangered;
            THost::Log({"Siege", "quality modifier because of endangered besieged", modifier});
        }
    }

    // The net result must exceed the quality. With quality 4 and modifier 0, a net of 4 holds and
    // 5 surrenders; a modifier of -2 already lets 3 succeed.
    const bool surrendered = !isProtected && !tutorial && modifier + quality < net;
    if (surrendered) {
        Step = "Surrender Event";
        Surrender(besieged, besieger, defender, units, structureName);
    } else if (tutorial || (net >= BreachThreshold && canBreach)) {
        Step = "Breach Event";
        ++structure->Breaches;
        Post(defender, 42, NameOf(besieger), 0, 0, structure->Breaches, Region(), structureName);
        Post(besieger, 43, NameOf(defender), 0, 0, structure->Breaches, Region(), structureName);
        if (USettings::FullDebug)
            THost::Log({structureName, "suffered a breach in", structureName, "current total of", structure->Breaches});
    }

    // Hits need a net result and a pressure of at least 1. A breach does not rule them out, so a
    // net of 4 can bring both in one turn.
    if (tutorial || net < 1 || surrendered || pressure < 1) {
        // Repair needs a net result below 0; exactly 0 mends nothing. A structure for which
        // IsBreached holds is not mended here either.
        if (net < 0 && structure->Breaches > 0 && !structure->IsBreached() && !tutorial) {
            Step = "Repair Event";
            --structure->Breaches;
            Post(defender, 48, NameOf(besieger), 0, 0, structure->Breaches, Region(), structureName);
            Post(besieger, 49, NameOf(defender), 0, 0, structure->Breaches, Region(), structureName);
            if (USettings::FullDebug)
                THost::Log({structureName, "repaired a breach in", structureName, "current total", structure->Breaches});
        } else if (net < 1 && !tutorial) {
            // The message for a siege without effect: a net of 0, or a lower one with nothing to
            // repair. A net of 1 or more that is stopped by too little pressure posts nothing.
            Post(defender, 46, NameOf(besieger), 0, 0, 0, Region(), structureName);
            Post(besieger, 47, NameOf(defender), 0, 0, 0, Region(), structureName);
        }
    } else {
        Step = "Hits Event";
        Hits(besieged, bag, besieger, defender, pressure, net, structureName);
    }
}

void TSiege::Surrender(std::vector<TGroup*>& besieged, TFaction* besieger, TFaction* defender, int32_t units,
                       const std::string& structure) {
    Common.GarrisonLost = true;
    int32_t vp = 0, prisoners = 0;
    for (TGroup* group : besieged) {
        // Both values are read before KillGroup, after which the group must not be touched.
        vp += group->GetVPValue();
        prisoners += group->GetConscriptValue();
        if (TFaction* owner = group->GetFaction()) owner->KillGroup(group, false);
        if (USettings::FullDebug)
            THost::Log({NameOf(defender), "surrendered", structure, "losing", int32_t(besieged.size()), "armies"});
    }
    // The pointers now refer to killed groups, so the list is emptied. Run does not call Hits
    // after a surrender, which would need these groups.
    besieged.clear();
    const int32_t turn = Game.CurrentTurn;
    if (besieger) {
        besieger->SetVP(besieger->GetVP() + vp);
        Record(besieger, SurrenderVPHistory, turn, vp);
    }
    // A negative rule value leaves morale out. The message then carries 0 and the victory points
    // instead of the victory points and the morale points.
    if (USettings::rulNationalMorale < 0) {
        Post(defender, 40, NameOf(besieger), 0, vp, units, Region(), structure);
        Post(besieger, 41, NameOf(defender), 0, vp, units, Region(), structure);
    } else {
        // One point per hundred victory points, at least 1, then capped at a tenth of the
        // defender's morale. 1200 victory points give 12, and a morale of 80 cuts that to 8. The
        // cap comes last, so a morale of 4 brings the points down to 0.
        int32_t points = std::max(1, Rounded(vp / 100.0));
        if (defender) points = std::min(points, Rounded(defender->GetMorale() * 10 / 100.0));
        Post(defender, 40, NameOf(besieger), vp, points, units, Region(), structure);
        Post(besieger, 41, NameOf(defender), vp, points, units, Region(), structure);
        if (besieger) {
            besieger->SetMorale(besieger->GetMorale() + points);
            Record(besieger, SurrenderMoraleHistory, turn, points);
        }
        if (defender) {
            defender->SetMorale(defender->GetMorale() - points);
            Record(defender, SurrenderMoraleHistory, turn, -points);
        }
    }
    if (USettings::rulPrisoners && prisoners > 0 && besieger && defender) {
        besieger->ChangePrisoners(defender->GetFactionTag(), prisoners);
        // The event shows tenths of the value by whole division: 25 is reported as 2, and 9 is
        // credited without an event.
        if (prisoners / 10 > 0) besieger->GetGameEvents().MakeCapturePrisonersEvent(prisoners / 10, Region(), true);
    }
}

void TSiege::Hits(std::vector<TGroup*>& besieged, TRandomPntBag& bag, TFaction* besieger, TFaction* defender,
                  int32_t pressure, int32_t net, const std::string& structure) {
    // The bag still holds the groups from the defender draw. It is refilled with element counts
    // instead of unit counts.
    bag.Clear();
    int32_t elements = 0;
    for (TGroup* group : besieged) {
        const int32_t count = group->CountSubUnits();
        bag.Add(group, count, false);
        elements += count;
    }
    // With pressure 2, net 4, 100 elements and a setting of 5, this is (1 + 2) * 100 * 5 / 100 =
    // 15 draws. Dividing by 2.0 keeps the halves of odd numbers.
    const int32_t picks = UGlobProc::RandomRound((pressure / 2.0 + net / 2.0) * elements *
                                                 USettings::sieDmgIncPercPerSU / 100.0);
    TFaction* hitFaction = nullptr;
    int32_t total = 0;
    // Stops early when the bag runs empty, even if draws remain.
    for (int32_t i = 0; i < picks && bag.Count() > 0; ++i) {
        TGroup* group = static_cast<TGroup*>(bag.Draw(true, true));
        TFaction* owner = group ? group->GetFaction() : nullptr;
        if (!owner) continue;
        hitFaction = owner;
        // Set around DamageGroup so that losses made there carry the siege as their cause. It must
        // be reset afterwards, or later losses of the faction would carry it too.
        owner->LossCause = SiegeLossCause;
        TDamageRequest request;
        UDamageRequest::InitDamageRequest(request);
        request.Amount = SiegeHitsPerStack;
        request.HitsPerPick = USettings::sieHitsUnitChunk;
        if (!owner->DamageGroup(group, request) && group) group->ReleaseFixedUnits();
        owner->LossCause = NoLossCause;
        total += request.HitsDone;
    }
    // If no group was hit, the picked defender receives the message, with a total of 0.
    if (!hitFaction) hitFaction = defender;
    // Called once after the draws, not once per hit.
    if (hitFaction) hitFaction->PostLossEvents();
    Post(hitFaction, 44, NameOf(besieger), 0, 0, total, Region(), structure);
    Post(besieger, 45, NameOf(hitFaction), 0, 0, total, Region(), structure);
    if (USettings::FullDebug)
        THost::Log({NameOf(hitFaction), "armies suffered", SiegeHitsPerStack * net, "hits during the siege"});
}

} // namespace USiegePhase

bool THost::CheckSiege() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    // Captured by reference in both lambdas, so the second can report the step that a TSiege last
    // set.
    std::string step = "Accessing factions";
    return PhaseFrame(
        "CheckSiege",
        [this, &step] {
            TRegionCmns& commons = *GameSim->RegionCmns();
            TRandomPntBag bag;
            std::vector<TGroup*> besiegers, besieged;
            for (int32_t r = 0; r < commons.Count(); ++r) {
                TRegionCmn* common = commons.Get(r);
                if (!common) continue;
                // Both marks are reset for each region before the siege test, so those of the
                // previous turn do not remain. A surrender sets GarrisonLost again later in this
                // pass.
                common->GarrisonLost = false;
                common->SiegeEnded = 0;
                // Fills both lists when there is a siege. Otherwise every structure of the region
                // heals by one, down to 0; under siege, healing is left to the repair step of
                // TSiege::Run, which concerns the main structure alone.
                if (!commons.GetSiegeParties(common->UID, besiegers, besieged)) {
                    for (int32_t s = 0; s < common->Structures.Count(); ++s) {
                        TStructure* structure = common->Structures.Get(s);
                        if (structure->Breaches > 0) --structure->Breaches;
                    }
                    continue;
                }
                USiegePhase::TSiege(*GameSim, *common, step).Run(besiegers, besieged, bag);
            }
        },
        [&step] { return TLogValues{"Step:", step}; });
}
