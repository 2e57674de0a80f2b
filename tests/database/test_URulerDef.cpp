// Ruler definitions: read only under the diplomacy mode that uses them, the
// keys with their checks and limits, and the attribute queries.
#include "DbTest.h"

#include "database/URulerDef.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Every key with a value that passes its check.
const std::string FullRuler =
    "FactionTag = AAA\r\nName = Queen Aster\r\nShortName = Aster\r\nGovernment = Crown\r\nPoliticalParty = "
    "Court\r\n"
    "Title = Queen\r\nText = Reigns\r\nImageSmall = s.png\r\nImageMedium = m.png\r\nImageLarge = l.png\r\n"
    "Imperialism = 12\r\nDiplomacy = 4\r\nAdministration = -3\r\nAttributes = *GenericRulerMajor*|*Bold* "
    "2\r\n"
    "ElectionAttributes = *eaTaxes*|*eaArmy* 20|*eaFleet* -4|*eaTrade* x\r\nStartDate = 1850/01/01\r\n"
    "EndDate = 1860/01/01\r\nRemChanceEndDate = 150\r\nAbsEndDate = 1870/01/01\r\nSeniority = 2\r\n"
    "Position = 1\r\nIsActive = 1\r\nFactionSwitch = BBB\r\nFactionOrganization = 1\r\n"
    "TechnologicalApproach = 2\r\nTradeAttitude = 3\r\nGovernmentType = 4\r\nSocialOverture = 5\r\n"
    "ReligiousAttitude = 6\r\nEconomicModel = 7\r\nMilitarySystem = 8\r\nPowerProjection = 9\r\n"
    "EducationLevel = 10\r\nNationalidentity = 11\r\nBureaucracy = 12\r\nFacModAdd = 3||7\r\n";

// Puts every ruler test under diplomacy mode 2, the lowest at which a list reads its files. A test
// that wants another mode must set it before calling Load, because the list reads the folder while
// it is being constructed.
class RulerDefTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        USettings::rulDiplomacyMode = 2;
    }
    // The mode is a static setting, so a value left behind would reach later tests in the same
    // process.
    void TearDown() override {
        USettings::rulDiplomacyMode = SavedMode;
        DbTest::TearDown();
    }
    // The returned string is what tests later expect as the file path in log lines, so keep it
    // when a message names the file.
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("Rulers102/" + name, content);
    }
    std::unique_ptr<TRulerDefList> Load(TGameSim* owner = nullptr) {
        return std::make_unique<TRulerDefList>(Dir.File("Rulers102"), owner);
    }
    // The log without the summary line, which ends with the loading time.
    std::vector<std::string> LogWithoutSummary() const {
        std::vector<std::string> lines;
        for (const auto& line : Log())
            if (line.find(" Rulers loaded from ") == std::string::npos) lines.push_back(line);
        return lines;
    }

private:
    // Initialised while the fixture is constructed, which comes before SetUp overwrites the
    // setting, so it holds the value from outside the test.
    int32_t SavedMode = USettings::rulDiplomacyMode;
};

// A made-up address used only for pointer comparison. No object lives there, so nothing may read
// through it.
TGameSim* const SomeOwner = reinterpret_cast<TGameSim*>(0x1000);

} // namespace

TEST_F(RulerDefTest, BelowDiplomacyModeTwoNothingIsRead) {
    // FullRuler holds no UID key, so each test puts its own in front.
    Write("a.rul", "UID = 0\r\n" + FullRuler);
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        ClearLog();
        USettings::rulDiplomacyMode = mode;
        auto rulers = Load(SomeOwner);
        // Modes 0 and 1 leave more than an empty list: the caption stays empty, the owner passed
        // in is not kept, and even the summary line is absent from the log.
        const bool read = mode >= 2;
        EXPECT_EQ(rulers->Count(), read ? 1 : 0);
        EXPECT_EQ(rulers->Caption, read ? "Ruler Definitions" : "");
        EXPECT_EQ(rulers->Owner(), read ? SomeOwner : nullptr);
        EXPECT_EQ(Log().size(), read ? 1u : 0u);
    }
}

TEST_F(RulerDefTest, KeysLimitsAndTheSummaryWithItsTime) {
    Write("a.rul", "UID = 0\r\n" + FullRuler);
    auto rulers = Load();
    ASSERT_EQ(rulers->Count(), 1);
    const TRulerDef& r = *rulers->Get(0);
    EXPECT_EQ(r.FactionTag, "AAA");
    EXPECT_EQ(r.Name, "Queen Aster");
    EXPECT_EQ(r.ShortName, "Aster");
    EXPECT_EQ(r.Government, "Crown");
    EXPECT_EQ(r.PoliticalParty, "Court");
    EXPECT_EQ(r.Title, "Queen");
    EXPECT_EQ(r.Text, "Reigns");
    EXPECT_EQ(r.ImageSmall + r.ImageMedium + r.ImageLarge, "s.pngm.pngl.png");
    EXPECT_EQ(r.GetImperialism(), 9); // at most 9
    EXPECT_EQ(r.GetDiplomacy(), 4);
    EXPECT_EQ(r.GetAdministration(), -3); // no lower bound
    EXPECT_EQ(r.GetRemChanceEndDate(), 100);
    EXPECT_EQ(r.StartDate, "1850/01/01");
    EXPECT_EQ(r.EndDate, "1860/01/01");
    EXPECT_EQ(r.AbsEndDate, "1870/01/01");
    EXPECT_EQ(r.Seniority, 2);
    EXPECT_EQ(r.Position, 1);
    EXPECT_EQ(r.IsActive, 1);
    EXPECT_EQ(r.FactionSwitch, "BBB");
    // FullRuler gives these twelve keys the values 1 to 12 in this same order, so two fields
    // filled from each other's key would show up as a wrong number.
    const int32_t orientation[] = {r.FactionOrganization, r.TechnologicalApproach, r.TradeAttitude,
                                   r.GovernmentType,      r.SocialOverture,        r.ReligiousAttitude,
                                   r.EconomicModel,       r.MilitarySystem,        r.PowerProjection,
                                   r.EducationLevel,      r.Nationalidentity,      r.Bureaucracy};
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(orientation[i], i + 1);
    // "3||7": three fields, read merging: 3, 7 and an empty one.
    EXPECT_EQ(r.FacModAdd.ToFieldText(), "3|7|0|");

    // Names match without regard to case but only as a whole: *Generic* does not find
    // *GenericRulerMajor*. The two attribute lists are also searched separately.
    EXPECT_TRUE(r.HasAttribute("*genericrulermajor*"));
    EXPECT_TRUE(r.HasAttribute("*Bold*"));
    EXPECT_FALSE(r.HasAttribute("*Generic*"));
    EXPECT_TRUE(r.HasElectionAttribute("*EATAXES*"));
    EXPECT_FALSE(r.HasElectionAttribute("*GenericRulerMajor*"));
    // An entry without a number counts as 1, as *eaTaxes* shows, and *eaArmy* 20 gives 20. A
    // negative number, a word and an absent entry all give 0, so 0 alone does not tell whether the
    // entry exists.
    EXPECT_EQ(r.GetElectionAttributeValue("*eaTaxes*"), 1);
    EXPECT_EQ(r.GetElectionAttributeValue("*eaArmy*"), 20);
    EXPECT_EQ(r.GetElectionAttributeValue("*eaFleet*"), 0);
    EXPECT_EQ(r.GetElectionAttributeValue("*eaTrade*"), 0);
    EXPECT_EQ(r.GetElectionAttributeValue("*eaNone*"), 0);
    EXPECT_TRUE(rulers->HasUID(0));
    EXPECT_FALSE(rulers->HasUID(1));

    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    // The loading time differs on each run, so the fixed part is turned into a pattern by escaping
    // its dots and parentheses, and only the milliseconds are left open. regex_match must cover
    // the whole line, so extra text would fail.
    EXPECT_TRUE(std::regex_match(
        log[0],
        std::regex(std::regex_replace(Line(0, {"TRulerDefList.LoadFromFile ", "1", " Rulers loaded from ",
                                               "1", " Ruler Definition files in"}),
                                      std::regex(R"([.()])"), R"(\$&)") +
                   " [0-9]+ ms")))
        << log[0];
}

TEST_F(RulerDefTest, MissingAndBadValuesAreLoggedPerKey) {
    // Mixes absent keys, words where numbers belong, a nine-character date and a negative chance,
    // so one load shows which of them are logged and which pass silently.
    const std::string file =
        Write("a.rul", "UID = 0\r\nName = Nobody\r\nImperialism = bold\r\nStartDate = 1850/1/01\r\n"
                       "EndDate = 1860/01/01\r\nAbsEndDate = 1870/01/01\r\nSeniority = 1\r\n"
                       "Position = 1\r\nIsActive = 0\r\nRemChanceEndDate = -5\r\n"
                       "TradeAttitude = open\r\n");
    const std::string word =
        Write("b.rul", "UID = one\r\n" + std::regex_replace(FullRuler, std::regex("RemChanceEndDate = 150"),
                                                            "RemChanceEndDate = x"));
    for (bool fullDebug : {false, true}) {
        SCOPED_TRACE(fullDebug);
        TFileParser::Release();
        ClearLog();
        USettings::FullDebug = fullDebug;
        auto rulers = Load();
        ASSERT_EQ(rulers->Count(), 2);
        // The word UID of b.rul is stored as INT32_MIN and that ruler sits at index 0, ahead of
        // a.rul with UID 0, although the messages for a.rul come first in the log.
        const TRulerDef& bad = *rulers->Get(1);
        EXPECT_EQ(bad.FactionTag, "");
        // A word and an absent key end the same way here: both store INT32_MIN and both are
        // logged.
        EXPECT_EQ(bad.GetImperialism(), INT32_MIN);
        EXPECT_EQ(bad.GetDiplomacy(), INT32_MIN);
        EXPECT_EQ(bad.StartDate, "1850/1/01"); // stored as written
        // The chance is held between 0 and 100: -5 becomes 0 here, and 150 becomes 100 in the test
        // above. Neither limit adds a message.
        EXPECT_EQ(bad.GetRemChanceEndDate(), 0);
        EXPECT_EQ(bad.TradeAttitude, INT32_MIN);
        EXPECT_EQ(bad.FactionOrganization, -1);              // missing: not given, no message
        EXPECT_EQ(rulers->Get(0)->GetRemChanceEndDate(), 0); // a word reads as 0
        EXPECT_EQ(rulers->Get(0)->UID, INT32_MIN);
        // Full debug changes only the first argument of the per-key lines, from 0 to 2. The line
        // about the UID sequence keeps 3 in both rounds.
        const int s = fullDebug ? 2 : 0;
        auto line = [&](const std::string& what, const std::string& path) {
            return Line(s, {"TRulerDefList.LoadFromFile", what, path});
        };
        // The order matters: messages of the first file, then of the second, then the sequence
        // check over the whole list. TradeAttitude is reported under the shorter word Trade.
        EXPECT_EQ(
            LogWithoutSummary(),
            (std::vector<std::string>{
                line("Incorrect Value for database object (FactionTag) in file", file),
                line("Incorrect Value for database object (Imperialism) in file", file),
                line("Incorrect Value for database object (Diplomacy) in file", file),
                line("Incorrect Value for database object (Administration) in file", file),
                line("Incorrect entry for database object (StartDate): Length <> 10 (yyyy/mm/dd)", file),
                line("Incorrect Value for database object (Trade) in file", file),
                line("Incorrect Value for database object (UID) in file", word),
                Line(3, {"TRulerDefList.LoadFromFile", "Index", "0",
                         "Ruler definitions structure has some discrepancies, make sure that 1 - the UID are "
                         "numbered in sequence, 2 - Start from zero"})}));
    }
}

TEST_F(RulerDefTest, BadIndexGivesTheFirstRuler) {
    Write("a.rul", "UID = 0\r\n" + FullRuler);
    auto rulers = Load();
    // With one ruler, index 1 is out of range, yet the caller gets ruler 0 rather than null. The
    // log line gives the index asked for and the highest valid one.
    EXPECT_EQ(rulers->Get(1), rulers->Get(0));
    EXPECT_EQ(LogWithoutSummary(),
              std::vector<std::string>{
                  Line(3, {"TRulerDefList.Get", "Index out of range (Index/MaxIndex):", "1", "0"})});
}
