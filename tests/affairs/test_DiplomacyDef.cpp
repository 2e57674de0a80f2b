// The diplomatic options database: loading (duplicates, bad values, gaps,
// the diplomacy mode that allows it), the attribute items, the sub-proposal
// keys and the localised cost and crisis texts.
#include "database/DbTest.h"

#include "affairs/UDiplomacyDef.h"
#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test writes its option files into the test directory and then loads them. The mode is
// static and decides whether anything is read, so it is set to 2 for each test and put back
// afterwards.
class DiplomacyDefTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        USettings::rulDiplomacyMode = 2;
    }
    void TearDown() override {
        USettings::rulDiplomacyMode = SavedMode;
        DbTest::TearDown();
    }
    void Option(const std::string& file, const std::string& text) { Dir.Write("Diplomacy/" + file, text); }
    // The constructor does the reading, so the files and the mode have to be in place before this
    // call; later changes do not reach the returned list.
    std::unique_ptr<TDiplomacyDefList> Load() {
        return std::make_unique<TDiplomacyDefList>(Dir.File("Diplomacy"), nullptr);
    }
    // The queries work on parsed items, so setting the text alone is not enough: ParseAttribTexts
    // has to follow.
    static TDiplomacyDef WithAttributes(const std::string& attributes) {
        TDiplomacyDef def;
        def.Attributes = attributes;
        def.ParseAttribTexts();
        return def;
    }

private:
    // Initialised with the fixture object, before SetUp puts the mode to 2.
    int32_t SavedMode = USettings::rulDiplomacyMode;
};

const std::string Summary = "TDiplomacyDefList.LoadFromFile ";

} // namespace

TEST_F(DiplomacyDefTest, LoadsEveryOptionOnceAndSkipsALaterDuplicate) {
    Option("a.dpl", "UID = 0\r\nKind = 1\r\nName = War\r\nAttributes = *War*\r\nDIDuration = 9999\r\n");
    Option("b.dpl", "UID = 1\r\nKind = 2\r\nName = Alliance\r\nUnilateral = 1\r\nBidirectional = yes\r\n"
                    "IsAbortedBy = x\r\nSuccessDiplomacy = 40\r\n");
    Option("c.dpl", "UID = 2\r\nKind = 0\r\nName = AB\r\n");
    // Takes UID 1 a second time. The entry from b.dpl stays and this one is dropped, not merged or
    // put in its place.
    Option("d.dpl", "UID = 1\r\nKind = 1\r\nName = Second alliance\r\n");
    const auto list = Load();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Get(1)->Name, "Alliance");
    EXPECT_EQ(list->Get(0)->DIDuration, 9999);
    // Defaults, flags exactly "1", and a non-integer IsAbortedBy read as -1.
    const TDiplomacyDef* alliance = list->Get(1);
    EXPECT_TRUE(alliance->Unilateral);
    EXPECT_FALSE(alliance->Bidirectional);
    EXPECT_EQ(alliance->IsAbortedBy, -1);
    EXPECT_EQ(alliance->SuccessDiplomacy, 40);
    EXPECT_EQ(alliance->SuccessImperialism, 100);
    EXPECT_EQ(alliance->MinWarscore, -1000);
    EXPECT_EQ(alliance->MaxWarscore, 1000);
    EXPECT_EQ(alliance->Crisis3PSide, -2);
    EXPECT_EQ(list->Get(2)->Name, "AB"); // a short name is logged and stays
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("Incorrect entry for database object (Name): Length < 3"), std::string::npos);
    EXPECT_NE(log[0].find("c.dpl"), std::string::npos);
    EXPECT_NE(log[1].find("UID"), std::string::npos); // the duplicate, named by IsRedundant
    // The dropped duplicate still counts as a file: 3 options from 4 files.
    EXPECT_EQ(log[2], Line(0, {Summary, "3", " Diplomatic Options loaded from ", "4",
                               " Diplomacy Definition files."}));
    EXPECT_EQ(list->Caption, "Diplomatic Options Definitions");
}

TEST_F(DiplomacyDefTest, NothingIsReadBelowModeTwo) {
    Option("a.dpl", "UID = 0\r\nKind = 1\r\nName = War\r\n");
    USettings::rulDiplomacyMode = 1;
    // Not even the summary line is logged, so the empty log tells this apart from a load that
    // found no options.
    EXPECT_EQ(Load()->Count(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DiplomacyDefTest, BadValuesAreLoggedAndAGapOnce) {
    USettings::FullDebug = true;
    Option("a.dpl", "UID = 0\r\nKind = x\r\nName = Odd kind\r\n");
    Option("b.dpl", "UID = 2\r\nKind = 1\r\nName = After the gap\r\n");
    Option("c.dpl", "UID = 3\r\nKind = 1\r\nName = Further\r\n");
    Option("d.dpl", "UID = y\r\nKind = 1\r\nName = No number\r\n");
    const auto list = Load();
    ASSERT_EQ(list->Count(), 4);
    // Item goes by position after sorting. Entries with unreadable values are kept, so positions 0
    // to 3 hold the unreadable UID, then 0, 2 and 3. The sequence is broken, yet the message about
    // it must come only once for the whole list.
    EXPECT_EQ(list->Item(0)->UID, ZUProcUtils::NoValue); // sorted first
    EXPECT_EQ(list->Item(1)->Kind, ZUProcUtils::NoValue);
    const std::string log = LogText();
    EXPECT_NE(log.find("Incorrect Value for database object (Kind) in file"), std::string::npos);
    EXPECT_NE(log.find("Incorrect Value for database object (UID) in file"), std::string::npos);
    const std::string gap =
        "Diplomacy definitions structure has some discrepancies, make sure that 1 - the UID are "
        "numbered in sequence, 2 - Start from zero";
    const size_t first = log.find(gap);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(gap, first + 1), std::string::npos);
    // Out of range: logged as critical, option 0 given.
    ClearLog();
    // The highest index is 3, so 7 is out of range. The fallback is the entry at position 0, here
    // the one with the unreadable UID, and not the option whose UID is 0.
    EXPECT_EQ(list->Get(7), list->Item(0));
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0],
              Line(3, {"TDiplomacyDefList.Get", "Research Index out of range (Index/MaxIndex):", "7", "3"}));
}

TEST_F(DiplomacyDefTest, AttributeItemsCompareTagAndLevel) {
    // A tag without a level has level 1, and an unreadable level counts as 0. A level asked for is
    // a minimum: 3 holds against 3, 4 does not, and 2 fails against the plain peace. Asking
    // without a level only needs the tag, so the odd one is found despite its 0. Case is ignored.
    const TDiplomacyDef def = WithAttributes("*Peace*|*Military* 3|*Odd* x");
    const struct {
        const char* Asked;
        bool Holds;
    } cases[] = {{"*military* 3", true}, {"*Military* 4", false}, {"*Military*", true}, {"*PEACE*", true},
                 {"*Peace* 2", false},   {"*War*", false},        {"*Odd*", true},      {"*Odd* 2", false}};
    for (const auto& c : cases)
        EXPECT_EQ(def.HasAttrib(c.Asked), c.Holds) << c.Asked;
    EXPECT_TRUE(def.HasAnyAttrib("*War*|*Military* 2"));
    EXPECT_FALSE(def.HasAnyAttrib("*War*|*Military* 9"));
    EXPECT_EQ(def.GetAttribValue("*Peace*"), 1);
    EXPECT_EQ(def.GetAttribValue("*MILITARY*"), 3);
    EXPECT_EQ(def.GetAttribValue("*Odd*"), 0);
    // A missing tag gives 0 just like an unreadable level; only HasAttrib tells the two apart.
    EXPECT_EQ(def.GetAttribValue("*War*"), 0);
    std::string main;
    def.GetMainAttrib(main);
    EXPECT_EQ(main, "*Peace*"); // before "*Military*" in the order of kinds
    // The loan stands first in the text, but the order of kinds decides. The level is left out of
    // the result.
    WithAttributes("*Loan*|*CB* 2").GetMainAttrib(main);
    EXPECT_EQ(main, "*CB*");
    // With no tag that counts as a main one, the text is emptied and does not keep the earlier
    // result.
    WithAttributes("*Other*").GetMainAttrib(main);
    EXPECT_EQ(main, "");
}

TEST_F(DiplomacyDefTest, MustHaveItemsAndSubProposals) {
    TDiplomacyDef def;
    // These lists follow the same rules as the attributes: the war gets level 1, the unreadable
    // level 0. Tags are handed out in capitals, whatever the file has.
    def.MustHaveAttribs = "*War*|*cb* 2";
    def.MustNotHaveAttribs = "*Peace* z";
    def.SubProposals = "*AskReparations* 1|*GiveColony*|*Commerce* 0|*AskSomething*";
    def.ParseAttribTexts();
    std::string text;
    EXPECT_EQ(def.GetMustHaveCount(), 2);
    def.GetMustHaveAttrib(1, text);
    EXPECT_EQ(text, "*CB*");
    EXPECT_EQ(def.GetMustHaveLevel(0), 1);
    EXPECT_EQ(def.GetMustHaveLevel(1), 2);
    EXPECT_EQ(def.GetMustNotHaveCount(), 1);
    EXPECT_EQ(def.GetMustNotHaveLevel(0), 0);
    EXPECT_EQ(def.GetSubProposalCount(), 4);
    def.GetSubProposal(0, text);
    EXPECT_EQ(text, "*ASKREPARATIONS* 1");
    EXPECT_TRUE(def.HasSubProposal("*givecolony*"));
    // Sub-proposals are found by tag alone, without regard to case or to the level behind it.
    EXPECT_EQ(def.IndexOfSubProposal("*Commerce*"), 2);
    EXPECT_EQ(def.IndexOfSubProposal("*AskLoan*"), -1);
    // Items that have a text key of their own give that key. The other two come back as they are,
    // in capitals and with their level if they have one.
    const struct {
        int32_t Index;
        const char* Key;
    } keys[] = {
        {0, "strProposalReparations"}, {1, "strProposalColony"}, {2, "*COMMERCE* 0"}, {3, "*ASKSOMETHING*"}};
    for (const auto& k : keys) {
        def.GetSubProposalTextKey(k.Index, text);
        EXPECT_EQ(text, k.Key) << k.Index;
    }
}

TEST_F(DiplomacyDefTest, CostAndCrisisTextsJoinTheirLocalisedParts) {
    // Each text is its key without the leading "str", followed by the placeholder in brackets, so
    // the results show which parts were used and which number was filled in.
    for (const char* key : {"strDiploCostIsFree", "strDiploCostOneDiplomat", "strDiploCostSeveralDiplomats",
                            "strDiploCostPrestige", "strCrisisPrestigeSyphon", "strCrisisDominanceLoss",
                            "strCrisisCCR", "strCrisisBreakMilitary"})
        TFileParser::AddParseVar(key, std::string(key + 3) + "(\xA4)");
    TFileParser::AddParseVar("strDiploCostSuccessFormula", "Formula(\xA4,\xA4,\xA4)");
    // The formula is left out as soon as one of the three values is 100, as in the last row.
    // Without any cost the text for free stands alone, even with values of 10, and its placeholder
    // stays unfilled.
    const struct {
        int32_t Diplomats, Prestige, SuccessImp, SuccessDip, SuccessAdm;
        const char* Text;
    } costs[] = {
        {1, 20, 100, 100, 100, "DiploCostOneDiplomat(1)DiploCostPrestige(20)"},
        {0, 0, 10, 10, 10, "DiploCostIsFree(\xA4)"},
        {2, 0, 50, 50, 50, "DiploCostSeveralDiplomats(2)Formula(50,50,50)"},
        {2, 0, 50, 100, 50, "DiploCostSeveralDiplomats(2)"},
    };
    for (const auto& c : costs) {
        TDiplomacyDef def;
        def.DiplomatCost = c.Diplomats;
        def.PrestigeCost = c.Prestige;
        def.SuccessImperialism = c.SuccessImp;
        def.SuccessDiplomacy = c.SuccessDip;
        def.SuccessAdministration = c.SuccessAdm;
        std::string text;
        def.GetCostText(text);
        EXPECT_EQ(text, c.Text);
    }
    TDiplomacyDef move;
    std::string text;
    // The sign only chooses the wording; the number is shown without it, so -3 becomes 3.
    move.CrisisPrestige = -3;
    move.GetCrisisText(text);
    EXPECT_EQ(text, "CrisisPrestigeSyphon(3)");
    move.CrisisPrestige = 0;
    move.CrisisDominance = -150;
    move.CrisisControl = 4;
    // A flag has no number to fill in, so its placeholder stays. The parts come in a fixed order,
    // control before dominance, and a prestige of 0 adds none.
    move.CrisisBreakMilitary = true;
    move.GetCrisisText(text);
    EXPECT_EQ(text, "CrisisCCR(4)CrisisDominanceLoss(150)CrisisBreakMilitary(\xA4)");
}

TEST_F(DiplomacyDefTest, TheBundledOptionsLoadWithoutFaultAndHoldEveryTagTheRulesAsk) {
    const TDiplomacyDefList list(TestSupport::SourceDir() + "/modules/MOX/GameData/Diplomacy", nullptr);
    ASSERT_GT(list.Count(), 0);
    const std::vector<std::string> log = Log();
    // The summary has to be the only line; a duplicate or a short name would add another.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(" Diplomatic Options loaded from "), std::string::npos);
    for (const char* tag : {"*War*", "*DOW*", "*PeaceIE*", "*AutoCB*", "*AutoCBPen*", "*Military* 2", "*Commerce*",
                            "*DipSupport*", "*GivePassageRight*", "*GetPassageRight*", "*GiveSupplyRight*",
                            "*GetSupplyRight*", "*GiveIntelRight*", "*GetIntelRight*", "*GiveInvestmentRight*",
                            "*GetInvestmentRight*", "*CrisisMain*", "*CrisisPlan*", "*CrisisPH*"})
        EXPECT_NE(list.FetchByAttrib(tag), nullptr) << tag;
    EXPECT_EQ(list.FetchByAttrib("*War*")->DIDuration, 9999);
    const TDiplomacyDef* dow = list.FetchByAttrib("*DOW*");
    // The declaration itself lasts 0 turns. What lasts is the war it brings in through
    // AddByAttribs, with its 9999 turns.
    EXPECT_TRUE(dow->Unilateral);
    EXPECT_EQ(dow->AddByAttribs, "*War*");
    EXPECT_EQ(dow->DIDuration, 0);
    const TDiplomacyDef* peace = list.FetchByAttrib("*PeaceIE*");
    EXPECT_EQ(peace->RemByAttribs, "*War*");
    for (const char* term : {"*AskReparations*", "*GiveReparations*", "*AskClaim*", "*GiveClaim*", "*AskColony*",
                             "*GiveColony*", "*AskToDemobilize*", "*SelfDemobilize*", "*AskFreeNation*",
                             "*GiveFreeNation*", "*AskLoan*"})
        EXPECT_TRUE(peace->HasSubProposal(term)) << term;
    EXPECT_EQ(list.FetchByAttrib("*AutoCB*")->DIDuration, 12);
    EXPECT_EQ(list.FetchByAttrib("*AutoCBPen*")->DIDuration, 12);
    // One option of each sort is enough, wherever it stands in the list.
    bool initiatorMove = false, thirdPartyMove = false;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TDiplomacyDef* def = list.Item(i);
        initiatorMove |= def->Kind == 0 && def->CrisisType > 0;
        thirdPartyMove |= def->Kind == 4;
    }
    EXPECT_TRUE(initiatorMove);
    EXPECT_TRUE(thirdPartyMove);
}
