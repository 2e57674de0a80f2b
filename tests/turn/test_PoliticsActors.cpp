// A faction's game actors: the one-line forms of options and requests, the
// pool store, merging requests, the one-request-per-family rule and the
// total cost of the requests.
#include "turn/PoliticsWorldTest.h"

#include <gtest/gtest.h>

namespace {

// Exercises the actor store of one faction directly, with no turn phase run. Pool entries are the
// options on offer, kept by UID and sub-type; requests are kept by UID and two keys. The
// permission and cost checks then read both sides, so those tests fill the pool before they
// request anything. Single entries are looked up through a record the caller passes in, which is
// overwritten on a hit and on a miss.
class PoliticsActorsTest : public PoliticsWorldTest {
protected:
    TFaction& Borea() const { return *F(0); }
    static TActorPoolRec Pool(int32_t maxUse, const std::string& subType = "NULL") {
        TActorPoolRec record;
        record.MaxUse = maxUse;
        record.SubType = subType;
        record.Title = "strTitle";
        return record;
    }
    // The count is a change, not a total: it is added to a request already held under the same UID
    // and keys, and a negative one lowers it.
    void Request(int32_t uid, int32_t count, const std::string& key1 = "", const std::string& key2 = "") {
        TComplexActor actor;
        actor.Key1 = key1;
        actor.Key2 = key2;
        actor.Count = count;
        Borea().ChangeComplexActorBuilt(uid, actor);
    }
};

TEST_F(PoliticsActorsTest, APoolEntryKeepsItsCarriedFieldsAndLosesTheOthers) {
    TActorPoolRec record = Pool(3, "Rail");
    record.ResetFreq = 4;
    record.Param1 = -7;
    record.MaxChoices = 0;
    record.SParam3 = "strLast";
    record.ToolChoice4 = "strTool4";
    // Each asset gets its own nonzero value, so a cost read back from the wrong place, or one that
    // was dropped, cannot pass as correct.
    for (int32_t asset = 0; asset < AssetCount; ++asset) record.Cost[asset] = asset + 1;
    std::string text;
    TFaction::WriteActorPoolRec(record, text);
    // 35 separators make 36 fields. None of the texts set above contains an '&', so the count
    // reflects the layout alone.
    EXPECT_EQ(std::count(text.begin(), text.end(), '&'), 35);
    TActorPoolRec back;
    TFaction::ParseActorPoolRec(text, back);
    EXPECT_EQ(back.MaxUse, 3);
    EXPECT_EQ(back.ResetFreq, 4);
    EXPECT_EQ(back.Param1, -7);
    EXPECT_EQ(back.MaxChoices, 1); // read as at least 1
    EXPECT_EQ(back.SubType, "Rail");
    EXPECT_EQ(back.SParam3, "strLast");
    EXPECT_EQ(back.ToolChoice4, "strTool4");
    EXPECT_EQ(back.ImageID, "");
    for (int32_t asset : {astMoney, astCapital, astSteel, astCoal, astGoods, astMinerals, astOil, astPriceVar,
                          astDiplomats, astMorale, astVP, astConscripts, astWSU, astEngagementPts})
        EXPECT_EQ(back.Cost[asset], asset + 1) << asset;
    // These were written with nonzero costs and come back as 0: the one-line form has no place for
    // them, so a pool option cannot charge them.
    for (int32_t asset : {astRare, astOfficers, astForeignEntry, astRailPool, astRiverPool, astSupply})
        EXPECT_EQ(back.Cost[asset], 0) << asset;
}

TEST_F(PoliticsActorsTest, ThePoolStoreReplacesAddsAndRemovesBySubType) {
    Borea().SetActorPoolRec(5030, Pool(1, "A"));
    Borea().SetActorPoolRec(5030, Pool(2, "B"));
    // The second B replaces the first, 5 for 2, so the pool holds two entries and not three.
    Borea().SetActorPoolRec(5030, Pool(5, "B"));
    TActorPoolRec record;
    Borea().GetActorPoolRec(5030, "B", record);
    EXPECT_EQ(record.MaxUse, 5);
    // Asked with "NULL", the lookup gives the A entry with its 1 although no entry has that
    // sub-type, so the word does not act as an exact match here.
    Borea().GetActorPoolRec(5030, "NULL", record);
    EXPECT_EQ(record.MaxUse, 1);
    EXPECT_EQ(Borea().ActorPool.GetCount(), 2);
    // MaxUse 0 removes the matching entry and never adds one.
    Borea().SetActorPoolRec(5030, Pool(0, "A"));
    Borea().SetActorPoolRec(5031, Pool(0));
    EXPECT_EQ(Borea().ActorPool.GetCount(), 1);
    // The record still holds the MaxUse of 1 from the last lookup, so the zero below shows that a
    // miss resets it.
    Borea().GetActorPoolRec(5031, "NULL", record);
    EXPECT_EQ(record.MaxUse, 0);
    EXPECT_EQ(record.SubType, "NULL");
}

TEST_F(PoliticsActorsTest, RequestsMergeByKeysAndAreRemovedAtZero) {
    Request(5100, 2, "BBB", "4");
    Request(5100, 1, "BBB", "5");
    // Both keys must match to merge: 2 + 3 gives 5 under "4", while the request under "5" stays
    // apart.
    Request(5100, 3, "BBB", "4");
    TComplexActor actor;
    Borea().GetComplexActorBuilt(5100, "BBB", "4", actor);
    EXPECT_EQ(actor.Count, 5);
    // Taking away more than was requested stops at 0 and drops the entry. The later lookup misses
    // but still returns the key it was asked for, and only the request under "5" is left in the
    // list.
    Request(5100, -1000, "BBB", "4");
    Borea().GetComplexActorBuilt(5100, "BBB", "4", actor);
    EXPECT_EQ(actor.Count, 0);
    EXPECT_EQ(actor.Key2, "4");
    EXPECT_EQ(Borea().RequestedActors.GetCount(), 1);
    // "NULL" stands for an empty key.
    Request(5001, 1);
    Borea().GetComplexActorBuilt(5001, "NULL", "NULL", actor);
    EXPECT_EQ(actor.Count, 1);
    // Simple counts.
    Borea().ChangeSimpleActorBuilt(5015, -1);
    EXPECT_EQ(Borea().GetSimpleActorBuilt(5015), 0);
    Borea().ChangeSimpleActorBuilt(5015, 2);
    Borea().ChangeSimpleActorBuilt(5015, 1);
    EXPECT_EQ(Borea().GetSimpleActorBuilt(5015), 3);
    Borea().ChangeSimpleActorBuilt(5015, -3);
    EXPECT_EQ(Borea().GetSimpleActorBuilt(5015), 0);
    // An uninitialised UID is refused with a warning.
    ClearLog();
    Request(-1, 1);
    UProfiler::FlushLog(0);
    EXPECT_NE(LogText().find("ActorUID is not initialized."), std::string::npos);
}

TEST_F(PoliticsActorsTest, OneRequestPerFamilyAndFreeOptionsUpToTheirChoices) {
    for (int32_t uid : {5000, 5001, 5003, 5004, 5015, 5016, 5024}) Borea().SetActorPoolRec(uid, Pool(1));
    // A MaxChoices of 0 is read as 1, so this option is allowed until its first request and
    // refused after it.
    TActorPoolRec free = Pool(1, "Grain");
    free.MaxChoices = 0;
    Borea().SetActorPoolRec(5030, free);
    Request(5003, 1);
    Request(5015, 1);
    // The request for 5003 shuts out 5000 and 5001 but leaves 5004 open. 5015 stays allowed
    // although it is itself requested, and so does 5016. 5002 was never put in the pool.
    struct Case {
        int32_t UID;
        bool Allowed;
    } const cases[] = {{5001, false}, {5000, false}, {5004, true}, {5015, true}, {5016, true},
                       {5024, true},  {5002, false}, {5030, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Borea().CanBuildActor(c.UID, c.UID == 5030 ? "Grain" : "", ""), c.Allowed) << c.UID;
    Request(5030, 1, "Grain", "");
    EXPECT_FALSE(Borea().CanBuildActor(5030, "Grain", ""));
    // The family's state: 5003 requested, none in effect.
    const int32_t family[] = {5000, 5001, 5002, 5003};
    int32_t requested = 0, active = 0;
    // The 3 is the last index of the array and not its length: 5003 sits at index 3 and is found.
    // A result of -1 means that no member qualifies.
    Borea().FindBuiltComplexActor(family, 3, requested, active, "", "");
    EXPECT_EQ(requested, 5003);
    EXPECT_EQ(active, -1);
    EXPECT_TRUE(Borea().IsAnyActorInPool(family, 3));
}

TEST_F(PoliticsActorsTest, TheRequestedCostsAddThePoolsAndDropABadEntry) {
    TActorPoolRec political = Pool(1);
    political.Cost[astMoney] = 40;
    political.Cost[astVP] = 3;
    political.Cost[astSteel] = 9; // not a carried cost of this family
    Borea().SetActorPoolRec(5023, political);
    TActorPoolRec free = Pool(1, "Grain");
    free.Cost[astSteel] = 9;
    Borea().SetActorPoolRec(5030, free);
    Request(5023, 1);
    Request(5030, 2, "Grain", "");
    std::array<int32_t, 8> counts{};
    TAssetRec cost;
    Borea().GetRequestedActorsCosts(counts, cost);
    EXPECT_EQ(cost[astMoney], 40);
    EXPECT_EQ(cost[astVP], 3);
    // The 9 comes from the Grain option, charged once although its request has a count of 2. The
    // political entry's own 9 would have made it 18.
    EXPECT_EQ(cost[astSteel], 9);
    EXPECT_EQ(counts, (std::array<int32_t, 8>{}));
    // A request of a family member that is not the requested one: logged,
    // removed, the scan ends.
    Borea().RequestedActors.Add(5024, "NULL&NULL&0&0&NULL&NULL&NULL&0&0&0&0&0&0");
    // Three requests go into this scan and two remain after it.
    Borea().GetRequestedActorsCosts(counts, cost);
    EXPECT_EQ(Borea().RequestedActors.GetCount(), 2);
    UProfiler::FlushLog(0);
    EXPECT_NE(LogText().find("is referenced but requested number is"), std::string::npos);
}

} // namespace
