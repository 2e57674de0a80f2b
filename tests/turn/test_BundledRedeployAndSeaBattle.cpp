// One hosted turn of 1855 under the module's strategic redeployment: Aster's
// Railway Staff goes by rail from the capital to Ashford at the end of the
// turn, and out in the Outer Ocean, beyond the trade areas' waters, a
// Borovian squadron and an Asterish patrol fight a naval battle. Aster's
// colony in Kaldu Hills, the Kaldu area's capital, costs it its upkeep.
#include "turn/BundledScenarioTest.h"

#include "affairs/UColonialModule.h"
#include "affairs/UGameEvent.h"
#include "core/LogLines.h"
#include "forces/UUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class BundledRedeployAndSeaBattleTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        UProfiler::LogFileNames[2] = Dir.File("battle.txt");
        USettings::rulStratRedeploy = 2; // the module's setting
    }
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        UProfiler::LogFileNames[2].clear();
        BundledScenarioTest::TearDown();
    }
    std::vector<std::string> BattleLog() const {
        UProfiler::FlushLog(2);
        if (TestSupport::ReadFile(Dir.File("battle.txt")).empty()) return {};
        return LogLines::Bodies(Dir.File("battle.txt"));
    }
    static std::vector<const TGameEvent*> Events(TFaction* faction, int32_t region) {
        std::vector<const TGameEvent*> found;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->RegionUID == region) found.push_back(events.Get(i));
        return found;
    }
};

enum : int32_t { Westhaven = 0, Ashford = 2, KalduHills = 28, OuterOcean = 38 };

TEST_F(BundledRedeployAndSeaBattleTest, AHostedTurnOf1855RedeploysByRailAndFightsAtSea) {
    // The module's settings read the scenario's rules line (Settings/Rules.opt);
    // tests/smoke/test_MadeGames.cpp hosts 1855 from make_game through zul host.
    USettings::rulReadFromScen = true;
    TGameSim& game = Load("1855");
    USettings::rulReadFromScen = false;
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    TGroup* staff = Stack(aaa, "Railway Staff");
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->StartSubSpace, Westhaven);
    EXPECT_TRUE(staff->HasSpecOrder(31));
    EXPECT_EQ(staff->RedeployTarget, Ashford);
    // The colony as the scenario file holds it.
    const TRegion* colony = aaa->GetRegions().Fetch(KalduHills, false);
    ASSERT_NE(colony, nullptr);
    EXPECT_EQ(colony->ColonialPenetration, 75);
    EXPECT_EQ(colony->ColonialStatus, 2);
    TDoubleList costs;
    game.ColonialModule()->CalcColonialCostList(costs, aaa, -1);
    ASSERT_EQ(costs.GetCount(), 1);
    const double upkeep = costs.Values.GetValue(0);
    ClearLog();
    HostScenarioTurn(game, "1855");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_FALSE(UPlatApp::TerminateRequested());
    const std::vector<std::string> host = HostLog();
    for (const std::string& line : host)
        EXPECT_TRUE(line.find("[Error") == std::string::npos && line.find("[Critical") == std::string::npos) << line;
    const auto logged = [&host](const char* text) {
        return std::any_of(host.begin(), host.end(),
                           [text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("Ending CheckStratRedeployments"));
    // The colonial rules of 1855 ran their pre-turn phase.
    EXPECT_TRUE(logged("Starting CheckColonialChanges"));
    EXPECT_TRUE(logged("Ended CheckColonialChanges"));
    // The colony's upkeep, charged at Aster's capital: the colony's cost
    // (in hundredths) rounded at random, once; and the spheres' victory
    // points, Aster being the only faction with a sphere value.
    std::vector<std::string> colonial;
    for (const TGameEvent* event : Events(aaa, Westhaven))
        if (event->Title == "strStateColonialSpending") colonial.push_back(event->Sub1);
    ASSERT_EQ(colonial.size(), 1u);
    EXPECT_TRUE(colonial[0] == std::to_string(int32_t(upkeep / 100)) ||
                colonial[0] == std::to_string(int32_t(upkeep / 100) + 1))
        << colonial[0] << " for " << upkeep;
    std::vector<std::string> prestige;
    for (const TGameEvent* event : Events(aaa, -1))
        if (event->Title.rfind("strSOIPrestige", 0) == 0)
            prestige.push_back(event->Title + "|" + event->Sub1 + "|" + event->Sub2 + "|" + event->Sub3);
    EXPECT_EQ(prestige, std::vector<std::string>{"strSOIPrestigeGain|2|" + aaa->GetName() + "|2"});
    // The colony keeps its standing through the turn.
    colony = aaa->GetRegions().Fetch(KalduHills, false);
    ASSERT_NE(colony, nullptr);
    EXPECT_EQ(colony->ColonialPenetration, 75);
    EXPECT_EQ(colony->ColonialStatus, 2);

    // The staff went by rail to Ashford, with the message there; no test
    // transport is left behind.
    EXPECT_EQ(staff->StartSubSpace, Ashford);
    EXPECT_FALSE(staff->HasSpecOrder(31));
    EXPECT_EQ(staff->RedeployTarget, -1);
    std::vector<std::string> redeployed;
    for (const TGameEvent* event : Events(aaa, Ashford))
        if (event->Title.find("Strategic redeployment finished for") != std::string::npos)
            redeployed.push_back(event->Sub1 + "|" + event->Sub2 + "|" + event->Sub3);
    EXPECT_EQ(redeployed, std::vector<std::string>{"Railway Staff|Westhaven|Ashford"});
    for (int32_t g = 0; g < aaa->Count(); ++g)
        for (int32_t u = 0; u < aaa->GetGroup(g)->Count(); ++u)
            EXPECT_NE(aaa->GetGroup(g)->GetUnit(u)->Name, "StratRedeployUnit");

    // The Outer Ocean's battle: elements picked to act under its round
    // lines ("Battle in" and the region), and each side told the outcome.
    bool fought = false, picked = false;
    for (const std::string& line : BattleLog()) {
        if (line.find("Battle in") != std::string::npos) fought = line.find("Outer Ocean") != std::string::npos;
        picked = picked || (fought && line.find("Picked:") != std::string::npos);
    }
    EXPECT_TRUE(picked);
    for (TFaction* faction : {aaa, bbb}) {
        const std::vector<const TGameEvent*> events = Events(faction, OuterOcean);
        EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                                [](const TGameEvent* e) { return e->SubType >= 23 && e->SubType <= 25; }))
            << faction->GetFactionTag();
    }
}

} // namespace
