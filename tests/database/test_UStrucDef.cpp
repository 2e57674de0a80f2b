// Structure definitions: the kind and the flags derived from the keys, the
// keys with their defaults, unit slots, goods lists, attribute queries, the
// checks that follow a load, the alias switch and the fitted names.
#include "DbTest.h"

#include "core/UFontHandler.h"
#include "database/UDefAttributes.h"
#include "database/UMerchandise.h"
#include "database/UStrucDef.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Shares the writing of definition files, the loading and the building of expected log lines. Some
// tests change static settings, so the values from before each test are kept here and put back
// afterwards.
class StrucDefTest : public DbTest {
protected:
    void TearDown() override {
        USettings::rulSocialMode = SavedSocialMode;
        USettings::TextLengthCoeff = SavedCoeff;
        UMerchandise::AssetMercIndex = SavedMercIndex;
        // The font test points this at a table local to its body, which is destroyed before
        // TearDown runs, so the pointer must not outlive the test.
        UFontHandler::FontTable = nullptr;
        UFileParser::AliasNameHoldsBlanks = true;
        DbTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("Structures/" + name, content);
    }
    // A complete definition: its UID, name, picture and layer, then the lines.
    std::string Struc(int uid, const std::string& lines) const {
        // The UID goes into the file name, so each UID gets a file of its own. The text has no
        // kind key: unless the caller's lines supply one, the load logs a kind error.
        const std::string id = std::to_string(uid);
        std::string text = "UID = " + id;
        text += "\r\nName = Struc" + id + "\r\nBitmap = s.png\r\nz = 2\r\n" + lines;
        return Write("s" + id + ".str", text);
    }
    std::unique_ptr<TStrucDefs> Load() { return std::make_unique<TStrucDefs>(Dir.File("Structures")); }
    // The logged lines that hold the text.
    std::vector<std::string> LogWith(const std::string& text) const {
        // Keeps the log order, so callers can compare several messages as a sequence while
        // ignoring unrelated ones.
        std::vector<std::string> lines;
        for (const auto& line : Log())
            if (line.find(text) != std::string::npos) lines.push_back(line);
        return lines;
    }
    std::string Summary(int n, int m) const {
        return Line(0, {"TStrucDefs.LoadFromFile ", std::to_string(n), " StrucDef loaded, out of ",
                        std::to_string(m), " StrucDef files."});
    }
    static std::string SpecOrder(int order) {
        return Line(2, {"TStrucDefs.GetSpecOpStruc", "Spec Order", std::to_string(order),
                        "has no related structure"});
    }
    static std::string CityCount(int count) {
        return Line(2, {"TStrucDefs.GetCity",
                        "There must be one and only one structure defined as a city. Nb found:",
                        std::to_string(count)});
    }

private:
    int32_t SavedSocialMode = USettings::rulSocialMode;
    int32_t SavedCoeff = USettings::TextLengthCoeff;
    // Copies the whole array, because one test overwrites all its entries.
    std::array<int32_t, UMerchandise::AssetTagCount> SavedMercIndex = UMerchandise::AssetMercIndex;
};

// Ten or twenty pixels per character.
int32_t NarrowFont(const TFontDesc&, const std::string& text, bool height) {
    // With 10 per character, "Fortress" is 80 wide and "Fort." is 50. The height is fixed at 12
    // whatever the text.
    return height ? 12 : int32_t(text.size()) * 10;
}
int32_t WideFont(const TFontDesc&, const std::string& text, bool height) {
    return height ? 12 : int32_t(text.size()) * 20;
}

} // namespace

TEST_F(StrucDefTest, KindAndFlagsFromTheKindKeyOrTheSixKindKeys) {
    // One row per definition. KindLogged tells whether the load should also report an erroneous
    // kind, which is not the same as the kind falling back to 5.
    struct Case {
        const char* Lines;
        int32_t Kind;
        bool Harbor, Fort, ProdSite, Various, Exclusive, CanDuplicate, PillagerCanCapture, KindLogged;
    };
    // Two kind keys at once give the lower kind but keep both flags, with a message. No kind key
    // at all gives kind 5 without IsVarious, also logged, while Kind = 7 silently becomes a
    // regular 5. The Kind key overrides IsHarbor. IsExclusive = 0 takes effect for kind 4 but not
    // for kind 1, and CanDuplicate = 1 counts only where the definition is not exclusive.
    const Case cases[] = {
        {"IsHarbor = 1\r\nIsFort = 1\r\n", 0, true, true, false, false, true, false, false, true},
        {"IsProdSite = 1\r\n", 4, false, false, true, false, true, false, false, false},
        {"", 5, false, false, false, false, true, false, false, true},
        {"Kind = 7\r\n", 5, false, false, false, true, true, false, false, false},
        {"Kind = 1\r\nIsExclusive = 0\r\nCanDuplicate = 1\r\n", 1, false, true, false, false, true, false,
         false, false},
        {"Kind = 4\r\nCanDuplicate = 1\r\n", 4, false, false, true, false, true, false, false, false},
        {"Kind = 4\r\nIsExclusive = 0\r\nCanDuplicate = 1\r\n", 4, false, false, true, false, false, true,
         true, false},
        {"Kind = 4\r\nIsHarbor = 1\r\n", 4, false, false, true, false, true, false, false, false},
    };
    std::vector<std::string> expected;
    // The row number serves as UID, so after the load row i is found at index i. Expected messages
    // are gathered in the same order.
    for (size_t i = 0; i < std::size(cases); ++i) {
        Struc(int(i), cases[i].Lines);
        if (cases[i].KindLogged)
            expected.push_back(
                Line(2, {"TStrucDef.Create", "StrucDef kind definition is erroneous for: (UID/Name):",
                         std::to_string(i), "Struc" + std::to_string(i)}));
    }
    auto defs = Load();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Lines);
        const Case& c = cases[i];
        const TStrucDef& def = *defs->Get(int32_t(i));
        EXPECT_EQ(def.Kind, c.Kind);
        EXPECT_EQ(def.IsHarbor, c.Harbor);
        EXPECT_EQ(def.IsFort, c.Fort);
        EXPECT_EQ(def.IsProdSite, c.ProdSite);
        EXPECT_EQ(def.IsVarious, c.Various);
        EXPECT_EQ(def.IsExclusive, c.Exclusive);
        EXPECT_EQ(def.CanDuplicate, c.CanDuplicate);
        EXPECT_EQ(def.PillagerCanCapture, c.PillagerCanCapture);
    }
    EXPECT_EQ(LogWith("TStrucDef.Create"), expected);
}

TEST_F(StrucDefTest, CityScapeSubKindAndLayer) {
    // Has no z key, and sets the city flag through InCityScape, which fills the same field as
    // IsCityScape.
    const std::string noLayer = Write("a.str", "UID = 0\r\nName = Plaza\r\nBitmap = p.png\r\nKind = 5\r\n"
                                               "InCityScape = 1\r\nSubKind = 3\r\n");
    const std::string wordLayer =
        Write("b.str", "UID = 1\r\nName = Hall\r\nBitmap = h.png\r\nKind = 5\r\n"
                       "z = top\r\nInCityScape = 1\r\nIsCityScape = 0\r\nSubKind = 9\r\n");
    Struc(2, "Kind = 5\r\n");
    Struc(3, "Kind = 5\r\nIsCityScape = 1\r\nInCountrySide = 1\r\n");
    auto defs = Load();
    const TStrucDef& plaza = *defs->Get(0);
    EXPECT_TRUE(plaza.IsCityScape);
    EXPECT_EQ(plaza.Layer, 1);
    EXPECT_EQ(plaza.SubKind, 3);
    // A SubKind from 1 to 7 has a flag of its own. The value 9 below is stored as it is but raises
    // none of the seven.
    EXPECT_TRUE(plaza.IsSubKind3);
    EXPECT_FALSE(plaza.IsSubKind1);
    const TStrucDef& hall = *defs->Get(1);
    EXPECT_FALSE(hall.IsCityScape); // the later key wins
    // A word as layer ends like an absent one: layer 1 and a message naming the file.
    EXPECT_EQ(hall.Layer, 1);
    EXPECT_EQ(hall.SubKind, 9);
    EXPECT_FALSE(hall.IsSubKind1 || hall.IsSubKind2 || hall.IsSubKind3 || hall.IsSubKind4 ||
                 hall.IsSubKind5 || hall.IsSubKind6 || hall.IsSubKind7);
    EXPECT_FALSE(defs->Get(2)->IsCityScape); // nothing carries over from the file before
    EXPECT_EQ(defs->Get(2)->SubKind, -1);
    EXPECT_EQ(defs->Get(2)->Layer, 2);
    EXPECT_TRUE(defs->Get(3)->IsCityScape);
    EXPECT_TRUE(defs->Get(3)->InCountrySide);
    EXPECT_EQ(
        LogWith("layer"),
        (std::vector<std::string>{
            Line(2, {"TStrucDefs.LoadFromFile", "StrucDef layer is not a numeric in file", noLayer}),
            Line(2, {"TStrucDefs.LoadFromFile", "StrucDef layer is not a numeric in file", wordLayer})}));
}

TEST_F(StrucDefTest, KeysAndTheirDefaults) {
    // Covers the keys whose field has another name or a place in an array. MaxLevel stands without
    // a value to separate an empty key from an absent one: empty gives INT32_MIN, absent gives 10
    // in the second definition.
    Struc(0, "Kind = 4\r\nMaxLevel =\r\nMoneyCost = 100\r\nCapitalFunds = 20\r\nSteel = 3\r\nWSUCost = 4\r\n"
             "Coal = 5\r\nGoods = 6\r\nDayCost = 30\r\nServiles = 1\r\nAristocrats = 6\r\nMinEffMiddleClass "
             "= 40\r\n"
             "GarrisonLossChanceDestroy = 25\r\nRecovUseLevel = 1\r\nAllowEnemyPresence = 1\r\n"
             "Generation = Steam\r\nAttributes = *ECC*\r\nSprite = sp.png\r\nText = Works\r\n"
             "Inp_Money = 7\r\nInp_WarSupply = 8\r\nInp_EngagementPts = 9\r\nInp_ForeignEntry = 10\r\n"
             "Inp_PHAsset1 = 11\r\nInp_PHAsset4 = 12\r\nOut_Coal = 13\r\nOut_Prestige = 14\r\n");
    Struc(1, "Kind = 5\r\n");
    auto defs = Load();
    const TStrucDef& a = *defs->Get(0);
    EXPECT_EQ(a.MaxLevel, INT32_MIN); // present but empty: no default
    EXPECT_EQ(a.Cost[astMoney], 100);
    EXPECT_EQ(a.Cost[astCapital], 20);
    EXPECT_EQ(a.Cost[astSteel], 3);
    EXPECT_EQ(a.Cost[astWSU], 4);
    EXPECT_EQ(a.Cost[astCoal], 5);
    EXPECT_EQ(a.Cost[astGoods], 6);
    EXPECT_EQ(a.Cost[astDays], 30);
    // The population arrays go by class: Serviles fill entry 0 and Aristocrats entry 5. In
    // PopRepl, entry 3 belongs to MinEffMiddleClass, and entries without a key stay at 50.
    EXPECT_EQ(a.PopNeed[0], 1);
    EXPECT_EQ(a.PopNeed[5], 6);
    EXPECT_EQ(a.PopRepl[3], 40);
    EXPECT_EQ(a.PopRepl[0], 50);
    EXPECT_EQ(a.GarrisonLossChance, 25);
    EXPECT_TRUE(a.RecovUseLevel);
    EXPECT_TRUE(a.AllowEnemyPresence);
    EXPECT_EQ(a.Generation, "Steam");
    EXPECT_TRUE(a.IsECC());
    EXPECT_EQ(a.Sprite, "sp.png");
    EXPECT_EQ(a.Text, "Works");
    // Keys starting with Inp_ fill Production and those starting with Out_ fill Wants, which is
    // easy to mix up when adding an asset.
    EXPECT_EQ(a.Production[astMoney], 7);
    EXPECT_EQ(a.Production[astWSU], 8);
    EXPECT_EQ(a.Production[astEngagementPts], 9);
    EXPECT_EQ(a.Production[astForeignEntry], 10);
    EXPECT_EQ(a.Production[astSpare1], 11);
    EXPECT_EQ(a.Production[astSpare4], 12);
    EXPECT_EQ(a.Wants[astCoal], 13);
    // Some assets are stored under a different name: Out_Prestige lands in astVP, and Inp_PHAsset1
    // in astSpare1.
    EXPECT_EQ(a.Wants[astVP], 14);
    EXPECT_EQ(a.Wants[astMoney], 0);

    const TStrucDef& b = *defs->Get(1);
    // From here on the values are the defaults for absent keys. Several are not zero, so a missing
    // key and a key set to 0 mean different things.
    EXPECT_EQ(b.MaxLevel, 10);
    EXPECT_EQ(b.BuildLevel, 1);
    EXPECT_EQ(b.RplMinLevel, 99);
    EXPECT_EQ(b.LoseControl, 100);
    EXPECT_EQ(b.MaxCP, 101);
    EXPECT_EQ(b.MaxDev, 100);
    EXPECT_EQ(b.AIBuildCoeff, 100);
    EXPECT_EQ(b.ColCPChgCap, 100);
    EXPECT_EQ(b.MinLevelSend, 1);
    EXPECT_EQ(b.MinLevelWant, 1);
    EXPECT_EQ(b.ResourceNeed, -1);
    EXPECT_EQ(b.UpgradeTo1, -1);
    EXPECT_EQ(b.UpgradeTo2, -1);
    EXPECT_EQ(b.ExcludeColAreaStatusOther, -1);
    EXPECT_EQ(b.OnBuildChangeColStatusTo, -1);
    EXPECT_EQ(b.Cost[astDays], 15);
    EXPECT_EQ(b.PopRepl[5], 50);
    EXPECT_EQ(b.Sprite, "NothingBitmap.bmp");
    EXPECT_EQ(b.SpriteAlone, "NothingBitmap.bmp");
    EXPECT_EQ(b.PanelImage, "NothingBitmap.bmp");
    EXPECT_FALSE(b.RecovUseLevel);
    EXPECT_EQ(b.Production, TAssetRec{});
}

TEST_F(StrucDefTest, UnitSlotsTakeTheLaterKey) {
    // Slot 1 gets both names for its category and both for its count. ModelType1 = 2 stands after
    // EltSubType1 = 5 in the file, yet 5 is kept, so the place in the file does not decide which
    // name wins.
    Struc(0, "Kind = 1\r\nEltSubType1 = 5\r\nModelType1 = 2\r\nUnitCost1 = 3\r\nEltAmount1 = 4\r\n"
             "ModelType2 = 7\r\n");
    Struc(1, "Kind = 1\r\n");
    auto defs = Load();
    const TStrucDef& a = *defs->Get(0);
    // Slot 2 has a category but no count and so keeps the default of 999. Slot 0 has no key and
    // stays at category -1.
    EXPECT_EQ(a.UnitCategory, (std::array<int32_t, 3>{-1, 5, 7}));
    EXPECT_EQ(a.UnitCount, (std::array<int32_t, 3>{999, 4, 999}));
    EXPECT_TRUE(a.RequiresUnits());
    EXPECT_EQ(a.GetRequiredUnitCount(), 4 + 999); // slot 0 has no category
    // The default count of 999 in each slot does not make units required. Without a category in
    // any slot, the total is 0.
    EXPECT_FALSE(defs->Get(1)->RequiresUnits());
    EXPECT_EQ(defs->Get(1)->GetRequiredUnitCount(), 0);
}

TEST_F(StrucDefTest, GoodsListsEndAtTheFirstMissingEntryAndSkipBadOnes) {
    // Input 0 is skipped for its negative amount, input 1 is kept, and the missing input 2 ends
    // the list before 6|7. For the outputs, the unknown alias is skipped, 2||1 reads as 2|1, a
    // negative UID such as -3 is accepted, and the empty Out_Goods3 ends the list before 9|9.
    Struc(0, "Kind = 4\r\nInp_Goods0 = 3|-2\r\nInp_Goods1 = 4|5\r\nInp_Goods3 = 6|7\r\n"
             "Out_Goods0 = $mercUnknown|5\r\nOut_Goods1 = 2||1\r\nOut_Goods2 = -3|1\r\nOut_Goods3 =\r\n"
             "Out_Goods4 = 9|9\r\n");
    // Without entry 0 the list ends at once, so entry 1 is never taken, and nothing is logged for
    // it.
    Struc(1, "Kind = 4\r\nInp_Goods1 = 4|5\r\n");
    auto defs = Load();
    EXPECT_EQ(defs->Get(0)->ProductionGoods.Serialize(), "4|5|");
    EXPECT_EQ(defs->Get(0)->WantGoods.Serialize(), "2|1|-3|1|");
    EXPECT_EQ(defs->Get(1)->ProductionGoods.GetCount(), 0);
    EXPECT_EQ(LogWith("merchandise"),
              (std::vector<std::string>{
                  Line(2, {"TStrucDefs.LoadFromFile", "0", "Struc0",
                           "a merchandise (Input) has an improper amount, check the value used."}),
                  Line(2, {"TStrucDefs.LoadFromFile", "0", "Struc0",
                           "a merchandise (Output) has an improper UID, check the alias used."})}));
}

// The in-place test answers as the entry search does, over the ways an
// attribute text may cut its entries and words.
TEST(DefAttributes, HasEntryAgreesWithFindEntry) {
    // Mixes empty entries, blanks around and inside names, a tab as separator, cut-off stars and
    // names that are not the first word, since these are the places where two ways of splitting
    // could differ.
    const char* texts[] = {"", "|", "||", " ", " | ", "*A*", " *a* 1 2", "*B*|*A*", "*B*||  *A*  3|",
                           "|*A*", "*AB*|*A", "* A*", "*A*x", "x *A*", "*a*\t1", "  |*b* *a*|*c*"};
    const char* names[] = {"*A*", "*a*", "*B*", "", "*A", "x"};
    // Each text is tried with each name, the empty name included. Only agreement between the two
    // functions is checked, not which answer is right.
    for (const char* text : texts)
        for (const char* name : names)
            EXPECT_EQ(UDefAttributes::HasEntry(text, name), !UDefAttributes::FindEntry(text, name).empty())
                << "'" << text << "' '" << name << "'";
}

TEST_F(StrucDefTest, AttributeQueriesIgnoreTheCaseOfTheName) {
    // Also holds a lower-case name, blanks around an entry, an empty entry and a ChangeOutput3
    // whose second number is a word and whose third is missing.
    Struc(0, "Kind = 4\r\nAttributes = *changeoutput1* 5 6 7| *ECC* |*ChangeOutput3* 1 x||*Depot2*\r\n");
    Struc(1, "Kind = 4\r\nAttributes = *ChangeOutput2* 8 9 10|*Depot2*\r\n");
    auto defs = Load();
    const TStrucDef& a = *defs->Get(0);
    EXPECT_TRUE(a.HasAttribute("*ChangeOutput1*"));
    EXPECT_TRUE(a.IsECC());
    EXPECT_FALSE(a.HasAttribute("*ChangeOutput2*"));
    // The first two numbers of each ChangeOutput entry go into the pairs and the third into a list
    // beside them. So 5 6 7 gives 5|6 and 7, while 1 x gives 1|0 and 0.
    EXPECT_EQ(a.ChangeOutputPairs.Serialize(), "5|6|1|0|");
    EXPECT_EQ(a.ChangeOutputThirds.ToFieldText(), "7|0|");
    // Position 0 is the name as written in the file and the numbers follow from 1, so position 2
    // of "5 6 7" is 6. A position past the last word gives an empty text.
    EXPECT_EQ(a.GetAttributeText("*CHANGEOUTPUT1*", 2), "6");
    EXPECT_EQ(a.GetAttributeText("*ChangeOutput1*", 0), "*changeoutput1*");
    EXPECT_EQ(a.GetAttributeText("*ChangeOutput1*", 4), "");
    EXPECT_EQ(a.GetAttributeText("*ECC*", 0), ""); // a single word
    EXPECT_EQ(a.GetAttributeText("*None*", 1), "");
    EXPECT_EQ(a.GetAttributeParam("*ChangeOutput3*", 2), 0);
    EXPECT_EQ(defs->Get(1)->ChangeOutputPairs.Serialize(), "8|9|");
    // Both definitions carry *Depot2*, and the first in the list is returned. When none carries
    // the name, the result is null.
    EXPECT_EQ(defs->GetByAttribute("*depot2*"), &a);
    EXPECT_EQ(defs->GetByAttribute("*ChangeOutput2*"), defs->Get(1));
    EXPECT_EQ(defs->GetByAttribute("*None*"), nullptr);
}

TEST_F(StrucDefTest, IncompleteDefinitionsAreLoggedAndKept) {
    // Written directly because Struc would always add a name and a picture.
    Write("a.str", "UID = 0\r\nKind = 5\r\nz = 1\r\n");
    auto defs = Load();
    ASSERT_EQ(defs->Count(), 1);
    // An absent picture has already been replaced by the default name when the check runs, so the
    // message shows that default and not an empty text.
    EXPECT_EQ(LogWith("TStrucDef.Create"),
              (std::vector<std::string>{
                  Line(2, {"TStrucDef.Create", "StrucDef definition is not complete, (UID/Name):", "0", ""}),
                  Line(2, {"TStrucDef.Create", "StrucDef definition is not complete, (UID/Bitmap):", "0",
                           "NothingBitmap.bmp"})}));
}

TEST_F(StrucDefTest, ChecksAfterLoadingAndTheLookUps) {
    struct Case {
        std::vector<std::string> Files; // the lines of definitions 0, 1 ...
        int32_t SocialMode;
        std::vector<std::string> Messages;
    };
    // The fort and the depot each name a unit category. That is what gives special orders 3 and 4
    // a structure: the last case drops the unit keys and gets both messages. The depot needs no
    // amount for this.
    const std::string fort = "Kind = 1\r\nEltSubType0 = 4\r\nEltAmount0 = 1\r\n";
    const std::string depot = "Kind = 3\r\nEltSubType0 = 6\r\n";
    const std::string city = "Kind = 2\r\n";
    // A city is demanded only in social mode 1, where none and two are both reported with the
    // number found. In mode 0 the same two files without a city pass silently.
    const Case cases[] = {
        {{fort, depot, city}, 1, {}},
        {{fort, depot}, 0, {}},
        {{fort, depot}, 1, {CityCount(0)}},
        {{city, fort, depot, city}, 1, {CityCount(2)}},
        {{"Kind = 1\r\n", "Kind = 3\r\n", city}, 1, {SpecOrder(3), SpecOrder(4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Files.size());
        // The cases differ in their number of files, so leftovers from the case with four
        // definitions would be loaded along with the next one.
        std::filesystem::remove_all(Dir.File("Structures"));
        TFileParser::Release();
        ClearLog();
        USettings::rulSocialMode = c.SocialMode;
        for (size_t i = 0; i < c.Files.size(); ++i)
            Struc(int(i), c.Files[i]);
        auto defs = Load();
        // The whole log is compared, so the summary must come first and any message beyond the
        // listed ones fails the case.
        std::vector<std::string> expected{Summary(int(c.Files.size()), int(c.Files.size()))};
        expected.insert(expected.end(), c.Messages.begin(), c.Messages.end());
        EXPECT_EQ(Log(), expected);
    }
    // The look-ups on the last module: a fort and a depot without units.
    auto defs = Load();
    // Loading the last case again repeats its messages, so they are dropped to leave only those of
    // the look-ups below.
    ClearLog();
    EXPECT_EQ(defs->GetCity(), defs->Get(2));
    EXPECT_EQ(defs->GetFirstDepot(), defs->Get(1));
    EXPECT_EQ(defs->GetSpecOpStruc(5), nullptr);
    // An index past the end gives null here, unlike the ruler list, which falls back to its first
    // entry. Callers must check the result.
    EXPECT_EQ(defs->Get(3), nullptr);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  SpecOrder(5),
                  Line(3, {"TStrucDefs.Get", "StrucDefs Index out of range (Index/MaxIndex):", "3", "2"})}));
}

TEST_F(StrucDefTest, AGapInUIDsEndsTheLoadingBeforeTheChecks) {
    // Mode 1 makes a missing city reportable. None of the definitions is a city or has units, so
    // the later checks would leave messages if they ran.
    USettings::rulSocialMode = 1;
    for (int uid : {0, 1, 3})
        Struc(uid, "Kind = 5\r\n");
    auto defs = Load();
    // The gap does not throw definitions away: UID 3 stays in the list at index 2, so index and
    // UID no longer agree.
    EXPECT_EQ(defs->Get(2)->UID, 3);
    // The sequence line holds a line feed and a carriage return of its own.
    const std::string text = LogText();
    EXPECT_NE(text.find(Line(
                  3, {"TStrucDefs.LoadFromFile",
                      "StrucDef definitions have some discrepancies, make sure that 1 - the structures UID "
                      "are numbered in sequence, 2 - Start from zero\n\rItem",
                      "2", "UID:", "3"})),
              std::string::npos)
        << text;
    // Neither check left a trace, which shows that the load stopped after reporting the sequence.
    EXPECT_EQ(text.find("Spec Order"), std::string::npos);
    EXPECT_EQ(text.find("TStrucDefs.GetCity"), std::string::npos);
}

TEST_F(StrucDefTest, ABlankEndsAnAliasNameWhileStructuresAreRead) {
    // The text below holds "$Big Fort". The alias resolves only if its name ends at the blank;
    // with blanks allowed, the name looked up would run on past "Big".
    TFileParser::AddAlias("Big", "500");
    Struc(0, "Kind = 5\r\nText = $Big Fort\r\n");
    UFileParser::AliasNameHoldsBlanks = false;
    auto defs = Load();
    EXPECT_EQ(defs->Get(0)->Text, "500 Fort");
    // The switch was false before the load and is true after it, so loading does not put back the
    // earlier value but always leaves true.
    EXPECT_TRUE(UFileParser::AliasNameHoldsBlanks);
    // Also after a load that fails.
    Struc(2, "Kind = 5\r\n");
    Write("x.str", "UID = x\r\n");
    TFileParser::Release();
    UFileParser::AliasNameHoldsBlanks = false;
    // The list itself is not needed here, only what the load leaves in the static switch.
    Load();
    EXPECT_TRUE(UFileParser::AliasNameHoldsBlanks);
}

TEST_F(StrucDefTest, AlwaysActiveStructures) {
    Struc(0, "Kind = 0\r\nOut_Money = 5\r\n");
    Struc(1, "Kind = 3\r\n");
    Struc(2, "Kind = 4\r\n");
    Struc(3, "Kind = 4\r\nOut_PHAsset2 = 1\r\n");
    Struc(4, "Kind = 5\r\nOut_Goods0 = 1|1\r\n");
    Struc(5, "IsCity = 1\r\nIsDepot = 1\r\n");
    auto defs = Load();
    // Kind 0 is active even with a want, and a kind 3 is inactive even without one. Kind 4 is
    // active only while it wants nothing, be it an asset or goods. The last definition is both
    // city and depot, and there the city decides.
    const bool expected[] = {true, false, true, false, false, true};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(defs->Get(i)->IsAlwaysActive(), expected[i]) << i;
}

TEST_F(StrucDefTest, ProductionAndWantListsKeyAssetsByTheirMerchandise) {
    // An entry of -1 means that the asset has no merchandise. Only money and coal get one here, as
    // 0 and 3, so the expected lists do not depend on loaded merchandise.
    UMerchandise::AssetMercIndex.fill(-1);
    UMerchandise::AssetMercIndex[UMerchandise::mercMoney] = 0;
    UMerchandise::AssetMercIndex[UMerchandise::mercCoal] = 3;
    // The last input uses UID 0, the same as money. It stays a pair of its own in the result, so
    // 0|5 and 0|1 are not added together.
    Struc(0, "Kind = 4\r\nInp_Money = 5\r\nInp_Steel = 4\r\nInp_Coal = 2\r\nInp_Goods0 = 7|9\r\nInp_Goods1 = "
             "0|1\r\n"
             "Out_Coal = 6\r\nOut_Goods0 = 8|1\r\n");
    auto defs = Load();
    TDoubleList list;
    // A leftover pair shows that the call empties the list before filling it. The second call
    // reuses the same list for the same reason.
    list.Add(1, 1);
    defs->Get(0)->GetProductionList(list);
    EXPECT_EQ(list.Serialize(), "0|5|3|2|7|9|0|1|"); // steel has no merchandise here
    defs->Get(0)->GetWantList(list);
    EXPECT_EQ(list.Serialize(), "3|6|8|1|");
}

TEST_F(StrucDefTest, FittedNameIsKeptPerFontAndWidth) {
    TZUFonts table;
    // The fonts are added in this order, so "0" below is the narrow one and "1" the wide one.
    for (auto measurer : {NarrowFont, WideFont}) {
        auto font = std::make_unique<TZUFont>();
        font->Size = -13;
        font->Measurer = measurer;
        table.Add(std::move(font));
    }
    UFontHandler::FontTable = &table;
    USettings::TextLengthCoeff = 100;
    // Written directly because the widths below are worked out for the eight letters of
    // "Fortress", which Struc could not supply.
    Write("a.str", "UID = 0\r\nName = Fortress\r\nKind = 1\r\nBitmap = f.png\r\nz = 1\r\n");
    auto defs = Load();
    const TStrucDef& def = *defs->Get(0);
    // At 10 per character the name takes 80 of 100 and stays whole. The wide font needs 160, so it
    // is cut to "Fort." at 100, under the limit of 120. For a width of 50 the result is "For." at
    // 40: "Fort." would be exactly 50 and is not taken, so a text must be narrower than the limit.
    EXPECT_EQ(def.GetFittedName("0", 100), "Fortress");
    EXPECT_EQ(def.GetFittedName("1", 120), "Fort.");
    EXPECT_EQ(def.GetFittedName("0", 50), "For.");
    // Asked again, each keeps its text, even when the font measures otherwise now.
    table.Get(0)->Measurer = WideFont;
    // Font 0 now measures 20 per character, so "Fortress" would be 160 wide and no longer fit in
    // 100. Getting it whole proves that the stored text is returned without measuring again.
    EXPECT_EQ(def.GetFittedName("0", 100), "Fortress");
    EXPECT_EQ(def.GetFittedName("1", 120), "Fort.");
    EXPECT_EQ(def.GetFittedName("0", 50), "For.");
}
