// Game actors of a faction: the requests it makes during a turn (unit
// reinforcements and national options), the pool of options it may take,
// their one-line forms, and the cost of everything requested.
#include "factions/UFaction.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UUnitDef.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <cmath>
#include <string>
#include <vector>

namespace UFactionActors {

constexpr int32_t ComplexFields = 13, PoolFields = 36;
// The actor of the text entries is also the last number of the free option range, so the range
// tests below take it in.
constexpr int32_t FreeOptionFirst = 5025, FreeOptionLast = 5050, FreeOptionTexts = 5050;
constexpr int32_t DropCount = -1000;
// Stands for an empty text inside a stored line. Text puts it in; Field and Key take it out again.
const std::string Null = "NULL";

// Every field of the "&"-joined text, empty ones kept.
std::vector<std::string> SplitAmp(const std::string& text) {
    // Gives one field more than there are ampersands: "a&&b" yields "a", "" and "b", and an empty
    // text yields one empty field. Dropping empty fields would shift all later ones, which are
    // read by position.
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t amp = text.find('&', start);
        fields.push_back(text.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return fields;
}

std::string Field(const std::vector<std::string>& fields, size_t index) {
    // A line that ends early is accepted: the fields it lacks read as empty here and as 0 in
    // IntField.
    if (index >= fields.size() || fields[index] == Null) return {};
    return fields[index];
}

int32_t IntField(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? ZUProcUtils::SafeStrToInt(fields[index], true, 0) : 0;
}

std::string Text(const std::string& value) { return value.empty() ? Null : value; }

// Callers may pass an unset key as "NULL" or as empty. Parsed entries hold the empty form, so keys
// are brought to it before they are compared.
std::string Key(const std::string& key) { return key == Null ? std::string() : key; }

// The members of the one-request-at-a-time family of the actor; empty for
// actors outside those families.
std::vector<int32_t> FamilyOf(int32_t uid) {
    // Actor 5001 yields 5000 to 5003. A family of one, such as 5011, still differs from an empty
    // result: it allows one request at a time and is priced by the family rules. Numbers in no
    // family, such as 5015, yield an empty list.
    static const std::vector<std::vector<int32_t>> families = {
        {5000, 5001, 5002, 5003}, {5004, 5005},       {5006, 5007},       {5008, 5009, 5010}, {5011},
        {5012, 5013, 5014},       {5017, 5018, 5019}, {5020, 5021, 5022}, {5023},             {5024}};
    for (const std::vector<int32_t>& family : families)
        for (int32_t member : family)
            if (member == uid) return family;
    return {};
}

// Decides how a request's text is read: a plain count for these, a joined line for all others.
// Unit definitions are told apart only by lying below the definition count, so that count has to
// stay below 5000, the lowest family actor.
bool IsSimpleCount(int32_t uid, int32_t unitDefCount) {
    return uid < unitDefCount || uid == TFaction::ActorRailAsset || uid == TFaction::ActorRiverAsset;
}

// Without a list no number passes as a unit definition, which is why the cost loop can use the
// list untested further down.
int32_t UnitDefCount() { return UUnitDef::ListUnitDefs ? UUnitDef::ListUnitDefs->Count() : 0; }

void LogCosts(const TLogValues& values) { UProfiler::WriteLog(values, 2); }

} // namespace UFactionActors

using namespace UFactionActors;

// ---- One-line forms ----------------------------------------------------------------------------

std::string TFaction::WriteComplexActor(const TComplexActor& a) {
    // The order has to match the indexes in ParseComplexActor. A request for one with nothing else
    // set reads "NULL&NULL&1&0&NULL&NULL&NULL&0&0&0&0&0&0". Nothing is escaped, so the texts must
    // not contain an ampersand.
    std::string text = Text(a.Key1) + "&" + Text(a.Key2) + "&" + std::to_string(a.Count) + "&" +
                       std::to_string(a.InUse) + "&" + Text(a.Text1) + "&" + Text(a.Text2) + "&" + Text(a.Text3);
    for (int32_t value : {a.Value1, a.Value2, a.Value3, a.Value4, a.Value5, a.Value6})
        text.append("&").append(std::to_string(value));
    return text;
}

void TFaction::ParseComplexActor(const std::string& text, TComplexActor& a) {
    const std::vector<std::string> f = SplitAmp(text);
    a = TComplexActor();
    a.Key1 = Field(f, 0);
    a.Key2 = Field(f, 1);
    a.Count = IntField(f, 2);
    a.InUse = IntField(f, 3);
    a.Text1 = Field(f, 4);
    a.Text2 = Field(f, 5);
    a.Text3 = Field(f, 6);
    a.Value1 = IntField(f, 7);
    a.Value2 = IntField(f, 8);
    a.Value3 = IntField(f, 9);
    a.Value4 = IntField(f, 10);
    a.Value5 = IntField(f, 11);
    a.Value6 = IntField(f, 12);
}

void TFaction::ParseActorPoolRec(const std::string& text, TActorPoolRec& r) {
    const std::vector<std::string> f = SplitAmp(text);
    // Clears the record first because the line doesn't carry everything: the costs in rail and
    // river pool have no field and stay as the clearing leaves them.
    UGlobProc::ClearActorPool(r);
    r.MaxUse = IntField(f, 0);
    r.ResetFreq = IntField(f, 1);
    r.ImageID = Field(f, 2);
    r.Title = Field(f, 3);
    r.MsgString = Field(f, 4);
    r.ToolString = Field(f, 5);
    r.Param1 = IntField(f, 6);
    r.Param2 = IntField(f, 7);
    r.Param3 = IntField(f, 8);
    r.Cost[astMoney] = IntField(f, 9);
    r.Cost[astPriceVar] = IntField(f, 10);
    r.Cost[astMorale] = IntField(f, 11);
    r.Cost[astVP] = IntField(f, 12);
    r.Cost[astConscripts] = IntField(f, 13);
    r.Cost[astWSU] = IntField(f, 14);
    r.TextChoice1 = Field(f, 15);
    r.ToolChoice1 = Field(f, 16);
    r.SParam1 = Field(f, 17);
    r.SParam2 = Field(f, 18);
    r.SParam3 = Field(f, 19);
    // Unlike the other texts an empty subtype is kept as "NULL", the form in which GetActorPoolRec
    // and SetActorPoolRec compare it.
    r.SubType = Text(Field(f, 20));
    r.Cost[astCapital] = IntField(f, 21);
    r.Cost[astSteel] = IntField(f, 22);
    r.Cost[astCoal] = IntField(f, 23);
    r.Cost[astGoods] = IntField(f, 24);
    r.Cost[astMinerals] = IntField(f, 25);
    // A missing or zero field reads as one choice, so an option in the pool can be taken at least
    // once.
    r.MaxChoices = std::max(1, IntField(f, 26));
    r.Cost[astOil] = IntField(f, 27);
    r.Cost[astDiplomats] = IntField(f, 28);
    r.TextChoice2 = Field(f, 29);
    r.Cost[astEngagementPts] = IntField(f, 30);
    r.ToolChoice2 = Field(f, 31);
    r.TextChoice3 = Field(f, 32);
    r.ToolChoice3 = Field(f, 33);
    r.TextChoice4 = Field(f, 34);
    r.ToolChoice4 = Field(f, 35);
}

void TFaction::WriteActorPoolRec(const TActorPoolRec& r, std::string& text) {
    auto n = [](int32_t value) { return std::to_string(value); };
    // Position by position the counterpart of ParseActorPoolRec, where the costs are scattered
    // among the texts. A new field belongs at the end of both: put in between, it would shift
    // every field after it in lines already stored.
    const std::vector<std::string> f = {
        n(r.MaxUse),           n(r.ResetFreq),         Text(r.ImageID),           Text(r.Title),
        Text(r.MsgString),     Text(r.ToolString),     n(r.Param1),               n(r.Param2),
        n(r.Param3),           n(r.Cost[astMoney]),    n(r.Cost[astPriceVar]),    n(r.Cost[astMorale]),
        n(r.Cost[astVP]),      n(r.Cost[astConscripts]), n(r.Cost[astWSU]),       Text(r.TextChoice1),
        Text(r.ToolChoice1),   Text(r.SParam1),        Text(r.SParam2),           Text(r.SParam3),
        Text(r.SubType),       n(r.Cost[astCapital]),  n(r.Cost[astSteel]),       n(r.Cost[astCoal]),
        n(r.Cost[astGoods]),   n(r.Cost[astMinerals]), n(r.MaxChoices),           n(r.Cost[astOil]),
        n(r.Cost[astDiplomats]), Text(r.TextChoice2),  n(r.Cost[astEngagementPts]), Text(r.ToolChoice2),
        Text(r.TextChoice3),   Text(r.ToolChoice3),    Text(r.TextChoice4),       Text(r.ToolChoice4)};
    text.clear();
    for (size_t i = 0; i < f.size(); ++i) text += (i ? "&" : "") + f[i];
}

// ---- Requests ----------------------------------------------------------------------------------

void TFaction::ChangeSimpleActorBuilt(int32_t actorUID, int32_t amount) {
    for (int32_t i = 0; i < RequestedActors.GetCount(); ++i) {
        if (RequestedActors.Keys.GetValue(i) != actorUID) continue;
        // Two requested and a change of -3 make -1, which removes the entry rather than storing a
        // negative count.
        const int32_t total = RequestedActors.GetIntValue(i) + amount;
        if (total <= 0) RequestedActors.Delete(i);
        else RequestedActors.Texts.Put(i, std::to_string(total));
        return;
    }
    // Taking back something that was never requested does nothing.
    if (amount > 0) RequestedActors.Add(actorUID, std::to_string(amount));
}

int32_t TFaction::GetSimpleActorBuilt(int32_t actorUID) const {
    for (int32_t i = 0; i < RequestedActors.GetCount(); ++i)
        if (RequestedActors.Keys.GetValue(i) == actorUID) return RequestedActors.GetIntValue(i);
    return 0;
}

// An entry is identified by its actor and both keys, so one actor can have several entries side by
// side. Changing one adds to its count and removes it when nothing is left.
void TFaction::ChangeComplexActorBuilt(int32_t actorUID, const TComplexActor& actor) {
    if (actorUID == -1) {
        UProfiler::WriteLog({"TFaction.ChangeComplexActorBuilt", "ActorUID is not initialized."}, 1);
        return;
    }
    const std::string key1 = Key(actor.Key1), key2 = Key(actor.Key2);
    for (int32_t i = 0; i < RequestedActors.GetCount(); ++i) {
        if (RequestedActors.Keys.GetValue(i) != actorUID) continue;
        TComplexActor entry;
        ParseComplexActor(RequestedActors.Texts.Get(i), entry);
        if (entry.Key1 != key1 || entry.Key2 != key2) continue;
        const int32_t count = entry.Count + actor.Count;
        if (count <= 0) {
            RequestedActors.Delete(i);
            return;
        }
        // Texts and values come from the new request, while the counts are summed. An entry with
        // count 2 and 1 in use, changed by count 1 and 0 in use, becomes 3 with 1 in use.
        TComplexActor merged = actor;
        merged.Count = count;
        merged.InUse = actor.InUse + entry.InUse;
        RequestedActors.Texts.Put(i, WriteComplexActor(merged));
        return;
    }
    if (actor.Count > 0) RequestedActors.Add(actorUID, WriteComplexActor(actor));
}

void TFaction::GetComplexActorBuilt(int32_t actorUID, const std::string& key1, const std::string& key2,
                                    TComplexActor& actor) const {
    const std::string k1 = Key(key1), k2 = Key(key2);
    for (int32_t i = 0; i < RequestedActors.GetCount(); ++i) {
        if (RequestedActors.Keys.GetValue(i) != actorUID) continue;
        // The search parses straight into the caller's record. After a miss it holds the last
        // candidate, so the end of the method resets it and puts the wanted keys back.
        ParseComplexActor(RequestedActors.Texts.Get(i), actor);
        if (actor.Key1 == k1 && actor.Key2 == k2) return;
    }
    actor = TComplexActor();
    actor.Key1 = k1;
    actor.Key2 = k2;
}

// ---- Pool --------------------------------------------------------------------------------------

void TFaction::GetActorPoolRec(int32_t actorUID, const std::string& subType, TActorPoolRec& record) const {
    for (int32_t i = 0; i < ActorPool.GetCount(); ++i) {
        if (ActorPool.Keys.GetValue(i) != actorUID) continue;
        ParseActorPoolRec(ActorPool.Texts.Get(i), record);
        // "NULL" accepts the first entry of the actor whatever its subtype. An empty text matches
        // nothing, since parsed subtypes are never empty, so callers turn it into "NULL" first, as
        // CanBuildActor does.
        if (subType != Null && record.SubType != subType) continue;
        for (std::string* text : {&record.ImageID, &record.Title, &record.MsgString, &record.ToolString,
                                  &record.SubType, &record.SParam1, &record.SParam2, &record.SParam3,
                                  &record.TextChoice1, &record.TextChoice2, &record.TextChoice3,
                                  &record.TextChoice4, &record.ToolChoice1, &record.ToolChoice2,
                                  &record.ToolChoice3, &record.ToolChoice4})
            *text = ZUProcUtils::Trim(*text);
        return;
    }
    // On a miss the record comes back cleared, which callers recognise by its MaxUse.
    UGlobProc::ClearActorPool(record);
}

// Adds, replaces or removes in one call: a MaxUse of 0 or less deletes the matching entry, or does
// nothing if there is none. Without a subtype the first entry of the actor is the one affected,
// whatever its own subtype.
void TFaction::SetActorPoolRec(int32_t actorUID, const TActorPoolRec& record) {
    const bool anySubType = record.SubType.empty() || record.SubType == Null;
    std::string text;
    WriteActorPoolRec(record, text);
    for (int32_t i = 0; i < ActorPool.GetCount(); ++i) {
        if (ActorPool.Keys.GetValue(i) != actorUID) continue;
        if (!anySubType) {
            TActorPoolRec entry;
            ParseActorPoolRec(ActorPool.Texts.Get(i), entry);
            if (entry.SubType != record.SubType) continue;
        }
        if (record.MaxUse > 0) ActorPool.Texts.Put(i, text);
        else ActorPool.Delete(i);
        return;
    }
    if (record.MaxUse > 0) ActorPool.Add(actorUID, text);
}

// The results are positions in ActorPool and go stale once an entry is deleted. With clear false
// they are appended to what the list already holds.
void TFaction::GetActorPoolIndexes(int32_t actorUID, TIntList& list, bool clear) const {
    if (clear) list.Clear();
    for (int32_t i = 0; i < ActorPool.GetCount(); ++i)
        if (ActorPool.Keys.GetValue(i) == actorUID) list.AddValue(i);
}

// lastIndex is the last valid position and not the number of elements; -1 tests nothing and gives
// false.
bool TFaction::IsAnyActorInPool(const int32_t* actorUIDs, int32_t lastIndex) const {
    for (int32_t n = 0; n <= lastIndex; ++n) {
        TActorPoolRec record;
        GetActorPoolRec(actorUIDs[n], Null, record);
        if (record.MaxUse > 0) return true;
    }
    return false;
}

void TFaction::GetFreeOptionTexts(TStringList& titles, TStringList& tools) const {
    titles.Clear();
    tools.Clear();
    for (int32_t i = 0; i < ActorPool.GetCount(); ++i) {
        if (ActorPool.Keys.GetValue(i) != FreeOptionTexts) continue;
        TActorPoolRec record;
        ParseActorPoolRec(ActorPool.Texts.Get(i), record);
        // Both lists grow together, so a title and its tool text share an index.
        titles.Add(ULocalize::Localize(ZUProcUtils::Trim(record.Title)));
        tools.Add(ULocalize::Localize(ZUProcUtils::Trim(record.ToolString)));
    }
}

void TFaction::FindBuiltComplexActor(const int32_t* actorUIDs, int32_t lastIndex, int32_t& requestedUID,
                                     int32_t& activeUID, const std::string& key1, const std::string& key2) const {
    requestedUID = -1;
    activeUID = -1;
    for (int32_t n = 0; n <= lastIndex; ++n) {
        TComplexActor actor;
        GetComplexActorBuilt(actorUIDs[n], key1, key2, actor);
        // An option in use ends the search and is reported as both requested and active. Otherwise
        // the last member with a count is reported as requested while activeUID stays -1: with
        // only 5001 requested, the family of 5000 gives 5001 and -1.
        if (actor.InUse > 0) {
            requestedUID = activeUID = actorUIDs[n];
            return;
        }
        if (actor.Count > 0) requestedUID = actorUIDs[n];
    }
}

bool TFaction::CanBuildActor(int32_t actorUID, const std::string& subType, const std::string& key2) const {
    TActorPoolRec pool;
    GetActorPoolRec(actorUID, subType.empty() ? Null : subType, pool);
    if (pool.MaxUse == 0) return false;
    if (actorUID >= FreeOptionFirst && actorUID <= FreeOptionLast) {
        TComplexActor actor;
        GetComplexActorBuilt(actorUID, subType, key2, actor);
        // Free options can be repeated, counted apart for each subtype and second key: with three
        // choices allowed and two requested, one more is possible.
        return actor.Count < std::max(1, pool.MaxChoices);
    }
    // A request for any member, the asked one included, bars the whole family. Actors outside the
    // families skip the loop and need only be in the pool.
    for (int32_t member : FamilyOf(actorUID)) {
        TComplexActor actor;
        GetComplexActorBuilt(member, "", "", actor);
        if (actor.Count > 0) return false;
    }
    return true;
}

// ---- Yields and costs --------------------------------------------------------------------------

int32_t TFaction::CountOwnCityLevels() const {
    const TGameSim* world = GetWorld();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    return commons ? commons->GetTotalCityLevels(UID, true) : 0;
}

int32_t TFaction::GetDraftYield(int32_t param1) { return GetDraftYield(param1, CountOwnCityLevels()); }

int32_t TFaction::GetFinancialYield(int32_t param1, int32_t param2) {
    return GetFinancialYield(param1, param2, CountOwnCityLevels());
}

int32_t TFaction::GetDraftYield(int32_t param1, int32_t levels) {
    if (levels == 0) return 0;
    // 40 levels, a parameter of 10 and a morale of 65 give 40 * 75 / 100 = 30. A negative sum of
    // parameter and morale counts as 0, so the yield doesn't turn negative that way.
    const double x = double(levels) * std::max(param1 + GetMorale(), 0) / 100.0;
    // Only the first of the two found requested is applied, 5007 before 5006. With its Param1 at
    // -20, a yield of 30 becomes 30 * 80 / 100 = 24. The yield is rounded before this step as well
    // as after it.
    for (int32_t minority : {5007, 5006}) {
        TComplexActor actor;
        GetComplexActorBuilt(minority, "", "", actor);
        if (actor.Count <= 0) continue;
        TActorPoolRec pool;
        GetActorPoolRec(minority, Null, pool);
        return int32_t(std::nearbyint(std::nearbyint(x) * (pool.Param1 + 100) / 100.0));
    }
    return int32_t(std::nearbyint(x));
}

int32_t TFaction::GetFinancialYield(int32_t param1, int32_t param2, int32_t levels) {
    const int64_t base = int64_t(levels) + CalcVPGain();
    if (base == 0) return 0;
    // Negative points are raised to 0 first, as a negative base with a fractional exponent gives
    // no number.
    const double vp = std::nearbyint(std::pow(double(std::max(0, GetVP())), 0.8));
    const double e = (vp + GetMorale()) / std::max(param1, 1);
    // Param2 is a ceiling in percent. With 40 levels, a gain of 10, 100 victory points, a morale
    // of 60 and param1 of 200, the points count as 40 and the share is 100 / 200 = 0.5; a param2
    // of 40 cuts it to 0.4, and 50 * 0.4 yields 20.
    return int32_t(std::nearbyint(double(base) * std::min(param2 / 100.0, e)));
}

void TFaction::GetRequestedActorsCosts(std::array<int32_t, 8>& counts, TAssetRec& cost) {
    FillUnitsList(5, -1);
    UGlobProc::ClearAssetRec(cost);
    counts.fill(0);
    if (USettings::rulCombi) {
        const int32_t n = CountNativeCombiUnits();
        cost[astMoney] = n * USettings::combCostMoney;
        cost[astWSU] = n * USettings::combCostWSU;
        cost[astConscripts] = n * USettings::combCostConsc;
    }
    // The two pools start from what is already in use, so their totals are the full load and not
    // only what the requests add.
    cost[astRailPool] = GetRailInUse();
    cost[astRiverPool] = GetRiverInUse();
    const int32_t unitDefs = UnitDefCount();
    for (int32_t i = 0; i < RequestedActors.GetCount(); ++i) {
        const int32_t uid = RequestedActors.Keys.GetValue(i);
        if (!IsSimpleCount(uid, unitDefs)) {
            TComplexActor actor;
            ParseComplexActor(RequestedActors.Texts.Get(i), actor);
            if (actor.Count < 1) {
                LogCosts({"TFaction.GetRequestedActorsInfos", "This Complex Game Actor", uid,
                          "is referenced but requested number is", 0});
                RequestedActors.Delete(i);
                return;
            }
            TAssetRec part;
            const std::vector<int32_t> family = FamilyOf(uid);
            TActorPoolRec pool;
            if (!family.empty()) {
                int32_t requested = -1, active = -1;
                FindBuiltComplexActor(family.data(), int32_t(family.size()) - 1, requested, active, "", "");
                // A family with an option already in use is not charged again.
                if (active != -1) continue;
                if (requested != uid) {
                    LogCosts({"Erroneous logic while checking cost of Actor", uid});
                    RequestedActors.Delete(i);
                    return;
                }
                GetActorPoolRec(uid, Null, pool);
                // The number picks the pricing. For 5000 to 5005 the draft yield multiplies the
                // unit price: a yield of 30 at a money cost of 2 costs 60 money and books -30
                // conscripts. A negative cost is a gain here. 5006 and 5007 pay the unit price
                // once.
                if (uid <= 5007) {
                    int32_t o = 1;
                    if (uid <= 5005) {
                        o = GetDraftYield(pool.Param1);
                        part[astConscripts] = -o;
                    }
                    part[astMoney] = o * pool.Cost[astMoney];
                    part[astWSU] = o * pool.Cost[astWSU];
                } else if (uid <= 5014) {
                    // Also a gain: a financial yield of 20 lowers the total money cost by 20.
                    part[astMoney] = -GetFinancialYield(pool.Param1, pool.Param2);
                } else {
                    part[astMoney] = pool.Cost[astMoney];
                }
                for (int32_t asset : {astPriceVar, astMorale, astVP, astRailPool, astRiverPool})
                    part[asset] = pool.Cost[asset];
            } else if (uid >= FreeOptionFirst && uid <= FreeOptionLast) {
                // For a free option the first key holds the subtype under which its pool entry is
                // found.
                GetActorPoolRec(uid, actor.Key1.empty() ? Null : actor.Key1, pool);
                part = pool.Cost;
            } else if (uid == 5100) {
                TAssetRec one;
                CalcRemplCost(actor.Key1, ZUProcUtils::SafeStrToInt(actor.Key2, true, 0), false, one);
                for (int32_t n = 0; n < actor.Count; ++n) UGlobProc::AddAssetRec(part, one);
            } else if (uid == 5102) {
                GetAreaInvestmentCost(ZUProcUtils::SafeStrToInt(actor.Key1, true, 0), actor.Count, part);
            }
            UGlobProc::AddAssetRec(cost, part);
            continue;
        }
        const int32_t count = RequestedActors.GetIntValue(i);
        if (uid == ActorRailAsset || uid == ActorRiverAsset) {
            // Both prices are for one piece and are multiplied by the count below.
            int32_t money = 0, warSupplies = 0;
            if (uid == ActorRailAsset) GetRailAssetCost(money, warSupplies);
            else GetRiverAssetCost(money, warSupplies);
            cost[astMoney] += money * count;
            cost[astWSU] += warSupplies * count;
            continue;
        }
        if (count < 1) {
            LogCosts({"TFaction.GetRequestedActorsCosts", "This Simple Game Actor", uid,
                      "is referenced but requested number is", count});
            RequestedActors.Delete(i);
            return;
        }
        const TUnitDef* def = UUnitDef::ListUnitDefs->Get(uid);
        if (!def || def->Composition.GetCount() == 0 || !def->GetFirstModel()) {
            LogCosts({"TFaction.GetRequestedActorsCosts", "This Simple Game Actor", uid, "has no model"});
            // The entry stays in the list but adds neither to the costs nor to the class counts.
            continue;
        }
        const int32_t unitClass = def->GetUnitClass();
        // The class is used as an index into counts, which has eight places.
        if (unitClass < 0 || unitClass > 7) {
            LogCosts({"TFaction.GetRequestedActorsCosts", "This Simple Game Actor", uid,
                      "has a model with an unknown subtype"});
            return;
        }
        counts[size_t(unitClass)] += count;
        TAssetRec one;
        GetUnitDefCost(uid, one);
        for (int32_t n = 0; n < count; ++n) UGlobProc::AddAssetRec(cost, one);
    }
}
