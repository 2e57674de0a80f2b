// Element models: the keys of a model file with their defaults, the values
// derived and corrected by the check, the abilities and custom names, and the
// queries the game asks of a model.
#include "ModelTest.h"

#include "database/UMerchandise.h"
#include "database/UModel.h"
#include "database/UTerrainDef.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Fixture for tests of single model records. The tests write small model files, load them all
// through LoadModels and compare fields and log lines. Some tests also fill static tables of other
// databases, which outlive a test and therefore need the TearDown below.
class ModelRecordTest : public ModelTest {
protected:
    // Runs after the test body, when the local terrain database of MoveDays is already destroyed.
    // Clearing the pointer and setting the merchandise indices back to -1 keeps one test's tables
    // from reaching the next. The base class cleans up last.
    void TearDown() override {
        UMerchandise::AssetMercIndex.fill(-1);
        UTerrainDef::TerrainDefs = nullptr;
        ModelTest::TearDown();
    }
    // The lines logged after the summary of the load.
    std::vector<std::string> LinesAfterSummary() const {
        std::vector<std::string> lines = UntimedLog();
        std::vector<std::string> rest;
        bool after = false;
        for (const std::string& line : lines) {
            if (after) rest.push_back(line);
            after = after || line.find("models loaded, out of") != std::string::npos;
        }
        return rest;
    }
    // Flattens the two parallel lists of CustomNames into pairs of key and text, so that one
    // comparison covers keys, texts and their order. A name given without a number has the key -1.
    static std::vector<std::pair<int32_t, std::string>> Names(const TModel& model) {
        std::vector<std::pair<int32_t, std::string>> names;
        for (int32_t i = 0; i < model.CustomNames.GetCount(); ++i)
            names.emplace_back(model.CustomNames.Keys.GetValue(i), model.CustomNames.Texts.Get(i));
        return names;
    }
    // Builds the line the check logs for a corrected value. The model's name is fixed as
    // "InvalidString", the default, so this fits only models whose file gives no Name.
    static std::string Corrected(int uid, const std::string& text, int severity = 2) {
        return Line(severity, {"TModel.Create", "The model", std::to_string(uid), "InvalidString", text});
    }
};

} // namespace

TEST_F(ModelRecordTest, AFileWithOnlyItsUIDGetsTheDefaults) {
    Model(0);
    const TModel& m = *LoadModels().Get(0);
    EXPECT_EQ(m.Name, "InvalidString");
    EXPECT_EQ(m.ShortName, "InvalidString");
    EXPECT_EQ(m.Text, "");
    // The doubled backslashes are C++ escapes: the default date has single backslashes, unlike the
    // slashes put in when a year alone is completed.
    EXPECT_EQ(m.DateIn, "0001\\01\\01");
    EXPECT_EQ(m.DateOut, "");
    // These fields share the default 1, so they are walked through pointers to members. A failure
    // prints only the expression m.*field, not which field it was.
    for (int32_t TModel::*field : {&TModel::OffFire, &TModel::DefFire, &TModel::Initiative, &TModel::Range,
                                   &TModel::ROF, &TModel::Protection, &TModel::TQ, &TModel::Assault, &TModel::Police,
                                   &TModel::Patrol, &TModel::Evasion, &TModel::Hits, &TModel::DmgDone,
                                   &TModel::AsltDmgDone, &TModel::CohDone, &TModel::AsltCohDone, &TModel::Weight,
                                   &TModel::HideValue, &TModel::DeathChanceInc})
        EXPECT_EQ(m.*field, 1);
    EXPECT_EQ(m.MenPerHit, 50);
    EXPECT_EQ(m.HitsPerShip, 0);
    EXPECT_EQ(m.Cohesion, 100);
    EXPECT_EQ(m.CohMove, 100);
    EXPECT_EQ(m.CbtSignature, 100);
    EXPECT_EQ(m.BaseCohLoss, 100);
    EXPECT_EQ(m.BaseAttrition, 20);
    EXPECT_EQ(m.TargetType, -1);
    EXPECT_EQ(m.HomeArea, -1);
    EXPECT_EQ(m.MoveType, 2);
    EXPECT_EQ(m.MoveRatio, 100);
    EXPECT_EQ(m.DetectLand, 2);
    EXPECT_EQ(m.ProgRate, -1);
    EXPECT_EQ(m.TechUpg, -1);
    EXPECT_EQ(m.TrainUpg, -1);
    EXPECT_EQ(m.TechLevel, -1);
    EXPECT_EQ(m.TechUpgCost, "100");
    EXPECT_EQ(m.Family, 199);
    EXPECT_EQ(m.natoSize, 4);
    EXPECT_EQ(m.CombatDeathChance, 20);
    EXPECT_EQ(m.DeathBySicknessThresold, 10000);
    EXPECT_EQ(m.AIAffinity, -1);
    EXPECT_EQ(m.FirstShockCoeff, 100);
    EXPECT_EQ(m.UpkeepCoeff, 100);
    EXPECT_TRUE(m.IsSupport);
    EXPECT_TRUE(m.ShareSupply);
    EXPECT_FALSE(m.CanBeHQStack);
    EXPECT_FALSE(m.CanBeGHQStack);
    EXPECT_FALSE(m.HasWindGauge); // a land model
    EXPECT_EQ(m.ImageID, "InvalidBitmap.bmp");
    // Nothing was given for the portrait either, so it shows the default of the image.
    EXPECT_EQ(m.Portrait, "InvalidBitmap.bmp");
    EXPECT_EQ(m.Color, 0xFFFFFFFFu);
    // The kinds come from the family. The default family 199 gives the sub type 5, while family 22
    // in the next test gives 0.
    EXPECT_EQ(m.ModelKind, 0);
    EXPECT_EQ(m.ModelSubKind, 0);
    EXPECT_EQ(m.ModelSubType, 5);
    EXPECT_EQ(m.Cost, TAssetRec{});
    EXPECT_EQ(m.CostList.GetCount(), 0);
    EXPECT_EQ(m.Abilities.Count(), 0);
    EXPECT_EQ(m.CustomNames.GetCount(), 0);
    // The summary is the only line: the defaults themselves pass the check without a correction.
    EXPECT_EQ(UntimedLog(), std::vector<std::string>{ModelsSummary(1, 1)});
}

// The values differ from the defaults of the test above wherever a default is known, so a key that
// is not read shows up. The spelling of a key may differ from its field, as "Move Ratio" does from
// MoveRatio.
TEST_F(ModelRecordTest, KeysAreReadAsTheyStand) {
    Model(0, "Name = Grenadiers\r\nShortName = Gren.\r\nTitle = Old Guard\r\nText = Tall men\r\n"
             "ProvLeaderTag = AAA\r\nOffFire = 4\r\nMove Ratio = 80\r\nNoWindGauge = 0\r\nFamily = 22\r\n"
             "Generation = 2\r\nTechUpgCost = 250\r\nImageID = gren.bmp\r\nNationTag = CMN\r\n"
             "Sound_FactionTag = AAA\r\nAttributes = old GUARD unit\r\nColor = 10|20|30|40\r\n"
             "SoundCloseCmn = 7\r\nSoundDamaged = 9\r\nAIRole_Raider = 1\r\nIsSupport = 0\r\nShareSupply = no\r\n");
    const TModel& m = *LoadModels().Get(0);
    EXPECT_EQ(m.Name, "Grenadiers");
    EXPECT_EQ(m.ShortName, "Gren.");
    EXPECT_EQ(m.Title, "Old Guard");
    EXPECT_EQ(m.Text, "Tall men");
    EXPECT_EQ(m.ProvLeaderTag, "AAA");
    EXPECT_EQ(m.OffFire, 4);
    EXPECT_EQ(m.MoveRatio, 80);
    // Generation and TechUpgCost are kept as text, hence the comparison with strings and not
    // numbers.
    EXPECT_EQ(m.Generation, "2");
    EXPECT_EQ(m.TechUpgCost, "250");
    EXPECT_EQ(m.Portrait, "gren.bmp"); // no portrait: the image
    EXPECT_EQ(m.NationTag, "CMN");
    EXPECT_EQ(m.Sound_FactionTag, "AAA");
    // The four parts fill the colour from the lowest byte up: 10, 20, 30 and 40 are 0A, 14, 1E and
    // 28 in hexadecimal, which gives 0x281E140A.
    EXPECT_EQ(m.Color, 0x281E140Au);
    EXPECT_EQ(m.ModelSubType, 0);
    // Both flags are true by default, so these two lines show that "0" and "no" alike are read as
    // false.
    EXPECT_FALSE(m.IsSupport);
    EXPECT_FALSE(m.ShareSupply);
    // Sounds that are not given follow the common close sound, the
    // destroyed sound the damaged one.
    EXPECT_EQ(m.SoundRangedRare, 7);
    EXPECT_EQ(m.SoundRangedCmn, 7);
    EXPECT_EQ(m.SoundCloseRare, 7);
    EXPECT_EQ(m.SoundDestroyed, 9);
    // The look-up ignores case: "Guard" is found in "old GUARD unit".
    EXPECT_TRUE(m.HasAttribute("Guard"));
    EXPECT_FALSE(m.HasAttribute("Young"));
}

// Table test of the corrections: row i becomes the model of UID i + 1, with the row's text as its
// only keys. Afterwards the field is compared with the corrected value, and the whole log with the
// lines of the rows in order.
TEST_F(ModelRecordTest, BadValuesAreCorrectedWithTheirLines) {
    // The lines each model logs, given its UID.
    const auto fix = [](const std::string& text, int severity = 2) {
        // The inner function is called long after this one has returned, so it has to capture the
        // text by copy. A captured reference would point to a destroyed temporary string.
        return [text, severity](int uid) { return Corrected(uid, text, severity); };
    };
    using TLine = std::function<std::string(int)>;
    struct Row {
        const char* Lines;
        int32_t TModel::*Field;
        int32_t Value;
        // Functions and not finished strings, because the UID in the line depends on the position
        // of the row. An empty list means that the value changes without a line.
        std::vector<TLine> Logged;
    };
    // Text in place of a number does not read the same everywhere: it gives 0 for OffFire but
    // INT32_MIN for DefFire and Seniority, and none of these is corrected. Out of range values go
    // to the nearest limit for Hits (150 to 99, 0 to 1) and Weight (-5000 to -999), but to a fixed
    // value for Move Type, where 14 and -1 both become 6.
    const Row rows[] = {
        {"OffFire = many\r\n", &TModel::OffFire, 0, {}},
        {"DefFire = many\r\n", &TModel::DefFire, INT32_MIN, {}},
        {"Hits = 150\r\n", &TModel::Hits, 99,
         {[](int uid) {
             return Line(2, {"TModel.Create", "The model", std::to_string(uid), "InvalidString", "has a Max Hits of",
                             "150", "(Value corrected to 99, if the value is correct, change modMaxHitsCheck_"});
         }}},
        {"Hits = 0\r\n", &TModel::Hits, 1,
         {[](int uid) {
             return Line(2, {"TModel.Create", "The model", std::to_string(uid), "InvalidString", "has to few Hits:",
                             "0", "(Value corrected to 1"});
         }}},
        {"Move Type = 14\r\n", &TModel::MoveType, 6, {fix("has an erroneous Move Type (Value corrected to Wheeled)")}},
        {"Move Type = -1\r\n", &TModel::MoveType, 6, {fix("has an erroneous Move Type (Value corrected to Wheeled)")}},
        {"Cohesion = 0\r\n", &TModel::Cohesion, 1, {fix("has a Max Cohesion of 0 or less (Value corrected to 1)")}},
        {"Seniority = 3\r\n", &TModel::Seniority, 0,
         {fix("has some values pertaining to a leader, but the leader rank is 0 (Value corrected)")}},
        {"Seniority = old\r\n", &TModel::Seniority, INT32_MIN,
         {[](int uid) {
             return Line(2, {"Model Creation", "Erroneous Seniority for", std::to_string(uid), "InvalidString"});
         }}},
        {"HomeArea = $Nowhere\r\n", &TModel::HomeArea, -1,
         {[](int uid) { return Line(0, {"Bad HomeArea alias for Model of UID", std::to_string(uid)}); }}},
        {"TrainUpg = -5\r\n", &TModel::TrainUpg, -1,
         {[](int uid) {
             return Line(1, {"TModel.Create", "The model", std::to_string(uid), "InvalidString",
                             "has a TrainUpg value of ", "-5", "Check if the alias is correct, corrected to -1"});
         }}},
        {"TechUpg = $NoSuchModel\r\n", &TModel::TechUpg, -1,
         {[](int uid) {
             // An unknown alias reads as INT32_MIN. The line shows that number, as it is logged
             // with the value before the correction to -1.
             return Line(1, {"TModel.Create", "The model", std::to_string(uid), "InvalidString",
                             "has a TechUpg value of ", "-2147483648",
                             "Check if the alias is correct, corrected to -1"});
         }}},
        {"Weight = -5000\r\n", &TModel::Weight, -999, {}},
    };
    // Model 0 stays out of the table because it is exempt from the lower limits of Hits and
    // Cohesion. With UID 0 those two rows would not be corrected.
    Model(0);
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(rows); ++i) {
        Model(int(i) + 1, rows[i].Lines);
        // The lines are collected in the order of the rows, and the final comparison depends on
        // the models being loaded in that same order.
        for (const TLine& line : rows[i].Logged) expected.push_back(line(int(i) + 1));
    }
    TModels& models = LoadModels();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].Lines);
        // The subscript and the dot bind tighter than ->*, so this reads the member named by the
        // row from the model returned by Get.
        EXPECT_EQ(models.Get(int32_t(i) + 1)->*rows[i].Field, rows[i].Value);
    }
    std::vector<std::string> logged = UntimedLog();
    // The summary is logged after the lines of the models, so it is the last entry and can be
    // dropped before the comparison.
    logged.pop_back(); // the summary
    EXPECT_EQ(logged, expected);
}

TEST_F(ModelRecordTest, ModelZeroMayHaveNoHitsAndNoCohesion) {
    // Family 23 has a combat value when the model has hits, as the CombatValue test shows, so the
    // 0.0 below comes from the missing hits and not from the family.
    Model(0, "Hits = 0\r\nCohesion = -4\r\nFamily = 23\r\n");
    const TModel& m = *LoadModels().Get(0);
    EXPECT_EQ(m.Hits, 0);
    EXPECT_EQ(m.Cohesion, -4);
    EXPECT_EQ(m.CalcCombatValue(), 0.0); // no hits: no worth, and no division by zero
}

TEST_F(ModelRecordTest, DatesOfAYearAloneStandForItsFirstOrLastDay) {
    struct Case {
        const char* In;
        const char* Out;
        const char* DateIn;
        const char* DateOut;
    };
    // Only a year of four digits is completed, to January 1st for DateIn and December 31st for
    // DateOut. "NULL" has four characters but is no number, and "18150" has five digits, so both
    // stay. An empty value stays empty and does not bring back the default date.
    const Case cases[] = {
        {"1805", "1815", "1805/01/01", "1815/12/31"},
        {"NULL", "NULL", "NULL", "NULL"},
        {"1805/06/01", "18150", "1805/06/01", "18150"},
        {"", "", "", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        Model(int(i), std::string("DateIn = ") + cases[i].In + "\r\nDateOut = " + cases[i].Out + "\r\n");
    TModels& models = LoadModels();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(models.Get(int32_t(i))->DateIn, cases[i].DateIn);
        EXPECT_EQ(models.Get(int32_t(i))->DateOut, cases[i].DateOut);
    }
}

// Three models: Harrow with a rank and an explicit IsSupport = 0, Lisle with a rank, three hits
// and an explicit CanBeHQStack = 0, and a model with a leader's value but no rank.
TEST_F(ModelRecordTest, LeadersAreSupportModels) {
    Model(0, "Name = Harrow\r\nLeaderRank = 2\r\nLandLeader = 1\r\nIsSupport = 0\r\nStrategic = 3\r\n"
             "Offensive = 4\r\nDefensive = 5\r\nSeniority = 2\r\nFamily = 0\r\n");
    Model(1, "Name = Lisle\r\nLeaderRank = 1\r\nNavalLeader = 1\r\nHits = 3\r\nCanBeHQStack = 0\r\n");
    Model(2, "Strategic = 3\r\n");
    TModels& models = LoadModels();
    const TModel& harrow = *models.Get(0);
    // The file says 0, but a leader has to be a support, so the flag is forced to true and the
    // line at the end is logged.
    EXPECT_TRUE(harrow.IsSupport);
    EXPECT_TRUE(harrow.IsLeader());
    EXPECT_TRUE(harrow.IsLoneLeader());
    // Neither stack flag is given for Harrow. Without a rank they would be false, as in the test
    // of the defaults, so it is the rank that sets them. Lisle shows that a 0 in the file is
    // respected.
    EXPECT_TRUE(harrow.CanBeHQStack);
    EXPECT_TRUE(harrow.CanBeGHQStack);
    EXPECT_EQ(harrow.Seniority, 2);
    // The sum of the strategic, offensive and defensive values: 3 + 4 + 5 = 12.
    EXPECT_EQ(harrow.GetCommandValue(), 12);
    EXPECT_EQ(harrow.CalcCombatValue(), 0.0);
    const TModel& lisle = *models.Get(1);
    EXPECT_FALSE(lisle.IsLoneLeader());
    EXPECT_FALSE(lisle.CanBeHQStack);
    EXPECT_GT(lisle.CalcCombatValue(), 0.0);
    // Without a leader rank the strategic value of 3 counts for nothing. Unlike a Seniority
    // without rank, it logs no line.
    EXPECT_EQ(models.Get(2)->GetCommandValue(), 0);
    // Only Harrow is reported: Lisle does not give IsSupport and so keeps the default, true.
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{Line(0, {"TModels.Create", "0", "Harrow", "must be a support."}),
                                                      ModelsSummary(3, 3)}));
}

TEST_F(ModelRecordTest, NavalModels) {
    Model(0, "Family = 92\r\nHits = 8\r\nWeight = 40\r\nMove Type = 7\r\n");
    Model(1, "Family = 98\r\nHits = 8\r\nHitsPerShip = 2\r\nNoWindGauge = 1\r\n");
    Model(2, "Family = 116\r\n");
    TModels& models = LoadModels();
    const TModel& ship = *models.Get(0);
    EXPECT_EQ(ship.ModelKind, 2);
    EXPECT_EQ(ship.ModelSubKind, 2);
    EXPECT_EQ(ship.ModelSubType, 6);
    // HitsPerShip is not given, so it takes the model's Hits, 8. Model 1 gives 2 and keeps it.
    EXPECT_EQ(ship.HitsPerShip, 8);
    // The 40 of the file does not survive: the weight of this naval model is replaced by -999,
    // without a line.
    EXPECT_EQ(ship.Weight, -999);
    // The wind gauge is on for a naval model unless NoWindGauge is set, as it is in model 1. Land
    // models have none.
    EXPECT_TRUE(ship.HasWindGauge);
    EXPECT_EQ(models.Get(1)->HitsPerShip, 2);
    EXPECT_FALSE(models.Get(1)->HasWindGauge);
    const TModel& air = *models.Get(2);
    EXPECT_EQ(air.ModelKind, 0);
    EXPECT_EQ(air.ModelSubKind, 1);
    EXPECT_EQ(air.ModelSubType, 5);
}

TEST_F(ModelRecordTest, CostsAndTheirListByMerchandise) {
    // These indices map a kind of cost to the UID of a merchandise. They have to be set before the
    // load, which builds CostList with them. Kinds left out here, such as the officers, have no
    // merchandise.
    UMerchandise::AssetMercIndex[UMerchandise::mercMoney] = 0;
    UMerchandise::AssetMercIndex[UMerchandise::mercVP] = 1;
    UMerchandise::AssetMercIndex[UMerchandise::mercInflation] = 2;
    UMerchandise::AssetMercIndex[UMerchandise::mercSupply] = 3;
    UMerchandise::AssetMercIndex[UMerchandise::mercDay] = 4;
    Model(0, "Money = 10\r\nSupply = 5\r\nInflation = -3\r\nVPTotal = 4\r\nPrestige = 6\r\nDays = 20\r\n"
             "Officer = 2\r\n");
    Model(1, "VPTotal = 4\r\nDay = 30\r\nDays = 20\r\n");
    TModels& models = LoadModels();
    const TModel& m = *models.Get(0);
    EXPECT_EQ(m.Cost[astMoney], 10);
    EXPECT_EQ(m.Cost[astSupply], 5);
    EXPECT_EQ(m.Cost[astPriceVar], -3);
    EXPECT_EQ(m.Cost[astVP], 6); // "Prestige" wins
    EXPECT_EQ(m.Cost[astDays], 20);
    EXPECT_EQ(m.Cost[astOfficers], 2);
    // The list holds the merchandises of the costs of 1 or more: not the
    // supply, not the negative inflation, not the officers (no merchandise
    // in this module).
    EXPECT_EQ(m.CostList.Serialize(), "0|10|1|6|4|20|");
    EXPECT_EQ(models.Get(1)->Cost[astVP], 4); // without template "VPTotal" stays
    // With both keys in the file "Day" wins over "Days"; the first model shows that "Days" is
    // enough alone.
    EXPECT_EQ(models.Get(1)->Cost[astDays], 30);
}

// Model 0 covers the ways to write an ability, model 1 a UID beyond the definitions and model 2 a
// negative UID. Ability5 of model 0 is never reached, because Ability4 is missing.
TEST_F(ModelRecordTest, AbilitiesOfAModel) {
    Model(0, "Ability0 = 1 |3|50|2\r\nAbility1 = 1\r\nAbility2 = 1|3|50|2\r\nAbility3 = 2 |7\r\nAbility5 = 2\r\n");
    Model(1, "Name = Broken\r\nAbility0 = 2\r\nAbility1 = 9\r\nAbility2 = 0\r\n");
    Model(2, "Name = Negative\r\nAbility0 = -1\r\n");
    // Has to be set before the load: it is what asks for the line about the ability of UID 0,
    // which model 0 gets through its Ability2.
    USettings::sysErroneousZero = true;
    TModels& models = LoadModels();
    struct Entry {
        int32_t UID, Level, ProgRate, MaxUse;
    };
    const auto entries = [](const TModel& m) {
        std::vector<std::vector<int32_t>> list;
        for (int32_t i = 0; i < m.Abilities.Count(); ++i) {
            const TAbiModel& a = *m.Abilities.Get(i);
            // Besides its numbers, an ability has to point to the definition in the shared
            // database. EXPECT is needed here, as the ASSERT macros return without a value and do
            // not compile in a function that returns a list.
            EXPECT_EQ(a.Def, UAbiDef::AbiDefs->Get(a.AbilityUID));
            list.push_back({a.AbilityUID, a.Level, a.ProgRate, a.MaxUse});
        }
        return list;
    };
    // Level, rate and uses of the line, else of the definition; a UID
    // followed by "|" without blank is no UID (0); the list stops at the
    // first number missing.
    EXPECT_EQ(entries(*models.Get(0)),
              (std::vector<std::vector<int32_t>>{{1, 3, 50, 2}, {1, 2, 5, 3}, {0, 3, 50, 2}, {2, 7, 0, 0}}));
    // An ability without definition ends the model's abilities.
    EXPECT_EQ(entries(*models.Get(1)), (std::vector<std::vector<int32_t>>{{2, 1, 0, 0}}));
    EXPECT_EQ(models.Get(2)->Abilities.Count(), 0);
    // UID 9 gives two lines, one from the look-up and one naming the model, while -1 gives only
    // the second. Model 1 has no line for its Ability2 = 0, which shows that reading ended at the
    // 9.
    EXPECT_EQ(UntimedLog(),
              (std::vector<std::string>{
                  Line(0, {"TModels.Create", "0", "InvalidString", "is using the Erroneous Ability of UID 0"}),
                  Line(3, {"TAbiDefs.Get", "Ability UID", "9", "too high"}),
                  Line(3, {"TListModels.Create ", "Wrong abilities definition for model", "1", "Broken"}),
                  Line(3, {"TListModels.Create ", "Wrong abilities definition for model", "2", "Negative"}),
                  ModelsSummary(3, 3)}));
}

TEST_F(ModelRecordTest, CustomNames) {
    struct Case {
        const char* Value;
        std::vector<std::pair<int32_t, std::string>> Names;
        bool FormatError;
    };
    // The byte A7 separates groups, and a group may start with a number that becomes the key of
    // its names. Blanks around names and empty parts are dropped. A number without names is a
    // format error that loses only its own group. In the last row "x" stands where the number
    // belongs: the key becomes -1 and "x" is not kept as a name. The literals are split after \xA7
    // because a hex escape would swallow the digit 5 that follows.
    const Case cases[] = {
        {"Ann|Bea", {{-1, "Ann"}, {-1, "Bea"}}, false},
        {" Ann || Bea |", {{-1, "Ann"}, {-1, "Bea"}}, false},
        {"3|Ann| Bea \xA7" "5|Cid", {{3, "Ann"}, {3, "Bea"}, {5, "Cid"}}, false},
        {"3\xA7" "5|Cid", {{5, "Cid"}}, true},
        {"x|Ann\xA7" "5|Cid", {{-1, "Ann"}, {5, "Cid"}}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        Model(int(i), std::string("CustomNames = ") + cases[i].Value + "\r\n");
    TModels& models = LoadModels();
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Value);
        EXPECT_EQ(Names(*models.Get(int32_t(i))), cases[i].Names);
        // A format error is logged while the model is read, so these lines come in the order of
        // the models and before the summary.
        if (cases[i].FormatError)
            expected.push_back(Line(2, {"While loading model definition: ", std::to_string(i),
                                        "Error when reading CustomNames string, check format"}));
    }
    expected.push_back(ModelsSummary(int(std::size(cases)), int(std::size(cases))));
    EXPECT_EQ(UntimedLog(), expected);
}

TEST_F(ModelRecordTest, TextsOfTheTwoLanguagesWithOtherCharacterSetsArePlain) {
    USettings::Language = 4;
    // The escapes are accented letters in the Western single-byte character set. They can stand
    // inside the literals because the character after each one is not a hex digit.
    Model(0, "Name = Gr\xE9nadiers\r\nTitle = \xC9lite\r\nText = D\xE9j\xE0 vu\r\nShortName = \xC0 pied\r\n");
    const TModel& m = *LoadModels().Get(0);
    EXPECT_EQ(m.Name, "Grenadiers");
    EXPECT_EQ(m.Title, "lite"); // letters without a plain form go
    EXPECT_EQ(m.Text, "Deja vu");
    // The blank after the dropped letter stays: the value is not trimmed again once its letters
    // are replaced.
    EXPECT_EQ(m.ShortName, " pied");
}

TEST_F(ModelRecordTest, CombatValue) {
    const std::string ones = "OffFire = 1\r\nDefFire = 1\r\nAssault = 1\r\nProtection = 1\r\nTQ = 1\r\n"
                             "Initiative = 1\r\nRange = 1\r\nHits = 1\r\nFamily = 23\r\n";
    struct Case {
        std::string Lines;
        double Value;
    };
    // In the second row the ability adds 2 but the result rises by 3, so the 2 is added before a
    // last factor of 1.5 for one hit; the last row writes out the same factor as 10.5 / 10 for ten
    // hits. That row comes to 5 * 3.8333 * 1.05 = 20.125. Its 2.0 / 6 needs the decimal point, as
    // 2 / 6 would be 0. Family 72 has no combat value at all.
    const Case cases[] = {
        {ones, 1.02125},
        {ones + "Ability0 = 0\r\n", 4.02125},                 // kind 0 adds 2
        {ones + "Ability0 = 1\r\nAbility1 = 2\r\n", 4.02125}, // kind 10 too, kind 4 not
        {"Family = 72\r\n", 0.0},
        {"OffFire = 8\r\nDefFire = 8\r\nAssault = 10\r\nProtection = 2\r\nTQ = 8\r\nInitiative = 8\r\n"
         "Range = 4\r\nHits = 10\r\n",
         (1 + 1 + 1 + 1 + 1) * (1 + 1 + 1 + 2.0 / 6 + 0.5) * 10.5 / 10},
    };
    for (size_t i = 0; i < std::size(cases); ++i) Model(int(i), cases[i].Lines);
    TModels& models = LoadModels();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(models.Get(int32_t(i))->CalcCombatValue(), cases[i].Value, 1e-9) << cases[i].Lines;
}

TEST_F(ModelRecordTest, MoveDays) {
    // The only terrain, with days for two move types in fair weather: MedFoot is move type 2 and
    // Wheeled move type 6. Other types have no entry, which makes the terrain impassable for them.
    Dir.Write("Terrains/t0.ter", "UID = 0\r\nName = Clear\r\n{Fair}\r\nMedFoot = 3\r\nWheeled = 8\r\n{/Fair}\r\n");
    TTerrainDefs terrains(Dir.File("Terrains"));
    // The look-up goes through this static pointer, which here points to a local object. It is
    // valid only until the end of the test, and TearDown clears it.
    UTerrainDef::TerrainDefs = &terrains;
    struct Case {
        int32_t Ratio, MoveType, Terrain, Weather, Days;
    };
    // The days are the terrain's value * 100 / ratio: 3 * 100 / 50 = 6 and 8 * 100 / 160 = 5. The
    // result is a whole number of at least 1 in these cases. A ratio of 0 or less cannot be
    // divided by and gives 3000, the value for impassable.
    const Case cases[] = {
        {50, 2, 0, 0, 6},       {100, 2, 0, 0, 3},  {400, 2, 0, 0, 1}, // 0.75 rounds to 1
        {0, 2, 0, 0, 3000},     {-5, 2, 0, 0, 3000}, {100, 7, 0, 0, 3000}, // impassable for ships
        {160, 6, 0, 0, 5},      {240, 2, 0, 0, 1},  {120, 2, 0, 0, 2}, // 1.25 gives 1, 2.5 gives 2
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        Model(int(i), "Move Ratio = " + std::to_string(cases[i].Ratio) + "\r\nMove Type = " +
                          std::to_string(cases[i].MoveType) + "\r\n");
    TModels& models = LoadModels();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(models.Get(int32_t(i))->GetMoveDays(c.Terrain, c.Weather), c.Days)
            << c.Ratio << " " << c.MoveType << " " << c.Weather;
    }
    // An unknown terrain is impassable, after its look-up's line.
    ClearLog();
    // Model 1 needs 3 days on terrain 0, so the 3000 is due to the terrain alone.
    EXPECT_EQ(models.Get(1)->GetMoveDays(5, 0), 3000);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TTerrainDefs.Get", "Terrain UID", "5", "too high"})});
}
