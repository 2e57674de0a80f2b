// What objects do when they come into effect: declarations of war and their
// backfire on the victim's supporters, peace treaties with their terms
// charged against the war score, the terms' text form, and factions expelled
// from each other's regions. A created world of three regions (0 "Plain",
// 1 "Ridge", 2 "Coast"), the factions Avalon (A), Borea (B), Cadmea (C) and
// Doria (D) in diplomacy mode 2, the diplomacy tests' options and a peace
// with terms (UID 12) and a casus belli on an ally's behalf (UID 13).
#include "world/MapTest.h"

#include "affairs/DiploTest.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "database/UMerchandise.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Matches the UID written to o12.dpl in SetUp, so an object made with this option takes its
// attributes from that definition.
constexpr int32_t OptTerms = 12;

// Fixture that writes definition files to a folder, loads them into a fresh world for each test
// and points the program's global pointers at objects it owns itself. Tests put diplomacy objects
// into the world through InEffect or Treaty, then run the effects explicitly and look at
// relations, region records, messages and the log.
class DiploEffectsTest : public MapTest {
protected:
    // The order matters: files are written first, folder settings and rules are set next, the
    // definition lists are loaded and published through their global pointers, and then the world
    // is created, since it relies on those globals.
    void SetUp() override {
        MapTest::SetUp();
        WriteRegion("0.rgn", Region(0, "Plain", Square(0, 0, 100)));
        WriteRegion("1.rgn", Region(1, "Ridge", Square(200, 0, 100)));
        WriteRegion("2.rgn", Region(2, "Coast", Square(400, 0, 100)));
        const char* const mercs[] = {"Name = Money\r\nAttributes = *MoneyAsset*\r\n",
                                     "Name = VP\r\nAttributes = *VPAsset*\r\n",
                                     "Name = Diplomat\r\nAttributes = *DiplomatAsset*\r\n"};
        // The array index doubles as UID and file number, so Money is 0, VP is 1 and Diplomat is
        // 2.
        for (int uid = 0; uid < 3; ++uid)
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer",
                      "UID = " + std::to_string(uid) + "\r\n" + mercs[uid]);
        const char* const factions[] = {"Name = Avalon\r\nFactionTag = AAA\r\n", "Name = Borea\r\nFactionTag = BBB\r\n",
                                        "Name = Cadmea\r\nFactionTag = CCC\r\n", "Name = Doria\r\nFactionTag = DDD\r\n"};
        for (int uid = 0; uid < 4; ++uid)
            Dir.Write("Factions/f" + std::to_string(uid) + ".fac",
                      "UID = " + std::to_string(uid) + "\r\n" + factions[uid]);
        DiploOptions::Write(Dir);
        Dir.Write("Diplomacy/o12.dpl",
                  "UID = 12\r\nKind = 1\r\nName = Treaty\r\nAttributes = *PeaceIE*|*Peace*\r\nRemByAttribs = *War*\r\n"
                  "DIDuration = 10\r\nSubProposals = *AskReparations*|*GiveReparations*|*AskClaim*|"
                  "*AskToDemobilize*\r\n");
        Dir.Write("Diplomacy/o13.dpl", "UID = 13\r\nKind = 3\r\nName = Backlash\r\nAttributes = *AutoCBPen*|*CB*\r\n"
                                       "DIDuration = 12\r\n");
        UGlobVar::MerchandisesFolder = Dir.File("Merchandises");
        UGlobVar::DiplomacyFolder = Dir.File("Diplomacy");
        UGlobVar::ModelsFolder = Dir.File("Models");
        UGlobVar::UnitsFolder = Dir.File("Units");
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 2;
        USettings::sysIsPrototype = true; // no areas: not an error here
        Regions = std::make_unique<TRegionDefs>(RegionsFolder());
        // The relaxed setting is needed just while the regions load, so it goes back at once and
        // not in TearDown with the two rule settings.
        USettings::sysIsPrototype = SavedPrototype;
        URegionDefs::RegionDefs = Regions.get();
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        World = std::make_unique<TGameSim>(TGameSim::CreateWorld);
        UGameSim::GameSim = World.get();
        // Faction definition 0 to 3 gives A to D in that order. Each new faction also needs a
        // column in the relation matrix under its UID before relationships can be read or changed.
        for (int32_t def = 0; def < 4; ++def) {
            World->Factions()->Add(TFaction::Create(World->Factions(), def));
            World->RelationMatrix.AddColumn(World->Factions()->Get(def)->UID, TFaction::RelUnset);
        }
        A = World->Factions()->Get(0);
        B = World->Factions()->Get(1);
        C = World->Factions()->Get(2);
        D = World->Factions()->Get(3);
        Commons = World->RegionCmns();
        for (int32_t region = 0; region < 3; ++region)
            Commons->Get(region)->SetDevelopment(0);
        // Objects made by InEffect therefore start on turn 10 and end on turn 20, unless a test
        // moves the turn first.
        World->CurrentTurn = 10;
        // Drops whatever loading logged, because some tests compare the complete log with an
        // expected list.
        ClearLog();
    }
    // Undoes SetUp from the top down: the world goes while the definition lists still exist, then
    // the global pointers are cleared before the lists they point to are freed. A global left set
    // would dangle into the next test.
    void TearDown() override {
        UGameSim::GameSim = nullptr;
        World.reset();
        UFactionDef::FactionDefs = nullptr;
        URegionDefs::RegionDefs = nullptr;
        FactionDefs.reset();
        Regions.reset();
        UGlobVar::MerchandisesFolder.clear();
        UGlobVar::DiplomacyFolder.clear();
        UGlobVar::ModelsFolder.clear();
        UGlobVar::UnitsFolder.clear();
        // This static index outlives the world, so it is put back to -1 or the next test would
        // start with entries from these merchandise files.
        UMerchandise::AssetMercIndex.fill(-1);
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        USettings::rulDiplomacyMode = SavedDiplomacyMode;
        MapTest::TearDown();
    }

    // Places an object straight into the game-wide list as already in effect, skipping the
    // proposal and its acceptance. The tests call ApplyGameEffects themselves when they want the
    // consequences.
    TDiploObject* InEffect(const TFaction* sender, const TFaction* receiver, int32_t option, int32_t warscore = 0) {
        TDiploObjectStruc struc;
        UDiplomacy::InitDiploObjectStruc(struc);
        struc.SenderUID = sender->UID;
        struc.ReceiverUID = receiver->UID;
        struc.DefUID = option;
        struc.State = TDiploObject::StateInEffect;
        struc.StartTurn = World->CurrentTurn;
        struc.EndTurn = World->CurrentTurn + 10;
        struc.Warscore = warscore;
        return World->DiploObjects()->AddFromStruc(struc);
    }
    // Region values are victory points x 10 here; B owns the region.
    void OwnedByB(int32_t region, int32_t value) const {
        // Integer division, so pass multiples of ten: a value of 60 becomes 6 victory points and
        // 10 becomes 1.
        Commons->Get(region)->VP = value / 10;
        Commons->Get(region)->Owner = B;
        // Fetch is called with true where the faction may have no record for the region yet; with
        // false the result can be null.
        B->GetRegions().Fetch(region, true)->SetControl(60);
    }
    // Compares message keys and not their text, so the checks don't depend on wording. It tells
    // whether a message came, not how often.
    static bool Received(const TFaction* faction, const std::string& key) {
        const std::vector<std::string> keys = DiploOptions::MessageKeys(faction);
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    // The tag is looked up through each object's definition; objects whose definition can't be
    // found are not counted.
    int32_t CountWithAttrib(const std::string& tag) const {
        int32_t count = 0;
        for (int32_t i = 0; i < World->DiploObjects()->GetCount(); ++i) {
            const TDiplomacyDef* def = World->DiploObjects()->Get(i)->FindDef();
            if (def && def->HasAttrib(tag)) ++count;
        }
        return count;
    }
    bool HasLogLine(const std::string& text) const {
        for (const std::string& line : Log())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // A peace treaty from A to B with the terms, both it and the war at the score.
    TDiploObject* Treaty(int32_t warscore) {
        // The war has to exist as well, since a peace without one is logged and stops before any
        // term is charged.
        InEffect(A, B, DiploOptions::OptWar, warscore);
        TDiploObject* treaty = InEffect(A, B, OptTerms, warscore);
        treaty->SetReparations(true, 100, 12);
        TDoubleList claims;
        // Each claim pairs a region with its value, 10 for Plain and 60 for Ridge, the same
        // figures the tests pass to OwnedByB. The order counts, because charging starts from the
        // last claim.
        claims.Add(0, 10);
        claims.Add(1, 60);
        treaty->SetClaims(true, claims);
        return treaty;
    }

    // The definition lists are declared before the world, so even the implicit destruction of
    // members would free the world first.
    std::unique_ptr<TRegionDefs> Regions;
    std::unique_ptr<TFactionDefs> FactionDefs;
    std::unique_ptr<TGameSim> World;
    TRegionCmns* Commons = nullptr;
    // Borrowed from World, which owns the factions; they are invalid once TearDown resets it.
    TFaction *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr;

private:
    // These initialisers run when the fixture is constructed, before SetUp changes the settings,
    // so they hold the values to restore.
    bool SavedPrototype = USettings::sysIsPrototype;
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
    int32_t SavedDiplomacyMode = USettings::rulDiplomacyMode;
};

} // namespace

TEST_F(DiploEffectsTest, TermsAreReadFromTheirBlocksAskBeforeGive) {
    TDiploObject* treaty = InEffect(A, B, OptTerms);
    // Starting at -1 shows that reading a missing term really writes zeros and doesn't leave the
    // arguments alone.
    int32_t first = -1, second = -1;
    treaty->GetReparations(first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // Give is stored first on purpose: the read below still returns 100 and 12 from the Ask block,
    // so the order in the text doesn't decide.
    treaty->SetReparations(false, 7, 3);
    treaty->SetReparations(true, 100, 12);
    // A block is its tag, the two values joined by an ampersand, and the same tag again. A second
    // setter with another tag appends its block and keeps the first.
    EXPECT_EQ(treaty->Params, "*GiveReparations*7&3*GiveReparations**AskReparations*100&12*AskReparations*");
    treaty->GetReparations(first, second);
    EXPECT_EQ(first, 100);
    EXPECT_EQ(second, 12);
    // Tags are matched without regard to case.
    EXPECT_TRUE(treaty->HasParam("*askreparations*"));
    EXPECT_FALSE(treaty->HasParam("*AskClaim*"));

    // Damaged or partial blocks still give numbers: a value that is no number or is absent reads
    // as 0, Ask wins over Self, and a block without its closing tag is read to the end of the
    // text.
    struct Case {
        const char* Params;
        int32_t First, Second;
    } const cases[] = {{"*SelfDemobilize*4&x*SelfDemobilize*", 4, 0},
                       {"*AskToDemobilize*5*AskToDemobilize**SelfDemobilize*1&2*SelfDemobilize*", 5, 0},
                       {"*AskToDemobilize*&9", 0, 9}};
    for (const Case& c : cases) {
        treaty->Params = c.Params;
        treaty->GetDemobilization(first, second);
        EXPECT_EQ(first, c.First) << c.Params;
        EXPECT_EQ(second, c.Second) << c.Params;
    }

    treaty->Params.clear();
    TList<TFaction> nations;
    nations.Add(C);
    nations.Add(D);
    treaty->SetFreeNations(false, nations);
    TIntList out;
    treaty->GetFreeNations(out);
    EXPECT_EQ(out.ToFieldText(), std::to_string(C->UID) + "|" + std::to_string(D->UID) + "|");
    // The list still holds the two nations from the call above, so a count of 0 also proves that
    // reading an absent term empties it.
    treaty->GetClaims(out);
    EXPECT_EQ(out.Count(), 0);
}

TEST_F(DiploEffectsTest, PeaceTermsAreChargedAgainstTheWarScoreFromTheLastClaim) {
    OwnedByB(0, 10);
    OwnedByB(1, 60);
    TDiploObject* treaty = Treaty(110);
    // The balance counts the full price of the terms, 116 against a score of 110, so it is -6. It
    // may be negative, and nothing is dropped until the effects are applied.
    EXPECT_EQ(treaty->GetPeaceBalance(), 110 - (46 + 60 + 10));
    std::string text;
    treaty->GetProposalText(text);
    // Counts a marker byte and not words, so the check holds whatever the text's wording.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\xA7'), 3);

    // The order of charging shows in the outcome. Taking Plain first would leave 64 - 10 = 54, too
    // little for Ridge at 60; starting from the last claim, Ridge is paid and Plain is the one
    // dropped.
    treaty->ApplyGameEffects(World->DiploObjects());
    // Reparations 46 (64 left), Ridge 60 (4 left), Plain dropped (4 < 10).
    EXPECT_TRUE(Received(A, "strDiploReceiveReparations"));
    EXPECT_TRUE(Received(B, "strDiploGiveReparations"));
    // The score left after the terms, 110 - 46 - 60 = 4, goes into the relationship between the
    // two sides.
    EXPECT_EQ(A->GetRelationship(B, true), 4);
    // Either legitimate ownership or the transferred control of 60 is accepted. The second half is
    // evaluated just when A is not the legitimate owner.
    EXPECT_EQ(Commons->Get(1)->LegitOwner == A || A->GetRegions().Fetch(1, false)->GetControl() == 60, true);
    EXPECT_EQ(A->GetRegions().Fetch(0, true)->GetControl(), 0);
    EXPECT_EQ(B->GetRegions().Fetch(0, false)->GetControl(), 60);
    // Cadmea has no part in the war or the treaty, so this shows that the change of owner is also
    // announced to outsiders.
    EXPECT_TRUE(Received(C, "strDiploRegionChangesOwner"));
    // The war is over: removed by the treaty.
    EXPECT_EQ(CountWithAttrib("*War*"), 0);
    EXPECT_TRUE(Received(A, "strDiploObjIEDeprecated"));
}

TEST_F(DiploEffectsTest, AWarScoreTooSmallDropsEveryClaim) {
    OwnedByB(0, 10);
    OwnedByB(1, 60);
    // Reparations take 46 of the 50, and the 4 left cover neither Ridge at 60 nor Plain at 10.
    TDiploObject* treaty = Treaty(50);
    treaty->ApplyGameEffects(World->DiploObjects());
    EXPECT_EQ(A->GetRelationship(B, true), 4); // 50 - 46
    EXPECT_EQ(B->GetRegions().Fetch(0, false)->GetControl(), 60);
    EXPECT_EQ(B->GetRegions().Fetch(1, false)->GetControl(), 60);
    EXPECT_FALSE(Received(C, "strDiploRegionChangesOwner"));
}

TEST_F(DiploEffectsTest, APeaceWithoutWarOrWithTermsTheWrongWayRoundStops) {
    // No war is added here, so the treaty must stop at its first check, with relations and
    // messages untouched.
    TDiploObject* treaty = InEffect(A, B, OptTerms, 110);
    treaty->SetReparations(true, 100, 12);
    treaty->ApplyGameEffects(World->DiploObjects());
    EXPECT_TRUE(HasLogLine("Peace proposal, without a War found between"));
    EXPECT_TRUE(HasLogLine("Avalon"));
    EXPECT_EQ(A->GetRelationship(B, true), 0);
    EXPECT_FALSE(Received(A, "strDiploReceiveReparations"));

    ClearLog();
    // Without this the earlier Ask block would stay in the text and, being read before Give, would
    // hide the wrong-way term.
    treaty->Params.clear();
    treaty->SetReparations(false, 100, 12); // offered by the winner
    // With a war present the first check passes, and the run gets as far as the check of the
    // terms' direction.
    InEffect(A, B, DiploOptions::OptWar, 110);
    treaty->ApplyGameEffects(World->DiploObjects());
    EXPECT_TRUE(HasLogLine("Peace proposal, erroneous logic in Peace Treaty - Reparations / Give"));
    EXPECT_EQ(CountWithAttrib("*War*"), 1); // stopped before the removals
    EXPECT_EQ(A->GetRelationship(B, true), 0);

    // Only the game-wide list applies effects.
    ClearLog();
    // Passing a faction's own proposal list in place of the world's must do nothing but log one
    // line, which the comparison of the whole log confirms.
    treaty->ApplyGameEffects(A->DiploProposals.get());
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TDiploObject.ApplyGameEffects",
                                                        "Apply Game Effects should only be used by the GameSim List"})}));
}

TEST_F(DiploEffectsTest, ADeclarationOfWarMakesAWarAndBackfiresOnTheVictimsSupporters) {
    A->SetVP(1250);
    B->SetVP(100);
    A->AlterRelationship(B, 10, false);
    // The two supporters differ in kind, diplomatic for Cadmea and military for Doria. Both gain a
    // casus belli against A, but the backfire on relations hits Cadmea alone.
    InEffect(C, B, DiploOptions::OptDipSupport);
    InEffect(D, B, DiploOptions::OptMilitary); // "*Military* 2"
    // Taken before the declaration, so the later check measures just the drop of 25 and not
    // whatever the relation was beforehand.
    const int32_t cToA = C->GetRelationship(A, true);

    EXPECT_TRUE(A->DeclareWarTo(B));
    // One war object, sent by A, puts both sides at war; the lookup works in either direction.
    EXPECT_TRUE(A->IsAtWarWith(B));
    EXPECT_TRUE(B->IsAtWarWith(A));
    const TDiploObject* war = A->GetWarObject(B);
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war->SenderUID, A->UID);
    EXPECT_EQ(war->State, TDiploObject::StateInEffect);
    EXPECT_EQ(war->Params, "");
    // The earlier 10 doesn't soften the result: simply subtracting 25 would have given -15.
    EXPECT_EQ(A->GetRelationship(B, true), -25);
    EXPECT_TRUE(C->HasCBAgainst(A));
    EXPECT_TRUE(D->HasCBAgainst(A));
    EXPECT_EQ(C->GetRelationship(A, true), cToA - 25);
    EXPECT_EQ(D->GetRelationship(A, true), 0);
    EXPECT_EQ(B->GetVP(), 100 - 12);
    EXPECT_TRUE(Received(C, "strGetAutoCBBehalfAlly"));
    EXPECT_TRUE(Received(C, "strSupportBackfireOur"));
    EXPECT_TRUE(Received(A, "strSupportBackfireThem"));
    EXPECT_TRUE(Received(D, "strGetAutoCBBehalfAlly"));
    EXPECT_FALSE(Received(D, "strSupportBackfireOur"));
    EXPECT_EQ(B->DiploRequests->GetCount(), 0); // the declaration itself is gone

    // Declaring war on a faction already at war must fail and leave the number of objects as it
    // was, so no second war appears.
    const int32_t objects = World->DiploObjects()->GetCount();
    EXPECT_FALSE(A->DeclareWarTo(B));
    EXPECT_EQ(World->DiploObjects()->GetCount(), objects);

    // Peace ends it: the first "*PeaceIE*" option, here removing the war.
    World->DiplomacyDefs()->Item(DiploOptions::OptPeaceIE)->RemByAttribs = "*War*";
    EXPECT_TRUE(A->MakePeaceWith(B));
    EXPECT_FALSE(A->IsAtWarWith(B));
    // With the war gone there is nothing to end, so the second call returns false.
    EXPECT_FALSE(A->MakePeaceWith(B));
}

TEST_F(DiploEffectsTest, MissingOptionsAreLogged) {
    // Overwriting the attributes of each definition leaves no option to be found by tag. The text
    // has to be parsed again after each change for the new tags to count.
    for (int32_t uid = 0; uid < World->DiplomacyDefs()->Count(); ++uid) {
        TDiplomacyDef* def = World->DiplomacyDefs()->Item(uid);
        def->Attributes = "*Nothing*";
        def->ParseAttribTexts();
    }
    EXPECT_FALSE(A->DeclareWarTo(B));
    InEffect(A, B, DiploOptions::OptWar);
    // Giving the war option its tag back makes A and B count as at war, so MakePeaceWith gets past
    // that point and fails on the missing peace option.
    World->DiplomacyDefs()->Item(DiploOptions::OptWar)->Attributes = "*War*";
    World->DiplomacyDefs()->Item(DiploOptions::OptWar)->ParseAttribTexts();
    EXPECT_FALSE(A->MakePeaceWith(B));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TFaction.DeclareWarTo", "Unable to find Declaration of War in DB."}),
                         Line(2, {"TFaction.MakePeaceWith", "Unable to find a Peace in effect item in DB."})}));
}

TEST_F(DiploEffectsTest, ExpelledFactionsLoseControlAndStacks) {
    OwnedByB(0, 10);
    TRegion* record = A->GetRegions().Fetch(0, true);
    // Borea starts at 60 and Avalon at 30. Expelling A hands its share to B, which is why B ends
    // at 90 and A at 0.
    record->SetControl(30);
    TGroup* fleet = A->CreateGroup(0, -2, "Fleet", 0, 0, false, 1); // empty: naval
    ASSERT_NE(fleet, nullptr);
    // Copied before the expulsion, which takes the stack out of the region; the fleet pointer is
    // not used afterwards.
    const std::string name = fleet->GetName();
    World->Diplomacy()->ExpelFromRegions(A, B);
    EXPECT_EQ(B->GetRegions().Fetch(0, false)->GetControl(), 90);
    EXPECT_EQ(record->GetControl(), 0);
    EXPECT_EQ(record->GetGroups().Count(), 0);
    // Stops the test when there are no events, since the next line would otherwise ask for index
    // -1.
    ASSERT_GT(A->GetGameEvents().Count(), 0);
    EXPECT_EQ(A->GetGameEvents().Get(A->GetGameEvents().Count() - 1)->Name, name);
}

// A term the war score cannot pay for is dropped from the treaty itself: the
// turn host collects nothing for it in the years after.
TEST_F(DiploEffectsTest, ADroppedTermIsNeverCollected) {
    TDiploObject* treaty = Treaty(40); // the reparations are worth 46
    // Appends the second term directly in the block format, with the same tag opening and closing
    // it.
    treaty->Params += "*AskToDemobilize*50&50*AskToDemobilize*";
    // The national regions give Borea something to demobilize. The assertion after this guards the
    // premise: if the term cost 40 or less, the score could pay for it and the test would prove
    // nothing.
    for (int32_t r : {0, 1, 2}) B->NationalRgns.AddValue(r);
    ASSERT_GT(B->CalcDemobilizationCost(50, 50), 40);
    treaty->ApplyGameEffects(World->DiploObjects());
    EXPECT_FALSE(Received(A, "strDiploReceiveReparations"));
    EXPECT_FALSE(Received(A, "strDiploAskDemobilize"));
    int32_t amount = -1, turns = -1, first = -1, second = -1;
    treaty->GetReparations(amount, turns);
    treaty->GetDemobilization(first, second);
    // Both terms must read as zeros after the treaty is applied, although Params held 100 and 12,
    // and 50 and 50, before.
    EXPECT_EQ(std::vector<int32_t>({amount, turns, first, second}), std::vector<int32_t>({0, 0, 0, 0}));

    A->SetMoney(0);
    B->SetMoney(1000);
    // Moves a full year ahead, so that a yearly payment would fall due when the host checks
    // diplomacy. The balances of 0 and 1000 would show a transfer on either side.
    World->CurrentTurn += ULocalize::CalendarTurnsPerYear();
    ASSERT_TRUE(World->Host()->CheckDiplomacy());
    EXPECT_EQ(A->GetMoney(), 0);
    EXPECT_EQ(B->GetMoney(), 1000);
    EXPECT_FALSE(Received(B, "strDiploPayReparations"));
}

// A freed nation takes its home region and the national regions next to it
// that the giver owns; in a neighbour another faction owns the giver keeps
// what it holds.
TEST_F(DiploEffectsTest, ALiberatedNationTakesOnlyTheGiversRegionsAroundItsHome) {
    Dir.Write("Diplomacy/o14.dpl", "UID = 14\r\nKind = 1\r\nName = Liberation\r\nAttributes = *PeaceIE*|*Peace*\r\n"
                                   "DIDuration = 10\r\nSubProposals = *AskFreeNation*\r\n");
    // Loads the definitions again so that option 14 exists; it has to come before the treaty that
    // refers to it.
    World->NewDiplomacy(Dir.File("Diplomacy"));
    Dir.Write("Terrains/t0.ter", "UID = 0\r\nName = Plain\r\nKind = 0\r\n");
    TTerrainDefs terrains(Dir.File("Terrains"));
    UTerrainDef::TerrainDefs = &terrains;
    // Declared after terrains and so destroyed before it: the global pointer is cleared while its
    // target still lives, even when a failed assertion leaves the test early.
    struct TReset {
        ~TReset() { UTerrainDef::TerrainDefs = nullptr; }
    } reset;
    // Makes Ridge and Coast neighbours of Plain, linked in both directions. They are not linked to
    // each other.
    for (int32_t r : {1, 2}) {
        Regions->Get(0)->Links.AddLink(r);
        Regions->Get(r)->Links.AddLink(0);
    }
    OwnedByB(0, 10);
    OwnedByB(1, 10);
    Commons->Get(2)->Owner = D;
    D->GetRegions().Fetch(2, true)->SetControl(60);
    B->GetRegions().Fetch(2, true)->SetControl(20); // the giver's foothold in Doria's region
    B->GetLegitOwnedRgns().AddValue(0);
    // The capital makes Plain Cadmea's home, from which the neighbouring national regions are
    // judged.
    C->Capitals.Add(0, 1);
    C->NationalRgns.AddValue(0);
    C->NationalRgns.AddValue(1);
    // Coast is national to Cadmea and next to its home, just like Ridge, so the owner is what
    // decides that it stays out.
    C->NationalRgns.AddValue(2);
    InEffect(A, B, DiploOptions::OptWar, 100);
    TDiploObject* treaty = InEffect(A, B, 14, 100);
    TList<TFaction> nations;
    nations.Add(C);
    treaty->SetFreeNations(true, nations);
    treaty->ApplyGameEffects(World->DiploObjects());
    ASSERT_TRUE(Received(A, "strNationLiberated"));
    for (int32_t r : {0, 1}) {
        // The record may be null if Cadmea got nothing, so it is tested before its control is
        // read. The 60 is the control Borea held.
        const TRegion* freed = C->GetRegions().Fetch(r, false);
        EXPECT_TRUE(freed && freed->GetControl() == 60) << r;
        EXPECT_EQ(B->GetRegions().Fetch(r, true)->GetControl(), 0) << r;
    }
    EXPECT_EQ(D->GetRegions().Fetch(2, true)->GetControl(), 60);
    EXPECT_EQ(B->GetRegions().Fetch(2, true)->GetControl(), 20);
    // No record and a record with zero control both mean that Cadmea gained nothing in Coast.
    const TRegion* kept = C->GetRegions().Fetch(2, false);
    EXPECT_TRUE(!kept || kept->GetControl() == 0);
}
