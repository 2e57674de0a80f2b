// The definition text caches: the first load with the cache setting writes
// "Models.Cached" and "Units.Cached", later loads read them whatever changed
// since; the fields of the lines and what comes back from them; caches
// written by hand; and the caches that cannot be read or written.
#include "ModelTest.h"

#include "core/UGlobVar.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UDefCache.h"
#include "database/UMerchandise.h"
#include "database/UUnitDef.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <utility>
#include <vector>

namespace {

// The lines of a cache file, after checking that every line ends with CR LF.
std::vector<std::string> CacheLines(const std::string& file) {
    // A file that fails either check is still split and returned, so a test reports its own
    // mismatch as well. An empty file fails the first check, as it holds no CR LF.
    const std::string text = TestSupport::ReadFile(file);
    EXPECT_TRUE(std::regex_search(text, std::regex("\r\n$"))) << file;
    EXPECT_FALSE(std::regex_search(text, std::regex("[^\r]\n"))) << file;
    return UPlatFiles::SplitLines(text);
}

// The fields of a line, 1 first (entry 0 is empty).
std::vector<std::string> Fields(const std::string& line) {
    // The empty entry 0 makes an index equal to the field number used in the expected lines:
    // Fields(line)[94] is field 94, and the size is one more than the number of fields.
    std::vector<std::string> fields{""};
    size_t start = 0;
    // The '&' ends a field rather than separating two. "a&b&" gives "a" and "b" and leaves start
    // at 4, the length of the line; "a&b" leaves start at 2 of 3, drops the "b" and fails the
    // check below.
    for (size_t end; (end = line.find('&', start)) != std::string::npos; start = end + 1)
        fields.push_back(line.substr(start, end - start));
    EXPECT_EQ(start, line.size()) << "a line ends with its last field's '&'";
    return fields;
}

std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// Loading the same temporary folder twice is the pattern of these tests: the first load reads the
// definition files and writes a cache, the second reads that cache. The log tells which of the two
// happened.
class DefCacheTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // On for each test of this fixture; the first test turns it off halfway to see the files
        // read again.
        USettings::sysCachedModels = true;
        // UIDs 0 to 3 cover the areas that the unit types below name, such as Area 3, AltArea 1
        // and HomeArea 2 in the sorting test.
        for (int32_t uid = 0; uid < 4; ++uid) {
            auto area = std::make_unique<TArea>();
            area->UID = uid;
            Areas.Add(std::move(area));
        }
        // The global is a plain pointer to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        UArea::Areas = &Areas;
        // Merchandise i carries the asset of table entry i.
        for (size_t i = 0; i < UMerchandise::AssetMercIndex.size(); ++i)
            UMerchandise::AssetMercIndex[i] = int32_t(i);
    }
    // The merchandise table is static and outlives the fixture; without putting it back, the
    // identity mapping of SetUp, or the entry one test changes, would leak into later tests.
    void TearDown() override {
        UArea::Areas = nullptr;
        UMerchandise::AssetMercIndex = SavedMercIndex;
        ModelTest::TearDown();
    }

    std::string ModelsCache() const { return Dir.File("Models/Models.Cached"); }
    std::string UnitsCache() const { return Dir.File("Units/Units.Cached"); }

    // Writes the UID line first, then the given lines, and returns the path. The file name is
    // independent of the UID, and it decides the place of the unit type's line in the cache: "a"
    // comes before "b" whatever their UIDs.
    std::string Unit(const std::string& name, int uid, const std::string& lines) const {
        return Dir.Write("Units/" + name + ".uni", "UID = " + std::to_string(uid) + "\r\n" + lines);
    }
    // The new list replaces the one held before, so a reference from an earlier call dangles after
    // the next one. A test that compares two loads builds one of the lists itself.
    TListUnitDefs& LoadUnits() {
        Units = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        return *Units;
    }

    // The "#" stands where the log has the milliseconds, which differ from run to run. The count
    // is of the lines of the cache, empty ones included: the cache written by hand logs 3 for two
    // models.
    static std::string CachedModels(int n) {
        return Line(0, {"TModels.Create ", std::to_string(n), " (Cached) Models loaded in", "#", "ms"});
    }
    static std::string CachedUnits(int n) {
        return Line(0, {"TListUnitDefs.Create ", std::to_string(n), " (Cached) Units loaded in", "#", "ms"});
    }
    // n is the number of unit types loaded and m the number of files found. This line in the log
    // means the definition files were read, not the cache.
    static std::string UnitsSummary(int n, int m) {
        return Line(0, {"TListUnitDefs.Create ", std::to_string(n), " UnitDef loaded, out of ",
                        std::to_string(m), " UnitDef files in", "#", "ms"});
    }

    TAreas Areas;
    std::unique_ptr<TListUnitDefs> Units;

private:
    // Initialised when the fixture is constructed, which is before SetUp overwrites the table, so
    // it holds the values to restore.
    std::array<int32_t, UMerchandise::AssetTagCount> SavedMercIndex = UMerchandise::AssetMercIndex;
};

} // namespace

TEST_F(DefCacheTest, TheFirstLoadWritesTheCachesAndLaterLoadsReadThem) {
    Model(0, "Name = Line\r\nFamily = 23\r\nHits = 12\r\nText = Infantry of the line, in three ranks\r\n");
    Model(1, "Name = Staff\r\nFamily = 0\r\nLeaderRank = 2\r\n");
    // A ModelType entry is a model UID and a number: 12 of model 0 and 1 of model 1 make the 13
    // elements expected below. FamilyType0 gives 12 of family 23.
    Unit("a", 0, "Name = Brigade\r\nModelType0 = 0|12\r\nModelType1 = 1|1\r\nFamilyType0 = 23|12\r\n");
    Unit("b", 1, "Name = Column\r\nModelType0 = 0|4\r\n");
    LoadModels();
    LoadUnits();
    // Writing the caches adds no line of its own to the log; the two summaries are the whole of
    // it.
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{ModelsSummary(2, 2), UnitsSummary(2, 2)}));
    std::vector<std::string> models = CacheLines(ModelsCache());
    std::vector<std::string> units = CacheLines(UnitsCache());
    ASSERT_EQ(models.size(), 2u);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(Fields(models[0]).size(), 1u + UDefCache::ModelFieldCount);
    EXPECT_EQ(Fields(units[0]).size(), 1u + UDefCache::UnitDefFieldCount);
    // No temporary file may stay beside the finished cache.
    EXPECT_FALSE(UPlatFiles::FileExists(ModelsCache() + ".tmp"));

    // Cleared so that the next comparison sees the second load alone.
    ClearLog();
    TModels& cached = LoadModels();
    TListUnitDefs& cachedUnits = LoadUnits();
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{CachedModels(2), CachedUnits(2)}));
    // A cached load leaves the models in the order of their lines and does not mark them as
    // sorted, while the unit types are sorted after reading.
    EXPECT_FALSE(cached.SortedByUID);
    EXPECT_EQ(cached.Get(0)->Name, "Line");
    EXPECT_EQ(cached.Get(0)->Hits, 12);
    EXPECT_EQ(cached.Get(0)->ModelSubType, 0);
    // This text has 36 characters. One of 15 or fewer would come back as "(..)".
    EXPECT_EQ(cached.Get(0)->Text, "Infantry of the line, in three ranks");
    EXPECT_TRUE(cached.Get(1)->IsLeader());
    EXPECT_EQ(cachedUnits.Get(0)->Name, "Brigade");
    // 12 + 1 elements, so both ModelType entries survived the round trip.
    EXPECT_EQ(cachedUnits.Get(0)->GetElementCount(), 13);
    EXPECT_EQ(cachedUnits.Get(0)->GetFamilyCount(23), 12);
    EXPECT_EQ(cachedUnits.Get(1)->Name, "Column");
    // Read, the caches stay as they were.
    EXPECT_EQ(CacheLines(ModelsCache()), models);
    EXPECT_EQ(CacheLines(UnitsCache()), units);

    // With the setting off the files are read and the caches left alone.
    USettings::sysCachedModels = false;
    ClearLog();
    LoadModels();
    LoadUnits();
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{ModelsSummary(2, 2), UnitsSummary(2, 2)}));
    // A load with the setting off must not touch an existing cache, or the next cached start would
    // differ from the one before.
    EXPECT_EQ(CacheLines(ModelsCache()), models);
}

// Pins the whole format with one line: a changed default, a moved field or a new one shows here.
// The numbers beside the rows are the field numbers that the other tests use as indexes.
TEST_F(DefCacheTest, TheLineOfAModelOfDefaults) {
    // No lines beyond what the helper writes itself, so the fields hold the defaults of a model.
    Model(0);
    LoadModels();
    const std::vector<std::string> lines = CacheLines(ModelsCache());
    ASSERT_EQ(lines.size(), 1u);
    // 94 to 97: no cost, no abilities, the reserved integers, no custom names.
    const std::string lists = "NULL&" + Repeat("-1|", 25) + "&" + Repeat("0|", 32) + "&NULL&";
    const std::string expected =
        "0&0&InvalidString&NULL&0&InvalidBitmap.bmp&InvalidBitmap.bmp&InvalidString&" // 1 to 8
        "255&255&255&255&NULL&NULL&NULL&"         // 9 to 15: colour, tags, attributes
        "1&1&1&1&1&1&1&1&1&1&1&1&50&0&0&0&0&0&0&" // 16 to 34: OffFire to HitsPerShip
        "100&100&100&1&1&1&1&-1&0&-1&100&100&20&" // 35 to 47: Cohesion to BaseAttrition
        "0&2&100&2&2&1&1&1&-1&0&"                 // 48 to 57: wind gauge to reserved
        "-1&-1&5&199&0&0&0&0&0&20&0&1&10000&"     // 58 to 70: TechUpg to sickness
        "0&0&0&0&0&0&NULL&0&0&0&"                 // 71 to 80: leaders, Title, stacks
        "0&0&0&0&0&0&1&0&0&0&0&0&0&" +            // 81 to 93: supply to reserved
        lists +
        "NULL&100&-1&0&0&0&0&0&0&0&-1&"                  // 98 to 108
        "0001\\01\\01&NULL&4&NULL&0&0&0&0&0&0&100&100&"; // 109 to 120
    // The line is compared as a whole, with the '&' that ends its last field.
    EXPECT_EQ(lines[0], expected);
}

// Four models probe how empty, unset and filled texts travel. Their Text lengths are nothing, 12,
// 15 and 16 characters, which puts the limit for keeping a Text between 15 and 16.
TEST_F(DefCacheTest, WhatTheTextsOfAModelComeBackAs) {
    Model(0, "TechUpgCost = \r\n"); // empty Text, Title, Attributes, NationTag, DateOut ...
    Model(1, "Text = Twelve chars\r\nAttributes = Guard\r\nTitle = General\r\nGeneration = 2\r\n");
    Model(2,
          "Text = Exactly fifteen\r\nNationTag = AAA\r\nDateOut = 1850/06/30\r\nSound_FactionTag = AAA\r\n");
    Model(3, "Text = Sixteen letters!\r\nName = Horse and Foot\r\nShortName = 50% more\r\n"
             "CustomNames = 1st & 2nd|The 3rd\r\n");
    TModels& written = LoadModels();
    // The writer makes the empty texts "NULL" in the models themselves, and
    // the "&" of custom names "/".
    EXPECT_EQ(written.Get(0)->Title, "NULL");
    // Writing has a side effect on the list in memory: this text was empty in the file and reads
    // "NULL" once the cache is written.
    EXPECT_EQ(written.Get(0)->TechUpgCost, "NULL");
    // An '&' inside a name would end the field early and shift the ones after it, so it cannot go
    // into the line as it is.
    EXPECT_EQ(written.Get(3)->CustomNames.Texts.Get(0), "1st / 2nd");
    const std::vector<std::string> lines = CacheLines(ModelsCache());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Fields(lines[0])[15], "NULL");
    EXPECT_EQ(Fields(lines[3])[3], "Horse and Foot"); // texts as they are
    EXPECT_EQ(Fields(lines[3])[8], "50% more");
    // Each custom name is written with its key before it. The names in the file have no key, so
    // both get -1.
    EXPECT_EQ(Fields(lines[3])[97], "-1|1st / 2nd|-1|The 3rd|");

    TModels& cached = LoadModels();
    // A pointer to member lets one loop check many text fields; the values stand in the order of
    // the model UIDs.
    struct Case {
        std::string TModel::*Field;
        const char* Values[4]; // of models 0 to 3
    };
    // "NULL" in the line does not come back the same for each field: Attributes, Title, Generation
    // and Sound_FactionTag turn empty, NationTag, DateOut and ProvLeaderTag stay "NULL", and
    // TechUpgCost becomes "100". Text turns into "(..)" at 15 characters or fewer, so only that of
    // model 3 is kept.
    const Case cases[] = {
        {&TModel::Text, {"(..)", "(..)", "(..)", "Sixteen letters!"}},
        {&TModel::Name, {"InvalidString", "InvalidString", "InvalidString", "Horse and Foot"}},
        {&TModel::ShortName, {"InvalidString", "InvalidString", "InvalidString", "50% more"}},
        {&TModel::Attributes, {"", "Guard", "", ""}},
        {&TModel::Title, {"", "General", "", ""}},
        {&TModel::Generation, {"", "2", "", ""}},
        {&TModel::TechUpgCost, {"100", "100", "100", "100"}},
        {&TModel::NationTag, {"NULL", "NULL", "AAA", "NULL"}},
        {&TModel::Sound_FactionTag, {"", "", "AAA", ""}},
        {&TModel::DateOut, {"NULL", "NULL", "1850/06/30", "NULL"}},
        {&TModel::ProvLeaderTag, {"NULL", "NULL", "NULL", "NULL"}},
        {&TModel::Portrait,
         {"InvalidBitmap.bmp", "InvalidBitmap.bmp", "InvalidBitmap.bmp", "InvalidBitmap.bmp"}},
    };
    for (const Case& c : cases)
        for (int32_t uid = 0; uid < 4; ++uid)
            EXPECT_EQ(cached.Get(uid)->*c.Field, c.Values[uid]) << uid;
    // Asserted first, since the two names read next need both entries to exist.
    ASSERT_EQ(cached.Get(3)->CustomNames.GetCount(), 2);
    EXPECT_EQ(cached.Get(3)->CustomNames.Texts.Get(0), "1st / 2nd");
    EXPECT_EQ(cached.Get(3)->CustomNames.Texts.Get(1), "The 3rd");
}

TEST_F(DefCacheTest, EveryFieldOfAModelComesBackWhereItWasWritten) {
    // Distinct values in every field, so that a field read into another
    // one shows.
    std::string lines =
        "Name = Grenadiers\r\nShortName = Gren\r\nTitle = Colonel\r\nText = Guard grenadiers of the line\r\n"
        "DateIn = 1805/06/01\r\nDateOut = 1815/06/18\r\nProvLeaderTag = PRV\r\nImageID = Gren.png\r\n"
        "Portrait = Inf_Gren.png\r\nNationTag = AAA\r\nSound_FactionTag = BBB\r\nAttributes = Guard\r\n"
        "Color = 10|20|30|40\r\nGeneration = 3\r\nTechUpgCost = 150\r\nFamily = 22\r\nHits = 40\r\n"
        "Move Type = 7\r\nLeaderRank = 0\r\nSeniority = 0\r\nNoWindGauge = 0\r\nIsSupport = 0\r\n"
        "LandLeader = 1\r\nNavalLeader = 0\r\nCanBeGHQStack = 1\r\nCanBeHQStack = 0\r\nShareSupply = 0\r\n"
        "Money = 7\r\nDay = 21\r\nAbility0 = 2\r\nAbility1 = 1\r\nCustomNames = 3|Old|Young\xA7"
        "5|Bold\r\n";
    // The counter gives the integer keys below consecutive values: OffFire 100, DefFire 101 and so
    // on. A new integer field belongs in this list, where its value differs from those of its
    // neighbours.
    int32_t value = 100;
    for (const char* key : {"OffFire",
                            "DefFire",
                            "Initiative",
                            "Range",
                            "ROF",
                            "Protection",
                            "TQ",
                            "Assault",
                            "Police",
                            "Patrol",
                            "Evasion",
                            "MenPerHit",
                            "GunsPerHit",
                            "HorsesPerHit",
                            "PlanesPerHit",
                            "ArmouredPerHit",
                            "VehiclesPerHit",
                            "HitsPerShip",
                            "Cohesion",
                            "CohMove",
                            "AtrMove",
                            "DmgDone",
                            "AsltDmgDone",
                            "CohDone",
                            "AsltCohDone",
                            "TargetType",
                            "Blockade",
                            "HomeArea",
                            "CbtSignature",
                            "BaseCohLoss",
                            "BaseAttrition",
                            "Move Ratio",
                            "DetectLand",
                            "DetectSea",
                            "HideValue",
                            "Weight",
                            "ProgRate",
                            "TechUpg",
                            "TrainUpg",
                            "VPValue",
                            "POLValue",
                            "CapturePerc",
                            "CombatDeathChance",
                            "DeathChance",
                            "DeathChanceInc",
                            "DeathBySicknessThresold",
                            "Strategic",
                            "Offensive",
                            "Defensive",
                            "GenPromotable",
                            "SupplyUsage",
                            "PowerUsage",
                            "AmmoUsage",
                            "SupplyStore",
                            "PowerStore",
                            "AmmoStore",
                            "SupHitPen",
                            "SupMovePen",
                            "SupCbtPen",
                            "AIRole_Raider",
                            "AIRole_Skirmisher",
                            "TechLevel",
                            "AirCombat",
                            "AirRecon",
                            "AirSpotting",
                            "AirBombing",
                            "AirTacRange",
                            "AirStratRange",
                            "AirMissionNb",
                            "AIAffinity",
                            "natoSize",
                            "SoundRangedRare",
                            "SoundRangedCmn",
                            "SoundCloseRare",
                            "SoundCloseCmn",
                            "SoundDamaged",
                            "SoundDestroyed",
                            "FirstShockCoeff",
                            "UpkeepCoeff"})
        lines += std::string(key) + " = " + std::to_string(value++) + "\r\n";
    Model(0, lines);
    // Built here rather than through LoadModels so that it stays alive beside the cached list. No
    // cache exists yet, so this load reads the file and writes the cache as well.
    const TModels fromFiles(Dir.File("Models"));
    const TModel& loaded = *fromFiles.Get(0);
    // at() throws on an empty cache, where an index would read past the end.
    const std::string written = CacheLines(ModelsCache()).at(0);
    const std::vector<std::string> fields = Fields(written);
    EXPECT_EQ(fields[9] + " " + fields[10] + " " + fields[11] + " " + fields[12], "10 20 30 40");
    // The abilities keep the order of the file, 2 before 1, and 23 entries of -1 fill the list up
    // to 25.
    EXPECT_EQ(fields[95], "2|1|" + Repeat("-1|", 23));
    // The key 3 is repeated for each of its names and \xA7 starts the next key. In the text above,
    // the literal is split after \xA7 because the hex escape would otherwise take in the digit 5.
    EXPECT_EQ(fields[97], "3|Old|3|Young|5|Bold|");

    TModel& cached = *LoadModels().Get(0);
    // Writing the cached model again checks the fields in one go: a value read into the wrong
    // member would be written at that member's place and change the line. Two fields with equal
    // values could hide such a swap.
    EXPECT_EQ(UDefCache::ModelLine(cached), written);
    EXPECT_EQ(cached.Color, loaded.Color);
    EXPECT_EQ(cached.Cost, loaded.Cost);
    // The -1 entries of the list are padding and must not turn into abilities.
    ASSERT_EQ(cached.Abilities.Count(), 2);
    // An ability points at the shared definition in AbiDefs, so the pointers themselves are
    // compared. UID 2 comes first, as in the file.
    EXPECT_EQ(cached.Abilities.Get(0)->Def, UAbiDef::AbiDefs->Get(2));
    EXPECT_EQ(cached.Abilities.Get(1)->Def, UAbiDef::AbiDefs->Get(1));
    // A value calculated from the model, so a difference in what it draws on shows even if no
    // check above names the field.
    EXPECT_EQ(cached.CalcCombatValue(), loaded.CalcCombatValue());
}

TEST_F(DefCacheTest, AbilitiesComeBackWithTheModelsOwnValuesAndCostsByMerchandise) {
    std::string many;
    // 26 abilities, one more than the 25 places of the padded list. The UIDs run 0, 1, 2 in turn,
    // so the last two are 0 and 1.
    for (int n = 0; n < 26; ++n)
        many += "Ability" + std::to_string(n) + " = " + std::to_string(n % 3) + "\r\n";
    // Five costs, of which the cache keeps two: supply, ammunition and the negative inflation are
    // lost on a cached load.
    Model(0, "Money = 10\r\nSupply = 5\r\nAmmo = 3\r\nInflation = -4\r\nDay = 30\r\n");
    // After the UID come level, rate and uses. Ability 0 sets the three itself, ability 2 its
    // level alone, and ability 1 takes everything from its definition.
    Model(1, "Ability0 = 0 |3|7|9\r\nAbility1 = 1\r\nAbility2 = 2 |5\r\n"); // values of its own for 0 and 2
    Model(2, many);
    // Also 26 abilities, but the first has a level of its own. Beside model 2 this shows that one
    // such value is enough to have the values of the whole list written.
    Model(3, "Ability0 = 0 |4\r\n" + many.substr(many.find("Ability1 ")));
    const TModels& loaded = LoadModels();
    // A copy, checked here because supply and inflation are present after reading the files and
    // gone after reading the cache.
    const TAssetRec cost = loaded.Get(0)->Cost;
    EXPECT_EQ(cost[astSupply], 5);
    EXPECT_EQ(cost[astPriceVar], -4);
    EXPECT_EQ(loaded.Get(1)->Abilities.Get(0)->Level, 3);
    // Each model's abilities as the files gave them: UID, level, rate, uses.
    std::vector<std::vector<std::array<int32_t, 4>>> given(4);
    // Copied out as plain numbers, so that the comparison after the second load does not depend on
    // the list of the first.
    for (int32_t m = 0; m < 4; ++m)
        for (int32_t i = 0; i < loaded.Get(m)->Abilities.Count(); ++i) {
            const TAbiModel& ability = *loaded.Get(m)->Abilities.Get(i);
            given[size_t(m)].push_back({ability.AbilityUID, ability.Level, ability.ProgRate, ability.MaxUse});
        }
    const std::vector<std::string> lines = CacheLines(ModelsCache());
    ASSERT_EQ(lines.size(), 4u);
    // Money (merchandise 0) and days (merchandise 21): the fields without a
    // merchandise and the values below 1 are not in the list.
    EXPECT_EQ(Fields(lines[0])[94], "0|10|21|30|");
    // A model without abilities still writes the 25 places, each as -1.
    EXPECT_EQ(Fields(lines[0])[95], Repeat("-1|", 25));
    // The UIDs, their padding, then the level, rate and uses of each ability
    // (ability 1 with its definition's 2, 5 and 3; ability 2 with its
    // definition's rate and uses).
    EXPECT_EQ(Fields(lines[1])[95], "0|1|2|" + Repeat("-1|", 22) + "3|7|9|2|5|3|5|0|0|");
    // More than 25: no padding; nothing of their own: nothing more.
    EXPECT_EQ(Fields(lines[2])[95], Repeat("0|1|2|", 8) + "0|1|");
    // With no padding after 26 UIDs, a single -1 separates them from the values. Then come triples
    // in the order of the abilities: 4|0|0 for the first, eight rounds of abilities 1, 2 and 0
    // (2|5|3, 1|0|0, 1|0|0), and 2|5|3 for the last, which makes 1 + 24 + 1 = 26.
    EXPECT_EQ(Fields(lines[3])[95], Repeat("0|1|2|", 8) + "0|1|-1|4|0|0|" +
                                        Repeat("2|5|3|1|0|0|1|0|0|", 8) + "2|5|3|");

    const TModels& cached = LoadModels();
    // The braces set the remaining entries to zero, so the comparison also proves that supply,
    // ammunition and inflation did not come back.
    TAssetRec expected{};
    expected[astMoney] = 10;
    expected[astDays] = 30;
    EXPECT_EQ(cached.Get(0)->Cost, expected);
    EXPECT_EQ(cached.Get(0)->Abilities.Count(), 0);
    // Every model's abilities as the files gave them.
    for (int32_t m = 0; m < 4; ++m) {
        std::vector<std::array<int32_t, 4>> back;
        for (int32_t i = 0; i < cached.Get(m)->Abilities.Count(); ++i) {
            const TAbiModel& ability = *cached.Get(m)->Abilities.Get(i);
            // The cache holds UIDs alone; reading must link each one to its definition again.
            EXPECT_EQ(ability.Def, UAbiDef::AbiDefs->Get(ability.AbilityUID));
            back.push_back({ability.AbilityUID, ability.Level, ability.ProgRate, ability.MaxUse});
        }
        EXPECT_EQ(back, given[size_t(m)]) << m;
    }
    // Spelled out besides the comparison with the first load, which would still pass if both loads
    // had lost the model's own level.
    EXPECT_EQ(cached.Get(1)->Abilities.Get(0)->Level, 3);
    EXPECT_EQ(cached.Get(3)->Abilities.Get(0)->Level, 4);
    EXPECT_EQ(cached.Get(2)->Abilities.Count(), 26);
}

// Models with UIDs 0, 1, 3 lack 2, and unit types 0 and 2 lack 1.
TEST_F(DefCacheTest, DefinitionsThatFailTheirCheckAreNotCached) {
    // UIDs 0, 1, 3: each start from the files fails the check again, rather
    // than a cached start taking the gap without a check.
    Model(0);
    Model(1);
    Model(3);
    Unit("a", 0, "Name = Zero\r\nModelType0 = 0|1\r\n");
    Unit("b", 2, "Name = Two\r\nModelType0 = 0|1\r\n");
    // The second round is the one that counts: a cache left by the first would be read there and
    // the check would not fail again.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        LoadModels();
        EXPECT_TRUE(UPlatApp::TerminateRequested());
        EXPECT_FALSE(UPlatFiles::PathExists(ModelsCache()));
        // The request stays set until it is cleared. Without this, the check after LoadUnits would
        // pass on the request the models made.
        UPlatApp::ClearTerminateRequest();
        LoadUnits();
        EXPECT_TRUE(UPlatApp::TerminateRequested());
        EXPECT_FALSE(UPlatFiles::PathExists(UnitsCache()));
        UPlatApp::ClearTerminateRequest();
    }
}

TEST_F(DefCacheTest, AModelFamilyBelowZeroIsCorrectedWhenRead) {
    Model(0, "Name = Zero\r\nFamily = -3\r\n");
    // Read from the file, the family is kept as it stands, and it goes into the cache like that.
    // The correction to 1 belongs to reading the cache.
    EXPECT_EQ(LoadModels().Get(0)->Family, -3);
    ClearLog();
    EXPECT_EQ(LoadModels().Get(0)->Family, 1);
    // The warning names the model by UID and name and comes before the summary of the load.
    EXPECT_EQ(UntimedLog(),
              (std::vector<std::string>{Line(2, {"TModels.Unserialize", "0", "Zero", "Erroneous Family"}),
                                        CachedModels(1)}));
}

TEST_F(DefCacheTest, AliasNamesAreResolvedAtEachStart) {
    // Localised texts are aliases of the interface language.
    auto language = [](int32_t number, const char* guards, const char* brigade) {
        // Changes the language number and the aliases together. Release comes first so that the
        // texts of the previous language are gone when the new ones are added.
        USettings::Language = number;
        TFileParser::Release();
        TFileParser::AddAlias("strGuards", guards);
        TFileParser::AddAlias("strBrigade", brigade);
    };
    language(0, "Guards", "Brigade");
    // The four text fields whose aliases the cache of the models has to keep unresolved.
    Model(0, "Name = $strGuards\r\nShortName = $strGuards\r\nText = $strGuards\r\nTitle = $strGuards\r\n");
    Unit("a", 0, "Name = $strBrigade\r\nShortName = $strBrigade\r\nModelType0 = 0|1\r\n");
    EXPECT_EQ(LoadModels().Get(0)->Name, "Guards");
    EXPECT_EQ(LoadUnits().Get(0)->Name, "Brigade");
    const std::vector<std::string> fields = Fields(CacheLines(ModelsCache()).at(0));
    // Fields 3, 4, 8 and 77 hold Name, Text, ShortName and Title. They keep the alias rather than
    // "Guards", which is what allows a later start in another language to resolve it anew.
    EXPECT_EQ(fields[3] + " " + fields[4] + " " + fields[8] + " " + fields[77],
              "$strGuards $strGuards $strGuards $strGuards");
    // Unlike a model's, the name of a unit type is written already resolved.
    EXPECT_EQ(Fields(CacheLines(UnitsCache()).at(0))[2], "Brigade");

    // Another language: the model names are resolved in it (a Text of 15
    // characters or fewer reads as "(..)"); the unit cache holds the texts
    // of the language that wrote it.
    language(1, "Garde", "Brigadestab");
    ClearLog();
    const TModel& model = *LoadModels().Get(0);
    EXPECT_EQ(model.Name, "Garde");
    EXPECT_EQ(model.ShortName, "Garde");
    EXPECT_EQ(model.Title, "Garde");
    EXPECT_EQ(model.Text, "(..)");
    EXPECT_EQ(LoadUnits().Get(0)->Name, "Brigade");
    // Both loads came from the caches: a changed language does not cause them to be written again.
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{CachedModels(1), CachedUnits(1)}));
}

// The UIDs run 2, 0, 1 in file order, so a cache sorted when written and a list left unsorted when
// read would both show.
TEST_F(DefCacheTest, UnitLinesFollowTheFilesAndAreReadBackSorted) {
    Unit("a", 2, "Name = Two\r\nModelType0 = 0|3\r\n");
    Unit("b", 0, "Name = Zero\r\nModelType0 = 0|1\r\n");
    // Gives many fields a value other than the default and uses characters that matter to the
    // format. The literal is split after \xA7, since the hex escape would otherwise take in the 5
    // that follows.
    Unit("c", 1,
         "Name = One\r\nShortName = 1st\r\nText = Horse & Foot, 100%\r\nBitmap = u.bmp\r\nSymbolID = Sym\r\n"
         "NationTag = AAA\r\nOverrideTag = BBB\r\nArmyNames = A|B\r\nPoolGeneration = 1|2\r\nAttributes = "
         "*Guard*\r\n"
         "BuildAttributes = Port\r\nForcePool = 6\r\nAutoRaise = 2\r\nArea = 3\r\nAltArea = 1\r\nHomeArea = "
         "2\r\n"
         "Color = 1|2|3|4\r\nCmdCost = 2\r\nPillage = 5\r\nTechAutoUpg = 7\r\nTrainAutoUpg = 8\r\nRaiseRule "
         "= 9\r\n"
         "BuildWeight = 30\r\nDoubleLength = 1\r\nTechUpgAlt = 11\r\nAIColAffinity = 40\r\nModelType0 = "
         "0|12\r\n"
         "ModelType1 = 0|2\r\nFamilyType0 = 23|14\r\nCustomNames = 3|Ann and Bob|50%\xA7"
         "5|Cid\r\n");
    LoadModels();
    // Kept apart from the list LoadUnits returns, so that the values from the files and from the
    // cache can be compared side by side.
    const TListUnitDefs loaded(Dir.File("Units"));
    const std::vector<std::string> lines = CacheLines(UnitsCache());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "2&Two&NULL&NULL&NULL&NULL&NULL&NULL&NULL&NULL&NULL&NULL&-1&-1&-1&-1&-1&255&255&255&255&"
              "1&0&-1&-1&0&0&0&-1&0|3|&NULL&NULL&100&-1&");
    EXPECT_EQ(Fields(lines[1])[1], "0");
    // The '&' of the text is written as "_" here, not as the "/" used in the custom names of
    // models. The two ModelType entries for model 0 stay separate pairs, 0|12 and 0|2, and are not
    // added up.
    EXPECT_EQ(lines[2],
              "1&One&Horse _ Foot, 100%&u.bmp&1st&AAA&BBB&A|B&Sym&1|2&*Guard*&Port&-1&6&2&3&1&1&2&3&4&"
              "2&5&7&8&9&30&1&11&0|12|0|2|&23|14|&3|Ann and Bob|3|50%|5|Cid|&40&2&");

    const TListUnitDefs& cached = LoadUnits();
    ASSERT_EQ(cached.Count(), 3);
    // The lines stand in the order 2, 0, 1; place and UID agree after reading because the list was
    // sorted.
    for (int32_t uid = 0; uid < 3; ++uid)
        EXPECT_EQ(cached.Get(uid)->UID, uid);
    const TUnitDef& one = *cached.Get(1);
    EXPECT_EQ(one.Text, "Horse _ Foot, 100%");
    // Writing the cached unit type again gives the same line, which covers the fields not compared
    // one by one.
    EXPECT_EQ(UDefCache::UnitDefLine(one), lines[2]);
    ASSERT_EQ(one.CustomNames.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(one.CustomNames.Keys.GetValue(i), loaded.Get(1)->CustomNames.Keys.GetValue(i));
        EXPECT_EQ(one.CustomNames.Texts.Get(i), loaded.Get(1)->CustomNames.Texts.Get(i));
    }
    EXPECT_EQ(one.CustomNames.Texts.Get(0), "Ann and Bob");
}

// The price of the cache: it is not compared with the definition files, so an edit has no effect
// until the cache is removed.
TEST_F(DefCacheTest, WhileTheCachesExistEditedDefinitionsChangeNothing) {
    Model(0, "Name = Kept\r\n");
    Model(1, "Name = Old\r\n");
    Unit("a", 0, "Name = Brigade\r\nModelType0 = 0|1\r\n");
    LoadModels();
    LoadUnits();
    const std::string models = TestSupport::ReadFile(ModelsCache());
    const std::string units = TestSupport::ReadFile(UnitsCache());
    // Each kind of definition gets one file rewritten and one added, to show that neither the
    // contents nor the number of files is noticed.
    Model(1, "Name = Renamed\r\n");
    Model(2, "Name = Added\r\n");
    Unit("a", 0, "Name = Division\r\nModelType0 = 0|1\r\n");
    Unit("b", 1, "Name = Corps\r\nModelType0 = 0|1\r\n");
    // The mapping of costs and the language change too, and neither makes the caches stale.
    // TearDown restores the table.
    UMerchandise::AssetMercIndex[UMerchandise::mercMoney] = 3;
    USettings::Language = 1;
    ClearLog();
    EXPECT_EQ(LoadModels().Get(1)->Name, "Old");
    EXPECT_EQ(LoadUnits().Get(0)->Name, "Brigade");
    EXPECT_EQ(Models->Count(), 2);
    EXPECT_EQ(Units->Count(), 1);
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{CachedModels(2), CachedUnits(1)}));
    // Compared byte for byte, so a rewrite with different contents would show as well.
    EXPECT_EQ(TestSupport::ReadFile(ModelsCache()), models);
    EXPECT_EQ(TestSupport::ReadFile(UnitsCache()), units);

    // Deleted, a cache is made anew from the files.
    std::filesystem::remove(ModelsCache());
    // With both caches gone, the same calls pick up the edits made above: three models and two
    // unit types.
    std::filesystem::remove(UnitsCache());
    ClearLog();
    EXPECT_EQ(LoadModels().Get(1)->Name, "Renamed");
    EXPECT_EQ(LoadUnits().Get(0)->Name, "Division");
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{ModelsSummary(3, 3), UnitsSummary(2, 2)}));
    EXPECT_EQ(CacheLines(ModelsCache()).size(), 3u);
    EXPECT_EQ(CacheLines(UnitsCache()).size(), 2u);
}

TEST_F(DefCacheTest, CachesWrittenByHandLoadAsTheyStand) {
    // Lines split at CR LF, CR or LF; empty lines skipped; the models keep
    // the order of their lines, the unit types are sorted.
    const std::string model1 =
        "1&0&Hand made&NULL&0&a.bmp&b.bmp&Hand&10&20&30&40&AAA&NULL&Guard&" + Repeat("2&", 32) +
        "1&0&2&100&2&2&1&1&1&0&-1&-1&5&22&0&0&0&0&0&20&0&1&10000&0&0&0&0&0&0&NULL&0&0&0&" + Repeat("0&", 6) +
        "1&" + Repeat("0&", 6) + "0|7|&1|-1|&" + Repeat("0|", 32) + "&2|First|2|Second|&" + "NULL&NULL&-1&" +
        Repeat("0&", 7) + "-1&0001\\01\\01&NULL&4&NULL&" + Repeat("0&", 6) + "100&100&";
    // The same line with its first three fields replaced, so both models hold the same number of
    // fields and share the values checked below.
    std::string model0 = model1;
    model0.replace(0, std::string("1&0&Hand made&").size(), "0&0&Second hand&");
    // One file with three line ends: LF after the first model, CR LF for the empty line, CR after
    // the second.
    Dir.Write("Models/Models.Cached", model1 + "\n\r\n" + model0 + "\r");
    const std::string unitFields = "NULL&NULL&NULL&NULL&NULL&NULL&NULL&NULL&NULL&NULL&-1&-1&-1&2&2&"
                                   "255&255&255&255&1&0&-1&-1&0&0&0&-1&0|3|&NULL&NULL&100&-1&";
    Dir.Write("Units/Units.Cached", "1&Corps&" + unitFields + "\r\n0&Army&" + unitFields + "\n");
    const std::string models = TestSupport::ReadFile(ModelsCache());
    // Checks the line typed in above before it is used; one is taken off for the empty entry 0.
    // With a wrong number of fields the cache would be refused and the rest of the test would fail
    // for an unrelated reason.
    ASSERT_EQ(UDefCache::ModelFieldCount, int32_t(Fields(model1).size()) - 1);
    const TModels& cached = LoadModels();
    const TListUnitDefs& units = LoadUnits();
    // Three lines for two models: the empty line is counted in the log though it yields no model.
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{CachedModels(3), CachedUnits(2)}));
    ASSERT_EQ(cached.Count(), 2);
    // Item goes by position, and UID 1 stands first as in the file.
    const TModel& hand = *cached.Item(0);
    EXPECT_EQ(hand.UID, 1);
    EXPECT_EQ(hand.Name, "Hand made");
    EXPECT_EQ(hand.Text, "(..)");
    EXPECT_EQ(hand.Attributes, "Guard");
    EXPECT_EQ(hand.Family, 22);
    // The pair 0|7 is merchandise 0 with the amount 7, which the mapping from SetUp turns into
    // money.
    EXPECT_EQ(hand.Cost[astMoney], 7);
    // The list here is "1|-1|", so reading accepts one shorter than the 25 places that the writer
    // fills.
    ASSERT_EQ(hand.Abilities.Count(), 1);
    EXPECT_EQ(hand.Abilities.Get(0)->AbilityUID, 1);
    // No values of its own after the UIDs: the definition's.
    EXPECT_EQ(hand.Abilities.Get(0)->Level, 2);
    EXPECT_EQ(hand.Abilities.Get(0)->ProgRate, 5);
    ASSERT_EQ(hand.CustomNames.GetCount(), 2);
    EXPECT_EQ(hand.CustomNames.Texts.Get(1), "Second");
    const TModel& second = *cached.Item(1);
    EXPECT_EQ(second.UID, 0);
    EXPECT_EQ(second.Name, "Second hand");
    EXPECT_EQ(second.Family, 22);
    ASSERT_EQ(units.Count(), 2);
    EXPECT_EQ(units.Get(0)->Name, "Army");
    EXPECT_EQ(units.Get(1)->Name, "Corps");
    // Both unit types were given area 2, which has to be among the areas of SetUp.
    EXPECT_EQ(units.Get(1)->Area, 2);
    EXPECT_EQ(units.Get(1)->GetElementCount(), 3);
    // The file still has its mixed line ends: a cache that could be read is not put into the
    // writer's own form.
    EXPECT_EQ(TestSupport::ReadFile(ModelsCache()), models);
}

TEST_F(DefCacheTest, ADamagedCacheIsRefusedAndWrittenAnewFromTheFiles) {
    Model(0, "Name = Line\r\nFamily = 23\r\n");
    Model(1, "Name = Staff\r\nFamily = 0\r\n");
    Unit("a", 0, "Name = Brigade\r\nModelType0 = 0|12\r\n");
    LoadModels();
    LoadUnits();
    // The sound caches serve twice: the damaged texts are cut from them, and each rewritten cache
    // is compared with them.
    const std::string models = TestSupport::ReadFile(ModelsCache());
    const std::string units = TestSupport::ReadFile(UnitsCache());
    const std::string firstModel = models.substr(0, models.find("\r\n"));
    const std::string unit = units.substr(0, units.find("\r\n"));
    // Models chooses which of the two caches is damaged, Text is what it then holds, and Fault is
    // the reason expected in the log.
    struct TCase {
        bool Models;
        std::string Text;
        std::string Fault;
    };
    const std::vector<TCase> cases = {
        {true, "", "it is empty"},
        {true, models.substr(0, models.size() - 30), "its last line is cut short (line 2)"},
        {true, firstModel.substr(0, firstModel.size() - 1) + "\r\n", "a line is cut short (line 1)"},
        {true, "\r\n" + firstModel.substr(0, firstModel.rfind('&', firstModel.size() - 2) + 1) + "\r\n",
         "a line holds 119 fields instead of 120 (line 2)"},
        {true, models + firstModel + "7&\r\n", "a line holds 121 fields instead of 120 (line 3)"},
        {false, unit + "&&2&\r\n", "a line holds 35 fields instead of 34 (line 1)"},
        {false, unit.substr(0, unit.find('&') + 1) + "\n", "a line holds 1 fields instead of 34 (line 1)"},
    };
    // Each case starts from sound caches, because the load in the one before wrote the damaged
    // file anew.
    for (const TCase& c : cases) {
        const std::string cache = c.Models ? ModelsCache() : UnitsCache();
        Dir.Write(c.Models ? "Models/Models.Cached" : "Units/Units.Cached", c.Text);
        ClearLog();
        if (c.Models) {
            // The values come from the definition files, so nothing of the damaged cache reaches
            // the list.
            EXPECT_EQ(LoadModels().Get(1)->Name, "Staff") << c.Fault;
        } else {
            EXPECT_EQ(LoadUnits().Get(0)->GetElementCount(), 12) << c.Fault;
        }
        const std::string what = c.Models ? "TModels.Create" : "TListUnitDefs.Create";
        // One warning with path and reason, then the usual summary of a load from the files.
        EXPECT_EQ(UntimedLog(),
                  (std::vector<std::string>{
                      Line(1, {what, "The cache", cache, "is refused:", c.Fault,
                               "- the definition files are read and the cache is written anew"}),
                      c.Models ? ModelsSummary(2, 2) : UnitsSummary(1, 1)}))
            << c.Fault;
        EXPECT_EQ(TestSupport::ReadFile(cache), c.Models ? models : units) << c.Fault;
        // A refused cache is no reason to stop: the definitions themselves are sound.
        EXPECT_FALSE(UPlatApp::TerminateRequested()) << c.Fault;
    }
    // Written anew, the caches serve the next start.
    ClearLog();
    LoadModels();
    LoadUnits();
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{CachedModels(2), CachedUnits(1)}));
}

TEST_F(DefCacheTest, ACacheThatCannotBeReadIsLoggedAndLeftAsItIs) {
    Model(0, "Name = Kept\r\n");
    // Two fields would be refused as damage if the file could be read, and the cache then written
    // anew. The message expected below is a different one, and the file has to survive.
    const std::string cache = Dir.Write("Models/Models.Cached", "0&Cached&\r\n");
    std::filesystem::permissions(cache, std::filesystem::perms::none);
    // A user with full rights can open the file all the same, and then the case cannot be
    // produced. The permissions are given back before skipping, so that the file does not stay
    // locked.
    if (std::ifstream(cache).good()) {
        std::filesystem::permissions(cache, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "this user reads files whatever their permissions";
    }
    ClearLog();
    EXPECT_EQ(LoadModels().Get(0)->Name, "Kept");
    // Given back before the checks, since the last of them reads the file.
    std::filesystem::permissions(cache, std::filesystem::perms::owner_all);
    EXPECT_EQ(UntimedLog(),
              (std::vector<std::string>{Line(1, {"TModels.Create", "The cache", ModelsCache(),
                                                 "cannot be read: it is left as it is and the definition "
                                                 "files are read"}),
                                        ModelsSummary(1, 1)}));
    // Unlike a damaged cache, one that cannot be read is not replaced.
    EXPECT_EQ(TestSupport::ReadFile(cache), "0&Cached&\r\n");
}

TEST_F(DefCacheTest, ACacheThatCannotBeWrittenLeavesNothingBehind) {
    Dir.Write("Aliases/a.ini", "$strGuards = Guards\r\n");
    TFileParser::MakeAliases(Dir.File("Aliases"), UFileParser::AliasMarker);
    Model(0, "Name = $strGuards\r\n");
    // A folder under the name of the cache cannot be overwritten by a file. The log below shows
    // that it does not count as an unreadable cache either: the one complaint is about writing.
    std::filesystem::create_directories(ModelsCache()); // a folder where the cache goes
    ClearLog();
    const TModels& models = LoadModels();
    // The failed write must not cost the models anything; the alias is resolved as after a
    // successful one.
    EXPECT_EQ(models.Get(0)->Name, "Guards");
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{
                                ModelsSummary(1, 1),
                                Line(1, {"TModels.Create", "Could not write the cache", ModelsCache()})}));
    // What was written before the failure has to be removed again.
    EXPECT_FALSE(UPlatFiles::PathExists(ModelsCache() + ".tmp"));
}

namespace {

const std::string Module = TestSupport::SourceDir() + "/modules/MOX";

// The bundled module's models and unit types, copied into a temporary
// folder: the caches are written there, never into the source tree.
class BundledCacheTest : public DbTest {
protected:
    // The aliases, areas, abilities and merchandise are set up before the test loads models and
    // unit types, which refer to them.
    void SetUp() override {
        DbTest::SetUp();
        TFileParser::MakeAliases(Module + "/Aliases", UFileParser::AliasMarker);
        Areas =
            std::make_unique<TAreas>(Module + "/GameData/Areas.ini", Module + "/GameData/AreasExtInfos.ini");
        UArea::Areas = Areas.get();
        Abilities = std::make_unique<TAbiDefs>(Module + "/GameData/Abilities");
        UAbiDef::AbiDefs = Abilities.get();
        Merchandises = std::make_unique<TMerchandises>(Module + "/GameData/Merchandises");
        // Copied whole, with their subfolders, as the caches are written into the folders they are
        // loaded from.
        for (const char* folder : {"Models", "Units"})
            std::filesystem::copy(Module + "/GameData/" + folder, Dir.File(folder),
                                  std::filesystem::copy_options::recursive);
        USettings::sysCachedModels = true;
        USettings::FullDebug = true; // data faults are errors
        // Drops what the loads above logged, so that the test can expect exactly two lines from
        // its own.
        ClearLog();
    }
    // The globals are plain pointers to members of this fixture and, for the models, to a list
    // local to the test that is already gone. They are cleared before the members are destroyed,
    // and the base fixture is taken down last.
    void TearDown() override {
        UModels::Models = nullptr;
        UAbiDef::AbiDefs = nullptr;
        UArea::Areas = nullptr;
        UMerchandise::AssetMercIndex.fill(-1);
        USettings::sysCachedModels = SavedCached;
        DbTest::TearDown();
    }

    std::unique_ptr<TAreas> Areas;
    std::unique_ptr<TAbiDefs> Abilities;
    std::unique_ptr<TMerchandises> Merchandises;

private:
    // Read at construction, before SetUp turns the setting on.
    bool SavedCached = USettings::sysCachedModels;
};

} // namespace

TEST_F(BundledCacheTest, TheModuleLoadsTheSameFromItsCaches) {
    TModels models(Dir.File("Models"));
    // Set before the unit types are loaded, and moved to the cached list before they are loaded
    // again, so that each list of unit types is built beside the models of its own round.
    UModels::Models = &models;
    TListUnitDefs units(Dir.File("Units"));
    const std::vector<std::string> written = Log();
    // Two summaries and nothing else: with data faults logged as errors, a fault in the bundled
    // files would add a line. The lines are printed if the number differs.
    ASSERT_EQ(written.size(), 2u) << ::testing::PrintToString(written);
    for (const std::string& line : written)
        EXPECT_NE(line.find(" loaded, out of "), std::string::npos) << line;
    // The unit files list in UID order: the cache holds the lines of the
    // unit types as they are.
    TStringList lines;
    // Serialising the list again gives what the writer should have put into the file, so the two
    // can be compared line by line.
    units.Serialize(lines);
    std::vector<std::string> serialized;
    for (int32_t i = 0; i < lines.Count(); ++i)
        serialized.push_back(lines.Get(i));
    EXPECT_EQ(serialized, CacheLines(Dir.File("Units/" + UDefCache::UnitsCacheName)));
    ClearLog();

    // New objects, as the lists from the files are still needed for the comparison below.
    TModels cachedModels(Dir.File("Models"));
    UModels::Models = &cachedModels;
    TListUnitDefs cachedUnits(Dir.File("Units"));
    std::vector<std::string> read = Log();
    // The time taken varies from run to run, so it is replaced by "#" before the lines are
    // compared.
    for (std::string& line : read)
        line = std::regex_replace(line, std::regex(" [0-9]+ ms$"), " # ms");
    EXPECT_EQ(read, (std::vector<std::string>{Line(0, {"TModels.Create ", std::to_string(models.Count()),
                                                       " (Cached) Models loaded in", "#", "ms"}),
                                              Line(0, {"TListUnitDefs.Create ", std::to_string(units.Count()),
                                                       " (Cached) Units loaded in", "#", "ms"})}));
    EXPECT_FALSE(UPlatApp::TerminateRequested());

    // Every field comes back as the files gave it, but the short descriptions.
    ASSERT_EQ(cachedModels.Count(), models.Count());
    // Counting up to Count reaches each model because the UIDs have no gaps; a list with a gap
    // would have asked to terminate.
    for (int32_t uid = 0; uid < models.Count(); ++uid) {
        TModel& model = *models.Get(uid);
        TModel& cached = *cachedModels.Get(uid);
        SCOPED_TRACE(model.Name);
        // A short text is lost on a cached load, so it is checked on its own and then put back.
        // Otherwise the lines compared below would differ in that field alone.
        if (model.Text.size() <= 15) {
            EXPECT_EQ(cached.Text, "(..)");
            cached.Text = model.Text;
        }
        EXPECT_EQ(UDefCache::ModelLine(cached), UDefCache::ModelLine(model));
        // Compared besides the line, because the line leaves out costs below 1 and those without a
        // merchandise.
        EXPECT_EQ(cached.Cost, model.Cost);
        EXPECT_EQ(cached.CalcCombatValue(), model.CalcCombatValue());
    }
    ASSERT_EQ(cachedUnits.Count(), units.Count());
    for (int32_t uid = 0; uid < units.Count(); ++uid)
        EXPECT_EQ(UDefCache::UnitDefLine(*cachedUnits.Get(uid)), UDefCache::UnitDefLine(*units.Get(uid)));

    // The caches belong in the temporary copy. One in the source tree would be picked up by later
    // loads of the module in place of its files.
    EXPECT_FALSE(UPlatFiles::PathExists(Module + "/GameData/Models/" + UDefCache::ModelsCacheName));
    EXPECT_FALSE(UPlatFiles::PathExists(Module + "/GameData/Units/" + UDefCache::UnitsCacheName));
}
