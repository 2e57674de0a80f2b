// Two pre-turn phases: the political cost of command appointments that pass
// over a more senior leader or leave one outside a formed army headquarters,
// and the sea-trade income of the simple economy (blockade runners and
// merchants, the latter cut by enemy raiders).
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "database/UModel.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace UPoliticalCost {

// Keys of the faction history entries written by these phases. PayCost stores its losses as
// negative numbers, while the income methods store what was gained; war supply gains have no key
// of their own here.
constexpr int32_t CommandVPHistory = 1061, CommandMoraleHistory = 1305;
constexpr int32_t RunnerMoneyHistory = 1100, MerchantMoneyHistory = 1101;
constexpr int32_t RunnerEPHistory = 1200, MerchantEPHistory = 1201;
constexpr int32_t NavalKind = 2;

// Exact halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
// Amounts that should round by chance go through RandomRound instead.
int32_t Round(double value) { return int32_t(std::nearbyint(value)); }

// The political cost of P POL points: morale P div 5 and the VP-scaled
// points, a quarter of each for a computer faction.
void PayCost(TFaction& faction, int32_t pol, int32_t turn, int32_t& morale, int32_t& vp) {
    // Both results go back to the caller as positive losses for its event text. With 23 points the
    // whole division gives a morale loss of 4, and a computer faction then loses Round(1.0) = 1.
    // Costs below 5 points take no morale at all.
    morale = pol / 5;
    vp = faction.ScaleByVP(pol);
    if (faction.AILevel != 0) {
        morale = Round(25.0 * morale / 100.0);
        vp = Round(25.0 * vp / 100.0);
    }
    faction.SetMorale(faction.GetMorale() - morale);
    faction.SetVP(faction.GetVP() - vp);
    faction.History->SetOverTurnsData(CommandVPHistory, turn, -vp);
    faction.History->SetOverTurnsData(CommandMoraleHistory, turn, -morale);
}

// Under command chain rule 2 just the units with a GHQ element take part; under other values no
// unit is left out. Both passes of PayFaction share this filter through ForEachUnit.
bool KeepUnit(const TUnit& unit) { return USettings::rulCommandChain != 2 || unit.HasGHQElement(); }

template <class TVisit> void ForEachUnit(TFaction& faction, TVisit&& visit) {
    for (int32_t g = 0; g < faction.Count(); ++g) {
        TGroup* group = faction.Get(g);
        for (int32_t u = 0; u < group->Count(); ++u)
            if (TUnit* unit = group->GetUnit(u); KeepUnit(*unit)) visit(*group, *unit);
    }
}

// The faction's elements by UID, made once for the phase: every appointment
// looks its leader up among them.
std::unordered_map<int32_t, TSubUnit*> ElementsByUID(TFaction& faction) {
    // KeepUnit is deliberately not applied here, since an appointed leader may now sit in a unit
    // the filter would drop. If a UID occurs twice, emplace keeps the first element met. The map
    // holds plain pointers owned by the units, so it must not outlive a change to the faction's
    // elements.
    std::unordered_map<int32_t, TSubUnit*> elements;
    for (int32_t g = 0; g < faction.Count(); ++g) {
        TGroup* group = faction.Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) elements.emplace(unit->GetSubUnit(e)->UID, unit->GetSubUnit(e));
        }
    }
    return elements;
}

void PayFaction(TFaction& faction, int32_t turn) {
    // The orders are gathered before anything is charged because the last loop resets
    // AppointedLeader. The first loop of charges needs the full list to tell kept commanders from
    // newly appointed ones.
    std::vector<int32_t> appointed, commanders;
    ForEachUnit(faction, [&](TGroup&, TUnit& unit) {
        if (unit.AppointedLeader > 0) appointed.push_back(unit.AppointedLeader);
        if (unit.IsGHQ())
            if (TSubUnit* leader = unit.GetLeader()) commanders.push_back(leader->UID);
    });
    // With neither orders nor commanders there is nothing to judge, so the costlier element map is
    // not built.
    if (appointed.empty() && commanders.empty()) return;
    const std::unordered_map<int32_t, TSubUnit*> elements = ElementsByUID(faction);
    // A missing commander is logged by the faction's own look-up.
    auto find = [&](int32_t uid, bool silent) -> TSubUnit* {
        // The map answers first. On a miss, a silent search gives null, while a loud one falls
        // back on the faction's own look-up.
        const auto found = elements.find(uid);
        if (found != elements.end()) return found->second;
        return silent ? nullptr : faction.GetSubUnitByUID(uid, false);
    };
    // Commanders who kept a command they were not appointed to this turn
    // while a leader prevails over them.
    for (int32_t uid : commanders) {
        // A leader named in an order of this turn is judged by the second loop, so skipping him
        // here avoids charging for him twice.
        if (std::find(appointed.begin(), appointed.end(), uid) != appointed.end()) continue;
        TSubUnit* commander = find(uid, false);
        if (!commander) continue;
        TGroup* stack = commander->GetGroup();
        // The domain in which a more senior leader is searched: 0 for a land leader and 2 for a
        // naval one. A leader of neither sort takes the kind of his stack, or 0 when he has no
        // stack.
        const int32_t domain = commander->IsLandLeader()    ? 0
                               : commander->IsNavalLeader() ? 2
                               : stack                     ? stack->GetKind()
                                                           : 0;
        TSubUnit* senior = faction.FindPrevalentLeader(commander, domain, false, false);
        if (!senior) continue;
        // The price is set by the leader who was passed over, not by the one who holds the
        // command.
        const int32_t pol = senior->GetPOLValue();
        UProfiler::WriteLog({commander->GetName(), "has been appointed before", senior->GetName(), "Player will pay",
                             pol, "POL points."},
                            0);
        // The passed-over leader's offset grows by 1 to 4 on each turn this happens, on top of
        // what the faction pays.
        senior->SeniorityOffset += UGlobProc::Dice(4);
        int32_t morale = 0, vp = 0;
        PayCost(faction, pol, turn, morale, vp);
        // The losses come from PayCost, so it has to run first. A stack UID of -1 means the
        // commander stands in no stack.
        faction.GetGameEvents().MakePOLCostLowerSeniorityEvent(senior->GetName(), commander->GetName(), morale, vp,
                                                               stack ? stack->UID : -1, true);
    }
    // The appointments of the turn.
    ForEachUnit(faction, [&](TGroup& group, TUnit& unit) {
        const int32_t uid = unit.AppointedLeader;
        TSubUnit* current = unit.GetLeader();
        // Nothing is owed when no order is recorded (values below 1) or when the appointed leader
        // does hold this unit. What remains are orders whose leader is no longer the one in
        // command here.
        if (uid < 1 || (current && current->UID == uid)) return;
        // The search is silent because an appointed leader may be gone from the faction by now;
        // the order is then passed over without charge.
        TSubUnit* leader = find(uid, true);
        if (!leader) return;
        if (!leader->IsLeader()) {
            THost::Log({"Erroneous logic in Pay Political Cost"}, false, 2);
            return;
        }
        TUnit* holder = leader->GetUnit();
        // What counts is the unit the leader sits in now, which may differ from the one being
        // visited. Without a unit he is treated as being outside a headquarters.
        const bool ghq = holder && holder->IsGHQ();
        const int32_t pol = leader->GetPOLValue();
        // A leader left outside a headquarters gets the offset whether or not the faction ends up
        // paying. It is added before the seniorities are compared below.
        if (!ghq) leader->SeniorityOffset += UGlobProc::Dice(4);
        TSubUnit* own = current;
        // Two things excuse the change: the leader has a headquarters now, or the unit's present
        // leader has a seniority value no higher than his. With values 5 for him and 3 for the
        // present leader there is no charge; with 5 against 8, or with nobody in command, the
        // branch below charges.
        const bool justified = ghq || (own && leader->GetSeniority() >= own->GetSeniority());
        int32_t morale = 0, vp = 0;
        if (!justified) {
            UProfiler::WriteLog({leader->GetName(), "is not in a formed GHQ anymore. Player will pay", pol,
                                 "POL points."},
                                0);
            PayCost(faction, pol, turn, morale, vp);
            faction.GetGameEvents().MakePOLCostDismissedArmyEvent(leader->GetName(), morale, vp,
                                                                  holder ? holder->UID : -1);
        } else if (own && own->GetSeniority() > leader->GetSeniority()) {
            TGroup* leaderStack = leader->GetGroup();
            // His old army must be strictly stronger than his new one for the cost to fall due:
            // 120 against 90 is charged, 90 against 90 is not. A leader without a stack counts as
            // having power 0.
            if (group.GetPowerWithChildHQs(6) > (leaderStack ? leaderStack->GetPowerWithChildHQs(6) : 0)) {
                UProfiler::WriteLog({leader->GetName(),
                                     "The leader appointed to his previous GHQ had a lower seniority or his new army "
                                     "is weaker. Player will pay",
                                     pol, "POL points."},
                                    0);
                PayCost(faction, pol, turn, morale, vp);
                faction.GetGameEvents().MakePOLCostLowerSeniorityEvent(leader->GetName(), own->GetName(), morale, vp,
                                                                       unit.UID, false);
            }
        }
        // Resetting the order keeps it from being charged again on a later turn. It is reached by
        // the orders that were judged, paid for or not; the early returns above leave the field as
        // it is.
        unit.AppointedLeader = -1;
    });
}

// D(a, w): the units of a counted when each run of w costs one more than the
// run before.
int32_t Diminish(int32_t amount, int32_t step) {
    // Zero or negative amounts count nothing, which MerchantIncome relies on when raiders outweigh
    // the ships. A step of 0 must also stop here, or the outer loop would never use up the amount.
    if (amount <= 0 || step <= 0) return 0;
    int32_t count = 0;
    for (int32_t cost = 1; amount > 0; ++cost)
        for (int32_t n = 0; n < step; ++n) {
            // A unit that cannot be paid in full is not counted. For an amount of 10 and a step of
            // 2 the costs are 1, 1, 2, 2 and 3; the 1 left over cannot pay another 3, so the
            // result is 5.
            if (amount - cost < 0) return count;
            amount -= cost;
            ++count;
        }
    return count;
}

int32_t HandlingPercent() {
    // The share of the counted ships that brings income, in percent; settings other than 1 to 3
    // leave it whole.
    switch (USettings::OMBHandling) {
    case 1: return 75;
    case 2: return 66;
    case 3: return 50;
    default: return 100;
    }
}

bool IsLandElement(TSubUnit& element) {
    const TModel* model = element.GetModel();
    // An element without a model is not a land element, so ForEachShip does count it as a ship.
    return model && model->ModelSubKind == 0;
}

int32_t StockOf(TFaction& faction, int32_t asset) {
    // An index of -1 means the asset has no merchandise behind it; it then counts as a stock of 0.
    const int32_t merc = UMerchandise::AssetMercIndex[size_t(asset)];
    return merc == -1 ? 0 : faction.GetResource(merc);
}

void AddEngagementPoints(TFaction& faction, int32_t amount) {
    const int32_t merc = UMerchandise::AssetMercIndex[UMerchandise::mercEP];
    if (merc != -1) faction.ChangeResource(merc, amount);
}

// Goods (war supply, manufactured goods, coal, steel) and money.
void GoodsAndMoney(TFaction& faction, double& goods, double& money) {
    using namespace UMerchandise;
    // The first term is made a double so that the whole sum is formed in floating point. The
    // callers divide by goods plus money and test that total first.
    goods = double(StockOf(faction, mercWSU)) + StockOf(faction, mercMfg) + StockOf(faction, mercCoal) +
            StockOf(faction, mercSteel);
    money = StockOf(faction, mercMoney);
}

// Every ship (not a land element) of the naval stacks of a faction's record.
template <class Visit>
void ForEachShip(TRegion& record, Visit visit) {
    const TListGroups& groups = record.GetGroups();
    for (int32_t g = 0; g < groups.Count(); ++g) {
        TGroup* group = groups.Get(g);
        // Stacks of other kinds are skipped whole, even if they carry ships. Inside a naval stack,
        // land elements are left out one by one.
        if (group->GetKind() != NavalKind) continue;
        for (int32_t u = 0; u < group->Count(); ++u)
            for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e)
                if (TSubUnit* element = group->GetUnit(u)->GetSubUnit(e); !IsLandElement(*element)) visit(*element);
    }
}

void RunnerIncome(TFaction& faction, int32_t region, int32_t step, int32_t turn) {
    TRegion* record = faction.GetRegions().Fetch(region, true);
    if (!record) return;
    int32_t ships = 0;
    ForEachShip(*record, [&ships](TSubUnit& element) {
        // A ship too easy to catch adds nothing; the others add their commerce ability, so the
        // total is a capacity and not a number of ships.
        if (element.Evasion() >= USettings::omwMinEvadeForRunner)
            ships += element.GetAttributeValue(TGroup::CommerceShipAbility);
    });
    // The income base. A capacity of 10 with a step of 2 counts 5, and at 75 percent that is 3.75,
    // rounded to 4. The number of turns in a row multiplies the rounded value, so two turns give
    // 8.
    const int32_t r = UGlobVar::NumTurnsInRow * Round(HandlingPercent() * Diminish(ships, step) / 100.0);
    if (r <= 0) return;
    double goods = 0, money = 0;
    GoodsAndMoney(faction, goods, money);
    int32_t m = 0, s = 0;
    if (goods + money > 0) {
        // The base is split by what the faction owns, crosswise: goods in stock bring money and
        // money brings war supply. With goods 300, money 100 and a base of 8, the parts are 6 and
        // 2 before the coefficients.
        m = UGlobProc::RandomRound(goods * r / (goods + money) * USettings::omwRunnerMoneyCoeff / 100.0);
        s = UGlobProc::RandomRound(money * r / (goods + money) * USettings::omwRunnerWSUCoeff / 100.0);
    } else {
        // With nothing in stock there is no proportion to use and the division would fail, so the
        // base is split in halves.
        m = UGlobProc::RandomRound(r / 2.0 * USettings::omwRunnerMoneyCoeff / 100.0);
        s = UGlobProc::RandomRound(r / 2.0 * USettings::omwRunnerWSUCoeff / 100.0);
    }
    if (m != 0 || s != 0) {
        faction.SetMoney(faction.GetMoney() + m);
        faction.SetWSU(faction.GetWSU() + s);
        faction.GetGameEvents().MakeOMWRunnersIncomeEvent(m, s, region);
        faction.History->SetOverTurnsData(RunnerMoneyHistory, turn, m);
    }
    if (USettings::rulEngagementPts > 0) {
        // Engagement points depend on the base alone, so they can be gained even when both other
        // amounts came out as 0.
        const int32_t e = UGlobProc::RandomRound(USettings::omwRunnerEngagementPtsCoeff * r / 100.0);
        if (e != 0) {
            AddEngagementPoints(faction, e);
            faction.GetGameEvents().MakeEPtsGainRunnerEvent(region, e);
            faction.History->SetOverTurnsData(RunnerEPHistory, turn, e);
        }
    }
}

void MerchantIncome(TFactions& factions, TFaction& faction, int32_t region, int32_t step, int32_t turn) {
    TRegion* record = faction.GetRegions().Fetch(region, true);
    if (!record) return;
    // The commerce capacity before raiders are taken into account; it is used both for the real
    // income and for the loss reported to them.
    const int32_t catchWithout = record->GetCommerceShips(true);
    // The raiders: the naval stacks of the factions at war with this one.
    int64_t strength = 0;
    int32_t raiders = 0;
    std::vector<std::pair<TFaction*, int64_t>> shares;
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* other = factions.Get(i);
        if (other == &faction || !faction.IsAtWarWith(other)) continue;
        TRegion* theirs = other->GetRegions().Fetch(region, false);
        if (!theirs) continue;
        int64_t share = 0;
        ForEachShip(*theirs, [&share, &raiders](TSubUnit& element) {
            if (element.Evasion() < USettings::omwMinEvadeForRaider) return;
            // Patrol counts threefold, so a value of 4 takes 12 from the merchants' capacity.
            // Ships below the evasion limit are neither added here nor counted as raiders.
            share += UGlobProc::RandomRound(element.Patrol() * 300 / 100.0);
            ++raiders;
        });
        // Factions with no strength get no feedback later, although their ships stay in the raider
        // count.
        if (share > 0) shares.emplace_back(other, share);
        strength += share;
    }
    const int32_t c0 = Diminish(catchWithout, step);
    // Raiders cut the capacity before the diminishing count, so their effect is not proportional.
    // With capacity 10, strength 4 and step 2, the count falls from 5 to 4. Strength equal to the
    // capacity or above it leaves no base.
    const int32_t r = UGlobVar::NumTurnsInRow *
                      Round(HandlingPercent() * Diminish(int32_t(catchWithout - strength), step) / 100.0);
    int32_t m = 0, s = 0;
    if (r > 0) {
        double goods = 0, money = 0;
        GoodsAndMoney(faction, goods, money);
        const int32_t moneyCoeff = USettings::omwRunnerMoneyCoeff, wsuCoeff = USettings::omwRunnerWSUCoeff;
        if (goods + money > 0) {
            // A coefficient of 0 switches that kind of income off. Without war supply income the
            // whole base goes into money, but without money income war supply still gets just its
            // own share. Testing money first means that two zeros give nothing.
            if (moneyCoeff == 0) {
                s = UGlobProc::RandomRound(UGlobProc::RandomRound(money * r / (goods + money)) * wsuCoeff / 100.0);
            } else if (wsuCoeff != 0) {
                m = UGlobProc::RandomRound(UGlobProc::RandomRound(goods * r / (goods + money)) * moneyCoeff / 100.0);
                s = UGlobProc::RandomRound(UGlobProc::RandomRound(money * r / (goods + money)) * wsuCoeff / 100.0);
            } else {
                m = UGlobProc::RandomRound(moneyCoeff * r / 100.0);
            }
        } else {
            m = UGlobProc::RandomRound(r / 2.0 * moneyCoeff / 100.0);
            s = UGlobProc::RandomRound(r / 2.0 * wsuCoeff / 100.0);
        }
        faction.SetMoney(faction.GetMoney() + m);
        faction.SetWSU(faction.GetWSU() + s);
        if (m != 0 || s != 0) {
            faction.History->SetOverTurnsData(MerchantMoneyHistory, turn, m);
            faction.GetGameEvents().MakeOMWMerchantIncRaidersEvent(m, s, raiders, region);
        }
        // The raiders' take: what the catch without them would have paid
        // beyond the income. Without any income (r = 0) nothing is lost.
        const int32_t dm = Round(double(c0) * UGlobVar::NumTurnsInRow * m / r) - m;
        const int32_t ds = Round(double(c0) * UGlobVar::NumTurnsInRow * s / r) - s;
        // A positive strength is needed for the division below. Each raiding faction's part is
        // rounded by itself, so the parts need not add up to the whole loss.
        if ((dm != 0 || ds != 0) && strength > 0)
            for (const auto& [raider, share] : shares)
                raider->GetGameEvents().MakeOMWMerIncRaidersFeedbackEvent(
                    Round(double(dm) * share / strength), Round(double(ds) * share / strength), region);
    }
    if (USettings::rulEngagementPts > 0) {
        // Outside the income block, yet a base of 0 gives 0 points here and the test below drops
        // it.
        const int32_t e = UGlobProc::RandomRound(USettings::omwMerchantEngagementPtsCoeff * r / 100.0);
        if (e > 0) {
            AddEngagementPoints(faction, e);
            faction.History->SetOverTurnsData(MerchantEPHistory, turn, e);
            faction.GetGameEvents().MakeEPtsGainMerchantEvent(region, e);
        }
    }
}

} // namespace UPoliticalCost

using namespace UPoliticalCost;

bool THost::PayPoliticalCost() {
    Log({"PayPoliticalCost"});
    const bool done = UProfiler::GuardedCall("THost.PayPoliticalCost", [this] {
        TFactions& factions = *GameSim->Factions();
        // An exception stopped by the guarded call leaves the factions already handled charged.
        for (int32_t i = 0; i < factions.Count(); ++i) PayFaction(*factions.Get(i), GameSim->CurrentTurn);
    }, 2);
    if (!done) return false;
    Log({"PayPoliticalCost"});
    ProcessMessages();
    return true;
}

bool THost::CheckOMBIncome() {
    // Skipping the phase counts as success, so the caller goes on.
    if (USettings::rulEconomyMode == 2) return true;
    const bool done = UProfiler::GuardedCall("THost.CheckOMBIncome", [this] {
        TFactions& factions = *GameSim->Factions();
        const int32_t turn = GameSim->CurrentTurn;
        // A zone list pairs a region, its key, with the step for Diminish, its value. A larger
        // step means more ships count before the cost of the next ones rises. Merchants also need
        // the full faction list to find their raiders.
        for (int32_t i = 0; i < factions.Count(); ++i) {
            TFaction& faction = *factions.Get(i);
            for (int32_t z = 0; z < faction.RunnerZones.GetCount(); ++z)
                RunnerIncome(faction, faction.RunnerZones.Keys.GetValue(z), faction.RunnerZones.Values.GetValue(z),
                             turn);
            for (int32_t z = 0; z < faction.MerchantZones.GetCount(); ++z)
                MerchantIncome(factions, faction, faction.MerchantZones.Keys.GetValue(z),
                               faction.MerchantZones.Values.GetValue(z), turn);
        }
    }, 2);
    if (!done) return false;
    ProcessMessages();
    return true;
}
