// The bundled module's scenarios: each loads into the whole world with no
// error or critical line, and its values hold after a write and a read.
#include "database/DbTest.h"

#include "../../tools/ModuleWorld.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatApp.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string Module = std::string(ENGINE_SOURCE_DIR) + "/modules/MOX";

class BundledScenariosTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        USettings::rulDiplomacyMode = 1;
        USettings::rulSimpleLoyalty = false;
        USettings::rulReadFromScen = false;
        World = std::make_unique<TModuleWorld>(Module);
    }
    void TearDown() override {
        World.reset();
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::rulReadFromScen = Saved.ReadFromScen;
        ULocalize::TurnsPerYear = Saved.TurnsPerYear;
        UGlobProc::DaysPerTurn = Saved.DaysPerTurn;
        DbTest::TearDown();
    }
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        for (const std::string& line : Log())
            if (line.find("[Error") != std::string::npos || line.find("[Critical") != std::string::npos)
                faults.push_back(line);
        return faults;
    }

    std::unique_ptr<TModuleWorld> World;

private:
    struct {
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        bool ReadFromScen = USettings::rulReadFromScen;
        int32_t TurnsPerYear = ULocalize::TurnsPerYear;
        int32_t DaysPerTurn = UGlobProc::DaysPerTurn;
    } Saved;
};

} // namespace

TEST_F(BundledScenariosTest, EachScenarioLoadsAndKeepsItsValues) {
    struct Case {
        std::string Name;
        int32_t Turn;
        int32_t Money;
        int32_t War;
    };
    for (const Case& c : std::vector<Case>{{"1850", 1, 600, -50}, {"1855", 61, 900, -80}}) {
        SCOPED_TRACE(c.Name);
        const std::string file = Module + "/Scens/" + c.Name + ".scn";
        std::vector<std::string> lines;
        // Plain text, not an archive.
        EXPECT_FALSE(UGlobProc::LoadTextFile(file, lines));
        ASSERT_GT(lines.size(), 51u);
        EXPECT_EQ(lines[0], "{Gamesim}");
        ClearLog();
        TGameSim& game = *World->Game;
        ASSERT_TRUE(game.UnSerialize(&lines));
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        EXPECT_FALSE(UPlatApp::TerminateRequested());
        EXPECT_EQ(game.ScenarioName, c.Name);

        // Written and read again; a scenario names itself after its file.
        game.GameFileName = file;
        std::vector<std::string> written;
        ASSERT_TRUE(game.Serialize(&written, nullptr));
        ASSERT_TRUE(game.UnSerialize(&written));
        EXPECT_EQ(Faults(), std::vector<std::string>{});

        EXPECT_EQ(game.CurrentTurn, c.Turn);
        EXPECT_EQ(game.FirstTurn, c.Turn);
        EXPECT_EQ(game.LastTurn, 120);
        EXPECT_EQ(game.ScenarioName, c.Name);
        EXPECT_EQ(game.Side1Tags, "AAA|CCC|");
        EXPECT_EQ(game.Side2Tags, "BBB|KLD|");
        EXPECT_EQ(ULocalize::TurnsPerYear, 12);
        ASSERT_EQ(game.Factions()->Count(), 7);
        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* bbb = game.GetFactionByTag("BBB");
        TFaction* ccc = game.GetFactionByTag("CCC");
        ASSERT_TRUE(aaa && bbb && ccc);
        EXPECT_EQ(game.CurrentFaction, aaa);
        EXPECT_EQ(written[1], std::to_string(aaa->UID));
        EXPECT_EQ(bbb->GetFactionFileID(), "BOR");

        // Mode-1 relationships: AAA and BBB at war, AAA and CCC not.
        EXPECT_EQ(game.RelationMatrix.GetValueByUID(aaa->UID, bbb->UID, 0), c.War);
        EXPECT_TRUE(aaa->IsAtWarWith(bbb));
        EXPECT_FALSE(aaa->IsAtWarWith(ccc));

        // Stocks, region records and structures.
        EXPECT_EQ(aaa->GetMoney(), c.Money);
        EXPECT_EQ(aaa->GetResource(4), 400);
        EXPECT_EQ(aaa->GetRegions().Fetch(4, false)->GetControl(), 90);
        const TRegion* capital = aaa->GetRegions().Fetch(0, false);
        ASSERT_NE(capital, nullptr);
        EXPECT_NE(capital->GetCity(), nullptr);
        EXPECT_NE(capital->GetHarbor(), nullptr);
        EXPECT_NE(bbb->GetRegions().Fetch(20, false)->GetFort(), nullptr);

        // Stacks: a GHQ army, a corps and a brigade with leaders of ranks
        // 3, 2 and 1, a fleet, a transport, the brigade it carries and a
        // shore battery.
        ASSERT_EQ(aaa->Count(), 7);
        TGroup* army = aaa->GetGroup(0);
        EXPECT_EQ(army->Count(), 5);
        EXPECT_TRUE(army->GetUnit(0)->IsGHQ());
        EXPECT_EQ(army->CalcGHQStackIndex(), 0);
        std::vector<int32_t> ranks;
        for (int32_t g = 0; g < 3; ++g) ranks.push_back(aaa->GetGroup(g)->GetUnit(0)->GetLeaderRank());
        EXPECT_EQ(ranks, (std::vector<int32_t>{3, 2, 1}));
        EXPECT_EQ(aaa->GetGroup(3)->StartSubSpace, 31);
        EXPECT_EQ(aaa->GetGroup(4)->StartSubSpace, 32);
        EXPECT_EQ(bbb->Count(), 4);
        EXPECT_EQ(bbb->GetGroup(0)->CalcGHQStackIndex(), 0);
        // A brigade of each side under way to a region several steps off.
        for (TGroup* moving : {aaa->GetGroup(2), bbb->GetGroup(2)}) {
            SCOPED_TRACE(moving->GetName());
            EXPECT_TRUE(moving->HasMoveOrder());
            EXPECT_NE(moving->EndSubSpace, moving->StartSubSpace);
            ASSERT_GE(moving->GetPathList().Count(), 3);
            EXPECT_EQ(moving->GetPathList().GetValue(0), moving->StartSubSpace);
            EXPECT_EQ(moving->GetPathList().GetValue(moving->GetPathList().Count() - 1), moving->EndSubSpace);
        }

        // Region commons: stocks, transport levels, a dynamic graphic; the weather.
        EXPECT_EQ(game.RegionCmns()->Get(0)->GetSupplyStock(), 120);
        EXPECT_EQ(game.RegionCmns()->Get(0)->TransportLvl, 4);
        EXPECT_EQ(game.RegionCmns()->Get(3)->TransportLvl, 2);
        EXPECT_NE(game.RegionCmns()->Get(5)->GetDynGraphicsText(), "NULL");
        EXPECT_EQ(game.Weather()->GetWeather(15), 2);
        // The region commons know the stacks read.
        EXPECT_EQ(game.RegionCmns()->Get(0)->Groups.Count(), 1);
    }
}

TEST_F(BundledScenariosTest, TheBorderCorpsDivisionAbsorbsItsChasseurs) {
    for (const std::string name : {"1850", "1855"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> lines;
        UGlobProc::LoadTextFile(Module + "/Scens/" + name + ".scn", lines);
        TGameSim& game = *World->Game;
        ASSERT_TRUE(game.UnSerialize(&lines));
        TGroup* corps = game.GetFactionByTag("AAA")->GetGroup(1);
        TUnit* division = nullptr;
        TUnit* chasseurs = nullptr;
        for (int32_t u = 0; u < corps->Count(); ++u) {
            TUnit* unit = corps->GetUnit(u);
            if (unit->UnitType == 24) division = unit;
            if (unit->UnitType == 7) chasseurs = unit;
        }
        ASSERT_TRUE(division && chasseurs);
        EXPECT_TRUE(division->IsDivision());
        const int32_t units = corps->Count();
        ClearLog();
        EXPECT_TRUE(division->Merge(chasseurs, true, false));
        EXPECT_EQ(corps->Count(), units - 1);
        EXPECT_EQ(division->Count(), 8);
        EXPECT_TRUE(division->Unmerge(false, true));
        ASSERT_EQ(corps->Count(), units);
        int32_t battalions = 0;
        for (int32_t u = 0; u < corps->Count(); ++u) battalions += corps->GetUnit(u)->UnitType == 7 ? 1 : 0;
        EXPECT_EQ(battalions, 1);
        EXPECT_EQ(division->Count(), 5);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}
