// The players' and computers' option purchases: before the turn every
// faction's requests are granted or refused, paid, applied and answered by a
// message, then cleaned up; after the turn the generic options' requests go.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/URecordFields.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "script/UScriptEngine.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UGameActorsPhase {

// History series written by the options.
constexpr int32_t HistOptionVP = 1063, HistRemplVP = 1067, HistRemplMorale = 1310, HistRemplMoney = 1106,
                  HistRemplEP = 1202, HistMerchandise = 650;
constexpr int32_t Dropped = -1000; // a requested count that deletes the request
constexpr int32_t Replacements = 5100, Loyalties = 5101, Economics = 5102;
constexpr int32_t RailAsset = 5015, RiverAsset = 5016, ExchangePrisoners = 5023;
constexpr int32_t GenericFirst = 5025, GenericLast = 5050;
constexpr int32_t LoyaltyControl = 51; // friendly control a loyalty campaign needs in a region
const std::string Null = "NULL";

// Uses the current rounding mode, by default nearest with halves to the even number: 2.5 gives 2
// and 3.5 gives 4.
int32_t Rounded(double x) { return int32_t(std::nearbyint(x)); }

// Gives null when the area table is not loaded or the uid is out of range, so the -1 that callers
// use for an unreadable area key counts as an unknown area.
const TArea* AreaOf(int32_t uid) {
    const TAreas* areas = UArea::Areas;
    return areas && uid >= 0 && uid < areas->Count() ? areas->Get(uid) : nullptr;
}

// Granted only says that the option may be used; paying, applying and marking it are still up to
// the caller. Untouched leaves the request in the list as it was, so a later turn can look at it
// again.
enum class TGrant { Dropped, Untouched, Granted };

// One object serves the whole transaction. Run points F at one faction after another, and the
// segments work on F, Enemy and the cached city count, so Start has to refresh these before any
// segment runs.
class TActorsTransaction {
public:
    explicit TActorsTransaction(TGameSim& world) : World(world) {}
    void Run();
    // Public because the guard in THost::CheckGameActorsTransaction reads it to tell in which
    // segment a failure happened.
    std::string Step = "Init";

private:
    TGameSim& World;
    TFaction* F = nullptr;
    // The strongest enemy, chosen once per faction by Start. It can be null, so it is tested
    // before use.
    TFaction* Enemy = nullptr;
    int32_t Turn = 0;
    int32_t CityLevels = -1; // the faction's, counted when first asked (-1 before)
    // The financial and volunteer segments share this count, so a faction without such requests
    // does not pay for the counting.
    int32_t OwnCityLevels() {
        if (CityLevels < 0) CityLevels = F->CountOwnCityLevels();
        return CityLevels;
    }

    // This is the live list and not a copy: whatever a segment drops or deletes changes the
    // indexes of a scan in progress.
    TMixedDoubleList& Requests() { return F->RequestedActors; }
    int32_t UIDAt(int32_t i) { return Requests().Keys.GetValue(i); }
    // Parses the request text into a separate record. Changing that record does nothing to the
    // request until it is handed to ChangeComplexActorBuilt.
    TComplexActor Read(int32_t i) {
        TComplexActor actor;
        TFaction::ParseComplexActor(Requests().Texts.Get(i), actor);
        return actor;
    }
    void History(int32_t series, int32_t amount) {
        if (F->History) F->History->SetOverTurnsData(series, Turn, amount);
    }
    // Only logs, and only in full debug; dropping the request is a separate step for the caller.
    void Erroneous(const std::string& segment, int32_t uid) {
        if (USettings::FullDebug)
            THost::Log({"THost.CheckGameActorsTransaction", "[" + segment + "] Erroneous request for ActorUID", uid,
                        F->GetName()},
                       false, 2);
    }
    // The record is taken by value, so the caller's copy keeps its real count after the drop.
    void Drop(int32_t uid, TComplexActor actor) {
        actor.Count = Dropped;
        actor.InUse = 0;
        F->ChangeComplexActorBuilt(uid, actor);
    }
    // The request stays listed as used. Check grants only while InUse is below Count, and Upkeep
    // looks at InUse to decide which requests to clear.
    void MarkUsed(int32_t uid, TComplexActor actor) {
        actor.Count = 0;
        actor.InUse = 1;
        F->ChangeComplexActorBuilt(uid, actor);
    }
    // The requests of the UIDs, last to first.
    template <class TBody> void Scan(int32_t first, int32_t last, TBody&& body) {
        // Runs backwards because the body may remove entry i; the entries still to be visited then
        // keep their indexes.
        for (int32_t i = Requests().GetCount() - 1; i >= 0; --i) {
            // A body may shorten the list, so the index is tested again before the key is read.
            if (i >= Requests().GetCount()) continue;
            const int32_t uid = UIDAt(i);
            // Both ends of the range are included. A body that returns false ends the whole scan,
            // while true goes on to the next request.
            if (uid >= first && uid <= last && !body(i, uid)) return;
        }
    }
    // An area request names a known area holding a city level of the
    // faction and asks for a count above 0; otherwise it is dropped (an
    // unknown area and a bad count with an error line).
    bool AreaRequestValid(int32_t uid, const TComplexActor& actor, int32_t areaUID) {
        const bool known = AreaOf(areaUID) != nullptr;
        const bool cities = known && World.RegionCmns()->GetTotalCityLevelsInArea(F->UID, areaUID, true) > 0;
        if (known && cities && actor.Count > 0) return true;
        // A known area without own city levels is dropped silently, even when its count is bad as
        // well.
        if (!known || cities) Erroneous(Step, uid);
        Drop(uid, actor);
        return false;
    }
    TGrant Check(int32_t uid, const TComplexActor& actor, TActorPoolRec& pool, const std::string& segment);
    bool Pay(const TAssetRec& price);
    void Granted(int32_t uid, const TComplexActor& actor, const TActorPoolRec& pool, int32_t regionUID,
                 const std::string& sub1, const std::string& sub2);
    void Message(TFaction& to, const std::string& key, int32_t regionUID, const std::string& sub1,
                 const std::string& sub2);

    void Start();
    void FinancialAssets();
    void Minority();
    void Volunteers();
    void ReplacementsSegment();
    void LoyaltiesSegment();
    void Reinforcements();
    void EconomicsSegment();
    void TransportAssets();
    void MoveCapital();
    void PrisonersOption();
    void ForeignEntry();
    void Upkeep();
    void PrisonerExchange(TFactions& factions);
};

// Decides whether a request can be used now and fills pool with the option's data, unless the
// request is dropped first. With MaxUse 1 and Count 1, an InUse of 0 is granted and an InUse of 1
// is left untouched; a Count of 2 is left untouched too.
TGrant TActorsTransaction::Check(int32_t uid, const TComplexActor& actor, TActorPoolRec& pool,
                                 const std::string& segment) {
    if (actor.Count <= 0) {
        Erroneous(segment, uid);
        Drop(uid, actor);
        return TGrant::Dropped;
    }
    F->GetActorPoolRec(uid, Null, pool);
    return pool.MaxUse >= actor.Count && actor.InUse < actor.Count ? TGrant::Granted : TGrant::Untouched;
}

// All or nothing: the whole price is tested before anything is taken, so false means that nothing
// was paid. An empty price counts as paid.
bool TActorsTransaction::Pay(const TAssetRec& price) {
    if (UGlobProc::IsAssetRecEmpty(price)) return true;
    if (!F->CanChangeAssets(price, 0)) return false;
    F->PayAssets(price, 0, false);
    return true;
}

// The key may be a message key from the option pool or a finished text, as Granted sends to the
// enemy. A region of -1 is passed when the message belongs to no region.
void TActorsTransaction::Message(TFaction& to, const std::string& key, int32_t regionUID, const std::string& sub1,
                                 const std::string& sub2) {
    to.GetGameEvents().MakeGenMsgEvent(key, "", "", 0, regionUID, -1, false, sub1, sub2, "", "");
}

// The closing step of a granted option, called once its effect and payment are done. The faction
// gets the option's own message with the details; the enemy learns only who used which option.
void TActorsTransaction::Granted(int32_t uid, const TComplexActor& actor, const TActorPoolRec& pool,
                                 int32_t regionUID, const std::string& sub1, const std::string& sub2) {
    MarkUsed(uid, actor);
    Message(*F, pool.MsgString, regionUID, sub1, sub2);
    if (!Enemy) return;
    const std::string text = ULocalize::FormatLoc(ULocalize::Localize("strHistoricalOptionUsed"),
                                                  {F->GetName(), ULocalize::Localize(pool.Title)});
    Message(*Enemy, text, -1, "", "");
}

// ---- The segments ------------------------------------------------------------------------------

// The unit list is rebuilt in an order of integer keys (the order plays no
// part here). The replacement maximums and the production summaries are
// read by the replacement and economics steps only: they are worked out
// when the faction has such a request.
void TActorsTransaction::Start() {
    F->FillUnitsList(2, -1);
    F->RecountUnitDefs();
    // Clears the percentage of an earlier turn. PrisonersOption may set it again, and
    // PrisonerExchange reads it after all factions are done, so a stale value would cause an
    // exchange nobody asked for.
    F->PrisonerExchangePerc = 0;
    bool replacements = false, economics = false;
    for (int32_t i = 0; i < Requests().GetCount(); ++i) {
        replacements = replacements || UIDAt(i) == Replacements;
        economics = economics || UIDAt(i) == Economics;
    }
    if (replacements) F->CalcMaxRempls();
    if (economics) {
        F->GetRegionsAssetsProduction(-1, F->AssetsProdSummary);
        F->GetRegionsStructuresProduction(-1, F->StructuresProdSummary);
        // The region total starts as a copy of the assets production and then gets the structures
        // production added, so both partial summaries stay usable on their own.
        F->RegionProdSummary = F->AssetsProdSummary;
        UGlobProc::AddAssetRec(F->RegionProdSummary, F->StructuresProdSummary);
    }
    Enemy = F->FindStrongestEnemy(-1);
    // Forgets the previous faction's count, which OwnCityLevels would otherwise return for this
    // one.
    CityLevels = -1;
}

// These options bring money in and charge no price here. They run before the buying segments, so
// the yield can be spent in the same turn.
void TActorsTransaction::FinancialAssets() {
    Step = "Financial assets Segment";
    Scan(5008, 5014, [&](int32_t i, int32_t uid) {
        const TComplexActor actor = Read(i);
        TActorPoolRec pool;
        if (Check(uid, actor, pool, Step) != TGrant::Granted) return true;
        const int32_t amount = F->GetFinancialYield(pool.Param1, pool.Param2, OwnCityLevels());
        F->SetMoney(F->GetMoney() + amount);
        Granted(uid, actor, pool, -1, std::to_string(amount), "");
        return true;
    });
}

// Granting only marks the request and sends the messages. The victory point cost is taken in
// Upkeep.
void TActorsTransaction::Minority() {
    Step = "Minority Segment";
    Scan(5006, 5007, [&](int32_t i, int32_t uid) {
        const TComplexActor actor = Read(i);
        TActorPoolRec pool;
        if (Check(uid, actor, pool, Step) == TGrant::Granted) Granted(uid, actor, pool, -1, "", "");
        return true;
    });
}

void TActorsTransaction::Volunteers() {
    Step = "Volunteers & Draft Segment";
    Scan(5000, 5005, [&](int32_t i, int32_t uid) {
        const TComplexActor actor = Read(i);
        TActorPoolRec pool;
        if (Check(uid, actor, pool, Step) != TGrant::Granted) return true;
        const int32_t inflation = F->GetInflation();
        // Inflation is applied to the cost of all v together, not to one unit, so the price has to
        // be worked out again for each v that is tried.
        auto money = [&](int32_t v) { return UGlobProc::ApplyPercent(v * pool.Cost[astMoney], inflation); };
        // Starts from the full draft yield and lowers it until money and then WSU suffice. With a
        // yield of 10, enough money, 12 WSU and a WSU cost of 2, v ends at 6.
        int32_t v = F->GetDraftYield(pool.Param1, OwnCityLevels());
        while (v > 0 && F->GetMoney() < money(v)) --v;
        while (v > 0 && F->GetWSU() < v * pool.Cost[astWSU]) --v;
        // Nothing affordable: the request stays unmarked and can be tried again in a later turn.
        if (v <= 0) return true;
        History(HistOptionVP, -pool.Cost[astVP]);
        const int32_t paid = money(v);
        F->SetMoney(F->GetMoney() - paid);
        F->SetWSU(F->GetWSU() - v * pool.Cost[astWSU]);
        F->SetConscripts(F->GetConscripts() + v);
        Granted(uid, actor, pool, -1, std::to_string(paid), std::to_string(v));
        return true;
    });
}

void TActorsTransaction::ReplacementsSegment() {
    Step = "Replacements Segment";
    // Balances before the purchases. The differences at the end of the segment go to the history,
    // so spending shows as negative: money going from 500 to 380 is recorded as -120.
    const int32_t vp = F->GetVP(), morale = F->GetMorale(), money = F->GetMoney(), ep = F->GetEP();
    Scan(Replacements, Replacements, [&](int32_t i, int32_t uid) {
        TComplexActor actor = Read(i);
        if (actor.Count <= 0) {
            Erroneous(Step, uid);
            Drop(uid, actor);
            return true;
        }
        const std::string& tag = actor.Key1;
        const int32_t slot = ZUProcUtils::SafeStrToInt(actor.Key2, true, 0);
        // Room is the maximum less the number already there; Start has the maximums worked out
        // when such a request exists. With a maximum of 8, 5 present and a count of 6, n is 3.
        const int32_t room = F->GetRemplNumber(tag, slot, false) - F->GetRemplNumber(tag, slot, true);
        const int32_t n = std::min(room, actor.Count);
        TAssetRec cost{};
        if (n > 0) F->CalcRemplCost(tag, slot, false, cost);
        // No room or no price for this tag and slot: the request is deleted rather than kept
        // waiting.
        if (n <= 0 || UGlobProc::IsAssetRecEmpty(cost)) {
            Drop(uid, actor);
            return true;
        }
        // Bought one at a time, so a faction short of assets still gets those it can pay for; the
        // first one it cannot pay for drops the rest of the request.
        for (int32_t k = 0; k < n; ++k) {
            if (!F->CanChangeAssets(cost, 0)) {
                Drop(uid, actor);
                break;
            }
            F->PayAssets(cost, 0, false);
            TComplexActor one = actor;
            // Takes the replacement just paid for off the requested count.
            one.Count = -1;
            one.InUse = 0;
            F->ChangeComplexActorBuilt(uid, one);
            int32_t added = 1;
            // Computer factions of level 3 and 4 may get a second replacement for the price of
            // one, on a roll of at most 40 or 80 out of 100. Other levels make no roll.
            if ((F->AILevel == 3 && UGlobProc::Dice(100) <= 40) || (F->AILevel == 4 && UGlobProc::Dice(100) <= 80))
                added = 2;
            F->ChangeRemplNumber(tag, slot, added, true);
        }
        return true;
    });
    History(HistRemplVP, F->GetVP() - vp);
    History(HistRemplMorale, F->GetMorale() - morale);
    History(HistRemplMoney, F->GetMoney() - money);
    History(HistRemplEP, F->GetEP() - ep);
}

// Runs loyalty campaigns area by area. The count is the strength of the campaign, not a number of
// purchases, and a valid request is not dropped here, so it is still listed afterwards.
void TActorsTransaction::LoyaltiesSegment() {
    Step = "Loyalties Segment";
    TRegionCmns& commons = *World.RegionCmns();
    Scan(Loyalties, Loyalties, [&](int32_t i, int32_t uid) {
        const TComplexActor actor = Read(i);
        const int32_t areaUID = ZUProcUtils::SafeStrToInt(actor.Key1, true, -1);
        const TArea* area = AreaOf(areaUID);
        // Also guarantees that area is not null for the loop below.
        if (!AreaRequestValid(uid, actor, areaUID)) return true;
        const int32_t r = actor.Count;
        for (int32_t k = 0; k < area->Count(); ++k) {
            const int32_t regionUID = area->GetValue(k);
            TRegion* record = F->GetRegions().Fetch(regionUID, true);
            // Regions without a record or with too little control are passed over and cost
            // nothing.
            if (!record || record->GetFriendlyControl() < LoyaltyControl) continue;
            const int32_t loyalty = record->GetLoyalty();
            int32_t change = 0;
            // Both strengths push loyalty from the extremes towards the middle. At strength 1 a
            // loyalty of 10 gets +1, 90 gets -1 and 15 to 85 stays; at strength 2 the step is 2
            // and the untouched band is 30 to 70.
            if (r == 1) change = loyalty < 15 ? 1 : loyalty > 85 ? -1 : 0;
            else if (r == 2) change = loyalty < 30 ? 2 : loyalty > 70 ? -2 : 0;
            if (change != 0) commons.ChangeLoyalty(F, regionUID, change, false);
            const TRegionCmn* common = commons.Fetch(regionUID);
            const int32_t value = common ? common->VP : 0;
            // The price is the region's VP value times the strength: a value of 3 costs 3 at
            // strength 1 and 6 at strength 2. It is taken even where the loyalty did not need a
            // change.
            if (value > 0 && (r == 1 || r == 2)) F->SetVP(F->GetVP() - Rounded(value * (r * 100) / 100.0));
        }
        return true;
    });
}

void TActorsTransaction::Reinforcements() {
    Step = "Reinforcements Segment";
    // Reinforcement requests use the unit definition's uid as key, so this count separates them
    // from the option requests. Without loaded definitions it is 0 and no request qualifies.
    const int32_t defCount = UUnitDef::ListUnitDefs ? UUnitDef::ListUnitDefs->Count() : 0;
    TDoubleList& stocks = F->GetResources();
    for (int32_t m = 0; m < stocks.GetCount(); ++m)
        History(HistMerchandise + stocks.Keys.GetValue(m), -int32_t(stocks.Values.GetValue(m)));
    TRandomBag bag;
    for (int32_t i = Requests().GetCount() - 1; i >= 0; --i) {
        const int32_t uid = UIDAt(i);
        if (uid < 0 || uid >= defCount) continue;
        const int32_t count = Requests().GetIntValue(i);
        if (count > 0) {
            // The requested count becomes the number of copies in the bag, up to the cap, so the
            // draw and not the list order decides which unit type gets at the assets first.
            bag.Add(uid, std::min(count, RandomBagMaxCopies), false);
        } else {
            Erroneous(Step, uid);
            Requests().Delete(i);
        }
    }
    TIntList regions;
    TStringList entries;
    TGroup* current = nullptr;
    while (bag.Count() > 0) {
        const int32_t uid = bag.Draw(true, true);
        const TUnitDef* def = UUnitDef::ListUnitDefs->Get(uid);
        // Limited by what is still requested and by the free places in the force pool. With 5
        // requested, a pool of 12 and 10 units counted, n is 2; an overfull pool gives 0.
        const int32_t n = std::max(0, std::min(F->GetSimpleActorBuilt(uid),
                                               F->GetForcePoolSize(uid, false) - F->GetUnitDefCount(uid, false)));
        if (!def || n == 0) {
            F->ChangeSimpleActorBuilt(uid, Dropped);
            continue;
        }
        if (def->Area == -1 && def->AltArea == -1) {
            if (USettings::FullDebug)
                THost::Log({"THost.CheckGameActorsTransaction", "UnitDef", def->UID, def->Name, "has no Area specified."},
                           false, 2);
            F->ChangeSimpleActorBuilt(uid, Dropped);
            continue;
        }
        // Only model kind 2 gets groups of its own kind; all other units go into groups of kind 0.
        const int32_t kind = def->GetModelKind() == 2 ? 2 : 0;
        for (int32_t k = 0; k < n; ++k) {
            // Searched again for each unit, since the units already raised may change which region
            // is suitable.
            TRegion* region = F->FindRaiseRegion(*def);
            TAssetRec cost;
            F->GetUnitDefCost(uid, cost);
            // Deletes what is left of this type's request; units raised earlier in the loop stay.
            if (!region || !F->CanChangeAssets(cost, 0)) {
                F->ChangeSimpleActorBuilt(uid, Dropped);
                break;
            }
            F->PayAssets(cost, 0, false);
            F->ChangeSimpleActorBuilt(uid, -1);
            // Consecutive units share a group while region and kind stay the same, even across
            // unit types, because current lives outside the draw loop. Only the latest group is
            // considered, so returning to an earlier region starts a new one.
            if (!current || current->StartSubSpace != region->UID || current->GetKind() != kind)
                current = F->CreateGroup(region->UID, -2, "_genName", kind, 0,
                                         kind == 0 && region->GetCityScape() != nullptr, UGroup::Passive);
            TUnit* unit = TFaction::CreateRaisingUnit(current, uid);
            if (!unit) continue;
            if (USettings::FullDebug)
                THost::Log({"Raising", F->GetName(), " - ", unit->GetName(), "in region", region->UID, region->GetName()});
            const std::string entry = std::to_string(uid) + "&" + unit->GetName();
            // regions and entries run in parallel: entry n lists the units raised in region n, as
            // uid and name joined by "&" and units separated by "|". Adding to one list without
            // the other would break the event.
            const int32_t index = regions.IndexOf(std::to_string(region->UID));
            if (index < 0) {
                regions.AddValue(region->UID);
                entries.Add(entry);
            } else {
                entries.Put(index, entries.Get(index) + "|" + entry);
            }
        }
    }
    if (regions.Count() > 0) F->GetGameEvents().MakeRenforcementEvent(regions, entries);
    for (int32_t m = 0; m < stocks.GetCount(); ++m)
        History(HistMerchandise + stocks.Keys.GetValue(m), int32_t(stocks.Values.GetValue(m)));
}

void TActorsTransaction::EconomicsSegment() {
    Step = "Economics Segment";
    TRegionCmns& commons = *World.RegionCmns();
    TScriptEngine* engine = World.ScriptEngine();
    // The production divided by d and rounded is the number of steps for CompoundPercent: a supply
    // production of 1500 over 500 makes 3 steps. The three factors are fixed before the scan, so
    // improvements bought here do not alter the chances of later ones.
    auto q = [](int32_t x, int32_t d) { return UGlobProc::CompoundPercent(95, Rounded(double(x) / d)); };
    const int32_t qs = q(F->StructuresProdSummary[astSupply], 500);
    const int32_t qa = q(F->StructuresProdSummary[astAmmo], 300);
    const int32_t qw = q(F->AssetsProdSummary[astWSU], 150);
    Scan(Economics, Economics, [&](int32_t i, int32_t uid) {
        const TComplexActor actor = Read(i);
        const int32_t areaUID = ZUProcUtils::SafeStrToInt(actor.Key1, true, -1);
        if (!AreaRequestValid(uid, actor, areaUID)) return true;
        const int32_t r = actor.Count;
        TAssetRec price;
        F->GetAreaInvestmentCost(areaUID, r, price);
        if (UGlobProc::IsAssetRecEmpty(price)) {
            Drop(uid, actor);
            return true;
        }
        if (!F->CanChangeAssets(price, 0)) {
            Drop(uid, actor);
            // Unlike the other refusals this ends the scan, so the remaining economics requests
            // are left as they are.
            return false;
        }
        F->PayAssets(price, 0, false);
        // The level of investment sets the number of draws: 3, 5 or 7, with every level above 2
        // counting as 7.
        const int32_t picks = r == 1 ? 3 : r == 2 ? 5 : 7;
        TIntList improved;
        for (int32_t p = 0; p < picks; ++p) {
            TRegion* region = nullptr;
            if (engine) {
                engine->SelectedFaction = F;
                // The selection belongs to the shared script engine. Clearing it first means that
                // a search without a result leaves null and not the region of the previous draw.
                engine->SetSelectedRegion(nullptr);
                engine->SelectRegInArea({std::to_string(areaUID), "OwnedCities;NotEnemy"}, true, true);
                region = engine->SelectedRegion;
            }
            if (!region) {
                Drop(uid, actor);
                break;
            }
            // A region drawn again uses up the draw without a second improvement, so 3 draws may
            // improve fewer than 3 regions.
            if (improved.Contains(region->UID, false)) continue;
            improved.AddValue(region->UID);
            TRegionCmn* common = commons.Fetch(region->UID);
            if (!common) continue;
            int32_t base = commons.GetCityLevel(region->UID);
            if (region->GetHarbor() && URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsCoastal(region->UID)) base += commons.GetHarborLevel(region->UID);
            // The chance grows with the base level and the production factor but does not fall
            // below least. For supply with qv 80, a base of 10 gives 24, while a base of 4 gives
            // 10 and is raised to 15.
            auto chance = [&](int32_t factor, int32_t qv, int32_t least) {
                return std::max(Rounded(double(base) * factor * qv / 100.0), least) >= UGlobProc::Dice(100);
            };
            // A lower roll gives the bigger gain: for supply a 1 adds 25 and a 12 adds 14, for
            // ammunition a 1 adds 10 and a 5 adds 6. WSU goes the other way, with a 3 adding 4.
            const int32_t supply = chance(3, qs, 15) ? 25 - UGlobProc::Dice(12) + 1 : 0;
            const int32_t ammo = chance(2, qa, 10) ? 10 - UGlobProc::Dice(5) + 1 : 0;
            const int32_t wsu = chance(1, qw, 5) ? UGlobProc::Dice(3) + 1 : 0;
            common->SupplyProd += supply;
            common->AmmoProd += ammo;
            common->SetWSUProd(common->GetWSUProd() + wsu);
            // Sent for each region handled, even when all three gains are 0.
            F->GetGameEvents().MakeEcoImpEvent(region->GetDisplayName(true), supply, ammo, wsu, areaUID, region->UID);
        }
        return true;
    });
}

// These two requests hold a plain number and not an option record, so they go past Read and Check
// and are read as integers.
void TActorsTransaction::TransportAssets() {
    Step = "Transports Assets Segment";
    Scan(RailAsset, RiverAsset, [&](int32_t i, int32_t uid) {
        const int32_t k = Requests().GetIntValue(i);
        if (k <= 0) {
            Erroneous(Step, uid);
        } else {
            TAssetRec cost{};
            if (uid == RailAsset) F->GetRailAssetCost(cost[astMoney], cost[astWSU]);
            else F->GetRiverAssetCost(cost[astMoney], cost[astWSU]);
            // Buys units of 10 rail or 5 river transport until the count is reached or the assets
            // run out. A request for 3 with assets for 2 adds 20 rail.
            for (int32_t n = 0; n < k && F->CanChangeAssets(cost, 0); ++n) {
                F->PayAssets(cost, 0, false);
                if (uid == RailAsset) F->SetRail(F->GetRail() + 10);
                else F->SetTransport(F->GetTransport() + 5);
            }
        }
        // Deleted whatever was bought, so an unfilled remainder is not carried over.
        Requests().Delete(i);
        return true;
    });
}

void TActorsTransaction::MoveCapital() {
    Step = "Move Capital Segment";
    Scan(5017, 5019, [&](int32_t i, int32_t uid) {
        const TComplexActor actor = Read(i);
        TActorPoolRec pool;
        if (Check(uid, actor, pool, Step) != TGrant::Granted) return true;
        const int32_t allowance = F->GetMaxCapitalNb();
        TIntList candidates;
        // With an allowance of 1 the capital may be moved although one exists; with a higher
        // allowance a place must still be free. Otherwise the candidate list stays empty and the
        // request is dropped below.
        if (allowance > 0 && (allowance < 2 || F->Capitals.GetCount() < allowance))
            F->GetCapitalCandidates(3, candidates);
        if (candidates.Count() == 0) {
            Drop(uid, actor);
            return true;
        }
        // The uids 5017 to 5019 stand for the first to third candidate, and a rank past the end
        // falls back to the last one: with 2 candidates, uid 5019 gives min(5019, 5018) - 5017 =
        // 1.
        const int32_t rank = std::min(uid, 5016 + candidates.Count()) - 5017;
        TAssetRec price{};
        price[astMoney] = pool.Cost[astMoney];
        if (!Pay(price)) return true;
        const int32_t regionUID = candidates.GetValue(rank);
        // A single existing capital passes its value on to the new one; in other cases the value
        // is 5. It must be read before SetCapital changes the list.
        const int32_t value = F->Capitals.GetCount() == 1 ? int32_t(F->Capitals.Values.GetValue(0)) : 5;
        F->SetCapital(regionUID, value);
        TRegion* region = F->GetRegions().Fetch(regionUID, true);
        Granted(uid, actor, pool, regionUID, region ? region->GetDisplayName(false) : "",
                region ? region->GetName() : "");
        return true;
    });
}

// Only records the percentage the faction offers. The exchange needs both sides' offers, so it
// waits until every faction has been through its segments.
void TActorsTransaction::PrisonersOption() {
    Step = "Exchange Prisoners Segment";
    Scan(ExchangePrisoners, ExchangePrisoners, [&](int32_t i, int32_t uid) {
        const TComplexActor actor = Read(i);
        TActorPoolRec pool;
        if (Check(uid, actor, pool, Step) != TGrant::Granted) return true;
        TAssetRec price{};
        price[astMoney] = pool.Cost[astMoney];
        if (!Pay(price)) return true;
        History(HistOptionVP, -pool.Cost[astVP]);
        F->PrisonerExchangePerc = pool.Param1;
        Granted(uid, actor, pool, -1, "", "");
        return true;
    });
}

void TActorsTransaction::ForeignEntry() {
    Step = "Foreign Entry Segment";
    auto entry = [&](int32_t i, int32_t uid) {
        const TComplexActor actor = Read(i);
        const int32_t kind = F->GetForeignEntryKind();
        // Kind 0 means that the faction has no say in foreign entry, so its request is dropped
        // before the option is looked up.
        if (kind == 0) {
            THost::Log({"THost.CheckGameActorsTransaction", "[Foreign Entry Segment] The Faction can't alter Foreign Entry",
                        F->GetName()});
            Drop(uid, actor);
            return true;
        }
        TActorPoolRec pool;
        if (Check(uid, actor, pool, Step) != TGrant::Granted) return true;
        TAssetRec price{};
        // A money cost of -999 is treated as free; passed on unchanged it would reach Pay as a
        // negative price.
        price[astMoney] = pool.Cost[astMoney] == -999 ? 0 : pool.Cost[astMoney];
        if (!Pay(price)) return true;
        History(HistOptionVP, -pool.Cost[astVP]);
        // Marked before the roll, so a failed attempt uses up the option as well.
        MarkUsed(uid, actor);
        const bool success = UGlobProc::Dice(100) <= pool.Param1;
        const int32_t range = success ? pool.Param2 : pool.Param3;
        // Yields a value from half the range upwards: for a range of 10, a roll of 1 gives 5 and a
        // roll of 6 gives 10.
        const int32_t x = range / 2 + UGlobProc::Dice(range / 2 + 1) - 1;
        const std::string own = success ? pool.MsgString : pool.SParam1;
        const std::string other = success ? pool.SParam2 : pool.SParam3;
        // Kind 1 moves the faction's own value, up on success and down on failure. Kind 2 moves
        // the enemy's value the opposite way and does nothing when there is no enemy.
        if (kind == 1) {
            F->SetFE(F->GetFE() + (success ? x : -x));
        } else if (kind == 2) {
            if (Enemy) Enemy->SetFE(Enemy->GetFE() + (success ? -x : x));
        } else {
            THost::Log({"THost.CheckGameActorsTransaction", "[Foreign Entry Segment] This ForeignEntry kind is not handled",
                        kind, F->GetName()},
                       false, 2);
            return true;
        }
        Message(*F, own, -1, std::to_string(x), "");
        if (Enemy) Message(*Enemy, other, -1, std::to_string(x), "");
        return true;
    };
    // Two scans, because 5023 between them is the prisoner exchange, which has its own segment.
    Scan(5020, 5022, entry);
    Scan(5024, 5024, entry);
}

// Has to come last, since the segments before it set the InUse flags it reads; an option used this
// turn can be cleared in the same turn.
void TActorsTransaction::Upkeep() {
    Step = "Upkeep & Cleanup Segment";
    const int32_t turnsPerYear = std::max(1, ULocalize::TurnsPerYear);
    Scan(5000, 5024, [&](int32_t i, int32_t uid) {
        // These hold plain numbers, and TransportAssets has already deleted them.
        if (uid == RailAsset || uid == RiverAsset) return true;
        const TComplexActor actor = Read(i);
        TActorPoolRec pool;
        F->GetActorPoolRec(uid, Null, pool);
        // The minority options cost their victory points on each run for as long as the request is
        // listed.
        if (uid == 5006 || uid == 5007) {
            F->SetVP(F->GetVP() - pool.Cost[astVP]);
            History(HistOptionVP, -pool.Cost[astVP]);
        }
        // Clears used options when the turn within the year is a multiple of ResetFreq. With 24
        // turns a year and a ResetFreq of 12, turn 23 gives 24 and clears, while turn 5 gives 6
        // and does not. A ResetFreq of 0 keeps the option for good and must be tested before the
        // division.
        if (actor.InUse != 0 && pool.ResetFreq != 0 && ((Turn % turnsPerYear) + 1) % pool.ResetFreq == 0)
            Drop(uid, actor);
        return true;
    });
}

// Goes through every ordered pair of factions, so each side of a matching pair gets its turn to
// release prisoners. Both must have an offer and be enemies.
void TActorsTransaction::PrisonerExchange(TFactions& factions) {
    Step = "Exchange Prisoners Segment";
    for (int32_t a = 0; a < factions.Count(); ++a) {
        TFaction& f = *factions.Get(a);
        const int32_t p = f.PrisonerExchangePerc;
        if (p == 0) continue;
        TActorPoolRec pool;
        f.GetActorPoolRec(ExchangePrisoners, Null, pool);
        for (int32_t b = 0; b < factions.Count(); ++b) {
            TFaction& g = *factions.Get(b);
            if (g.PrisonerExchangePerc == 0 || !f.IsEnemyOf(&g)) continue;
            // A faction may have several native tags in one bar-separated text; prisoners are
            // counted and released per tag.
            for (const std::string& raw : URecordFields::SplitBarFields(g.GetNativeTag())) {
                const std::string tag = ZUProcUtils::Trim(raw);
                if (tag.empty()) continue;
                // The share released follows the holder's own percentage: 30 prisoners at 50
                // percent set 15 free. They leave f's prisoners and join g's conscripts.
                const int32_t y = Rounded(double(f.GetPrisoners(tag)) * p / 100.0);
                if (y <= 0) continue;
                f.ChangePrisoners(tag, -y);
                g.SetConscripts(g.GetConscripts() + y);
                Message(f, pool.MsgString, -1, g.GetShortName(), std::to_string(y));
                Message(g, pool.SParam1, -1, f.GetShortName(), std::to_string(y));
            }
        }
    }
}

// Handles the factions one after another, with the income segments ahead of the purchases and
// Upkeep at the end.
void TActorsTransaction::Run() {
    TFactions& factions = *World.Factions();
    Turn = World.CurrentTurn;
    for (int32_t n = 0; n < factions.Count(); ++n) {
        F = factions.Get(n);
        Step = "Init";
        const int32_t inflation = F->GetInflation();
        // Keeps the opening inflation, which is also put back after the segments, so changes to
        // the rate made by this faction's own steps do not outlast them.
        F->PendingInflation = inflation;
        Start();
        FinancialAssets();
        Minority();
        Volunteers();
        ReplacementsSegment();
        LoyaltiesSegment();
        Reinforcements();
        EconomicsSegment();
        TransportAssets();
        MoveCapital();
        PrisonersOption();
        ForeignEntry();
        Upkeep();
        F->SetInflation(inflation);
    }
    // Outside the loop, because it compares the offers of all factions.
    PrisonerExchange(factions);
}

} // namespace UGameActorsPhase

using namespace UGameActorsPhase;

// Without a game, factions or region data there is nothing to do, and that counts as success.
// False is returned only when the guarded run fails.
bool THost::CheckGameActorsTransaction() {
    Log({"Starting CheckGameActorsTransaction"});
    if (!GameSim || !GameSim->Factions() || !GameSim->RegionCmns()) return true;
    TActorsTransaction transaction(*GameSim);
    const bool done = UProfiler::GuardedCall(
        "THost.CheckGameActorsTransaction", [&] { transaction.Run(); }, 2,
        [&transaction] { return TLogValues{transaction.Step}; });
    // After a failure the waiting messages are not processed.
    if (!done) return false;
    ProcessMessages();
    Log({"Ending CheckGameActorsTransaction"});
    return true;
}

// Deletes the requests with uids 5025 to 5050 for all factions, used or not; none of the segments
// before the turn scans that option range.
bool THost::ResetGenericOptionsTransaction() {
    Log({"Starting ResetGenericOptionsTransaction"});
    if (!GameSim || !GameSim->Factions()) return true;
    TFactions& factions = *GameSim->Factions();
    return UProfiler::GuardedCall("THost.ResetGenericOptionsTransaction", [&] {
        for (int32_t n = 0; n < factions.Count(); ++n) {
            TFaction& f = *factions.Get(n);
            TMixedDoubleList& requests = f.RequestedActors;
            // Backwards, so that deleting an entry does not shift those still to be visited.
            for (int32_t i = requests.GetCount() - 1; i >= 0; --i) {
                const int32_t uid = requests.Keys.GetValue(i);
                if (uid < GenericFirst || uid > GenericLast) continue;
                TComplexActor actor;
                TFaction::ParseComplexActor(requests.Texts.Get(i), actor);
                // A bad count is only reported; the request is deleted either way.
                if (USettings::FullDebug && actor.Count < 1)
                    Log({"THost.ResetGenericOptionsTransaction", "Erroneous request for ActorUID", uid, actor.Key1,
                         f.GetName()},
                        false, 2);
                requests.Delete(i);
            }
        }
    }, 2);
}
