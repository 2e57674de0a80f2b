// The colonial phase of the pre-turn sequence: its gate and log lines, the
// victory points of the spheres of influence, the colonies' money upkeep,
// and the colonial structures' penetration rise and trading-post
// extraction. Colonial area 2 holds regions 2, 3 (its capital) and 4.
#include "turn/GameWorldTest.h"

#include "affairs/UColonialModule.h"
#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/LogLines.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UFactionMod.h"
#include "platform/UPlatDialogs.h"
#include "turn/UHost.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Puts two factions into a small world and drives THost::CheckColonialChanges over it. The rule
// settings are process-wide statics, so the fixture stores them when it is constructed, SetUp
// overwrites them and TearDown puts them back. Results are read from three places: the factions'
// own figures, their event lists and the host log.
class ColonialPhaseTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The merchandise the trading post yields; its name ends up in the extraction message. No
        // file is written here for resource 9, which the failure test relies on.
        Dir.Write("Merchandises/m2.mer", "UID = 2\r\nName = Furs\r\n");
        for (int32_t region : {2, 3, 4}) Areas.Get(2)->AddValue(region);
        for (int32_t region : {5, 7}) Areas.Get(3)->AddValue(region); // no colonial area
        Areas.Get(2)->Name = "Free Lands";
        Dir.Write("Colonial/ColonialAreas.ini", "2|3\r\n");
        UGlobVar::ColonialDataFolder = Dir.File("Colonial");
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        // PlaceStructure picks a definition by its place in this list: 0 is the Post, 1 the
        // Trading Post.
        Defs = LoadStructureDefs(Dir, {"Name = Post\r\nColCPChgTurn = 20\r\nColCPChgCap = 50\r\n",
                                       "Name = Trading Post\r\nColTradePost = 100\r\n"});
        MakeGame();
        Game->NewColonialModule();
        Human = Game->Factions()->Get(0);
        Computer = Game->Factions()->Get(1);
        Human->SetKind(0);
        Computer->SetKind(0);
        USettings::rulColonialMode = 2;
        USettings::colVPGainFromColCoeff = 100;
        // With the cost per 100 at zero, a colony's upkeep comes from the region cost alone: 350
        // hundredths, or 3.5.
        USettings::colColMoneyCostsPer100H = 0;
        USettings::colColMoneyCostsPerRgnH = 350;
        Game->CurrentTurn = Game->FirstTurn = 1;
        // The fixed seed makes the random rounding and the dice repeat from run to run, so a test
        // that counts outcomes gets the same count each time.
        UGlobProc::RandSeed(21);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulColonialMode = Mode;
        USettings::colVPGainFromColCoeff = Gain;
        USettings::colColMoneyCostsPer100H = Per100;
        USettings::colColMoneyCostsPerRgnH = PerRegion;
        UProfiler::LogFileNames[1].clear();
        UGlobVar::ColonialDataFolder.clear();
        // Defs dies with the fixture, so the static pointer is cleared before it could be left
        // dangling.
        UStrucDef::StrucDefs = nullptr;
        GameWorldTest::TearDown();
    }
    // Sets one faction's standing in a region and then updates the region's common record, so that
    // it is worked out from the new status. The record is returned so that a test can go on
    // changing the penetration directly.
    TRegion* Standing(TFaction* faction, int32_t region, int32_t status, int32_t penetration) const {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        record->ColonialStatus = status;
        record->ColonialPenetration = penetration;
        Game->RegionCmns()->Update(region, 16);
        return record;
    }
    std::vector<std::string> HostLog() const { return LogLines::Bodies(Dir.File("host.txt")); }
    // Searches from the newest event back, because events of earlier calls stay in the list and
    // the tests want the latest one. Gives null when no event has the key, so a test checks the
    // pointer before its first use.
    static const TGameEvent* Told(TFaction& faction, const std::string& key) {
        TGameEvents& events = faction.GetGameEvents();
        for (int32_t i = events.Count() - 1; i >= 0; --i)
            if (events.Get(i)->Title == key) return events.Get(i);
        return nullptr;
    }
    static int32_t CountTold(TFaction& faction, const std::string& key) {
        int32_t count = 0;
        for (int32_t i = 0; i < faction.GetGameEvents().Count(); ++i)
            count += faction.GetGameEvents().Get(i)->Title == key;
        return count;
    }
    static std::vector<std::string> Texts(const TGameEvent& event) {
        return {event.Sub1, event.Sub2, event.Sub3, event.Sub4};
    }

    std::unique_ptr<TStrucDefs> Defs;

private:
    int32_t Mode = USettings::rulColonialMode, Gain = USettings::colVPGainFromColCoeff,
            Per100 = USettings::colColMoneyCostsPer100H, PerRegion = USettings::colColMoneyCostsPerRgnH;
};

TEST_F(ColonialPhaseTest, OnlyTheFullColonialRulesRunThePhase) {
    Standing(Human, 3, 2, 80);
    Human->SetMoney(100);
    THost host(Game.get());
    for (const int32_t mode : {0, 1}) {
        USettings::rulColonialMode = mode;
        EXPECT_TRUE(host.CheckColonialChanges());
        EXPECT_TRUE(HostLog().empty()) << mode;
        EXPECT_EQ(Human->GetMoney(), 100);
    }
    USettings::rulColonialMode = 2;
    EXPECT_TRUE(host.CheckColonialChanges());
    const std::vector<std::string> lines = HostLog();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "(Reporting)  Starting CheckColonialChanges");
    EXPECT_EQ(lines[1].rfind("(Reporting)  Ended CheckColonialChanges ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].substr(lines[1].size() - 3), " ms");
    EXPECT_LT(Human->GetMoney(), 100); // the colony's upkeep was paid
}

TEST_F(ColonialPhaseTest, SpheresOfInfluencePayVictoryPointsAgainstTheLeader) {
    // Outside the colonial areas, where the status update leaves them:
    // Human's value 4 at full penetration in one region gives 4, Computer's
    // value 2 under an influence modifier of -200 gives -2.
    Human->SOIList.UpdateValue(3, 4, false, false);
    Computer->SOIList.UpdateValue(3, 2, false, false);
    TFactionMod group;
    group.Modifiers.Add(203, -200);
    // Taken as a percentage, -200 takes 4 away from the value 2, which leaves the -2 asserted
    // below.
    Computer->CalcFactionModifiers(group);
    Standing(Human, 5, 2, 100);
    Standing(Computer, 7, 2, 100);
    // The influence values are worked out after the list, the modifiers and the standings are set,
    // since they depend on all three.
    Human->CalcSOIValues();
    Computer->CalcSOIValues();
    ASSERT_EQ(Human->CalcSOIPrestige(), 4);
    ASSERT_EQ(Computer->CalcSOIPrestige(), -2);
    Human->SetVP(10);
    Computer->SetVP(10);
    THost host(Game.get());
    ASSERT_TRUE(host.CheckColonialChanges());
    EXPECT_EQ(Human->GetVP(), 14);
    EXPECT_EQ(Computer->GetVP(), 8);
    EXPECT_EQ(Human->SOIChange, 4);
    EXPECT_EQ(Computer->SOIChange, -2);
    // The sum 2 over 2 factions: an average of 1.
    const TGameEvent* gain = Told(*Human, "strSOIPrestigeGain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(Texts(*gain), (std::vector<std::string>{"4", Human->GetName(), "1", ""}));
    EXPECT_EQ(gain->RegionUID, -1);
    const TGameEvent* loss = Told(*Computer, "strSOIPrestigeLoss");
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(Texts(*loss), (std::vector<std::string>{"-2", Human->GetName(), "1", ""}));
    EXPECT_EQ(Human->History->GetOverTurnsData(1053, 1), 4);
    EXPECT_EQ(Computer->History->GetOverTurnsData(1053, 1), -2);

    // A lone faction with a change leads itself; the average is its change.
    Computer->SOIList.Clear();
    Computer->CalcSOIValues();
    ASSERT_TRUE(host.CheckColonialChanges());
    EXPECT_EQ(Computer->SOIChange, 0);
    EXPECT_EQ(Texts(*Told(*Human, "strSOIPrestigeGain")), (std::vector<std::string>{"4", Human->GetName(), "4", ""}));
    // A faction whose change is zero gets no message, so the count stays at the one loss told by
    // the first call. It is left out of the average too: 4 / 1, not 4 / 2.
    EXPECT_EQ(CountTold(*Computer, "strSOIPrestigeLoss"), 1);
}

// Tells rounding from truncation: 50 x 3 / 100 = 1.5 must give 2 and 30 x 3 / 100 = 0.9 must give
// 1, where cutting off the fraction would give 1 and 0.
TEST_F(ColonialPhaseTest, TheSpheresVictoryPointsAreRoundedToTheNearest) {
    USettings::colVPGainFromColCoeff = 3;
    Standing(Human, 5, 2, 100);
    THost host(Game.get());
    struct Case {
        int32_t Value, Gain;
    } const cases[] = {{50, 2}, {30, 1}}; // [1.5] and [0.9]
    for (const Case& c : cases) {
        // The value replaces the one of the case before. Added up, 80 x 3 / 100 = 2.4 would give 2
        // in the second case, not the 1 expected.
        Human->SOIList.UpdateValue(3, c.Value, false, false);
        Human->CalcSOIValues();
        Human->SetVP(10);
        ASSERT_TRUE(host.CheckColonialChanges());
        EXPECT_EQ(Human->GetVP(), 10 + c.Gain) << c.Value;
    }
}

TEST_F(ColonialPhaseTest, TheColonyUpkeepIsRoundedAtRandom) {
    // The capital at status 2 costs 350 hundredths.
    Standing(Human, 3, 2, 80);
    Game->RegionCmns()->Get(3)->SetDevelopment(50);
    // Enough for the whole loop: 200 turns at no more than 4 each take 800 at most, so a shortage
    // of money does not affect what is paid.
    Human->SetMoney(10000);
    THost host(Game.get());
    int32_t fours = 0;
    constexpr int32_t Turns = 200;
    for (int32_t turn = 0; turn < Turns; ++turn) {
        const int32_t before = Human->GetMoney();
        ASSERT_TRUE(host.CheckColonialChanges());
        const int32_t paid = before - Human->GetMoney();
        ASSERT_TRUE(paid == 3 || paid == 4) << paid;
        fours += paid == 4;
        const TGameEvent* told = Told(*Human, "strStateColonialSpending");
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->Sub1, std::to_string(paid));
        EXPECT_EQ(told->RegionUID, -1); // no capital
    }
    // An even chance gives about 100 fours in 200 turns; the count must lie between 81 and 119. A
    // fixed rounding up or down would give 200 or 0.
    EXPECT_GT(fours, Turns * 2 / 5);
    EXPECT_LT(fours, Turns * 3 / 5);
    EXPECT_EQ(CountTold(*Computer, "strStateColonialSpending"), 0);
    Human->Capitals.UpdateValue(7, 10, false, true);
    ASSERT_TRUE(host.CheckColonialChanges());
    EXPECT_EQ(Told(*Human, "strStateColonialSpending")->RegionUID, 7);
}

TEST_F(ColonialPhaseTest, ColonialStructuresRaisePenetrationInRegionsWithoutOwner) {
    PlaceStructure(Human, 7, 0, 1);
    TRegion* record = Standing(Human, 7, 0, 25);
    THost host(Game.get());
    // The second and third rows each change one condition of the first, in which 25 + 20 = 45
    // stays under the cap. Rivals is the status the other faction gets in the region.
    struct Case {
        const char* What;
        int32_t Before, Rivals;
        bool CanRise;
    } const cases[] = {
        {"below the cap", 25, 0, true},
        {"30 + 20 is not below 50", 30, 0, false},
        {"a region with an owner", 25, 5, false},
    };
    for (const Case& c : cases) {
        // A rival status above 4 makes the other faction the region's owner and comes with a
        // penetration of 101; the other rows set both to 0.
        Standing(Computer, 7, c.Rivals, c.Rivals > 4 ? 101 : 0);
        int32_t rises = 0;
        for (int32_t turn = 0; turn < 60; ++turn) {
            // Without this reset the first rise would leave 45, and 45 + 20 = 65 is past the cap,
            // so no later turn could rise.
            record->ColonialPenetration = c.Before;
            const int32_t told = CountTold(*Human, "strStrucCPChange");
            ASSERT_TRUE(host.CheckColonialChanges());
            const bool rose = record->ColonialPenetration != c.Before;
            if (rose) {
                ++rises;
                EXPECT_EQ(record->ColonialPenetration, 45);
            }
            EXPECT_EQ(CountTold(*Human, "strStrucCPChange"), told + (rose ? 1 : 0));
        }
        // About one turn in five with Dice(100) <= 20.
        if (c.CanRise) {
            EXPECT_GT(rises, 4) << c.What;
            EXPECT_LT(rises, 24) << c.What;
        } else {
            EXPECT_EQ(rises, 0) << c.What;
        }
    }
    EXPECT_EQ(Texts(*Told(*Human, "strStrucCPChange")), (std::vector<std::string>{"Post", "R7", "", ""}));
}

TEST_F(ColonialPhaseTest, TradingPostsExtractTheRegionsResourcesForAFactionWithACapital) {
    TStructure* post = PlaceStructure(Human, 5, 1, 1);
    post->Name = "Fort Furs";
    Game->RegionCmns()->Update(5, 16);
    THost host(Game.get());
    // No capital: nothing, even with a resource.
    Game->RegionCmns()->DiscoverResource(5, 2);
    ASSERT_TRUE(host.CheckColonialChanges());
    EXPECT_EQ(Human->GetResource(2), 0);
    // A capital but no resource: nothing and no message.
    Human->Capitals.UpdateValue(7, 10, false, true);
    Game->RegionCmns()->Get(5)->DiscoveredResources.Clear();
    ASSERT_TRUE(host.CheckColonialChanges());
    EXPECT_EQ(Human->GetResource(2), 0);
    EXPECT_EQ(CountTold(*Human, "strStrucExtractRes"), 0);
    // Both: one unit each turn at "ColTradePost" 100.
    Game->RegionCmns()->DiscoverResource(5, 2);
    ASSERT_TRUE(host.CheckColonialChanges());
    ASSERT_TRUE(host.CheckColonialChanges());
    EXPECT_EQ(Human->GetResource(2), 2);
    const TGameEvent* told = Told(*Human, "strStrucExtractRes");
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->RegionUID, 5);
    EXPECT_EQ(Texts(*told), (std::vector<std::string>{"Fort Furs", "R5", "Furs", "R7"}));
}

TEST_F(ColonialPhaseTest, AFailureIsLoggedWithItsStepAndKeepsWhatWasDone) {
    // The upkeep is paid, then a trading post's resource names no
    // merchandise: the error shown as a message box fails.
    Standing(Human, 3, 2, 80);
    Human->SetMoney(100);
    Human->Capitals.UpdateValue(7, 10, false, true);
    PlaceStructure(Human, 5, 1, 1);
    Game->RegionCmns()->Update(5, 16);
    Game->RegionCmns()->DiscoverResource(5, 9);
    const int32_t savedMode = UProfiler::LogMessageMode;
    UProfiler::LogMessageMode = 1;
    // The first box fails; the phase's own error entry is shown after it.
    bool shown = false;
    // Throws for the first box alone. The later ones must succeed, or the phase could not show the
    // failure it caught. The lambda holds a reference to the local flag, so the presenter is
    // removed before that variable goes out of scope.
    UPlatDialogs::SetPresenter([&shown](const UPlatDialogs::TDialogRequest&) -> int {
        if (!shown) {
            shown = true;
            throw std::runtime_error("no such merchandise");
        }
        return UPlatDialogs::mrOk;
    });
    THost host(Game.get());
    // The result is kept, and the presenter and log mode are put back before the checks run, so
    // they are restored whatever the checks find.
    const bool done = host.CheckColonialChanges();
    UPlatDialogs::SetPresenter(nullptr);
    UProfiler::LogMessageMode = savedMode;
    EXPECT_FALSE(done);
    EXPECT_LT(Human->GetMoney(), 100);
    const std::vector<std::string> log = Log();
    // The extraction has no label of its own here: its failure is reported under Pay Upkeep.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        Line(2, {"THost.CheckColonialChanges", "Exception caught:", "no such merchandise", "Step:",
                                 "Pay Upkeep"})),
              log.end());
    const std::vector<std::string> hostLines = HostLog();
    EXPECT_TRUE(std::none_of(hostLines.begin(), hostLines.end(), [](const std::string& line) {
        return line.find("Ended CheckColonialChanges") != std::string::npos;
    }));
}

} // namespace
