// Relations, treaty queries and treaty rights in the advanced diplomacy
// mode: war, alliance and casus belli read from the objects in effect, the
// war object kept single, casus belli handed out, the strongest enemy,
// supporters and allies, the rights granted by treaties, entry into the land
// of a legit owner and a faction's neighbours.
#include "affairs/DiploTest.h"

#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "world/WorldTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FactionTreatiesTest : public DiploTest {
protected:
    static std::vector<std::string> Names(const TList<TFaction>& factions) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < factions.Count(); ++i)
            names.push_back(factions.Get(i)->GetName());
        return names;
    }
};

} // namespace

TEST_F(FactionTreatiesTest, WarAllianceAndCasusBelliFollowTheObjectsInEffect) {
    EXPECT_FALSE(A->IsAtWarWith(B));
    EXPECT_FALSE(A->IsAtWar());
    InEffect(A, B, OptWar);
    InEffect(B, C, OptMilitary);
    InEffect(C, A, OptCB);
    EXPECT_TRUE(A->IsAtWarWith(B));
    EXPECT_TRUE(B->IsAtWarWith(A));
    EXPECT_TRUE(A->IsEnemyOf(B));
    EXPECT_TRUE(A->IsAtWar());
    EXPECT_TRUE(B->IsAtWar());
    EXPECT_FALSE(C->IsAtWar());
    EXPECT_FALSE(A->IsAtWarWith(C));
    EXPECT_TRUE(C->IsMilitaryAllyOf(B));
    EXPECT_TRUE(B->IsMilitaryAllyOf(C));
    EXPECT_FALSE(A->IsMilitaryAllyOf(A)); // no object joins a faction to itself
    EXPECT_TRUE(A->HasCBAgainst(C));
    EXPECT_TRUE(C->HasCBAgainst(A));
    EXPECT_FALSE(C->HasCBAgainst(C));
    // Limited and total war are kinds of war objects, which these are not.
    EXPECT_FALSE(A->IsInLimitedWar());
    EXPECT_FALSE(A->IsInTotalWar());
    // A tribal faction is at war on a negative relationship, without object.
    T->AlterRelationship(A, -1, false);
    EXPECT_TRUE(T->IsAtWarWith(A));
    EXPECT_TRUE(A->IsAtWarWith(T));
    EXPECT_TRUE(T->IsAtWar());
    EXPECT_FALSE(T->IsInLimitedWar());
    // Below mode 2 the objects count for nothing.
    USettings::rulDiplomacyMode = 1;
    EXPECT_FALSE(A->IsAtWarWith(B));
    EXPECT_FALSE(A->HasCBAgainst(C));
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionTreatiesTest, TreatyQueriesSortObjectsByAttributeAndLevel) {
    InEffect(A, B, OptMilitary); // "*Military* 2"
    InEffect(B, A, OptCommerce);
    InEffect(A, B, OptWar);
    TDiploObjectRefs found;
    EXPECT_TRUE(A->GetTreatyAttribWith(found, B, "*Military*", false, 2));
    EXPECT_FALSE(A->GetTreatyAttribWith(found, B, "*Military*", false, 3));
    EXPECT_FALSE(A->GetTreatyAttribWith(found, B, "*Commerce*", false, 1)); // sent by B
    EXPECT_TRUE(A->GetTreatyAttribWith(found, B, "*Commerce*", true, 1));
    EXPECT_TRUE(B->HasTreatyAttribWith(A, "*Commerce*", false, 1));
    EXPECT_TRUE(A->GetTreatyAttribWith(found, "*Military*", 2));
    EXPECT_EQ(found.Count(), 1);
    EXPECT_EQ(A->CountTreatiesWith(B), 2); // the war left out
    TList<TFaction> enemies;
    EXPECT_EQ(B->GetWarEnemies(enemies, true, false, 1), 0); // B received the war
    EXPECT_EQ(B->GetWarEnemies(enemies, false, true, 1), 1);
    EXPECT_EQ(enemies.Get(0), A);
    EXPECT_EQ(A->CountWarEnemies(true, true, 1), 1);
    EXPECT_EQ(A->CountWarEnemies(true, true, 2), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionTreatiesTest, OfSeveralWarsBetweenTwoFactionsOneIsLeft) {
    InEffect(A, B, OptWar);
    InEffect(B, A, OptWar);
    TDiploObject* last = InEffect(A, B, OptWar);
    EXPECT_EQ(A->GetWarObject(C), nullptr);
    TDiploObject* war = A->GetWarObject(B);
    // Found one way first (A to B: the lookup finds the first of those),
    // then the other: the war from B to A is the one left.
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war->SenderUID, B->UID);
    EXPECT_EQ(Objects()->IndexOf(last), 1); // still there: never found
    EXPECT_EQ(Objects()->GetCount(), 2);
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(0, {"TFaction.GetWarObject",
                                  "At least two wars exist between these factions:", "Avalon", "Borea"})});
}

TEST_F(FactionTreatiesTest, ACasusBelliIsGivenOnceFromTheFirstOptionHoldingTheTag) {
    UProfiler::LogFileNames[1] = Dir.File("host.txt");
    EXPECT_TRUE(A->GiveCBAgainst(B, "*AutoCB*"));
    ASSERT_EQ(Objects()->GetCount(), 1);
    const TDiploObject* cb = Objects()->Get(0);
    EXPECT_EQ(cb->State, TDiploObject::StateInEffect);
    EXPECT_EQ(cb->StartTurn, 10);
    EXPECT_EQ(cb->EndTurn, 16);
    EXPECT_TRUE(A->HasCBAgainst(B));
    EXPECT_FALSE(A->GiveCBAgainst(B, "*AutoCB*"));
    UProfiler::FlushLog(1);
    const std::vector<std::string> host = LogLines::Bodies(Dir.File("host.txt"));
    UProfiler::LogFileNames[1].clear();
    EXPECT_EQ(host, std::vector<std::string>{Line(0, {"TFaction.GiveCBAgainst", "Adding", "Grievance", ":",
                                                      "Avalon", "against", "Borea"})});
    EXPECT_FALSE(A->GiveCBAgainst(C, "*AutoCBPen*"));
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(2, {"TFaction.GiveCBAgainst", "Unable to find the Auto CB item in DB."})});
}

TEST_F(FactionTreatiesTest, TheStrongestEnemyAndThePowerOfFriends) {
    InEffect(A, B, OptWar);
    InEffect(C, A, OptWar);
    B->PowerTotals = {10, 1, 6, 4, 9};
    C->PowerTotals = {20, 2, 5, 15, 2};
    EXPECT_EQ(A->FindStrongestEnemy(0), B);
    EXPECT_EQ(A->FindStrongestEnemy(1), C);
    EXPECT_EQ(A->FindStrongestEnemy(2), B);
    EXPECT_EQ(A->FindStrongestEnemy(-1), C);
    EXPECT_EQ(B->FindStrongestEnemy(-1), A); // a single enemy of power 0
    EXPECT_EQ(T->FindStrongestEnemy(-1), nullptr);
    USettings::FullDebug = true;
    EXPECT_EQ(A->FindStrongestEnemy(7), B); // every enemy counts 0: the first
    EXPECT_EQ(Log().size(), 2u);

    Objects()->Clear();
    InEffect(B, A, OptDipSupport);
    InEffect(A, C, OptDipSupport); // sent by A: no supporter of A
    InEffect(A, B, OptMilitary);
    InEffect(C, A, OptMilitary);
    TList<TFaction> list;
    A->GetDipSupporters(list);
    EXPECT_EQ(Names(list), std::vector<std::string>{"Borea"});
    A->GetMilitaryAllies(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Borea", "Cadmea"}));
    EXPECT_EQ(A->GetDipSupportersPower(), 10);
    EXPECT_EQ(A->GetMilitaryAlliesPower(), 30);
}

TEST_F(FactionTreatiesTest, TreatiesGrantRightsInTheirDirection) {
    InEffect(A, B, OptGivePassage); // A gives B passage
    InEffect(B, A, OptGetSupply);   // B takes supply from A
    EXPECT_TRUE(A->GivesPassageTo(B));
    EXPECT_FALSE(B->GivesPassageTo(A));
    EXPECT_TRUE(A->GivesSupplyTo(B));
    EXPECT_FALSE(B->GivesSupplyTo(A));
    EXPECT_FALSE(A->GivesIntelTo(B));
    EXPECT_FALSE(B->HasInvestmentRightIn(A));
    EXPECT_TRUE(B->HasInvestmentRightIn(T)); // tribal land, in every mode
    // Tribal holders pass everywhere; a tribal grantor supplies its friends.
    EXPECT_TRUE(C->GivesPassageTo(T));
    EXPECT_FALSE(T->GivesSupplyTo(C));
    T->AlterRelationship(C, 25, false);
    EXPECT_TRUE(T->GivesSupplyTo(C));

    B->UpdateRightsLists();
    EXPECT_TRUE(B->HasSupplyFrom(A));
    EXPECT_TRUE(B->HasPassageFrom(A));
    EXPECT_FALSE(B->GetsIntelFrom(A));
    EXPECT_TRUE(B->GetsIntelFrom(B));
    EXPECT_FALSE(A->HasSupplyFrom(B));
    EXPECT_TRUE(Log().empty());
}

namespace {

// Three regions in a row, 0 - 1 - 2, linked both ways, in mode 2 with the
// options of the diplomacy tests.
class TreatyAccessTest : public WorldTest, public DiploOptions {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const TFaction* faction : {A, B})
            World->RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        // The rebels' definition joins the two of the world tests.
        Dir.Write("Factions/f2.fac", "UID = 2\r\nName = Rebels\r\nFactionTag = REB\r\n");
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 2;
        DiploOptions::Write(Dir);
        World->NewDiplomacy(Dir.File("Diplomacy"));
        for (const auto& [from, to] :
             std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}, {1, 2}, {2, 1}})
            Regions->Get(from)->Links.AddLink(to);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulDiplomacyMode = SavedMode;
        WorldTest::TearDown();
    }
    TDiploObject* InEffect(const TFaction* sender, const TFaction* receiver, int32_t option) {
        TDiploObjectStruc struc;
        UDiplomacy::InitDiploObjectStruc(struc);
        struc.SenderUID = sender->UID;
        struc.ReceiverUID = receiver->UID;
        struc.DefUID = option;
        struc.State = TDiploObject::StateInEffect;
        return World->DiploObjects()->AddFromStruc(struc);
    }

    int32_t SavedMode = USettings::rulDiplomacyMode;
};

} // namespace

TEST_F(TreatyAccessTest, TheLegitOwnerKeepsOutWhomItNeitherFightsNorLetsPass) {
    Commons->Get(1)->LegitOwner = B;
    B->GetRegions().Fetch(1, true)->SetControl(50);
    EXPECT_FALSE(A->MayEnterRegion(1, false, false)); // B holds it
    EXPECT_TRUE(B->MayEnterRegion(1, false, false));  // its own
    EXPECT_TRUE(A->MayEnterRegion(0, false, false));  // no legit owner
    // Supply alone lets ships and lone leaders in.
    InEffect(A, B, OptGetSupply);
    A->UpdateRightsLists();
    EXPECT_TRUE(A->MayEnterRegion(1, true, false));
    EXPECT_TRUE(A->MayEnterRegion(1, false, true));
    EXPECT_FALSE(A->MayEnterRegion(1, false, false));
    // Passage, or war, lets everyone in.
    InEffect(B, A, OptGivePassage);
    A->UpdateRightsLists();
    EXPECT_TRUE(A->MayEnterRegion(1, false, false));
    World->DiploObjects()->Clear();
    A->UpdateRightsLists();
    InEffect(A, B, OptWar);
    EXPECT_TRUE(A->MayEnterRegion(1, false, false));
    World->DiploObjects()->Clear();
    // B's control of 49 is not enough to hold it, but without enemies of A
    // present there A stays out all the same.
    B->GetRegions().Fetch(1, true)->SetControl(49);
    EXPECT_FALSE(A->MayEnterRegion(1, false, false));
    // Under the colonial rules the region, without a colonial owner, is a
    // colonial region outside any colonial area: open to everyone.
    Dir.Write("Terrains/t0.ter", "UID = 0\r\nName = Plain\r\nKind = 0\r\n");
    TTerrainDefs terrains(Dir.File("Terrains"));
    UTerrainDef::TerrainDefs = &terrains;
    struct TRestore {
        int32_t Mode = USettings::rulColonialMode;
        ~TRestore() {
            USettings::rulColonialMode = Mode;
            UTerrainDef::TerrainDefs = nullptr;
        }
    } restore;
    USettings::rulColonialMode = 1;
    ASSERT_TRUE(Commons->IsColonialRegion(1));
    EXPECT_TRUE(A->MayEnterRegion(1, false, false));
}

TEST_F(TreatyAccessTest, NeighboursAreTheOwnersAroundTheNationalRegions) {
    TFaction* rebels = AddFaction(2);
    Commons->Get(0)->Owner = A;
    Commons->Get(1)->Owner = rebels;
    Commons->Get(2)->Owner = B;
    A->GetNationalRgns().AddValue(0);
    TList<TFaction> out;
    A->GetNeighbourFactions(out, false);
    ASSERT_EQ(out.Count(), 1); // depth 2 reaches region 2 past the rebels
    EXPECT_EQ(out.Get(0), B);
    // A faction of another kind with few national regions looks one step.
    out.Clear();
    A->SetKind(1);
    A->GetNeighbourFactions(out, false);
    EXPECT_EQ(out.Count(), 0);
    // With its presence: the regions around its records with a stack or a
    // structure as well.
    ASSERT_TRUE(Build(A, 1, 0));
    A->GetNeighbourFactions(out, true);
    EXPECT_EQ(out.Count(), 1);
    EXPECT_TRUE(Log().empty());
}
