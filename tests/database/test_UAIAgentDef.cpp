// AI agent definitions: their keys with the fallbacks, and the checks of a
// loaded definition.
#include "DbTest.h"

#include "database/UAIAgentDef.h"

#include <gtest/gtest.h>

namespace {

// Writes small aia files into a scratch AI directory, loads them through TAIAgentDefs and checks
// both the resulting fields and the log. The log is compared as a whole, so an additional, missing
// or reordered message fails a test. Files must be written before Load, since the constructor
// reads the directory.
class AIAgentDefTest : public DbTest {
protected:
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("AI/" + name, content);
    }
    std::unique_ptr<TAIAgentDefs> Load() { return std::make_unique<TAIAgentDefs>(Dir.File("AI")); }
    // Uses one number for definitions and files, so it fits only loads where each file yields one
    // definition.
    std::string Summary(int n) const {
        return Line(0, {"TAIAgentDefs.LoadFromFile ", std::to_string(n), "AIAgentDefs loaded, from ",
                        std::to_string(n), " aia files."});
    }
};

} // namespace

TEST_F(AIAgentDefTest, AnAgentWithOnlyItsNameIsCheckedExceptAgentZero) {
    for (const char* uid : {"0", "1"}) {
        SCOPED_TRACE(uid);
        // Both passes write the same a.aia, so the parser's state and the log of the first are
        // dropped before the second.
        TFileParser::Release();
        ClearLog();
        Write("a.aia", std::string("UID = ") + uid + "\r\nName = Bare\r\n");
        auto defs = Load();
        // Taken by position: the single definition sits at index 0 even when its UID is 1.
        const TAIAgentDef& def = *defs->Item(0);
        EXPECT_EQ(def.Kind, -1);
        EXPECT_EQ(def.KindClass, -1);
        EXPECT_EQ(def.ObjectiveRule, -1);
        EXPECT_EQ(def.Priority, 300);
        EXPECT_EQ(def.LowHits, 0);
        EXPECT_EQ(def.HighHits, 99999);
        EXPECT_TRUE(def.RemObjOnAchieve);
        EXPECT_FALSE(def.DormantOnAllDone);
        EXPECT_EQ(defs->Caption, "TAIAgentDefs Definitions");
        if (std::string(uid) == "0") {
            EXPECT_EQ(Log(), std::vector<std::string>{Summary(1)});
        } else {
            // Kind and rule, both left at -1, draw one complaint each before the summary. UID 1 at
            // index 0 then breaks the numbering, which is reported last.
            EXPECT_EQ(
                Log(),
                (std::vector<std::string>{
                    Line(2, {"TAIAgentDef.PostRead", "1", "Bare", " Kind not handled"}),
                    Line(2, {"TAIAgentDef.PostRead", "1", "Bare", "Objective Rule not handled"}), Summary(1),
                    Line(3, {"TAIAgentDefs.LoadFromFile", "Index:", "0",
                             "Definitions structure has some discrepancies, make sure that 1 - the UID "
                             "are numbered in sequence, 2 - Start from zero"})}));
        }
    }
}

TEST_F(AIAgentDefTest, KeysWithTheirFallbacks) {
    // Fills UID 0 so that the numbering runs 0, 1, 2 and no discrepancy line is logged.
    Write("a.aia", "UID = 0\r\nName = Zero\r\n");
    Write("b.aia", "UID = 1\r\nName = Defend\r\nKind = 0\r\nObjectiveRule = 2\r\nDormantOnAllDone = 1\r\n"
                   "RemObjOnAchieve = 0\r\nSkipHealth = 40\r\nSkipCohesion = 30\r\nPriority = 150\r\n"
                   "LowHits = 10\r\nHighHits = 500\r\nAttributes = *Coast*\r\n");
    // Kind 0 is accepted but rule 4 is not, so this agent draws exactly one complaint.
    Write("c.aia", "UID = 2\r\nName = Words\r\nKind = 0\r\nObjectiveRule = 4\r\nPriority = high\r\n"
                   "HighHits = many\r\nAttributes = NULL\r\n");
    auto defs = Load();
    const TAIAgentDef& full = *defs->Get(1);
    EXPECT_EQ(full.Kind, 0);
    // No KindClass key is written; it follows from Kind, and stays -1 when Kind is missing.
    EXPECT_EQ(full.KindClass, 0);
    EXPECT_EQ(full.ObjectiveRule, 2);
    EXPECT_TRUE(full.DormantOnAllDone);
    EXPECT_FALSE(full.RemObjOnAchieve);
    EXPECT_EQ(full.SkipHealth, 40);
    EXPECT_EQ(full.SkipCohesion, 30);
    EXPECT_EQ(full.Priority, 150);
    EXPECT_EQ(full.LowHits, 10);
    EXPECT_EQ(full.HighHits, 500);
    EXPECT_EQ(full.Attributes, "*Coast*");
    const TAIAgentDef& words = *defs->Get(2);
    EXPECT_EQ(words.Priority, 300); // a word falls back like a missing key
    EXPECT_EQ(words.HighHits, 99999);
    EXPECT_EQ(words.Attributes, "");
    // Index 7 is beyond the last index, 2, so Get logs that and returns entry 0. The call has to
    // precede the log comparison, which expects its line last.
    EXPECT_EQ(defs->Get(7), defs->Get(0));
    EXPECT_EQ(
        Log(),
        (std::vector<std::string>{
            Line(2, {"TAIAgentDef.PostRead", "2", "Words", "Objective Rule not handled"}), Summary(3),
            Line(3, {"TAIAgentDefs.Get", "AIAgentDef Index out of range (Index/MaxIndex):", "7", "2"})}));
}
