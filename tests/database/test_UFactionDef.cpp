// Faction definitions: keys with their fallbacks to other keys, the GHQ list,
// the picture names and the look-ups by tag, file identifier and UID.
#include "DbTest.h"

#include "database/UFactionDef.h"

#include <gtest/gtest.h>

namespace {

// Writes small .fac files into a Factions folder, loads them with TFactionDefs and checks the
// fields together with the exact log lines, so a change in a message's wording, severity or order
// fails here too.
class FactionDefTest : public DbTest {
protected:
    // Puts back the two static settings that the tests change. They outlive the fixture, so a
    // value left behind would alter what later tests read.
    void TearDown() override {
        USettings::inoFactionAutocalcImgName = SavedAutocalc;
        USettings::Language = SavedLanguage;
        DbTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("Factions/" + name, content);
    }
    // A faction with the three integer keys that are checked.
    std::string Faction(int uid, const std::string& tag, const std::string& more = "") const {
        // The one number gives both the UID key and the file name, so faction 2 lands in f2.fac
        // and a later Write to that name replaces it.
        const std::string id = std::to_string(uid);
        std::string text = "UID = " + id;
        // Kind, GroupNumbering and UnitNumbering are written because a missing one adds a line to
        // the log, which would break the tests that expect nothing but the summary.
        text += "\r\nKind = 1\r\nGroupNumbering = 0\r\nUnitNumbering = 0\r\nName = Faction " + tag;
        text += "\r\nFactionTag = " + tag + "\r\n" + more;
        return Write("f" + id + ".fac", text);
    }
    std::unique_ptr<TFactionDefs> Load() { return std::make_unique<TFactionDefs>(Dir.File("Factions")); }
    // Here n counts the definitions kept and m the files found. A file whose UID is not a number
    // counts in m but not in n, as in Summary(1, 2).
    std::string Summary(int n, int m) const {
        return Line(0, {"TFactionDefs.LoadFromFile ", std::to_string(n), " FactionDef loaded, out of ",
                        std::to_string(m), " FactionDef files."});
    }

private:
    // These initialisers run when the fixture is constructed, before the test body can change the
    // settings.
    bool SavedAutocalc = USettings::inoFactionAutocalcImgName;
    int32_t SavedLanguage = USettings::Language;
};

} // namespace

TEST_F(FactionDefTest, MissingKeysTakeTheirDefaultsOrTheValuesOfOtherKeys) {
    // This faction shows three ways of having no usable value: keys that are absent, DisplayTag
    // present but empty, and a word for RecoverRate.
    Faction(0, "AAA",
            "ForceName = Army\r\nLeaderForce = Corps\r\nFleetName = Fleet\r\nDisplayTag =\r\n"
            "FactionPickFlag = pick.png\r\nRecoverRate = fast\r\n");
    Faction(1, "BBB",
            "ForceName = Host\r\nDetachName = Band\r\nFactionFileID = BOR\r\nCoopTag = BB2\r\n"
            "DisplayTag = Borov\r\nFactionPickFlagHL = hl.png\r\nIsMajor = 0\r\nCapitalSymbol =\r\n"
            "Color = 1|2|3|4\r\nSecondary Color = 5|6|7|8\r\nMinimapColor = 9|10|11\r\n"
            "HQStackBadNb = 2x\r\nLdrNameInHQ = 1\r\nBlockadeCoo = 10|20|0|30|40|0\r\nStateEthnic = 1\r\n"
            "MaxCapitalNb = 2\r\nNationResilience = 3\r\nWarWeariness = 4\r\nForeignEntryKind = 5\r\n"
            "AreaUIFilter = 6\r\nInterfElt2 = banner.png\r\nCursor = c.png\r\n");
    auto defs = Load();
    ASSERT_EQ(defs->Count(), 2);
    const TFactionDef& a = *defs->Get(0);
    EXPECT_EQ(a.Kind, 1);
    EXPECT_EQ(a.FactionFileID, "AAA");
    EXPECT_EQ(a.CoopTag, "AAA");
    EXPECT_EQ(a.DisplayTag, "AAA"); // present but empty
    EXPECT_EQ(a.DetachName, "Army");
    EXPECT_EQ(a.HQStackName, "Army");
    EXPECT_EQ(a.Leader3ColoForce, "Army");
    EXPECT_EQ(a.Leader1ColoForce, "Army"); // through DetachName
    EXPECT_EQ(a.ColoName, "Army");
    EXPECT_EQ(a.Leader1Force, "Corps");
    EXPECT_EQ(a.Leader3Force, "Corps");
    EXPECT_EQ(a.LeaderFleetName, "Fleet");
    EXPECT_EQ(a.FactionPickFlagHL, "pick.png");
    EXPECT_EQ(a.RecoverRate, 100);
    EXPECT_EQ(a.MaxCapitalNb, 1);
    EXPECT_EQ(a.NationResilience, 1);
    EXPECT_EQ(a.StateEthnic, -1);
    EXPECT_TRUE(a.IsMajor);
    EXPECT_EQ(a.CapitalSymbol, "Star1.png");
    EXPECT_EQ(a.Cursor, "cursor_32.png");
    EXPECT_EQ(a.MiniFlagImg, "NothingBitmap.bmp");
    EXPECT_EQ(a.GetArmyBullet(), "NothingBitmap.bmp");
    EXPECT_EQ(a.LedgerImage, "NothingBitmap.bmp");
    EXPECT_EQ(a.Color, 0u);
    EXPECT_EQ(a.GetGHQCount(), 0);
    EXPECT_EQ(a.BlockadeCoo.Count(), 0);

    const TFactionDef& b = *defs->Get(1);
    EXPECT_EQ(b.FactionFileID, "BOR");
    EXPECT_EQ(b.CoopTag, "BB2");
    EXPECT_EQ(b.DisplayTag, "Borov");
    EXPECT_EQ(b.DetachName, "Band");
    // Faction 1 tells the two sources apart: Leader1ColoForce follows DetachName (Band), while
    // Leader2ColoForce takes ForceName (Host). In faction 0 both sources were Army, so the
    // difference did not show.
    EXPECT_EQ(b.Leader1ColoForce, "Band");
    EXPECT_EQ(b.Leader2ColoForce, "Host");
    EXPECT_EQ(b.FactionPickFlagHL, "hl.png");
    EXPECT_FALSE(b.IsMajor);
    EXPECT_EQ(b.CapitalSymbol, "Star1.png");
    // The first number goes to the lowest byte, so 1|2|3|4 gives 0x04030201. With three numbers,
    // as in MinimapColor, the top byte stays 0.
    EXPECT_EQ(b.Color, 0x04030201u);
    EXPECT_EQ(b.SecondaryColor, 0x08070605u);
    EXPECT_EQ(b.MinimapColor, 0x000B0A09u);
    EXPECT_EQ(b.HQStackBadNb, 0); // only "-" and digits count
    EXPECT_TRUE(b.LdrNameInHQ);
    // Three numbers make one entry, so the six numbers give two entries and the second starts at
    // 30.
    ASSERT_EQ(b.BlockadeCoo.Count(), 2);
    EXPECT_EQ(b.BlockadeCoo.Get(1)->X, 30);
    EXPECT_EQ(b.StateEthnic, 1);
    EXPECT_EQ(b.MaxCapitalNb, 2);
    EXPECT_EQ(b.NationResilience, 3);
    EXPECT_EQ(b.WarWeariness, 4);
    EXPECT_EQ(b.ForeignEntryKind, 5);
    EXPECT_EQ(b.AreaUIFilter, 6);
    EXPECT_EQ(b.Cursor, "c.png");

    // Picture names built from the display tag.
    for (bool autocalc : {false, true}) {
        // With the switch off the names come from the keys: the mini flag has none and gives
        // NothingBitmap.bmp, and InterfElt2 gives banner.png. With it on they are built from the
        // DisplayTag, Borov, not from the tag BBB. The counter name is built either way.
        USettings::inoFactionAutocalcImgName = autocalc;
        EXPECT_EQ(b.GetMiniFlagImage(), autocalc ? "MiniFlag_Borov" : "NothingBitmap.bmp");
        EXPECT_EQ(b.GetBottomLeftBannerImage(), autocalc ? "BottomLeft_Banner_Borov" : "banner.png");
        EXPECT_EQ(b.GetCounterImage(), "Counter_Borov");
    }
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(2, 2)});
}

// File a lacks Kind and UnitNumbering and has a word for GroupNumbering; absent and unreadable
// values are logged alike at level 2. File b has no numeric UID, which gives a level 3 line and
// keeps it out of the database.
TEST_F(FactionDefTest, UncheckedIntegersAreLoggedAndReadAsZero) {
    const std::string file = Write("a.fac", "UID = 0\r\nGroupNumbering = many\r\nName = Plain\r\n");
    const std::string noUID = Write("b.fac", "UID = zero\r\n");
    auto defs = Load();
    ASSERT_EQ(defs->Count(), 1);
    EXPECT_EQ(defs->Get(0)->Kind, 0);
    EXPECT_EQ(defs->Get(0)->GroupNumbering, 0);
    // An index past the end gives definition 0 rather than null and logs the index asked for and
    // the highest valid one, here 4 and 0. This call causes the last line expected below.
    EXPECT_EQ(defs->Get(4), defs->Get(0));
    const std::string name = "TFactionDefs.LoadFromFile";
    EXPECT_EQ(
        Log(),
        (std::vector<std::string>{
            Line(2, {name, "FactionDef kind is not a numeric in file", file}),
            Line(2, {name, "Group numbering is not a numeric in file", file}),
            Line(2, {name, "Unit numbering is not a numeric in file", file}),
            Line(3, {name, "FactionDef UID is not a numeric in file", noUID}), Summary(1, 2),
            Line(3, {"TFactionDefs.Get", "FactionDefs Index out of range (Index/MaxIndex):", "4", "0"})}));
}

TEST_F(FactionDefTest, GHQListInGroupsOfFour) {
    // Six fields make one whole group of four (three texts and a number) and half of a second. The
    // short group is kept, with an empty third text and the number 0, and the odd length is logged
    // on loading.
    Faction(0, "AAA", "GHQInfos = Army|Marshal Brand|ghq1.png|2|Army|G\xE9n\xE9ral Lys\r\n");
    auto defs = Load();
    const TFactionDef& a = *defs->Get(0);
    ASSERT_EQ(a.GetGHQCount(), 2);
    EXPECT_EQ(a.GetGHQCount("Army"), 2);
    EXPECT_EQ(a.GetGHQCount("army"), 0);
    std::string t1, t2, t3;
    // No group holds -7, so it shows whether GetGHQ has written the number. For index 2, one past
    // the last group, the texts are emptied but the number stays as it was.
    int32_t value = -7;
    a.GetGHQ(0, t1, t2, t3, value);
    EXPECT_EQ(t1 + "/" + t2 + "/" + t3, "Army/Marshal Brand/ghq1.png");
    EXPECT_EQ(value, 2);
    a.GetGHQ(1, t1, t2, t3, value);
    EXPECT_EQ(t1 + "/" + t2 + "/" + t3, "Army/G\xE9n\xE9ral Lys/");
    EXPECT_EQ(value, 0);
    value = -7;
    a.GetGHQ(2, t1, t2, t3, value);
    EXPECT_EQ(t1 + t2 + t3, "");
    EXPECT_EQ(value, -7);
    // The search compares the second text of each group, ignoring case and accents. Army is a
    // first text and is therefore not found.
    EXPECT_EQ(a.FindGHQ("GENERAL LYS"), 1);
    EXPECT_EQ(a.FindGHQ("marshal brand"), 0);
    EXPECT_EQ(a.FindGHQ("Army"), -1);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TFactionDef.Create", "Erroneous FactionDef GHQ definitions :", "0",
                                  "Faction AAA", "Army|Marshal Brand|ghq1.png|2|Army|G\xE9n\xE9ral Lys"}),
                         Summary(1, 1),
                         Line(2, {"TFactionDef.GetGHQ", "Too Low/ Too high GHQ index for Faction (UID/Name)",
                                  "0", "Faction AAA", "Index:", "2"})}));
}

TEST_F(FactionDefTest, GHQTextsFoldedToPlainAsciiInTheLanguagesThatNeedIt) {
    Faction(0, "AAA", "GHQInfos = Army|G\xE9n\xE9ral Lys|g.png|1\r\n");
    for (int32_t language : {0, 4, 6}) {
        SCOPED_TRACE(language);
        // The same file is loaded under each language in turn, so the parser is released first to
        // have it read afresh, and the language is set before loading.
        TFileParser::Release();
        USettings::Language = language;
        auto defs = Load();
        std::string t1, t2, t3;
        int32_t value = 0;
        defs->Get(0)->GetGHQ(0, t1, t2, t3, value);
        EXPECT_EQ(t2, language == 0 ? "G\xE9n\xE9ral Lys" : "General Lys");
    }
}

TEST_F(FactionDefTest, LookUpsByTagFileIDAndUID) {
    Faction(0, "AAA");
    Faction(1, "CMN");
    // Faction 0 has no FactionFileID and takes its tag, so it shares the identifier AAA with this
    // one. That leaves no faction with the identifier BBB, although the tag exists.
    Faction(2, "BBB", "FactionFileID = AAA\r\n");
    Faction(3, "REB");
    auto defs = Load();
    EXPECT_EQ(defs->CommonFactionDef, defs->Get(1));
    EXPECT_EQ(defs->GetByTag("CMN"), defs->Get(1));
    EXPECT_EQ(defs->GetByTag("cmn"), nullptr);
    EXPECT_EQ(defs->GetByFileID("AAA", false), defs->Get(2)); // the highest index
    EXPECT_EQ(defs->GetByFileID("AAA", true), defs->Get(0));  // its own tag
    EXPECT_EQ(defs->GetByFileID("BBB", false), nullptr);
    EXPECT_EQ(defs->GetFactionByUID(3, true), defs->Get(3));
    EXPECT_EQ(defs->GetFactionByUID(9, false), nullptr);
    // Checked before the next call to show that the failed look-up with false wrote nothing. The
    // flag decides about the log line; the result is null either way.
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(4, 4)});
    EXPECT_EQ(defs->GetFactionByUID(9, true), nullptr);
    EXPECT_EQ(Log().back(),
              Line(3, {"TFactionDefs.GetFactionByUID", "The faction of UID", "9", "was not found"}));
}

TEST_F(FactionDefTest, CommonFactionOnlyFromASequenceThatHolds) {
    Faction(0, "AAA");
    // UID 2 straight after 0 leaves a gap. Both definitions are still loaded and counted, but
    // CommonFactionDef stays null although the tag CMN exists.
    Faction(2, "CMN");
    auto gap = Load();
    EXPECT_EQ(gap->CommonFactionDef, nullptr);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Summary(2, 2),
                  Line(3, {"TFactionDefs.LoadFromFile",
                           "FactionDef definitions have some discrepancies, make sure that 1 - the factions "
                           "UID are numbered in sequence, 2 - Start from zero"})}));
    // Emptying the file takes away its UID, so the one definition left is number 0 and the
    // sequence holds. The parser is released before the second load so that the new content is
    // read.
    Write("f2.fac", "");
    TFileParser::Release();
    ClearLog();
    auto none = Load(); // no "CMN": nothing, silently
    EXPECT_EQ(none->CommonFactionDef, nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TFactionDefs.LoadFromFile", "FactionDef UID is not a numeric in file",
                                  Dir.File("Factions/f2.fac")}),
                         Summary(1, 2)}));
}
