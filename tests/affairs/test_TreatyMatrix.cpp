// The treaty matrix's one-line form: the empty form, UIDs and cells written
// and read back, the treaty part ignored on reading.
#include "database/DbTest.h"

#include "affairs/UTreatyMatrix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds nothing of its own. DbTest supplies Log(), which the tests use to see that reading reported
// nothing.
class TreatyMatrixTest : public DbTest {};

// The text starts out as "old", so a Serialize that appended instead of replacing would fail the
// comparisons.
std::string WriteOf(const TTreatyMatrix& matrix) {
    std::string text = "old";
    matrix.Serialize(text);
    return text;
}

} // namespace

TEST_F(TreatyMatrixTest, FormsReadAndWriteBackUnchanged) {
    const std::string empty = "[TMILM][TMILM][TMTDB]NULL[TMTDB]";
    const std::string twoFactions = "[TMILM]4|9|\xA7&\xA7&&\xA7[TMILM][TMTDB]NULL[TMTDB]";
    // Row 0 has one cell holding 1 and 2; row 1 has two, an empty one and one holding 7. Row n
    // thus has n + 1 cells, each closed by "&". The literal is split because a hex escape would
    // swallow the digit 1 after \xA7.
    const std::string withCells = "[TMILM]4|9|\xA7"
                                  "1|2|&\xA7&7|&\xA7[TMILM][TMTDB]NULL[TMTDB]";
    for (const std::string& text : {empty, twoFactions, withCells}) {
        SCOPED_TRACE(text);
        TTreatyMatrix matrix(nullptr);
        matrix.UnSerialize(text);
        EXPECT_EQ(WriteOf(matrix), text);
    }
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(TreatyMatrixTest, AddedFactionsGetRowsOfEmptyCells) {
    TTreatyMatrix matrix(nullptr);
    EXPECT_EQ(WriteOf(matrix), "[TMILM][TMILM][TMTDB]NULL[TMTDB]");
    matrix.AddFaction(4);
    matrix.AddFaction(9);
    EXPECT_EQ(WriteOf(matrix), "[TMILM]4|9|\xA7&\xA7&&\xA7[TMILM][TMTDB]NULL[TMTDB]");

    TTreatyMatrix read(nullptr);
    read.UnSerialize(WriteOf(matrix));
    ASSERT_EQ(read.Matrix.UIDs.Count(), 2);
    EXPECT_EQ(read.Matrix.UIDs.Get(1), 9);
    EXPECT_TRUE(read.Matrix.CheckShape());
    // Row 1, cell 1 is the last cell of the triangle.
    EXPECT_EQ(read.Matrix.Rows.Get(1)->Get(1)->Count(), 0);
}

TEST_F(TreatyMatrixTest, ReadingReplacesTheMatrixAndIgnoresTheTreatyPart) {
    const struct {
        const char* Text;
        const char* Written;
    } cases[] = {
        {"[TMILM]5|\xA7&\xA7[TMILM][TMTDB]anything[TMTDB]", "[TMILM]5|\xA7&\xA7[TMILM][TMTDB]NULL[TMTDB]"},
        {"", "[TMILM][TMILM][TMTDB]NULL[TMTDB]"},
        {"RSV-DIPLO", "[TMILM][TMILM][TMTDB]NULL[TMTDB]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TTreatyMatrix matrix(nullptr);
        // Faction 1 must be gone after reading, even when the text is empty or has no marks.
        matrix.AddFaction(1);
        matrix.UnSerialize(c.Text);
        EXPECT_EQ(WriteOf(matrix), c.Written);
    }
}
