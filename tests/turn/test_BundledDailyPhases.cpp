// The daily phases of regions and orders in the hosted turn of the bundled
// 1855 war: a structure of one day of work and the harbour works of Cadmea
// are completed, the Borovian foragers in Highmoor spare the defended fort
// and are overrun by Aster's patrols on the last day only, the Corby
// invalids disband themselves, the pioneers of Ashford mend its railroad and the
// recruits of Merrow complete their raising.
#include "turn/BundledScenarioTest.h"

#include "affairs/UGameEvent.h"
#include "database/UStrucDef.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t DailyMerrow = 1, DailyAshford = 2, DailyCorby = 3, DailyHighmoor = 5, DailyLarkfield = 6,
                  DailyCressa = 23;
constexpr int32_t HarbourWorksDef = 10;
// Message sub-types: a structure finished, a structure destroyed, a unit
// trained, a unit disbanded.
constexpr int32_t StrucFinished = 6, StrucDestroyed = 80, UnitTrained = 117, UnitDisbanded = 136;

class BundledDailyPhasesTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
    }
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        BundledScenarioTest::TearDown();
    }
    // The faction's messages of the sub-type in the region.
    static std::vector<TGameEvent*> Events(TFaction* faction, int32_t subType, int32_t region) {
        std::vector<TGameEvent*> found;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->SubType == subType && events.Get(i)->RegionUID == region) found.push_back(events.Get(i));
        return found;
    }
    // The faction's text messages of the key in the region.
    static std::vector<TGameEvent*> Texts(TFaction* faction, const std::string& key, int32_t region) {
        std::vector<TGameEvent*> found;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->Category == 1 && events.Get(i)->Title == key && events.Get(i)->RegionUID == region)
                found.push_back(events.Get(i));
        return found;
    }
    static TGroup* Find(TFaction* faction, const std::string& name) {
        for (int32_t g = 0; g < faction->Count(); ++g)
            if (faction->GetGroup(g)->GetName() == name) return faction->GetGroup(g);
        return nullptr;
    }
};

TEST_F(BundledDailyPhasesTest, TheScenarioHoldsTheWorksOrdersAndForcesOfTheDays) {
    TGameSim& game = Load("1855");
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    TFaction* ccc = game.GetFactionByTag("CCC");
    const TStructure* fort = aaa->GetRegions().Fetch(DailyLarkfield, false)->GetFort();
    ASSERT_NE(fort, nullptr);
    EXPECT_EQ(fort->DaysLeft, 1);
    const TStrucDef* works = UStrucDef::StrucDefs->Item(HarbourWorksDef);
    ASSERT_NE(works, nullptr);
    EXPECT_EQ(works->GetAttributeText("*LevelUp*", 1), "*NavalRepair*");
    EXPECT_EQ(game.RegionCmns()->Get(DailyAshford)->TransportLvl, 131);
    TGroup* pioneers = Find(aaa, "Ashford Pioneers");
    TGroup* invalids = Find(aaa, "Corby Invalids");
    TGroup* recruits = Find(aaa, "Merrow Recruits");
    TGroup* foragers = Find(bbb, "Borovian Foragers");
    ASSERT_TRUE(pioneers && invalids && recruits && foragers);
    EXPECT_TRUE(pioneers->HasSpecOrder(22));
    EXPECT_TRUE(invalids->HasSpecOrder(33));
    EXPECT_TRUE(recruits->GetUnit(0)->IsRaising());
    EXPECT_TRUE(foragers->GetUnit(0)->IsPillager());
    EXPECT_EQ(foragers->GetLeader(), nullptr);
    TRegion* cressa = ccc->GetRegions().Fetch(DailyCressa, false);
    ASSERT_NE(cressa, nullptr);
    ASSERT_NE(cressa->GetHarbor(), nullptr);
    EXPECT_EQ(cressa->GetHarbor()->Level, 1);
}

// The first day's building finishes the fort of one day of work at once,
// and the harbour works, which need more days, go on.
TEST_F(BundledDailyPhasesTest, TheFirstVisitCompletesAStructureOfOneDay) {
    TGameSim& game = Load("1855");
    game.CalcRegionCommons(16);
    game.Host()->Day = 1;
    ASSERT_TRUE(game.Host()->BuildStructures());
    const TStructure* fort = game.GetFactionByTag("AAA")->GetRegions().Fetch(DailyLarkfield, false)->GetFort();
    ASSERT_NE(fort, nullptr);
    EXPECT_TRUE(fort->IsBuilt());
    EXPECT_FALSE(fort->JustBuilt); // its completion effects were applied
    const TStructures& cressa = game.GetFactionByTag("CCC")->GetRegions().Fetch(DailyCressa, false)->GetStructures();
    bool works = false;
    for (int32_t s = 0; s < cressa.Count(); ++s) works = works || cressa.Get(s)->DefUID == HarbourWorksDef;
    EXPECT_TRUE(works);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(BundledDailyPhasesTest, AHostedTurnOf1855CompletesWorksRunsTheOrdersAndShiftsControl) {
    TGameSim& game = Load("1855");
    ClearHostLog();
    HostScenarioTurn(game, "1855");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    TFaction* ccc = game.GetFactionByTag("CCC");
    // The fort of one day of work is finished on the first day.
    TRegion* larkfield = aaa->GetRegions().Fetch(DailyLarkfield, false);
    ASSERT_NE(larkfield, nullptr);
    ASSERT_NE(larkfield->GetFort(), nullptr);
    EXPECT_TRUE(larkfield->GetFort()->IsBuilt());
    const std::vector<TGameEvent*> finished = Events(aaa, StrucFinished, DailyLarkfield);
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0]->Value1, 1);

    // Cadmea's harbour works raise the harbour of Cressa and are gone.
    TRegion* cressa = ccc->GetRegions().Fetch(DailyCressa, false);
    ASSERT_NE(cressa, nullptr);
    ASSERT_NE(cressa->GetHarbor(), nullptr);
    EXPECT_EQ(cressa->GetHarbor()->Level, 2);
    for (int32_t s = 0; s < cressa->GetStructures().Count(); ++s)
        EXPECT_NE(cressa->GetStructures().Get(s)->DefUID, HarbourWorksDef);
    EXPECT_EQ(Events(ccc, StrucFinished, DailyCressa).size(), 1u);

    // The foragers spare Aster's fort in Highmoor, which Aster's forces
    // defend; Aster's patrols overrun them once, on the last day, moving
    // no more than 15 points.
    TRegion* highmoor = aaa->GetRegions().Fetch(DailyHighmoor, false);
    ASSERT_NE(highmoor, nullptr);
    EXPECT_NE(highmoor->GetFort(), nullptr);
    EXPECT_TRUE(Events(aaa, StrucDestroyed, DailyHighmoor).empty());
    const std::vector<TGameEvent*> lost = Texts(bbb, "strControlLostByPatrol", DailyHighmoor);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(Texts(aaa, "strControlGainByPatrol", DailyHighmoor).size(), 1u);
    // The foragers capture nothing, so Aster's control grew meanwhile at
    // Borovia's expense; the overrun takes the rest, at most 15 points.
    const int32_t moved = std::stoi(lost[0]->Sub3);
    EXPECT_GT(moved, 0);
    EXPECT_LE(moved, 15);
    // Only the turn's last control check (its last day) overruns.
    const std::vector<std::string> log = HostLog();
    size_t lastCheck = 0, overrun = 0, overruns = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].find("Starting CheckControl") != std::string::npos) lastCheck = i;
        if (log[i].find("Patrol overrun - Region " + std::to_string(DailyHighmoor)) != std::string::npos)
            overrun = i, ++overruns;
    }
    EXPECT_EQ(overruns, 1u);
    EXPECT_GT(overrun, lastCheck);
    EXPECT_NE(Find(bbb, "Borovian Foragers"), nullptr);

    // The invalids disband themselves, one message for their one unit.
    EXPECT_EQ(Find(aaa, "Corby Invalids"), nullptr);
    EXPECT_EQ(Events(aaa, UnitDisbanded, DailyCorby).size(), 1u);

    // The pioneers mend Ashford's railroad and rest.
    EXPECT_EQ(game.RegionCmns()->Get(DailyAshford)->TransportLvl, 3);
    EXPECT_EQ(Texts(aaa, "strStrucRailRepaired", DailyAshford).size(), 1u);
    TGroup* pioneers = Find(aaa, "Ashford Pioneers");
    ASSERT_NE(pioneers, nullptr);
    EXPECT_FALSE(pioneers->HasSpecOrder(22));

    // The recruits of Merrow are trained.
    TGroup* recruits = Find(aaa, "Merrow Recruits");
    ASSERT_NE(recruits, nullptr);
    EXPECT_FALSE(recruits->GetUnit(0)->IsRaising());
    EXPECT_EQ(Events(aaa, UnitTrained, DailyMerrow).size(), 1u);
}

} // namespace
