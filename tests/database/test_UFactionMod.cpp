// Faction modifier definitions: the kind, the scope with its expanded family
// codes, the modifier pairs with their checks, and the description.
#include "DbTest.h"

#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "database/UArea.h"
#include "database/UFactionMod.h"
#include "database/UMerchandise.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

namespace {

// Loads .fmd files into Mods and checks the parsed lists, the log and the description text. The
// static texts and the global game pointer that the tests set are put back in TearDown.
class FactionModTest : public DbTest {
protected:
    // Load returns whatever is in the log except its last line, so lines written while the fixture
    // was set up have to go first.
    void SetUp() override {
        DbTest::SetUp();
        ClearLog();
    }
    void TearDown() override {
        // A test may point this global to a world on its own stack, which must not be reachable
        // once the test has ended.
        UGameSim::GameSim = nullptr;
        ULocalTexts::strFamLineInfantry = SavedNames[0];
        ULocalTexts::strFamEngineer = SavedNames[1];
        ULocalTexts::strStructFamIron = SavedNames[2];
        DbTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("FacMods/" + name, content);
    }
    // Loads the folder under a world root; the log lines but the summary.
    std::vector<std::string> Load() {
        // The new database is complete before the assignment destroys the previous one, so a
        // second Load in a test briefly has both alive.
        Mods = std::make_unique<TFactionMods>(Dir.File("FacMods"), &World);
        std::vector<std::string> lines = Log();
        // This expectation does not end the function when it fails, so the check below is still
        // needed: pop_back on an empty vector is undefined.
        EXPECT_FALSE(lines.empty());
        if (!lines.empty()) lines.pop_back();
        return lines;
    }
    static std::vector<int32_t> Values(const TIntList& list) {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < list.Count(); ++i)
            values.push_back(list.GetValue(i));
        return values;
    }
    // The pairs are written flat, with a bar after each number: 82|-10 followed by 300|5 reads
    // "82|-10|300|5|".
    static std::string Pairs(const TDoubleList& list) { return list.Serialize(); }
    // Localised texts that show their key and values.
    static void DefineTexts() {
        for (const char* key : {"strFMScopeMilitary", "strFMScopeIndustrial", "strFMScopeCommercial"})
            TFileParser::AddAlias(key, std::string("<") + key + ">");
        TFileParser::AddAlias("strFMEffectNoModifiers", "No effect");
        TFileParser::AddAlias("strFMEffectFacMods", "Effects:");
        // Each \xA4 byte is a place to fill: first the modifier's value, then the scope text. The
        // number in the key is the first number of the modifier pair, so 82|-10 uses strFMText82.
        TFileParser::AddAlias("strFMText82", "Money cost \xA4 % (\xA4)");
        TFileParser::AddAlias("strFMText11", "Research \xA4 %\xA4");
        ULocalTexts::strFamLineInfantry = "Line infantry";
        ULocalTexts::strFamEngineer = "Engineers";
        ULocalTexts::strStructFamIron = "Iron mine";
    }

    // Declared before Mods because members are destroyed in reverse order: the modifiers go first,
    // then the world they were given as parent.
    TGameSim World;
    std::unique_ptr<TFactionMods> Mods;

private:
    const std::string SavedNames[3] = {ULocalTexts::strFamLineInfantry, ULocalTexts::strFamEngineer,
                                       ULocalTexts::strStructFamIron};
};

} // namespace

TEST_F(FactionModTest, KeysKindAndScope) {
    // The code 12000 is replaced on the spot by its eleven codes, 111 to 121, and the plain 5
    // after it is kept, giving twelve entries.
    Write("a.fmd", "UID = 0\r\nName = Rifled Muskets\r\nText = Better arms.\r\nImageSmall = s.png\r\n"
                   "ImageMedium = m.png\r\nAttributes = *Tech*\r\nKind = 0\r\nScope = 12000|5\r\n");
    Write("b.fmd", "UID = 1\r\nName = Open\r\n");                  // no Kind, no Scope
    Write("c.fmd", "UID = 2\r\nName = Odd\r\nKind = army\r\nScope = 11000||23\r\n");
    Write("d.fmd", "UID = 3\r\nName = Empty kind\r\nKind = \r\nScope = 10000\r\n");
    EXPECT_EQ(Load(), std::vector<std::string>{});
    const TFactionMod& a = *Mods->Get(0);
    EXPECT_EQ(a.Name, "Rifled Muskets");
    EXPECT_EQ(a.Text, "Better arms.");
    EXPECT_EQ(a.ImageSmall + " " + a.ImageMedium, "s.png m.png");
    EXPECT_EQ(a.Attributes, "*Tech*");
    EXPECT_EQ(a.Kind, 0);
    EXPECT_EQ(Values(a.Scope), (std::vector<int32_t>{111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 5}));
    // A missing Kind gives -1, while one that is present but empty or a word gives INT32_MIN.
    // Neither is logged.
    EXPECT_EQ(Mods->Get(1)->Kind, -1);
    EXPECT_EQ(Mods->Get(1)->Scope.Count(), 0); // the whole faction
    EXPECT_EQ(Mods->Get(2)->Kind, INT32_MIN);
    // Runs of separators count as one.
    EXPECT_EQ(Values(Mods->Get(2)->Scope), (std::vector<int32_t>{91, 98, 92, 93, 94, 96, 97, 99, 100, 95, 23}));
    EXPECT_EQ(Mods->Get(3)->Kind, INT32_MIN);
    // The code 10000 expands to 31 codes. They are not in numeric order (57 comes before 52), and
    // the comparison holds the table to exactly this order.
    EXPECT_EQ(Values(Mods->Get(3)->Scope),
              (std::vector<int32_t>{0,  11, 12, 21, 22, 23, 31, 32, 33, 34, 41, 42, 51, 54, 55, 56,
                                    57, 52, 53, 61, 62, 63, 64, 65, 66, 71, 72, 73, 74, 75, 76}));
}

TEST_F(FactionModTest, BadScopesAndPairsAreLoggedAndKept) {
    // The word navy is stored as -1, so the scope keeps three entries, and two scope lines are
    // logged. Modifier2 lacks its second number and gets INT32_MIN there; Modifier3 has a word
    // first and gets -1. Modifier5 is not reached.
    const std::string file = Write("a.fmd", "UID = 0\r\nName = Odd\r\nScope = 4|navy|-1\r\nModifier0 = 82|-10\r\n"
                                            "Modifier1 = 300|5\r\nModifier2 = 7\r\nModifier3 = many|2\r\n"
                                            "Modifier5 = 9|9\r\n");
    for (bool fullDebug : {false, true}) {
        SCOPED_TRACE(fullDebug);
        USettings::FullDebug = fullDebug;
        TFileParser::Release();
        ClearLog();
        // FullDebug changes the severity of these data faults from 0 to 2; the messages and the
        // values kept stay the same.
        const int s = fullDebug ? 2 : 0;
        const std::string name = "TFactionMods.LoadFromFile";
        EXPECT_EQ(Load(), (std::vector<std::string>{Line(s, {name, "Incorrect Value for Scope in file", file}),
                                                    Line(s, {name, "Incorrect Value for Scope in file", file}),
                                                    Line(s, {name, "Incorrect Value for database object in file", file}),
                                                    Line(s, {name, "Incorrect Value for database object in file", file}),
                                                    Line(s, {name, "Incorrect Value for database object in file", file})}));
        const TFactionMod& m = *Mods->Get(0);
        EXPECT_EQ(Values(m.Scope), (std::vector<int32_t>{4, -1, -1}));
        // The list ends at the missing "Modifier4".
        EXPECT_EQ(Pairs(m.Modifiers), "82|-10|300|5|7|-2147483648|-1|2|");
    }
}

TEST_F(FactionModTest, Description) {
    DefineTexts();
    Write("a.fmd", "UID = 0\r\nName = Drill\r\nKind = 0\r\nScope = 23|75\r\nModifier0 = 82|-10\r\n");
    Write("b.fmd", "UID = 1\r\nName = Forges\r\nKind = 1\r\nScope = 30\r\nModifier0 = 82|5\r\nModifier1 = 82|7\r\n");
    Write("c.fmd", "UID = 2\r\nName = Schools\r\nModifier0 = 11|15\r\n"); // no Kind: no scope text
    Write("d.fmd", "UID = 3\r\nName = Nothing\r\nKind = 0\r\nScope = 23\r\n");
    Load();
    struct Case {
        int32_t UID;
        std::string Expected;
    };
    // The \xA7 byte separates the parts: one stands before the heading, one after it and one after
    // each modifier. A definition without modifiers gives the plain "No effect" with no separator.
    const std::string s = "\xA7";
    // In case 0 the codes 23 and 75 become the two names, joined by a comma. In case 1 the scope
    // is repeated for each modifier, even though both have the number 82. In case 2 the scope
    // place is filled with nothing, so the text ends at the percent sign.
    const Case cases[] = {
        {0, s + "Effects:" + s + "Money cost -10 % (<strFMScopeMilitary>Line infantry, Engineers)" + s},
        {1, s + "Effects:" + s + "Money cost 5 % (<strFMScopeIndustrial>Iron mine)" + s +
                "Money cost 7 % (<strFMScopeIndustrial>Iron mine)" + s},
        {2, s + "Effects:" + s + "Research 15 %" + s},
        {3, "No effect"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UID);
        // The old content shows that GetDescription replaces the string and does not append to it.
        std::string text = "left over";
        Mods->Get(c.UID)->GetDescription(text);
        EXPECT_EQ(text, c.Expected);
    }
}

TEST_F(FactionModTest, TheCommercialScopeNamesTheWorldRootsMerchandises) {
    DefineTexts();
    TFileParser::AddAlias("merGrain", "Golden grain");
    // A world root with its databases, as the start-up makes it.
    Dir.Write("World/Merchandises/m0.mer", "UID = 0\r\nName = Money\r\nAttributes = *MoneyAsset*\r\n");
    Dir.Write("World/Merchandises/m1.mer", "UID = 1\r\nName = merGrain\r\n");
    Dir.Write("World/Models/m0.mdl", "UID = 0\r\nName = Line\r\nMoney = 4\r\n");
    Dir.Write("World/Units/u0.uni", "UID = 0\r\nName = Brigade\r\nModelType0 = 0|3\r\n");
    const std::string saved[] = {UGlobVar::MerchandisesFolder, UGlobVar::ModelsFolder, UGlobVar::UnitsFolder};
    // The folders are static and must be set before the world is created, since its constructor
    // loads the databases from them. The old values are put back at the end of the test.
    UGlobVar::MerchandisesFolder = Dir.File("World/Merchandises");
    UGlobVar::ModelsFolder = Dir.File("World/Models");
    UGlobVar::UnitsFolder = Dir.File("World/Units");
    // Declared outside the inner block so that the areas outlive the world that is created and
    // destroyed inside it.
    TAreas areas;
    UArea::Areas = &areas;
    {
        TGameSim world(TGameSim::CreateWorld);
        UGameSim::GameSim = &world;
        Write("a.fmd", "UID = 0\r\nName = Granaries\r\nKind = 2\r\nScope = 1|0\r\nModifier0 = 82|3\r\n");
        // The modifiers still get the World member as parent; the world that holds the
        // merchandises is set through UGameSim::GameSim.
        Load();
        std::string text;
        Mods->Get(0)->GetDescription(text);
        // The literal is split after \xA7 because the E of Effects is a hexadecimal digit and
        // would be read as part of the escape. The names follow the scope 1|0, so merchandise 1
        // comes first, shown by its alias.
        EXPECT_EQ(text, "\xA7"
                        "Effects:\xA7Money cost 3 % (<strFMScopeCommercial>Golden grain, Money)\xA7");
        // Cleared before the block ends, because the world it points to is destroyed there.
        UGameSim::GameSim = nullptr;
    }
    UArea::Areas = nullptr;
    // Loading the merchandises filled this global table; -1 marks an entry without merchandise, so
    // later tests start from an empty one.
    UMerchandise::AssetMercIndex.fill(-1);
    UGlobVar::MerchandisesFolder = saved[0];
    UGlobVar::ModelsFolder = saved[1];
    UGlobVar::UnitsFolder = saved[2];
}
