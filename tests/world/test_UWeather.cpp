// The weather model: loading the weather areas and patterns, both rolls with
// a seeded generator, the seasons, the name tables and the saved block, over
// a small map of our own; and the bundled module's weather data.
#include "world/MapTest.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "turn/UGameSim.h"
#include "shell/UParticleEngine.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <memory>

namespace {

const std::string Module = TestSupport::SourceDir() + "/modules/MOX";

// The regions argument is a list of region UIDs split by "|", such as "0|1|2|3". The tests here
// give an area hierarchy 1 to make it a theater and so a weather area by default; with 0 it is
// passed over.
std::string AreaRecord(int uid, const std::string& name, int hierarchy, const std::string& regions) {
    return "{Area}\r\nUID = " + std::to_string(uid) + "\r\nName = " + name + "\r\nHierarchy = " +
           std::to_string(hierarchy) + "\r\nListParams = " + regions + "\r\n{/Area}\r\n";
}

// Joined to the area record by UID. The internal name is the first part of a pattern key, as in
// "North|January|Other", and the SOUTH mark in the harshness text is what sets the southern test
// area apart from the northern one.
std::string ExtRecord(int uid, const std::string& internalName, const std::string& harshness) {
    return "{Area}\r\nUID = " + std::to_string(uid) + "\r\nInternalName = " + internalName +
           "\r\nOverallHarshness = " + harshness + "\r\n{/Area}\r\n";
}

// The weather files and the globals the model reads, saved and restored
// around each test; the bundled terrains (UIDs: 0 "Other", 14 "Hills", 9
// "Mountain" as pattern names).
class WeatherTestBase : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Lets a weather areas file name area 0 as $areaNorth; the loading test relies on it.
        TFileParser::AddAlias("$areaNorth", "0");
        UTerrainDef::SelectWeatherTags(false);
        Terrains = std::make_unique<TTerrainDefs>(Module + "/GameData/Terrains");
        UTerrainDef::TerrainDefs = Terrains.get();
        UGlobVar::WeathersFolder = Dir.File("Weathers");
        // With twelve turns a year a turn number maps straight to a month: turn 3 is March, and
        // turn 13 is January again.
        ULocalize::TurnsPerYear = 12;
    }
    // Goes from the dependent objects to the ones they rest on. Each global pointer is cleared
    // before the object behind it is freed, so that no global is left dangling between tests.
    void TearDown() override {
        Weather.reset();
        URegionDefs::RegionDefs = nullptr;
        Regions.reset();
        UArea::Areas = nullptr;
        Areas.reset();
        UTerrainDef::TerrainDefs = nullptr;
        Terrains.reset();
        UTerrainDef::SelectWeatherTags(true);
        UGlobVar::WeathersFolder = SavedWeathers;
        ULocalize::TurnsPerYear = SavedTurns;
        USettings::sysIsPrototype = SavedPrototype;
        USettings::weaUniqueDiceRoll = SavedUnique;
        MapTest::TearDown();
    }

    // Loads the areas and the regions written so far.
    void LoadWorld() {
        // Can be called again in a test after Areas.ini or a region file is rewritten. The old
        // regions and areas go first, each global before its owner. A TWeather built earlier does
        // not follow the reload, so call Build afterwards.
        URegionDefs::RegionDefs = nullptr;
        Regions.reset();
        UArea::Areas = nullptr;
        Areas.reset();
        // The areas must be loaded and published in UArea::Areas before the regions are made,
        // since loading the regions checks them against the areas.
        Areas = std::make_unique<TAreas>(Dir.File("Areas.ini"), Dir.File("AreasExtInfos.ini"));
        UArea::Areas = Areas.get();
        // Regions outside every area are logged here, and stay outside.
        Regions = std::make_unique<TRegionDefs>(RegionsFolder());
        URegionDefs::RegionDefs = Regions.get();
    }
    void Build(TObject* owner) {
        // Clearing first means that the log afterwards holds just what the constructor wrote, so
        // tests can compare it whole.
        ClearLog();
        Weather = std::make_unique<TWeather>(owner, -1);
    }
    // The weather lines of the log, the summary of the patterns left out.
    std::vector<std::string> WeatherLog() const {
        // The summary line is found by a fixed part of its text. Tests that check the summary
        // itself compare Log() instead.
        std::vector<std::string> lines;
        for (const auto& line : Log())
            if (line.find("Weathers patterns loaded") == std::string::npos) lines.push_back(line);
        return lines;
    }

    std::unique_ptr<TTerrainDefs> Terrains;
    std::unique_ptr<TAreas> Areas;
    std::unique_ptr<TRegionDefs> Regions;
    std::unique_ptr<TWeather> Weather;
    // A member by value, so each test starts with a fresh game and a flag such as TutorialScenario
    // does not carry over.
    TGameSim GameSim;

private:
    // These initializers run when the fixture is constructed, before SetUp changes the globals, so
    // they hold the values from before the test. Moving the reads into SetUp after the changes
    // would save the test's own settings.
    std::string SavedWeathers = UGlobVar::WeathersFolder;
    int32_t SavedTurns = ULocalize::TurnsPerYear;
    bool SavedPrototype = USettings::sysIsPrototype;
    bool SavedUnique = USettings::weaUniqueDiceRoll;
};

// Regions 0 Alpha, 1 Beta (clear), 2 Gamma (hills), 3 Delta (mountains) in
// the northern theater "North" (area 0); 4 Epsilon (clear) in the southern
// theater "South" (area 1); 5 Zeta (clear) in no area.
class WeatherTest : public WeatherTestBase {
protected:
    void SetUp() override {
        WeatherTestBase::SetUp();
        // Each pair is a name and a terrain UID. The position in the list serves as both file name
        // and region UID: Gamma at position 2 becomes 2.rgn with UID 2 and terrain 14.
        const std::vector<std::pair<std::string, int>> regions = {{"Alpha", 0}, {"Beta", 0},    {"Gamma", 14},
                                                                  {"Delta", 9}, {"Epsilon", 0}, {"Zeta", 0}};
        for (size_t r = 0; r < regions.size(); ++r)
            WriteRegion(std::to_string(r) + ".rgn",
                        Region(int(r), regions[r].first,
                               "TerrainType = " + std::to_string(regions[r].second) + "\r\n"));
        // Area 2 shares region 0 with North but has hierarchy 0 and no extended record, so it
        // checks that such an area is kept out of the default weather areas.
        Dir.Write("Areas.ini", AreaRecord(0, "North", 1, "0|1|2|3") + AreaRecord(1, "South", 1, "4") +
                                   AreaRecord(2, "Nameless", 0, "0"));
        Dir.Write("AreasExtInfos.ini", ExtRecord(0, "North", "10") + ExtRecord(1, "South", "10|SOUTH"));
        LoadWorld();
    }
    void WritePatterns(const std::string& text) const { Dir.Write("Weathers/Patterns.ini", text); }
    void WriteAreas(const std::string& text) const { Dir.Write("Weathers/WeatherAreas.ini", text); }
    // A seed whose first percentage rolls are the given ones (0: any).
    static uint32_t SeedFor(int32_t first, int32_t second) {
        // Tries seeds from 1 upward until the first two rolls match. There is no upper limit, so
        // asking for a value that Dice(100) cannot give would loop forever. The search leaves the
        // generator two rolls on, so callers must seed it again with the result.
        for (uint32_t seed = 1;; ++seed) {
            UGlobProc::RandSeed(seed);
            const int32_t a = UGlobProc::Dice(100);
            const int32_t b = UGlobProc::Dice(100);
            if (a == first && (second == 0 || b == second)) return seed;
        }
    }
    // Writes one line per kind, in the order of the kind numbers 0 to 4, which the alternative
    // roll expects. The percents must hold at least five entries; {50, 20, 10, 10, 10} adds up to
    // the limits 50, 70, 80, 90 and 100.
    static std::string Five(const std::string& key, const std::vector<int>& percents) {
        static const char* const kinds[] = {"Fair", "Mud", "Snow", "Frozen", "Blizzard"};
        std::string text;
        for (size_t k = 0; k < 5; ++k)
            text += key + "|" + kinds[k] + "|" + std::to_string(percents[k]) + "\r\n";
        return text;
    }
};

} // namespace

TEST_F(WeatherTest, LoadsAreasAndPatternsAndMarksTheRegions) {
    // Covers a blank line, an alias and a plain number in one file; the blank line must not become
    // an area.
    WriteAreas("\r\n$areaNorth\r\n1\r\n");
    // The doubled separator in the second line is deliberate: the empty part is dropped and the
    // key still reads "South|July|Hills".
    WritePatterns("North|January|Other|Mud|30\r\nSouth||July|Hills|Snow|10\r\n");
    // Patterns are also read from subfolders, while the .txt file written next must be ignored.
    // That is why three keys are expected from four pattern lines.
    Dir.Write("Weathers/Sub/More.ini", "North|May|Hills|Fair|100\r\n");
    Dir.Write("Weathers/Notes.txt", "North|May|Other|Fair|100\r\n");
    Build(&GameSim);

    EXPECT_EQ(Weather->Owner, &GameSim);
    EXPECT_EQ(Weather->WeatherAreas.ToFieldText(), "0|1|");
    ASSERT_EQ(Weather->PatternKeys.Count(), 3);
    EXPECT_EQ(Weather->PatternKeys.Get(0), "North|January|Other");
    EXPECT_EQ(Weather->PatternValues.Get(0), "Mud|30");
    EXPECT_EQ(Weather->PatternKeys.Get(1), "South|July|Hills");
    EXPECT_EQ(Weather->PatternValues.Get(1), "Snow|10");
    EXPECT_EQ(Weather->PatternKeys.Get(2), "North|May|Hills");
    EXPECT_EQ(Weather->RegionWeather.ToFieldText(), "0|0|0|0|0|0|");
    // Building the weather also writes the zone into each region: North's four get 0, Epsilon gets
    // 1, and Zeta, in no area, gets -1.
    const std::vector<int32_t> zones = {0, 0, 0, 0, 1, -1};
    for (int32_t r = 0; r < 6; ++r)
        EXPECT_EQ(Regions->Get(r)->WeatherZone, zones[size_t(r)]) << r;
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TWeather.Create ", "2", " Weathers patterns loaded, from ", "2", "files."})}));
}

TEST_F(WeatherTest, WithoutAreasFileTheTheatersAreTheWeatherAreas) {
    // No weather file has been written at all here. A missing areas file falls back quietly to the
    // theaters, while one that exists but is empty is logged, as the next test shows.
    Build(&GameSim);
    EXPECT_EQ(Weather->WeatherAreas.ToFieldText(), "0|1|");
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TWeather.Create ", "0", " Weathers patterns loaded, from ", "-1", "files."})}));
}

TEST_F(WeatherTest, FaultsOfTheAreasFileAndOwnerAreLogged) {
    struct TCase {
        std::string File;
        bool Prototype;
        std::vector<std::string> Log;
    };
    // The two empty-file cases differ just in the prototype flag, which lowers the level of the
    // same message from 2 to 0. The number 7 needs no alias, so it passes parsing and is caught by
    // the area lookup, which logs its own line before the weather does.
    const std::vector<TCase> cases = {
        {"", false, {Line(2, {"TWeather.Create", "Weather definition file exists, but is empty."})}},
        {"", true, {Line(0, {"TWeather.Create", "Weather definition file exists, but is empty."})}},
        {"$areaNowhere\r\n",
         false,
         {Line(2, {"TWeather.Create", "Unable to find the UID for Weather Area of alias", "AREANOWHERE"})}},
        {"7\r\n",
         false,
         {Line(2, {"TAreas.Get", "Out of bounds Area UID", "7"}),
          Line(2, {"TWeather.Create", "Area #", "7", "has no internal name set (AreasExtInfos file)"})}},
    };
    for (const auto& c : cases) {
        WriteAreas(c.File);
        USettings::sysIsPrototype = c.Prototype;
        Build(&GameSim);
        EXPECT_EQ(WeatherLog(), c.Log) << c.File;
    }
    // An owner that is no world root.
    WriteAreas("0\r\n");
    // The areas file is valid again by now, so the owner's line is the one entry expected. The
    // object is still built, with a null Owner.
    Build(nullptr);
    EXPECT_EQ(Weather->Owner, nullptr);
    EXPECT_EQ(WeatherLog(), (std::vector<std::string>{Line(3, {"TWeather.Create", "Owner is not a GameSim"})}));
}

TEST_F(WeatherTest, StandardRollDrawsByPercentAndSpreadsThroughTheArea) {
    WriteAreas("0\r\n");
    // January, clear terrain: mud three times as likely as snow, never fair;
    // the sixth matching line (blizzard) takes no part. Keys match whatever the case.
    WritePatterns("north|JANUARY|other|Mud|30\r\nNorth|January|Other|Snow|10\r\n"
                  "North|January|Other|Fair|0\r\nNorth|January|Other|Fair|0\r\nNorth|January|Other|Fair|0\r\n"
                  "North|January|Other|Blizzard|100\r\nNorth|February|Other|Blizzard|100\r\n"
                  "North|January|Hills|Frozen|100\r\n");
    Build(&GameSim);
    // A fixed seed makes the 2000 draws the same in every run, so the ratio check below cannot
    // fail by chance from one run to the next.
    UGlobProc::RandSeed(7);
    std::map<int32_t, int32_t> counts;
    for (int32_t n = 0; n < 2000; ++n) {
        ASSERT_TRUE(Weather->CalcWeathers(13)); // turn 13: January
        // Kept for Alpha alone, as Beta copies it and would add no new information.
        ++counts[Weather->GetWeather(0)];
        // Beta has Alpha's terrain name and takes its weather.
        EXPECT_EQ(Weather->GetWeather(1), Weather->GetWeather(0));
        // Gamma (hills, rank 4) rolled frozen; clear (rank 0) below it cannot make it milder.
        EXPECT_EQ(Weather->GetWeather(2), 3);
    }
    // Must stay ahead of the next line, because reading counts[1] or counts[2] would insert a
    // missing key and change the size. Two entries mean that mud and snow were drawn and the
    // zero-percent fair lines were not.
    EXPECT_EQ(counts.size(), 2u);
    // Weights 30 and 10 give about 1500 mud and 500 snow in 2000 rolls, a ratio of 3. The margin
    // of 0.45 is roughly three standard deviations.
    EXPECT_NEAR(double(counts[1]) / counts[2], 3.0, 0.45);
    // Delta has no pattern: fair. Epsilon and Zeta lie in no weather area.
    EXPECT_EQ(Weather->GetWeather(3), 0);
    EXPECT_EQ(Weather->GetWeather(4), -1);
    EXPECT_EQ(Weather->GetWeather(5), -1);

    // A tutorial game is fair everywhere in the weather areas.
    GameSim.TutorialScenario = true;
    EXPECT_TRUE(Weather->CalcWeathers(13));
    // Gamma's frozen ground from the last roll is overwritten with fair, while the regions outside
    // the weather area keep -1 even in a tutorial.
    EXPECT_EQ(Weather->RegionWeather.ToFieldText(), "0|0|0|0|-1|-1|");
    GameSim.TutorialScenario = false;
}

TEST_F(WeatherTest, HigherRankedTerrainNeverMilderThanALowerOneBeside) {
    // Mountains (rank 5) and hills (rank 4) roll fair first; the clear
    // region (rank 0) after them rolls a blizzard and hardens both.
    Dir.Write("Areas.ini", AreaRecord(0, "North", 1, "3|2|0|1"));
    // The order of UIDs in the area's list is the order in which its regions roll, so the list
    // "3|2|0|1" puts the mountains and hills ahead of the clear ground.
    LoadWorld();
    WriteAreas("0\r\n");
    // One line with a percent of 1 is certain to be drawn, because the standard roll weighs the
    // matching lines against each other and not against 100. The test therefore needs no seed.
    WritePatterns("North|March|Other|Blizzard|1\r\nNorth|March|Hills|Fair|1\r\nNorth|March|Mountain|Fair|1\r\n");
    Build(&GameSim);
    EXPECT_TRUE(Weather->CalcWeathers(3));
    EXPECT_EQ(Weather->RegionWeather.ToFieldText(), "4|4|4|4|-1|-1|");
    // In file order the clear region rolls first, while the others have no
    // weather yet: it leaves them alone.
    Dir.Write("Areas.ini", AreaRecord(0, "North", 1, "0|1|2|3"));
    // The area list is read on loading, so the new order takes effect only after a reload and a
    // new Build. The weather files on disk are unchanged and are read again as they stand.
    LoadWorld();
    Build(&GameSim);
    EXPECT_TRUE(Weather->CalcWeathers(3));
    EXPECT_EQ(Weather->RegionWeather.ToFieldText(), "4|4|0|0|-1|-1|");
}

TEST_F(WeatherTest, NoWeatherAreaLeavesEveryRegionFair) {
    // Rewriting the file with this single record also removes South, so no theater is left to fall
    // back on.
    Dir.Write("Areas.ini", AreaRecord(0, "North", 0, "0|1|2|3"));
    LoadWorld();
    WritePatterns("North|January|Other|Mud|30\r\n");
    Build(&GameSim);
    EXPECT_TRUE(Weather->CalcWeathers(1));
    EXPECT_TRUE(Weather->CalcWeathersAlt(1));
    // With no weather area both rolls succeed and leave the starting zeros. This differs from a
    // world with some weather area, where a region outside it ends at -1.
    EXPECT_EQ(Weather->RegionWeather.ToFieldText(), "0|0|0|0|0|0|");
}

TEST_F(WeatherTest, AlternativeRollReadsTheSeverityAgainstCumulativePercents) {
    WriteAreas("0\r\n1\r\n");
    WritePatterns(Five("North|June|Other", {50, 20, 10, 10, 10}) + Five("North|June|Hills", {50, 20, 10, 10, 10}) +
                  Five("North|June|Mountain", {50, 20, 10, 10, 10}) +
                  Five("South|June|Other", {50, 20, 10, 10, 10}));
    Build(&GameSim);
    struct TCase {
        // First and Second are the wanted dice, with 0 for a second roll that does not matter.
        // South is the kind expected in Epsilon, with -2 meaning that it is not checked.
        int32_t First, Second;
        bool Unique;
        int32_t North, South;
    };
    // The limits are 50, 70, 80, 90 and 100, each included in its kind: 50 is still fair, 51 is
    // mud, 81 passes 80 and is frozen, 100 is a blizzard. In the last two cases South rolls its
    // own 20 and is fair, or with the unique roll shares North's 81 and is frozen.
    const std::vector<TCase> cases = {
        {81, 0, false, 3, -2}, {100, 0, false, 4, -2}, {50, 0, false, 0, -2}, {51, 0, false, 1, -2},
        {81, 20, false, 3, 0}, {81, 20, true, 3, 3},
    };
    for (const auto& c : cases) {
        USettings::weaUniqueDiceRoll = c.Unique;
        UGlobProc::RandSeed(SeedFor(c.First, c.Second));
        ASSERT_TRUE(Weather->CalcWeathersAlt(6));
        // North's three terrains have the same percents, so one severity must give one kind in all
        // four regions.
        for (int32_t r = 0; r < 4; ++r)
            EXPECT_EQ(Weather->GetWeather(r), c.North) << c.First << " region " << r;
        if (c.South != -2) {
            EXPECT_EQ(Weather->GetWeather(4), c.South) << c.First << " " << c.Unique;
        }
    }
    EXPECT_EQ(WeatherLog(), std::vector<std::string>{});
}

TEST_F(WeatherTest, OneSeverityRollServesEveryAreaWhenTheFirstIsUnknown) {
    WriteAreas("7\r\n0\r\n1\r\n");
    WritePatterns(Five("North|June|Other", {50, 20, 10, 10, 10}) + Five("North|June|Hills", {50, 20, 10, 10, 10}) +
                  Five("North|June|Mountain", {50, 20, 10, 10, 10}) +
                  Five("South|June|Other", {50, 20, 10, 10, 10}));
    Build(&GameSim);
    USettings::weaUniqueDiceRoll = true;
    // The second die of 20 would make South fair if it rolled for itself, so a 3 in Epsilon proves
    // that the first roll was shared.
    UGlobProc::RandSeed(SeedFor(81, 20));
    ASSERT_TRUE(Weather->CalcWeathersAlt(6));
    // The roll is made for North, the first area that exists, and serves South.
    EXPECT_EQ(Weather->RegionWeather.ToFieldText(), "3|3|3|3|3|-1|");
}

TEST_F(WeatherTest, SavedLinesOfRegionsWhoseNamesBeginWithDigits) {
    // For region 6 named "1Eta" the saved line starts with "61". Taking every leading digit as the
    // UID would give 61, which is no region; the load must still find 6.
    WriteRegion("6.rgn", Region(6, "1Eta", "TerrainType = 0\r\n"));
    LoadWorld();
    Build(&GameSim);
    Weather->SetWeather(6, 2);
    Weather->SetWeather(1, 3);
    std::vector<std::string> lines;
    ASSERT_TRUE(Weather->Serialize(&lines));
    // Regions with fair weather are left out of the block, so loading has to treat a missing
    // region as fair.
    EXPECT_EQ(lines, (std::vector<std::string>{"{Weather Patterns}", "1Beta = 3", "61Eta = 2", "{/Weather Patterns}"}));
    // Built with 1 where Build passes -1; the value comes back below as the VisibleLimit of the
    // Particles.
    TWeather loaded(&GameSim, 1);
    // Drops what the constructor logged, so that the empty log below speaks for the loading alone.
    ClearLog();
    ASSERT_TRUE(loaded.UnSerialize(&lines));
    EXPECT_EQ(loaded.RegionWeather.ToFieldText(), "0|3|0|0|0|0|2|");
    EXPECT_TRUE(Log().empty());
    ASSERT_NE(loaded.Particles, nullptr);
    EXPECT_EQ(loaded.Particles->Owner, &GameSim);
    EXPECT_EQ(loaded.Particles->VisibleLimit, 1);
}

TEST_F(WeatherTest, AlternativeRollLogsMissingAndMisorderedPatterns) {
    WriteAreas("0\r\n");
    USettings::FullDebug = true;
    // The hills list Snow before Mud. A roll of 75 falls in the third entry, 70 to 80, and gives
    // kind 2 by position although that line says Mud.
    WritePatterns(Five("North|June|Other", {50, 20, 10, 10, 10}) +
                  "North|June|Hills|Fair|50\r\nNorth|June|Hills|Snow|20\r\nNorth|June|Hills|Mud|10\r\n"
                  "North|June|Hills|Frozen|10\r\nNorth|June|Hills|Blizzard|10\r\n"
                  "North|June|Mountain|Fair|100\r\n");
    Build(&GameSim);
    UGlobProc::RandSeed(SeedFor(75, 0));
    ASSERT_TRUE(Weather->CalcWeathersAlt(6));
    // Clear: 75 passes 50 and 70, not 80: snow. Hills read their percents in
    // file order all the same: snow too. Mountains lack entries: no weather.
    EXPECT_EQ(Weather->RegionWeather.ToFieldText(), "2|2|2|-1|-1|-1|");
    // One line is logged for each entry whose name does not fit its position, here the second and
    // third of the hills. The mountains have one entry of five and get a single line, with the key
    // in capitals.
    EXPECT_EQ(WeatherLog(), (std::vector<std::string>{
                                Line(2, {"TWeather.CalcWeathers", "Data error in pattern", "Snow|20", "Region", "2"}),
                                Line(2, {"TWeather.CalcWeathers", "Data error in pattern", "Mud|10", "Region", "2"}),
                                Line(2, {"CalcWeathers", "Missing entries when searching this pattern",
                                         "NORTH|JUNE|MOUNTAIN", "when checking region", "3"}),
                            }));
}

TEST_F(WeatherTest, SeasonsFollowTheTurnsPerYearAndTheHemisphere) {
    Build(&GameSim);
    // T = 12: the north grows not in turns 1, 2, 9, 10, 11, 12; the south in 3..8.
    for (int32_t turn = 1; turn <= 12; ++turn) {
        // Turn 12 becomes 0, so it counts among the low values. That is why i <= 2 covers turns
        // 12, 1 and 2, and i >= 9 covers 9, 10 and 11.
        const int32_t i = turn % 12;
        const bool northWinter = i <= 2 || i >= 9;
        EXPECT_EQ(Weather->IsNoGrowthTurn(0, turn), northWinter) << turn;
        EXPECT_EQ(Weather->IsGrowthTurn(0, turn), !northWinter) << turn;
        EXPECT_EQ(Weather->IsNoGrowthTurn(4, turn), !northWinter) << turn;
        EXPECT_EQ(Weather->IsNoGrowthTurn(5, turn), !northWinter) << turn; // no theater: southern
        // The season turns are a narrower set than the turns without growth: three a year in each
        // hemisphere, 9 to 11 in the north and 12, 1 and 2 in the south.
        EXPECT_EQ(Weather->IsSeasonTurn(0, turn), i >= 9) << turn;
        EXPECT_EQ(Weather->IsSeasonTurn(4, turn), i <= 2) << turn;
    }
    // Four turns a year work by quarters: the north does not grow in turn 4 but does in turn 2,
    // and the season turn is 3 in the north and 4 in the south.
    ULocalize::TurnsPerYear = 4;
    EXPECT_TRUE(Weather->IsNoGrowthTurn(0, 4));
    EXPECT_FALSE(Weather->IsNoGrowthTurn(0, 2));
    EXPECT_TRUE(Weather->IsSeasonTurn(0, 3));
    EXPECT_TRUE(Weather->IsSeasonTurn(4, 4));
    ClearLog();
    // Six turns a year have no table. Both turn checks answer false and the month name is empty,
    // but just the growth check writes to the log.
    ULocalize::TurnsPerYear = 6;
    EXPECT_FALSE(Weather->IsNoGrowthTurn(0, 1));
    EXPECT_FALSE(Weather->IsSeasonTurn(0, 1));
    EXPECT_EQ(TWeather::GetMonthName(0), "");
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TWeather.IsNoGrowthTurn", "This number of turns per year (",
                                                        "6", ") is not handled"})}));
}

TEST(WeatherNames, MonthsByTurnsPerYearAndKindsByName) {
    // This test has no fixture to restore the global, so it saves the value here and puts it back
    // after the loop. The loop uses EXPECT and not ASSERT, so a mismatch cannot skip the restore.
    const int32_t saved = ULocalize::TurnsPerYear;
    struct TCase {
        int32_t Turns, Index;
        std::string Month;
    };
    // The index counts from 0 within the year. With 24 turns a month spans two indexes and with 48
    // four, so 3 is still January and 4 is February; with 4 turns index 3 is October. An index
    // equal to the turns per year gives an empty name and does not wrap round.
    const std::vector<TCase> months = {
        {4, 0, "January"},    {4, 1, "April"},     {4, 3, "October"},    {12, 0, "January"},
        {12, 8, "September"}, {12, 11, "December"}, {24, 1, "January"},  {24, 2, "February"},
        {24, 23, "December"}, {48, 3, "January"},  {48, 4, "February"}, {48, 47, "December"},
        {12, 12, ""},         {4, 4, ""},
    };
    for (const auto& c : months) {
        ULocalize::TurnsPerYear = c.Turns;
        EXPECT_EQ(TWeather::GetMonthName(c.Index), c.Month) << c.Turns << " " << c.Index;
    }
    ULocalize::TurnsPerYear = saved;
    // Names match by exact case, unlike pattern keys, and an unknown or empty name reads as fair:
    // "mud" gives 0, not 1. Two kinds have a second name, HarshWeather for 3 and VHarshWeather for
    // 4.
    const std::vector<std::pair<std::string, int32_t>> kinds = {
        {"Mud", 1},    {"Snow", 2},     {"Frozen", 3},        {"HarshWeather", 3}, {"Blizzard", 4},
        {"VHarshWeather", 4}, {"Fair", 0}, {"mud", 0}, {"", 0},
    };
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(TWeather::GetKindFromName(name), kind) << name;
}

TEST_F(WeatherTest, RegionValuesFollowTheWeather) {
    Build(&GameSim);
    const TTerrainDef& hills = *Terrains->Get(14);
    // Region 2 is on hills, so its values must equal those of terrain 14 for kind 2. The expected
    // side asks the terrain itself, which keeps the test independent of the numbers in the bundled
    // data.
    Weather->SetWeather(2, 2);
    EXPECT_EQ(Weather->GetWeatherHarshness(2), hills.GetHarshness(2));
    EXPECT_EQ(Weather->GetFatigueLevel(2), hills.GetFatigueLevel(2));
    EXPECT_EQ(Weather->GetHideBonus(2), hills.GetHideBonus(2));
    EXPECT_EQ(TWeather::GetTerrainHarshness(&hills, 4), hills.GetHarshness(4));
    EXPECT_EQ(TWeather::GetTerrainFatigueLevel(&hills, 3), hills.GetFatigueLevel(3));
    // No weather, -1, lets air missions fly at 100 percent just as fair weather does, and a
    // blizzard stops them. Frozen allows more than mud or snow.
    const std::vector<std::pair<int32_t, int32_t>> air = {{0, 100}, {1, 25}, {2, 25}, {3, 66}, {4, 0}, {-1, 100}};
    for (const auto& [kind, percent] : air) {
        Weather->SetWeather(0, kind);
        EXPECT_EQ(Weather->GetAirMissionPerc(0), percent) << kind;
    }
    // Outside the regions: no weather, and a set is refused.
    EXPECT_EQ(Weather->GetWeather(-1), -1);
    EXPECT_EQ(Weather->GetWeather(6), -1);
    ClearLog();
    Weather->SetWeather(6, 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TWeather.SetWeather", "not a valid region UID:", "6", "weather ignored"})}));
}

TEST_F(WeatherTest, SavedBlockExactLinesAndRoundTrip) {
    Build(&GameSim);
    Weather->SetWeather(1, 2);
    Weather->SetWeather(3, 4);
    Weather->SetWeather(5, -1);
    // The line already present shows that Serialize appends to the container and does not clear
    // it.
    std::vector<std::string> lines = {"before"};
    ASSERT_TRUE(Weather->Serialize(&lines));
    // Zeta's -1 is saved, since it differs from fair; Alpha, Gamma and Epsilon at 0 are not.
    EXPECT_EQ(lines, (std::vector<std::string>{"before", "{Weather Patterns}", "1Beta = 2", "3Delta = 4",
                                               "5Zeta = -1", "{/Weather Patterns}"}));
    // Loading expects the start tag as the very first line, so the extra line has to go.
    lines.erase(lines.begin());

    TWeather loaded(&GameSim, -1);
    // Region 0 has no line in the block. Its 3 must be reset to 0 by loading, or old weather would
    // survive a load.
    loaded.SetWeather(0, 3);
    ASSERT_TRUE(loaded.UnSerialize(&lines));
    EXPECT_EQ(loaded.RegionWeather.ToFieldText(), "0|2|0|4|0|-1|");
}

TEST_F(WeatherTest, SavedBlockFaultsAreLogged) {
    Build(&GameSim);
    const std::string head = "TWeather.UnSerialize";
    const std::string error = "Error while unserializing weather patterns:";
    struct TCase {
        std::vector<std::string> Lines;
        bool Result;
        std::vector<std::string> Log;
        std::string Weather;
    };
    // A bad tag or a block too short rejects everything and leaves the weather as it was. In the
    // last case the tags are accepted despite the spaces, and bad lines are skipped one by one:
    // "5Beta" sets region 5 by its number although the name differs, "2Gamma = x" reads as 0
    // without a log line, and 9 is refused by SetWeather.
    const std::vector<TCase> cases = {
        {{"{Weather Patterns}"}, false, {Line(1, {head, error, "Too few entries", "1"})}, "3|0|0|0|0|0|"},
        {{"{Weather}", "{/Weather Patterns}"},
         false,
         {Line(1, {head, error, "Wrong start tag, found:", "{Weather}", "expected:", "{Weather Patterns}"})},
         "3|0|0|0|0|0|"},
        {{" {Weather Patterns} ", "{/Weather}"},
         false,
         {Line(1, {head, error, "Wrong end tag, found:", "{/Weather}", "expected:", "{/Weather Patterns}"})},
         "3|0|0|0|0|0|"},
        {{"{Weather Patterns}", "5Beta = 3", "Gamma = x", "2Gamma = x", "9Far = 1", " {/Weather Patterns} "},
         true,
         {Line(1, {head, error, "no UID found in string", "Gamma = x", "weather ignored"}),
          Line(2, {"TWeather.SetWeather", "not a valid region UID:", "9", "weather ignored"})},
         "0|0|0|0|0|3|"},
    };
    for (const auto& c : cases) {
        // Each case starts with a 3 in region 0, which tells a rejected block, where it stays,
        // from an accepted one, where it becomes 0.
        Weather->RegionWeather.SetFromText("3|0|0|0|0|0|");
        ClearLog();
        EXPECT_EQ(Weather->UnSerialize(&c.Lines), c.Result) << c.Lines.front();
        EXPECT_EQ(Log(), c.Log) << c.Lines.front();
        EXPECT_EQ(Weather->RegionWeather.ToFieldText(), c.Weather) << c.Lines.front();
    }
    ClearLog();
    EXPECT_FALSE(Weather->Serialize(nullptr));
    EXPECT_FALSE(Weather->UnSerialize(nullptr));
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TWeather.Serialize", "Uninialized container data"}),
                                               Line(3, {head, error, "Uninialized container data"})}));
}

// The kinds kept beside the lines read as the lines do after every kind of
// edit: through SetKind, through the list's own writes and copies, and past a
// line that is no integer (which raises as GetValue does).
TEST(RegionWeatherList, KeptKindsReadAsTheLines) {
    TRegionWeatherList list;
    // GetValue reads the line itself and is the reference for KindAt. Where it raises, KindAt must
    // raise the same type. The lambda is bound to list, so a copy is checked only once it has been
    // assigned back.
    const auto expectSame = [&list](const std::string& step) {
        for (int32_t r = 0; r < list.Count(); ++r) {
            int32_t plain = 0;
            bool plainRaises = false;
            try {
                plain = list.GetValue(r);
            } catch (const std::invalid_argument&) {
                plainRaises = true;
            }
            if (plainRaises) {
                EXPECT_THROW(list.KindAt(r), std::invalid_argument) << step << " region " << r;
            } else {
                EXPECT_EQ(list.KindAt(r), plain) << step << " region " << r;
            }
        }
    };
    list.SetFromText("0|1|2|3|4|-1|");
    expectSame("read");
    // SetKind has to change the kept kind and the text line together; the field text below shows
    // the lines followed.
    list.SetKind(2, 4);
    list.SetKind(5, 0);
    expectSame("set kinds");
    EXPECT_EQ(list.ToFieldText(), "0|1|4|3|4|0|");
    list.SetValue(1, 3);
    expectSame("set value");
    // Puts raw text past the integer interface, so region 3 must raise from now on while its
    // neighbours still read normally.
    list.Put(3, "x");
    expectSame("a line that is no integer");
    // The first call writes behind the bad line, which must go on raising; the second replaces the
    // bad line itself, after which region 3 reads 2.
    list.SetKind(4, 1);
    list.SetKind(3, 2);
    expectSame("set kinds past it, then on it");
    // Removing the first line shifts every later region down by one, so the kept kinds must shift
    // with the lines.
    list.Delete(0);
    list.AddValue(2);
    expectSame("delete and add");
    // Changing the copy must not disturb the original. Assigning it back then has to bring over
    // both its lines and its kinds, with region 0 now 1.
    TRegionWeatherList copy = list;
    copy.SetValue(0, 1);
    expectSame("a copy changed");
    list = copy;
    expectSame("assigned");
    TIntList other;
    other.SetFromText("4|4|");
    // The source is a plain TIntList with no kept kinds, and it is shorter than the target, so
    // kinds from the old content must not linger.
    list.CopyFrom(other);
    expectSame("copied from another list");
    EXPECT_EQ(list.Count(), 2);
}

// The bundled module: every land and sea region lies in a weather area, and
// every month has five ordered entries for every region's terrain, so both
// rolls give every region a weather without a word in the log.
class BundledWeatherTest : public WeatherTestBase {};

TEST_F(BundledWeatherTest, EveryRegionGetsAWeatherEveryMonth) {
    TFileParser::MakeAliases(Module + "/Aliases", UFileParser::AliasMarker);
    UGlobVar::GameDataFolder = Module + "/GameData";
    UGlobVar::WeathersFolder = Module + "/GameData/Weathers";
    // Does by hand what LoadWorld does, because the paths lead into the module and not the test
    // folder. The order is the same: areas are published before the regions load.
    Areas = std::make_unique<TAreas>(Module + "/GameData/Areas.ini", Module + "/GameData/AreasExtInfos.ini");
    UArea::Areas = Areas.get();
    Regions = std::make_unique<TRegionDefs>(Module + "/GameData/Regions");
    URegionDefs::RegionDefs = Regions.get();
    Build(&GameSim);
    EXPECT_EQ(Weather->WeatherAreas.ToFieldText(), "0|1|2|");
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TWeather.Create ", "3", " Weathers patterns loaded, from ", "3", "files."})}));
    UGlobProc::RandSeed(11);
    std::map<int32_t, int32_t> seen;
    // Two years at twelve turns each, so every month is rolled twice by both methods.
    for (int32_t turn = 1; turn <= 24; ++turn) {
        ASSERT_TRUE(Weather->CalcWeathers(turn));
        for (int32_t r = 0; r < Regions->Count(); ++r) {
            EXPECT_NE(Weather->GetWeather(r), -1) << turn << " " << r;
            // Counts the standard roll alone; the alternative roll below overwrites the weather
            // and is checked just for gaps.
            ++seen[Weather->GetWeather(r)];
        }
        ASSERT_TRUE(Weather->CalcWeathersAlt(turn));
        for (int32_t r = 0; r < Regions->Count(); ++r)
            EXPECT_NE(Weather->GetWeather(r), -1) << turn << " " << r;
    }
    // Mud and snow come with the seasons.
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    // The log has not been cleared since Build, so this covers the loading and all 48 rolls.
    EXPECT_EQ(WeatherLog(), std::vector<std::string>{});
}
