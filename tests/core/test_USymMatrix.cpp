/*
 * Checks two symmetric matrices that store just the lower triangle: the row at position i holds i
 * + 1 cells, and a parallel list of UIDs names the positions. Each test builds a matrix by adding
 * columns or by reading its one-line text, then compares the stored rows cell by cell. The fixture
 * sends the log to a file of its own, so a test can also require that a misuse was reported, or
 * that nothing was.
 */
#include "LogLines.h"

#include "core/USymMatrix.h"
#include "core/ZUProcUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

class SymMatrixTest : public ::testing::Test {
protected:
    // The logger is pointed into Dir here and reset in TearDown, which runs before the fixture's
    // members are destroyed, so the directory still exists at that moment.
    void SetUp() override { ResetLogger(Dir.File("main.txt")); }
    void TearDown() override { ResetLogger(); }
    std::vector<std::string> Log() { return LogLines::Bodies(Dir.File("main.txt")); }

    TTempDir Dir;
};

// Copies the rows as stored, without mirroring, so a comparison checks the length of each row as
// well as its values.
std::vector<std::vector<int32_t>> RowsOf(const TIntSymMatrix& m) {
    std::vector<std::vector<int32_t>> rows;
    for (int32_t i = 0; i < m.Rows.Count(); ++i)
        rows.push_back(m.Rows.Get(i)->Items);
    return rows;
}

using TCells = std::vector<std::vector<std::vector<int32_t>>>;

TCells CellsOf(const TIntListSymMatrix& m) {
    TCells rows;
    for (int32_t i = 0; i < m.Rows.Count(); ++i) {
        rows.emplace_back();
        for (int32_t c = 0; c < m.Rows.Get(i)->Count(); ++c)
            rows.back().push_back(m.Rows.Get(i)->Get(c)->Items);
    }
    return rows;
}

// A single byte, kept as a separate string because a hex escape takes in every hex digit after it:
// "\xA71" would not be this byte followed by "1".
const std::string S = "\xA7"; // the section sign

} // namespace

TEST_F(SymMatrixTest, CellsAreSharedByBothOrdersOfAPair) {
    TIntSymMatrix m;
    m.AddColumn(4, 0);
    m.AddColumn(9, 0);
    m.AddColumn(2, -1);
    EXPECT_EQ(RowsOf(m), (std::vector<std::vector<int32_t>>{{0}, {0, 0}, {-1, -1, -1}}));
    // Row 0 has no cell 1, so the pair (0, 1) lands in row 1, cell 0.
    m.SetValue(5, 0, 1);
    EXPECT_EQ(m.GetValue(1, 0), 5);
    // The value comes first, then the two UIDs. UID 2 is at position 2 and UID 9 at position 1, so
    // the 7 goes to row 2, cell 1.
    EXPECT_TRUE(m.SetValueByUID(7, 2, 9));
    EXPECT_EQ(m.GetValueByUID(9, 2, -999), 7);
    EXPECT_EQ(m.GetValue(2, 1), 7);
    EXPECT_EQ(m.GetValueByUID(4, 4, -999), 0);
    // Unknown UIDs: the default, and nothing stored.
    EXPECT_EQ(m.GetValueByUID(4, 77, -999), -999);
    EXPECT_FALSE(m.SetValueByUID(1, 77, 4));
    EXPECT_EQ(RowsOf(m), (std::vector<std::vector<int32_t>>{{0}, {5, 0}, {-1, 7, -1}}));
    // Writing to an invalid position throws to the caller, unlike GetValue, which catches the
    // error and logs it.
    EXPECT_THROW(m.SetValue(1, 0, 3), EListError);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SymMatrixTest, DuplicateUIDsAreRefusedReportedOrAllowed) {
    TIntSymMatrix m;
    m.AddColumn(4, 0);
    m.AddColumn(4, 0);
    EXPECT_EQ(m.Rows.Count(), 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{LogLines::Expected(
                         3, {"TIntSymMatrix.AddColumn", "Unexpected duplicate of UID."})}));
    m.ReportDuplicates = false;
    m.AddColumn(4, 0);
    // Still one line: with reporting off the duplicate is dropped silently. The rows compared
    // below show that it was not added.
    EXPECT_EQ(Log().size(), 1u);
    m.AllowDuplicates = true;
    m.AddColumn(4, 3);
    EXPECT_EQ(RowsOf(m), (std::vector<std::vector<int32_t>>{{0}, {3, 3}}));
    EXPECT_EQ(m.UIDs.Items, (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(SymMatrixTest, InvalidPositionIsCaughtAndGivesTheNoValueMarker) {
    TIntSymMatrix m;
    m.AddColumn(4, 1);
    m.AddColumn(9, 1);
    EXPECT_EQ(m.GetValue(0, 5), ZUProcUtils::NoValue);
    EXPECT_EQ(m.GetValue(-1, 0), ZUProcUtils::NoValue);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         LogLines::Expected(3, {"TIntSymMatrix.GetValue",
                                                "Exception caught:", "List index out of bounds (5)"}),
                         LogLines::Expected(3, {"TIntSymMatrix.GetValue",
                                                "Exception caught:", "List index out of bounds (-1)"})}));
}

TEST_F(SymMatrixTest, IntMatrixOneLineFormRoundTrips) {
    TIntSymMatrix m;
    EXPECT_EQ(m.Serialize(), "");
    m.AddColumn(4, 1);
    m.AddColumn(9, 3);
    m.SetValue(2, 1, 0);
    // Each number is followed by "|", and "&" closes the UID list and then each row: "4|9|" are
    // the UIDs, "1|" is row 0 and "2|3|" is row 1.
    EXPECT_EQ(m.Serialize(), "4|9|&1|&2|3|&");
    TIntSymMatrix copy;
    // A column present beforehand shows that Unserialize replaces the old contents instead of
    // appending to them.
    copy.AddColumn(77, 0);
    copy.Unserialize(m.Serialize());
    EXPECT_EQ(copy.UIDs.Items, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(RowsOf(copy), RowsOf(m));
    EXPECT_TRUE(copy.CheckShape());
    copy.Unserialize("");
    EXPECT_EQ(copy.UIDs.Count(), 0);
    EXPECT_EQ(copy.Rows.Count(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SymMatrixTest, MalformedIntMatrixKeepsWhatWasReadAndIsReported) {
    TIntSymMatrix m;
    // Two UIDs but one row; the text below has the opposite fault, one UID whose row has two
    // cells.
    m.Unserialize("4|9|&1|&");
    EXPECT_EQ(m.UIDs.Items, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(RowsOf(m), (std::vector<std::vector<int32_t>>{{1}}));
    EXPECT_FALSE(m.CheckShape());
    m.Unserialize("4|&1|2|&");
    EXPECT_EQ(RowsOf(m), (std::vector<std::vector<int32_t>>{{1, 2}}));
    EXPECT_EQ(Log(), (std::vector<std::string>(
                         2, LogLines::Expected(3, {"TIntSymMatrix.Unserialize", "Invalid matrix shape."}))));
}

TEST_F(SymMatrixTest, ListMatrixOneLineFormKeepsEmptyCells) {
    TIntListSymMatrix m;
    EXPECT_EQ(m.Serialize(), "");
    m.AddColumn(4);
    m.AddColumn(9);
    m.AddColumn(4); // no duplicate check here
    EXPECT_EQ(CellsOf(m), (TCells{{{}}, {{}, {}}, {{}, {}, {}}}));
    m.Rows.Get(0)->Get(0)->Add(1);
    m.Rows.Get(0)->Get(0)->Add(2);
    m.Rows.Get(1)->Get(1)->Add(7);
    m.Rows.Get(2)->Get(1)->Add(-3);
    const std::string text = m.Serialize();
    // Here the section sign closes the UID list and each row, while "&" closes each cell. An empty
    // cell is therefore a bare "&": the last row, "&-3|&&", reads as empty, -3, empty.
    EXPECT_EQ(text, "4|9|4|" + S + "1|2|&" + S + "&7|&" + S + "&-3|&&" + S);
    TIntListSymMatrix copy;
    copy.Unserialize(text);
    EXPECT_EQ(copy.UIDs.Items, (std::vector<int32_t>{4, 9, 4}));
    EXPECT_EQ(CellsOf(copy), (TCells{{{1, 2}}, {{}, {7}}, {{}, {-3}, {}}}));
    EXPECT_EQ(copy.Serialize(), text);
    copy.Unserialize("");
    EXPECT_EQ(copy.Rows.Count(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SymMatrixTest, MalformedListMatrixIsReported) {
    TIntListSymMatrix m;
    m.Unserialize("4|9|" + S + "1|&" + S);
    EXPECT_EQ(CellsOf(m), (TCells{{{1}}}));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         LogLines::Expected(3, {"TIntListSymMatrix.Unserialize", "Invalid matrix shape."})}));
}
