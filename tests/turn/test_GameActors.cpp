// The option purchases of a turn: the granting rule and its used counts, the
// reset of a granted option, volunteers cut to what can be paid, a capital
// moved to the only candidate, reinforcements beyond the force pool, foreign
// entry of a nation that cannot alter it, and the post-turn removal of the
// generic options.
#include "turn/PoliticsWorldTest.h"

#include "database/UStrucDef.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

namespace {

// Runs the host's option transactions on a small world where faction 0, Borea, files requests and
// the tests read back its used counts, stocks, messages and log. Pool sets the terms of an option,
// Request files a demand for it and Requested reads what is left after the transaction. The
// fixture owns the structure definitions, but the code under test reaches them through a global
// pointer, so both must be set up and torn down together.
class GameActorsTest : public PoliticsWorldTest {
protected:
    void SetUp() override {
        PoliticsWorldTest::SetUp();
        // The definition has to be on disk before TStrucDefs is built from the folder. Its UID 0
        // is the one Town passes to InitStructureStruc.
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Town\r\nKind = 2\r\nIsCityScape = 1\r\n");
        Strucs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = Strucs.get();
    }
    void TearDown() override {
        // FullDebug is a global that some tests switch on; without this it would leak into the
        // tests that run next.
        USettings::FullDebug = SavedDebug;
        PoliticsWorldTest::TearDown();
        // The global is cleared before the object it points to is freed, so it never dangles.
        UStrucDef::StrucDefs = nullptr;
        Strucs.reset();
    }
    TFaction& Borea() const { return *F(0); }
    static TActorPoolRec Pool(int32_t maxUse, const std::string& message = "strOptionUsed") {
        TActorPoolRec record;
        record.MaxUse = maxUse;
        record.Title = "strTitle";
        record.MsgString = message;
        return record;
    }
    // The values are added to what is already stored for the option and its keys, so a second call
    // raises the count instead of replacing it.
    void Request(int32_t uid, int32_t count, const std::string& key1 = "", const std::string& key2 = "") {
        TComplexActor actor;
        actor.Key1 = key1;
        actor.Key2 = key2;
        actor.Count = count;
        Borea().ChangeComplexActorBuilt(uid, actor);
    }
    // A request that was dropped leaves the local actor at its defaults, which is why tests check
    // for a Count of 0 to see that it is gone.
    TComplexActor Requested(int32_t uid, const std::string& key1 = "") const {
        TComplexActor actor;
        Borea().GetComplexActorBuilt(uid, key1, "", actor);
        return actor;
    }
    // A town of the level held by the faction in the region, which it owns.
    void Town(TFaction& faction, int32_t regionUID, int32_t level) {
        // Ownership comes first, then the town is added to the faction's own record of the region,
        // and the common region data is updated last so that it takes in the new town.
        Own(&faction, regionUID);
        TRegion* record = faction.GetRegions().Fetch(regionUID, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(0, faction.UID, rec);
        rec.Level = level;
        std::unique_ptr<TStructure> town = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_TRUE(record->AddStructure(town));
        Game->RegionCmns()->Update(regionUID, 0xFFFF);
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::unique_ptr<TStrucDefs> Strucs;
    // Read when the fixture is constructed, before a test body can change the flag.
    bool SavedDebug = USettings::FullDebug;
};

TEST_F(GameActorsTest, EachGrantRaisesTheUsedCountUpToTheRequestedOne) {
    // 5006: count 3, MaxUse 3, 2 VP upkeep a turn; 5007: MaxUse 1 below the
    // count, never granted; 5008: granted once, then dropped at its reset.
    TActorPoolRec minority = Pool(3);
    minority.Cost[astVP] = 2;
    Borea().SetActorPoolRec(5006, minority);
    Borea().SetActorPoolRec(5007, Pool(1));
    TActorPoolRec financial = Pool(1, "strLoan");
    financial.ResetFreq = 6; // dropped when (turn mod 12) + 1 is 6 or 12
    Borea().SetActorPoolRec(5008, financial);
    Request(5006, 3);
    Request(5007, 3);
    Request(5008, 1);
    Borea().SetVP(100);
    // Indexed by turn - 3. The fourth value stays 3 because the used count has reached the
    // requested one.
    const int32_t expectedUse[] = {1, 2, 3, 3};
    for (int32_t turn = 3; turn <= 6; ++turn) {
        SCOPED_TRACE(turn);
        Game->CurrentTurn = turn;
        ASSERT_TRUE(Host().CheckGameActorsTransaction());
        EXPECT_EQ(Requested(5006).InUse, expectedUse[turn - 3]);
        EXPECT_EQ(Requested(5006).Count, 3);
        EXPECT_EQ(Requested(5007).InUse, 0);
        EXPECT_EQ(Requested(5007).Count, 3);
        EXPECT_EQ(Requested(5008).InUse, turn < 5 ? 1 : 0); // turn 5: (5 mod 12) + 1 = 6
        // The charge is 2 a turn for the whole request, not per count, and goes on at turn 6 when
        // nothing more is granted: 98, 96, 94, 92.
        EXPECT_EQ(Borea().GetVP(), 100 - 2 * (turn - 2)); // the upkeep of every minority request
    }
    const std::vector<std::string> keys = MessageKeys(&Borea());
    // 5007 carries the same message key, so exactly 3 also shows that it was never announced.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "strOptionUsed"), 3);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "strLoan"), 1);
    EXPECT_EQ(Traces("Starting CheckGameActorsTransaction").size(), 4u);
    EXPECT_EQ(Traces("Ending CheckGameActorsTransaction").size(), 4u);
}

TEST_F(GameActorsTest, VolunteersAreCutToWhatMoneyAndWarSupplyPay) {
    Town(Borea(), 1, 2);
    TActorPoolRec draft = Pool(1, "strDraft");
    draft.Param1 = 400; // [2 x 400 / 100] = 8 volunteers
    draft.Cost[astMoney] = 10;
    draft.Cost[astWSU] = 1;
    Borea().SetActorPoolRec(5001, draft);
    ASSERT_EQ(Borea().GetDraftYield(400), 8);
    Request(5001, 1);
    struct Case {
        int32_t Money, WSU, Volunteers;
    } const cases[] = {{55, 9, 5}, {200, 3, 3}, {5, 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Money);
        Borea().SetInflation(0);
        Borea().SetMoney(c.Money);
        Borea().SetWSU(c.WSU);
        Borea().SetConscripts(1);
        TComplexActor fresh = Requested(5001);
        // Changes are added to the stored request, so the negated used count brings it back to 0
        // while a Count of 0 leaves the request at 1. Without this the option would already be
        // used up in the second round.
        fresh.InUse = -fresh.InUse;
        fresh.Count = 0;
        Borea().ChangeComplexActorBuilt(5001, fresh);
        ASSERT_TRUE(Host().CheckGameActorsTransaction());
        EXPECT_EQ(Borea().GetConscripts(), 1 + c.Volunteers);
        EXPECT_EQ(Borea().GetMoney(), c.Money - 10 * c.Volunteers);
        EXPECT_EQ(Borea().GetWSU(), c.WSU - c.Volunteers);
        EXPECT_EQ(Requested(5001).InUse, c.Volunteers > 0 ? 1 : 0); // none affordable: untouched
        EXPECT_EQ(Requested(5001).Count, 1);
    }
}

TEST_F(GameActorsTest, WithOneCandidateAMoveToTheThirdGoesToTheFirst) {
    Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Borea\r\nFactionTag = BBB\r\nMaxCapitalNb = 1\r\n");
    Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
    // The assignment above frees the previous definitions, so the global must be pointed at the
    // new ones before anything reads it.
    UFactionDef::FactionDefs = Defs.get();
    Town(Borea(), 1, 2);
    // Region 1 already is the capital, which leaves region 2 as the only candidate for the move.
    Town(Borea(), 2, 3);
    Borea().Capitals.UpdateValue(1, 7, false, true);
    TActorPoolRec move = Pool(1, "strCapitalMoved");
    move.Cost[astMoney] = 30;
    Borea().SetActorPoolRec(5019, move);
    Request(5019, 1);
    Borea().SetMoney(50);
    ASSERT_TRUE(Host().CheckGameActorsTransaction());
    ASSERT_EQ(Borea().Capitals.GetCount(), 1);
    EXPECT_EQ(Borea().Capitals.Keys.GetValue(0), 2);
    EXPECT_EQ(int32_t(Borea().Capitals.Values.GetValue(0)), 7); // the single capital's value
    // 50 less the price of 30.
    EXPECT_EQ(Borea().GetMoney(), 20);
    EXPECT_EQ(Requested(5019).InUse, 1);
    // Without any candidate left the request goes.
    Request(5017, 1);
    Borea().SetActorPoolRec(5017, move);
    // The capital is now in region 2, and giving region 1 to another faction takes away the last
    // town it could move to.
    Game->RegionCmns()->Fetch(1)->Owner = F(1);
    ASSERT_TRUE(Host().CheckGameActorsTransaction());
    EXPECT_EQ(Requested(5017).Count, 0);
}

TEST_F(GameActorsTest, ReinforcementsBeyondTheForcePoolAndBadRequestsAreDroppedWithoutCost) {
    USettings::FullDebug = true;
    Borea().ForcePool.UpdateValue(Brigade, 1, false, true);
    // The pool allows one brigade and this stack already holds it, so neither of the 2 requested
    // below fits.
    StackOf(&Borea(), 1, {Brigade});
    Borea().ChangeSimpleActorBuilt(Brigade, 2);
    Borea().SetMoney(500);
    Borea().SetActorPoolRec(5020, Pool(1));
    Request(5020, 1);
    ClearLog();
    ASSERT_TRUE(Host().CheckGameActorsTransaction());
    EXPECT_EQ(Borea().GetSimpleActorBuilt(Brigade), 0);
    // The full 500 shows that dropped reinforcements are not charged.
    EXPECT_EQ(Borea().GetMoney(), 500);
    EXPECT_EQ(Requested(5020).Count, 0);
    EXPECT_TRUE(Holds(HostLog(), "THost.CheckGameActorsTransaction [Foreign Entry Segment] The Faction can't alter "
                                 "Foreign Entry Borea"));
}

TEST_F(GameActorsTest, ThePostTurnResetRemovesTheGenericOptionsOnly) {
    USettings::FullDebug = true;
    Request(5030, 2, "Grain");
    Request(5050, 1, "Salt");
    Request(5024, 1);
    // Written straight into the list, bypassing Request, to get an entry with zero counts that the
    // reset reports as erroneous and still removes.
    Borea().RequestedActors.Add(5031, "Wool&NULL&0&0&NULL&NULL&NULL&0&0&0&0&0&0");
    ClearLog();
    ASSERT_TRUE(Host().ResetGenericOptionsTransaction());
    ASSERT_EQ(Borea().RequestedActors.GetCount(), 1);
    // 5024 is not a generic option and has to survive the reset.
    EXPECT_EQ(Borea().RequestedActors.Keys.GetValue(0), 5024);
    const std::vector<std::string> host = HostLog();
    EXPECT_TRUE(Holds(host, "Starting ResetGenericOptionsTransaction"));
    EXPECT_TRUE(Holds(host, "THost.ResetGenericOptionsTransaction Erroneous request for ActorUID 5031 Wool Borea"));
}

} // namespace
