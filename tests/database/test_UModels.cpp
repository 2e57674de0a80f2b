// The element model database: the two passes and the templates, the UID
// checks that end the program, the look-up by UID and the technology chains.
#include "ModelTest.h"

#include "platform/UPlatApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

// Fixture for what concerns the database as a whole. Many tests name their files "a", "b" and so
// on, because the listing order of the files, independent of the UIDs, decides what is read first.
class ModelsTest : public ModelTest {
protected:
    // Pairs each custom name with its key, -1 where the file gives no number, so that the names of
    // a copy and its template can be compared in one step.
    static std::vector<std::pair<int32_t, std::string>> Names(const TModel& model) {
        std::vector<std::pair<int32_t, std::string>> names;
        for (int32_t i = 0; i < model.CustomNames.GetCount(); ++i)
            names.emplace_back(model.CustomNames.Keys.GetValue(i), model.CustomNames.Texts.Get(i));
        return names;
    }
    // Only builds the text of the line expected after a failed check of the UIDs; it ends nothing
    // itself.
    static std::string Terminate() {
        return Line(3, {"Models.LoadFromFile", "Error(s) while checking datas, the application will now terminate."});
    }
};

} // namespace

// Files without a template are read in the first pass and templated ones in the second, so model 0
// is complete when model 2 copies it. Model 3 then uses model 2, which makes a chain of two
// templates.
TEST_F(ModelsTest, ATemplatedModelTakesEveryKeyItLeavesOut) {
    // Listed first, the templated file is read in the second pass all the same.
    Model("a", 2, "TemplateUID = 0\r\nHits = 7\r\n");
    Model("b", 0,
          "Name = Line\r\nShortName = Ln\r\nTitle = Foot\r\nText = Muskets\r\nDateIn = 1805\r\nDateOut = 1830\r\n"
          "ProvLeaderTag = AAA\r\nOffFire = 3\r\nHits = 12\r\nHitsPerShip = 0\r\nFamily = 23\r\nIsSupport = 0\r\n"
          "NoWindGauge = 1\r\nColor = 1|2|3|4\r\nVPTotal = 5\r\nDay = 60\r\nSoundCloseCmn = 4\r\nSoundDamaged = 8\r\n"
          "Portrait = Inf_Line.png\r\nAbility0 = 1 |4\r\nAbility1 = 2\r\nCustomNames = 1st|2nd\r\nTechUpg = 1\r\n");
    // Fills UID 1, since a gap in the UIDs would fail the check, and gives the TechUpg = 1 of
    // model 0 an existing target.
    Model("c", 1, "Name = Rifles\r\nFamily = 23\r\n");
    // A template of the second pass, read earlier in it; a model that gives
    // its abilities, names, victory points and days of its own.
    Model("d", 3, "TemplateUID = 2\r\nAbility0 = 0\r\nCustomNames = Old\r\nPrestige = 9\r\nDays = 5\r\n"
                  "SoundCloseCmn = 1\r\n");
    TModels& models = LoadModels();
    ASSERT_EQ(models.Count(), 4);
    const TModel& line = *models.Get(0);
    const TModel& copy = *models.Get(2);
    EXPECT_EQ(copy.UID, 2);
    // The one value the file gives itself: 7 and not the 12 of the template.
    EXPECT_EQ(copy.Hits, 7);
    EXPECT_EQ(copy.Name, "Line");
    EXPECT_EQ(copy.ShortName, "Ln");
    EXPECT_EQ(copy.Title, "Foot");
    EXPECT_EQ(copy.Text, "Muskets");
    // The template is copied after its check, so the year 1805 arrives already completed.
    EXPECT_EQ(copy.DateIn, "1805/01/01");
    EXPECT_EQ(copy.DateOut, "1830/12/31");
    EXPECT_EQ(copy.ProvLeaderTag, "AAA");
    EXPECT_EQ(copy.OffFire, 3);
    EXPECT_EQ(copy.Family, 23);
    EXPECT_FALSE(copy.IsSupport);
    EXPECT_EQ(copy.Color, line.Color);
    EXPECT_EQ(copy.Cost, line.Cost);
    EXPECT_EQ(copy.CostList.Serialize(), line.CostList.Serialize());
    // The template gives only SoundCloseCmn = 4 and SoundDamaged = 8; the copy has the sounds
    // derived from them as well.
    EXPECT_EQ(copy.SoundRangedRare, 4);
    EXPECT_EQ(copy.SoundDestroyed, 8);
    EXPECT_EQ(copy.Portrait, "Inf_Line.png");
    EXPECT_EQ(copy.TechUpg, 1);
    EXPECT_EQ(Names(copy), Names(line));
    // An ASSERT, because the entries read next must exist; an EXPECT would go on and use them even
    // if they did not.
    ASSERT_EQ(copy.Abilities.Count(), 2);
    EXPECT_EQ(copy.Abilities.Get(0)->AbilityUID, 1);
    EXPECT_EQ(copy.Abilities.Get(0)->Level, 4);
    EXPECT_EQ(copy.Abilities.Get(0)->Def, UAbiDef::AbiDefs->Get(1));
    EXPECT_EQ(copy.Abilities.Get(1)->AbilityUID, 2);
    // The check ran on the template before it was copied: the flag the
    // check clears for land models stays cleared.
    EXPECT_FALSE(copy.HasWindGauge);

    const TModel& third = *models.Get(3);
    EXPECT_EQ(third.Hits, 7); // from model 2
    EXPECT_EQ(third.Name, "Line");
    // Its own "Prestige" and "Days" replace the 5 and 60 that came down from model 0 under the
    // keys "VPTotal" and "Day".
    EXPECT_EQ(third.Cost[astVP], 9);
    EXPECT_EQ(third.Cost[astDays], 5);
    EXPECT_EQ(third.SoundRangedRare, 4); // a template's value wins over a default of the file's own key
    EXPECT_EQ(third.SoundCloseCmn, 1);
    // Lists are replaced and not merged: one ability in the file displaces both of the template,
    // and the single name below likewise.
    ASSERT_EQ(third.Abilities.Count(), 1);
    EXPECT_EQ(third.Abilities.Get(0)->AbilityUID, 0);
    EXPECT_EQ(Names(third), (std::vector<std::pair<int32_t, std::string>>{{-1, "Old"}}));
    EXPECT_EQ(UntimedLog(), std::vector<std::string>{ModelsSummary(4, 4)});
}

TEST_F(ModelsTest, TemplateLookUpFallsBackOnTheFirstModelLoaded) {
    Model("a", 1, "Name = First\r\nHits = 3\r\nAbility0 = 1\r\n");
    Model("b", 0, "Name = Second\r\nHits = 4\r\nAbility0 = 0\r\n");
    // No model 7: the first template-less file in listing order stands in.
    Model("c", 2, "TemplateUID = 7\r\n");
    // Ability 1 without ability 0: no abilities of its own, the template's.
    Model("d", 3, "TemplateUID = 0\r\nAbility1 = 2\r\n");
    TModels& models = LoadModels();
    EXPECT_EQ(models.Get(2)->Name, "First");
    EXPECT_EQ(models.Get(2)->Hits, 3);
    ASSERT_EQ(models.Get(3)->Abilities.Count(), 1);
    EXPECT_EQ(models.Get(3)->Abilities.Get(0)->AbilityUID, 0);
    EXPECT_EQ(UntimedLog(), std::vector<std::string>{ModelsSummary(4, 4)});
}

// The only file asks for a template, so the first pass loads nothing that could stand in. The
// model is kept with its own Hits and the defaults for the rest, and the line names the file.
TEST_F(ModelsTest, WithoutAnyModelToStandForTheTemplateTheDefaultsHold) {
    const std::string file = Model(0, "TemplateUID = 3\r\nHits = 5\r\n");
    TModels& models = LoadModels();
    EXPECT_EQ(models.Get(0)->Hits, 5);
    EXPECT_EQ(models.Get(0)->Name, "InvalidString");
    EXPECT_EQ(models.Get(0)->MenPerHit, 50);
    EXPECT_EQ(UntimedLog(),
              (std::vector<std::string>{
                  Line(3, {"TListModels.Create", "Template not found in the database, as indicated in file", file}),
                  ModelsSummary(1, 1)}));
}

TEST_F(ModelsTest, FilesThatKeepNoModel) {
    Model("a", 0, "Name = Kept\r\n");
    // Written directly, since the Model helper takes the UID as a number and this file needs a
    // word there.
    const std::string word = Dir.Write("Models/b.mdl", "UID = one\r\n");
    Model("c", 0, "Name = Later\r\n");                     // a UID already loaded
    Model("d", 0, "TemplateUID = 0\r\nName = Templated\r\n"); // the same in the second pass
    Model("e", 1, "TemplateUID = none\r\nName = NoTemplate\r\n"); // no number: read in the first pass
    TModels& models = LoadModels();
    ASSERT_EQ(models.Count(), 2);
    EXPECT_EQ(models.Get(0)->Name, "Kept");
    EXPECT_EQ(models.Get(1)->Name, "NoTemplate");
    // Rejected files still count as files: five were read and two models kept.
    EXPECT_EQ(models.LoadedCount(), 2);
    EXPECT_EQ(models.FileCount(), 5);
    // The first pass logs the word in "b" and the duplicate in "c", the second pass the duplicate
    // in "d". Hence two equal lines, one for each pass. The first model with a UID stays and later
    // ones are dropped.
    EXPECT_EQ(UntimedLog(),
              (std::vector<std::string>{Line(3, {"TListModels.Create", "Model UID is not a numeric in file", word}),
                                        Line(0, {"TUIDObjectList.IsRedundant on UID", "0"}),
                                        Line(0, {"TUIDObjectList.IsRedundant on UID", "0"}), ModelsSummary(2, 5)}));
}

TEST_F(ModelsTest, AGapInTheUIDsEndsTheProgram) {
    Model(0, "Name = Zero\r\n");
    Model(1, "Name = One\r\n");
    Model(3, "Name = Three\r\n");
    TModels& models = LoadModels();
    // The end of the program is only requested: LoadModels returns, and the database can still be
    // queried below.
    EXPECT_TRUE(UPlatApp::TerminateRequested());
    EXPECT_TRUE(models.SortedByUID);
    // After sorting, the entry at position 2 has UID 3. The check compares position and UID, so it
    // reports model 3 and not the missing 2.
    EXPECT_EQ(UntimedLog(),
              (std::vector<std::string>{
                  ModelsSummary(3, 3), Line(3, {"Models.CheckDatas", "The entry", "3", "Three", "has an erroneous UID"}),
                  Terminate()}));
    ClearLog();
    // Three ways to fail: position 2 exists but holds another UID, which gives null and a line; 3
    // is beyond the three entries, which gives null and another line; -1 throws and logs nothing.
    // UIDs before the gap still work.
    EXPECT_EQ(models.Get(2), nullptr);
    EXPECT_EQ(models.Get(3), nullptr);
    EXPECT_EQ(models.Get(1)->Name, "One");
    EXPECT_THROW(models.Get(-1), EListError);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Line(3, {"TListModels.Get", "Data container for models definitions has some discrepancies, for UID",
                           "2"}),
                  Line(3, {"TListModels.Get", "Model UID", "3", "too high"})}));
}

TEST_F(ModelsTest, ModelsWithoutAIRoleAreSuspiciousWhileDebugging) {
    USettings::FullDebug = true;
    Model(0);
    LoadModels();
    EXPECT_EQ(UntimedLog(),
              (std::vector<std::string>{
                  ModelsSummary(1, 1),
                  Line(0, {"TListModels.Create",
                           "No models have an AIRole Raider or Skirmisher, this sounds suspicious! (used to check if a "
                           "leader allows structure burning & Help the AI for some missions)"})}));
    ClearLog();
    // Any one of these keys is enough to silence the line. AIAffinity counts even with 0, because
    // its default is -1.
    for (const char* role : {"AIRole_Raider = 1\r\n", "AIRole_Skirmisher = 2\r\n", "AIAffinity = 0\r\n"}) {
        // Writes model 0 again over the previous file, so each round loads a single model, as the
        // summary of one file confirms.
        Model(0, role);
        LoadModels();
        EXPECT_EQ(UntimedLog(), std::vector<std::string>{ModelsSummary(1, 1)}) << role;
        ClearLog();
    }
}

// Follows TechUpg from model to model until the chain ends, and must also stop when the data form
// a loop.
TEST_F(ModelsTest, TechnologyChains) {
    struct Case {
        const char* What;
        std::vector<int32_t> TechUpg; // of models 0, 1, 2 ...
        int32_t Start, Last;
        const char* Logged; // for the walk from Start
    };
    // The position in TechUpg is the UID, so {1, 2, -1} means 0 to 1 to 2 and then the end. In a
    // longer loop the result is the last model before one already met: {1, 2, 3, 1} gives 3. Two
    // models that upgrade to each other give the start instead. An upgrade beyond the database
    // ends the chain without a line.
    const Case cases[] = {
        {"a chain", {1, 2, -1}, 0, 2, nullptr},
        {"the end of a chain", {1, 2, -1}, 2, 2, nullptr},
        {"to itself", {0}, 0, 0, "Self Referencing in the TechUpg data"},
        {"two models upgrading to each other", {1, 0}, 0, 0, "Circular Reference in the TechUpg data"},
        {"a loop of three", {1, 2, 0}, 0, 2, "Circular Reference in the TechUpg data"},
        {"a loop after the start", {1, 2, 3, 1}, 0, 3, "Circular Reference in the TechUpg data"},
        {"a model beyond the database", {1, 5}, 0, 1, nullptr},
    };
    USettings::FullDebug = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Cases differ in their number of models. Without this the files of a longer case would
        // stay and join the next one.
        std::filesystem::remove_all(Dir.File("Models"));
        for (size_t i = 0; i < c.TechUpg.size(); ++i)
            Model(int(i), "TechUpg = " + std::to_string(c.TechUpg[i]) + "\r\nAIRole_Raider = 1\r\n");
        TModels& models = LoadModels();
        // Drops what the load itself logged, so that the comparison below sees only the walk.
        ClearLog();
        EXPECT_EQ(models.GetLastTechModel(models.Get(c.Start)), models.Get(c.Last));
        std::vector<std::string> expected;
        if (c.Logged)
            expected.push_back(Line(2, {"TListModels.GetLastTechModel", "Model UID", std::to_string(c.Start), c.Logged}));
        EXPECT_EQ(Log(), expected);
    }
    EXPECT_EQ(Models->GetLastTechModel(nullptr), nullptr);
}

TEST_F(ModelsTest, WithTheCacheSettingTheTextsKeepTheirAliasesUntilLoaded) {
    Dir.Write("Aliases/a.ini", "$strGren = Grenadiers\r\n$five = 5\r\n$year = 1810\r\n");
    // The aliases have to be known before a load, as the models refer to them by name.
    TFileParser::MakeAliases(Dir.File("Aliases"), UFileParser::AliasMarker);
    Model(0, "Name = $strGren\r\nText = $strUnknown\r\nDateIn = $year\r\nHits = $five\r\n");
    struct Case {
        bool Cached;
        const char* Text;
        const char* DateIn;
    };
    // Loaded from the file the texts have their aliases replaced (an
    // unknown one by its name in capitals); kept as written for the cache,
    // they are resolved after loading (an unknown one by its name), the
    // dates excepted.
    for (const Case& c : {Case{false, "STRUNKNOWN", "1810/01/01"}, Case{true, "strUnknown", "$year"}}) {
        // Has to be set before the load, which reads it to decide when the aliases are replaced.
        // Numbers such as Hits are resolved in both cases.
        USettings::sysCachedModels = c.Cached;
        const TModel& m = *LoadModels().Get(0);
        EXPECT_EQ(m.Name, "Grenadiers") << c.Cached;
        EXPECT_EQ(m.Text, c.Text) << c.Cached;
        EXPECT_EQ(m.DateIn, c.DateIn) << c.Cached;
        EXPECT_EQ(m.Hits, 5) << c.Cached;
    }
    // These parser flags are static and outlive the load. The cached case runs last, so this
    // checks the state it leaves for whatever is parsed next.
    EXPECT_TRUE(UFileParser::ParserAliasesOnLoad);
    EXPECT_FALSE(UFileParser::ParserForceReload);
}
