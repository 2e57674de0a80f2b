// Terrain definitions: the keys and weather records of a "ter" file, the
// battlegrounds of the database, and the getters that movement, combat and
// supply ask.
#include "DbTest.h"

#include "core/ULocalTexts.h"
#include "database/UTerrainDef.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

namespace {

const char* const WeatherTags[5] = {"Fair", "Mud", "Snow", "HarshWeather", "VHarshWeather"};

// A weather record with the given lines.
std::string Weather(int w, const std::string& lines) {
    return std::string("{") + WeatherTags[w] + "}\r\n" + lines + "{/" + WeatherTags[w] + "}\r\n";
}

std::string AllWeathers(const std::string& lines) {
    std::string text;
    for (int w = 0; w < 5; ++w)
        text += Weather(w, lines);
    return text;
}

class TerrainDefTest : public DbTest {
protected:
    void TearDown() override {
        UTerrainDef::SelectWeatherTags(true);
        USettings::weaAdvancedTerrains = SavedAdvanced;
        USettings::Winterized = SavedWinterized;
        UGameSim::GameSim = nullptr;
        DbTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("Terrains/" + name, content);
    }
    std::string Terrain(int uid, const std::string& top, const std::string& weathers) const {
        return Write("t" + std::to_string(uid) + ".ter", "UID = " + std::to_string(uid) +
                                                             "\r\nName = Terrain" + std::to_string(uid) +
                                                             "\r\n" + top + weathers);
    }
    // Terrains 0 to count - 1 with all weathers, the last one beach and fort.
    void Terrains(int count) const {
        for (int uid = 0; uid < count; ++uid)
            Terrain(uid, uid == count - 1 ? "IsBeach = 1\r\nIsFort = 1\r\n" : "",
                    AllWeathers("Ranger = 1\r\n"));
    }
    std::unique_ptr<TTerrainDefs> Load() const {
        return std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
    }
    static std::string Summary(int n, int m) {
        return Line(0, {"TTerrainDefs.Create ", std::to_string(n), " Terrains definitions loaded, out of ",
                        std::to_string(m), " terrains files."});
    }

    bool SavedAdvanced = USettings::weaAdvancedTerrains;
    std::string SavedWinterized = USettings::Winterized;
};

} // namespace

TEST_F(TerrainDefTest, TopLevelKeysAndWeatherRecords) {
    Terrain(0,
            "Kind = 1\r\nText = Open sea\r\nIsCrossing = 1\r\nIsOpenTerrain = 1\r\nIsWildTerrain = 0\r\n"
            "WeatherCategory = Deep\r\nWeatherHierarchy = 4\r\nColor = 1|2|3|4\r\n",
            Weather(0, "Ranger = 2\r\nCoastal = 5\r\nATKFire3 = 120\r\nDefFire6 = 90\r\nATKProt0 = 4\r\n"
                       "DEFProt1 = 5\r\nATKTQ2 = 6\r\nDEFTQ4 = 7\r\nHideBonus = 1\r\nRangeMod = 2\r\n"
                       "MaxRange = 3\r\nSupply = 4\r\nHarshness = 5\r\nExtraSupply = 6\r\n"
                       "Combat_Units_Quota = 7\r\nSupport_Units_Quota = 8\r\nCombat_Units_OffCost = 9\r\n"
                       "Support_Units_OffCost = 10\r\nImageName = Sea.png\r\nWeatherName = Calm\r\n") +
                Weather(1, "FatigueLevel = 2\r\nMedFoot = x\r\n") + Weather(2, "Harshness = 6\r\n") +
                Weather(3, "\r\n") + Weather(4, "\r\n"));
    Terrain(1, "", AllWeathers("\r\n"));
    auto defs = Load();
    ASSERT_EQ(defs->Count(), 2);
    const TTerrainDef& t = *defs->Get(0);
    EXPECT_EQ(t.Kind, 1);
    EXPECT_EQ(t.Name, "Terrain0");
    EXPECT_EQ(t.Text, "Open sea");
    EXPECT_TRUE(t.IsCrossing);
    EXPECT_FALSE(t.IsBeach);
    EXPECT_TRUE(t.IsOpenTerrain);
    EXPECT_FALSE(t.IsWildTerrain);
    EXPECT_EQ(t.WeatherCategory, "Deep");
    EXPECT_EQ(t.WeatherHierarchy, 4);
    EXPECT_EQ(t.Color, 0x04030201u);
    EXPECT_EQ(t.GetDayCost(0, 0), 2);
    EXPECT_EQ(t.GetDayCost(0, 10), 5);
    EXPECT_EQ(t.GetDayCost(0, 1), 3000);   // absent: impassable
    EXPECT_EQ(t.DayCost[1][2], INT32_MIN); // present, no number
    EXPECT_EQ(t.GetATKFire(0, 3, 1), 120);
    EXPECT_EQ(t.GetATKFire(0, 2, 1), 100);
    EXPECT_EQ(t.GetDEFFire(0, 6, 1), 90);
    EXPECT_EQ(t.GetATKProt(0, 0, 2), 8);
    EXPECT_EQ(t.GetDEFProt(0, 1, 1), 5);
    EXPECT_EQ(t.GetATKTQ(0, 2, 3), 18);
    EXPECT_EQ(t.GetDEFTQ(0, 4, 1), 7);
    EXPECT_EQ(t.GetHideBonus(0), 1);
    EXPECT_EQ(t.GetRangeMod(0), 2);
    EXPECT_EQ(t.GetMaxRange(0), 3);
    EXPECT_EQ(t.GetSupply(0), 4);
    EXPECT_EQ(t.GetHarshness(0), 5);
    EXPECT_EQ(t.GetFatigueLevel(0), 5); // defaults to the weather's harshness
    EXPECT_EQ(t.ExtraSupply[0], 6);
    EXPECT_EQ(t.GetCombatUnitsQuota(0), 7);
    EXPECT_EQ(t.GetSupportUnitsQuota(0), 8);
    EXPECT_EQ(t.GetCombatUnitsOffCost(0), 9);
    EXPECT_EQ(t.GetSupportUnitsOffCost(0), 10);
    EXPECT_EQ(t.GetImageName(0), "Sea.png");
    EXPECT_EQ(t.GetWeatherName(0), "Calm");
    EXPECT_EQ(t.GetFatigueLevel(1), 2);
    EXPECT_EQ(t.GetFatigueLevel(2), 6);
    // The defaults of a weather record without those keys.
    EXPECT_EQ(t.GetMaxRange(3), 99);
    EXPECT_EQ(t.GetSupply(3), 3);
    EXPECT_EQ(t.GetCombatUnitsQuota(3), 230);
    EXPECT_EQ(t.GetSupportUnitsQuota(3), 120);
    EXPECT_EQ(t.GetCombatUnitsOffCost(3), 100);
    EXPECT_EQ(t.GetSupportUnitsOffCost(3), 100);
    EXPECT_EQ(t.GetDEFFire(3, 0, 1), 100);
    EXPECT_EQ(t.GetDEFProt(3, 0, 1), 0);

    const TTerrainDef& bare = *defs->Get(1);
    EXPECT_EQ(bare.Kind, 0);
    EXPECT_EQ(bare.Text, "");
    EXPECT_FALSE(bare.IsCrossing);
    EXPECT_EQ(bare.WeatherHierarchy, 0);
    EXPECT_EQ(bare.Color, 0u);
}

TEST_F(TerrainDefTest, DayCosts) {
    Terrain(0, "",
            AllWeathers("Ranger = -999\r\nLitFoot = 0\r\nMedFoot = 4\r\nTracked = 7\r\nRailRoad = 9\r\n"));
    auto defs = Load();
    const TTerrainDef& t = *defs->Get(0);
    ClearLog();
    struct Case {
        int32_t Weather, MoveType, Days;
    };
    for (const Case& c : {Case{0, 0, 3000}, Case{0, 1, 1}, Case{0, 2, 4}, Case{4, 2, 4}, Case{0, 12, 7},
                          Case{0, 13, 9}, Case{0, 14, 3000}}) {
        SCOPED_TRACE(std::to_string(c.Weather) + " " + std::to_string(c.MoveType));
        EXPECT_EQ(t.GetDayCost(c.Weather, c.MoveType), c.Days);
    }
    for (int32_t m = 0; m < UTerrainDef::MoveTypeCount; ++m)
        EXPECT_EQ(t.GetDayCost(-1, m), 3000);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(3, {"TTerrainDef.GetDayCost", "Erroneous MoveType:", "14"})}));
}

TEST_F(TerrainDefTest, MissingWeatherRecordIsLoggedAndLeavesZeros) {
    const std::string path = Terrain(0, "",
                                     Weather(0, "MedFoot = 2\r\n") + Weather(1, "") +
                                         Weather(3, "Ranger = 1\r\n") + Weather(4, "Ranger = 1\r\n"));
    auto defs = Load();
    const TTerrainDef& t = *defs->Get(0);
    EXPECT_EQ(t.GetDayCost(1, 2), 1); // zero reads as one day
    EXPECT_EQ(t.GetSupply(1), 0);
    EXPECT_EQ(t.GetATKFire(2, 0, 1), 0);
    EXPECT_EQ(t.GetMaxRange(2), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TTerrainDefs.Create", "Missing weather", "1", path, "2"}),
                         Line(2, {"TTerrainDefs.Create", "Missing weather", "2", path, "0"}), Summary(1, 1),
                         Line(3, {"TTerrainDefs.Get", "Terrain UID", "23", "too high"}),
                         Line(3, {"TTerrainDefs.Create:", "You must define one terrain as the "
                                                          "beach battleground."}),
                         Line(3, {"TTerrainDefs.Create:", "You must define one terrain as the "
                                                          "fort battleground."}),
                         Line(3, {"TTerrainDefs.Create:", "You must define one terrain as the "
                                                          "city battleground."})}));
}

TEST_F(TerrainDefTest, FireIsCompoundedAndSubTypesClamped) {
    Terrain(0, "", AllWeathers("ATKFire6 = 120\r\nDefFire0 = 80\r\nATKProt6 = 3\r\n"));
    auto defs = Load();
    const TTerrainDef& t = *defs->Get(0);
    ClearLog();
    struct Case {
        int32_t SubType, N, ATK, DEF;
    };
    for (const Case& c :
         {Case{6, 0, 120, 100}, Case{6, 1, 120, 100}, Case{6, 2, 144, 100}, Case{6, 3, 173, 100},
          Case{9, 2, 144, 100}, Case{0, 3, 100, 51}, Case{-4, 2, 100, 64}}) {
        SCOPED_TRACE(std::to_string(c.SubType) + " " + std::to_string(c.N));
        EXPECT_EQ(t.GetATKFire(0, c.SubType, c.N), c.ATK);
        EXPECT_EQ(t.GetDEFFire(0, c.SubType, c.N), c.DEF);
    }
    EXPECT_EQ(Log(), std::vector<std::string>{}); // logged only with FullDebug
    USettings::FullDebug = true;
    EXPECT_EQ(t.GetATKFire(0, 9, 1), 120);
    EXPECT_EQ(t.GetATKProt(0, 7, 2), 6);
    EXPECT_EQ(t.GetDEFTQ(0, -1, 2), 0);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(2, {"TTerrainDef.GetATKFire", "Erroneous ModelSubType:", "9"}),
                                        Line(2, {"TTerrainDef.GetATKProt", "Erroneous ModelSubType:", "7"}),
                                        Line(2, {"TTerrainDef.GetDEFTQ", "Erroneous ModelSubType:", "-1"})}));
}

TEST_F(TerrainDefTest, SupplyFollowsTheGlobalSupplyPercentage) {
    Terrain(0, "", AllWeathers("Supply = 3\r\n"));
    auto defs = Load();
    const TTerrainDef& t = *defs->Get(0);
    EXPECT_EQ(t.GetSupply(0), 3); // no world: 100 percent
    TGameSim world;
    UGameSim::GameSim = &world;
    struct Case {
        int32_t Percent, Supply;
    };
    for (const Case& c : {Case{150, 4}, Case{250, 8}, Case{50, 2}, Case{100, 3}}) {
        world.GlobSupplyProdMod = c.Percent;
        EXPECT_EQ(t.GetSupply(0), c.Supply) << c.Percent; // halves go to the even neighbour
    }
}

TEST_F(TerrainDefTest, BattlegroundsAreTheLastFlaggedTerrainsAndUIDs23And0) {
    Terrains(24);
    Terrain(24, "IsBeach = 1\r\n", AllWeathers("Ranger = 1\r\n"));
    auto defs = Load();
    EXPECT_EQ(defs->BeachTerrain, defs->Get(24));
    EXPECT_EQ(defs->FortTerrain, defs->Get(23));
    EXPECT_EQ(defs->CityTerrain, defs->Get(23));
    EXPECT_EQ(defs->ClearTerrain, defs->Get(0));
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(25, 25)});
}

TEST_F(TerrainDefTest, ModuleWithoutCityTerrainOrWithoutAnyTerrainIsLogged) {
    Terrains(23);
    auto defs = Load();
    EXPECT_EQ(defs->CityTerrain, nullptr);
    EXPECT_EQ(
        Log(),
        (std::vector<std::string>{
            Summary(23, 23), Line(3, {"TTerrainDefs.Get", "Terrain UID", "23", "too high"}),
            Line(3, {"TTerrainDefs.Create:", "You must define one terrain as the city battleground."})}));
    ClearLog();
    TTerrainDefs none(Dir.File("none"));
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Summary(0, 0), Line(3, {"TTerrainDefs.Get", "Terrain UID", "23", "too high"}),
                  Line(3, {"TTerrainDefs.Get", "Terrain UID", "0", "too high"}),
                  Line(3, {"TTerrainDefs.Create:", "You must define one terrain as the beach battleground."}),
                  Line(3, {"TTerrainDefs.Create:", "You must define one terrain as the fort battleground."}),
                  Line(3, {"TTerrainDefs.Create:", "You must define one terrain as the city battleground."}),
                  Line(3, {"TTerrainDefs.Create:", "You must define one terrain as the clear terrain."})}));
    // The routine name fills the first column; the sentence keeps every word.
    EXPECT_NE(LogText().find("You must define one terrain as the beach battleground.\r\n"),
              std::string::npos);
}

TEST_F(TerrainDefTest, LoadingFollowsTheFrame) {
    Terrains(24);
    Terrain(30, "", "");
    const std::string bad = Write("bad.ter", "UID = zero\r\n");
    Write("dup.ter", "UID = 3\r\nName = Duplicate\r\n" + AllWeathers("Ranger = 1\r\n"));
    auto defs = Load();
    EXPECT_EQ(defs->Get(3)->Name, "Duplicate"); // listed before "t3.ter"
    EXPECT_EQ(defs->Get(24)->UID, 30);          // no sequence check: the gap shows in look-ups
    EXPECT_EQ(defs->Get(-1), nullptr);
    EXPECT_EQ(defs->Get(25), nullptr);
    const std::vector<std::string> log = Log();
    const std::vector<std::string> expected{
        Line(3, {"TTerrainDefs.Create", "Terrain UID is not a numeric in file", bad}),
        Line(0, {"TUIDObjectList.IsRedundant on UID", "3"}),
        Line(2, {"TTerrainDefs.Create", "Missing weather", "0", Dir.File("Terrains/t30.ter"), "0"}),
    };
    for (const auto& line : expected)
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    EXPECT_EQ(log.back(), Line(3, {"TTerrainDefs.Get", "Terrain UID", "25", "too high"}));
    EXPECT_EQ(log[log.size() - 2], Line(3, {"TTerrainDefs.Get", "Terrain UID", "-1", "too low"}));
}

TEST_F(TerrainDefTest, MovementKeysAndTheWeatherTagsOfTheStartUp) {
    UTerrainDef::SelectWeatherTags(false);
    Terrain(0, "",
            "{Clear}\r\nTracked = 4\r\nRailRoad = 5\r\n{/Clear}\r\n{Frozen}\r\nRanger = 2\r\n{/Frozen}\r\n"
            "{Blizzard}\r\nRanger = 3\r\n{/Blizzard}\r\n" +
                Weather(3, "Ranger = 4\r\n") + Weather(4, "Ranger = 5\r\n"));
    auto defs = Load();
    const TTerrainDef& t = *defs->Get(0);
    for (int32_t w = 1; w < 5; ++w)
        EXPECT_EQ(t.GetDayCost(w, 0), w + 1);
    EXPECT_EQ(t.GetDayCost(0, 12), 4); // "Tracked" holds type 12
    EXPECT_EQ(t.GetDayCost(0, 13), 5); // "RailRoad" holds type 13
    for (const auto& line : Log())
        EXPECT_EQ(line.find("Missing weather"), std::string::npos) << line;
    EXPECT_EQ(UTerrainDef::WeatherOpenTags[2], "{Blizzard}");
    UTerrainDef::SelectWeatherTags(true);
    EXPECT_EQ(UTerrainDef::WeatherOpenTags[0], "{Fair}");
    EXPECT_EQ(UTerrainDef::WeatherCloseTags[1], "{/Mud}");
    EXPECT_EQ(UTerrainDef::WeatherOpenTags[4], "{VHarshWeather}");
}

TEST_F(TerrainDefTest, WeatherOutsideTheFiveReadsFairAndNamesTheUnknown) {
    Terrain(0, "",
            Weather(0, "ImageName = Fair.png\r\nWeatherName = Sunny\r\nHideBonus = 2\r\n") +
                Weather(1, "ImageName = Mud.png\r\n") + Weather(2, "\r\n") + Weather(3, "\r\n") +
                Weather(4, "\r\n"));
    auto defs = Load();
    const TTerrainDef& t = *defs->Get(0);
    EXPECT_EQ(t.GetImageName(7), "Fair.png");
    EXPECT_EQ(t.GetImageName(1), "Mud.png");
    EXPECT_EQ(t.GetHideBonus(-3), 2);
    const std::string savedUnknown = ULocalTexts::strUnknown, savedWeather = ULocalTexts::strWeather2;
    ULocalTexts::strUnknown = "Unknown";
    ULocalTexts::strWeather2 = "Snow";
    EXPECT_EQ(TTerrainDefs::GetWeatherName(5), "Unknown");
    EXPECT_EQ(TTerrainDefs::GetWeatherName(-1), "Unknown");
    EXPECT_EQ(TTerrainDefs::GetWeatherName(2), "Snow");
    ULocalTexts::strUnknown = savedUnknown;
    ULocalTexts::strWeather2 = savedWeather;
}

TEST_F(TerrainDefTest, FixedSetsRanksAndCategoriesByUID) {
    struct Case {
        int32_t UID;
        bool First, Second;
        int32_t Rank;
        const char* Category;
    };
    const Case cases[] = {
        {0, true, false, 0, "Other"},
        {1, false, false, 999, "NoFreezeOcean"},
        {2, false, false, 999, "FreezeOcean"},
        {3, false, false, 999, "FreezeShallow"},
        {4, false, false, 999, "NoFreezeShallow"},
        {5, true, false, 0, "Other"},
        {6, false, true, 2, "Other"},
        {7, true, false, 1, "Other"},
        {8, false, true, 3, "Wilderness"},
        {9, false, true, 5, "Mountain"},
        {10, true, true, 999, "Other"},
        {11, false, true, 7, "Alpine"},
        {12, false, true, 0, "Marsh"},
        {13, false, false, 999, "CoastalWaters"},
        {14, false, true, 4, "Hills"},
        {15, false, true, 4, "Wooded Hills"},
        {16, false, true, 0, "Swamp"},
        {29, true, false, 0, "Other"},
        {30, false, false, 6, "Alpine"},
        {31, false, false, 0, "Other"},
        {32, true, false, 0, "Moors"},
        {40, false, false, 999, "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UID);
        TTerrainDef t;
        t.UID = c.UID;
        t.WeatherCategory = "Own";
        EXPECT_EQ(t.IsInTerrainSet(), c.First);
        EXPECT_EQ(t.IsInSecondTerrainSet(), c.Second);
        EXPECT_EQ(t.GetWeatherRank(), c.Rank);
        USettings::weaAdvancedTerrains = false;
        EXPECT_EQ(t.GetWeatherCategory(), c.Category);
        USettings::weaAdvancedTerrains = true;
        EXPECT_EQ(t.GetWeatherCategory(), "Own");
    }
}

TEST_F(TerrainDefTest, WeatherResistanceListsNameTerrainsByUID) {
    TTerrainDef t;
    t.UID = 5;
    USettings::Winterized = "";
    EXPECT_FALSE(t.IsWinterizedTerrain());
    USettings::Winterized = "3|5|";
    EXPECT_TRUE(t.IsWinterizedTerrain());
    USettings::Winterized = "15|50";
    EXPECT_FALSE(t.IsWinterizedTerrain());
    EXPECT_FALSE(t.IsTropicalizedTerrain());
    EXPECT_FALSE(t.IsDesertTrainedTerrain());
}
