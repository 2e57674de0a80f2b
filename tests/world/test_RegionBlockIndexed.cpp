// Region blocks read over a tag index (as a loaded file's lines are) give
// the records, structures and log lines that the same blocks give as plain
// lists, searched line by line: well-formed blocks one after the other in
// one list, and blocks whose structure list or structures are unclosed,
// nested, repeated, in another case or missing.
#include "world/WorldTest.h"

#include "core/ULineView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RegionBlockIndexedTest = WorldTest;

// A structure record of the definition, UID and name.
std::vector<std::string> Structure(int32_t def, int32_t uid, const std::string& name, const std::string& tag = "  {Structure}",
                                   const std::string& endTag = "  {/Structure}") {
    return {tag, "  " + std::to_string(uid), "  " + std::to_string(def), "  1", "  0", "  0", "  0", "  1",
            "  0",  "  0", "  0", "  0", "  0", "  " + name, "  NULL", endTag};
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

std::vector<std::string> Head(int32_t uid) {
    return {"{Region}", "  UID              = " + std::to_string(uid), "  Control          = 50",
            "  AirRecoMod       = 0", "  WasBesieged      = 0", "  AIValue          = 3"};
}

// The blocks: UID 2 in each, structures of definition 4 (which may be held
// twice) and 1 (which may not).
std::vector<std::vector<std::string>> Blocks() {
    const std::vector<std::string> open = {"  {StrucList}", "  2"}, close = {"  {/StrucList}"},
                                   end = {"{/Region}"};
    return {
        Joined({Head(2), open, Structure(4, 900, "Works A"), Structure(4, 901, "Works B"), close, end}),
        Joined({Head(2), open, close, end}),
        Joined({Head(2), end}),
        // The list left open: no structure is read.
        Joined({Head(2), open, Structure(4, 902, "Works C"), end}),
        // A structure left open: the next one opens inside it.
        Joined({Head(2), open, Structure(4, 903, "Works D", "  {Structure}", "  x"), Structure(4, 904, "Works E"),
                close, end}),
        // A second of a kind held once, structure tags in another case, a
        // second list.
        Joined({Head(2), open, Structure(1, 905, "Fort A"), Structure(1, 906, "Fort B"),
                Structure(4, 907, "Works F", "  {STRUCTURE}", "  {/structure} "), close, open,
                Structure(4, 908, "Works G"), close, end}),
        // The list's tag in another case.
        Joined({Head(2), {"  {strucLIST}", "  2"}, Structure(4, 910, "Works I"), close, end}),
        // A closing line before any list opens.
        Joined({Head(2), close, open, Structure(4, 909, "Works H"), close, end}),
    };
}

struct TRead {
    bool Read = false;
    std::vector<int32_t> Structures;
    std::vector<std::string> Log;
};

TEST_F(RegionBlockIndexedTest, BlocksReadOverATagIndexAsOverPlainLists) {
    const std::vector<std::vector<std::string>> blocks = Blocks();
    // The region a block makes, its structures' UIDs and the log lines.
    const auto readBlock = [this](const TLineView& block) {
        ClearLog();
        TRead read;
        const std::unique_ptr<TRegion> region = TRegion::CreateFromBlock(block, &A->GetRegions());
        read.Read = region != nullptr;
        if (region)
            for (int32_t i = 0; i < region->GetStructures().Count(); ++i)
                read.Structures.push_back(region->GetStructures().Get(i)->UID);
        read.Log = Log();
        return read;
    };
    // Every block on its own, plain; then all of them in one indexed list
    // (a walk's place carried from one block to the next), read in turn.
    std::vector<TRead> plain;
    for (const std::vector<std::string>& block : blocks) plain.push_back(readBlock(&block));
    std::vector<std::string> all = {"{Faction}"};
    std::vector<size_t> starts;
    for (const std::vector<std::string>& block : blocks) {
        starts.push_back(all.size());
        all.insert(all.end(), block.begin(), block.end());
    }
    all.push_back("{/Faction}");
    TTagLines index;
    const TLineView view = ULineView::WithTagIndex(TLineView(all), index);
    for (int32_t pass = 0; pass < 2; ++pass)
        for (size_t b = 0; b < blocks.size(); ++b) {
            // The second pass reads the blocks backwards.
            const size_t n = pass == 0 ? b : blocks.size() - 1 - b;
            SCOPED_TRACE("block " + std::to_string(n));
            const TRead read = readBlock(view.Sub(starts[n], blocks[n].size()));
            EXPECT_EQ(read.Read, plain[n].Read);
            EXPECT_EQ(read.Structures, plain[n].Structures);
            EXPECT_EQ(read.Log, plain[n].Log);
        }
    // The blocks hold what the searches are meant to find.
    EXPECT_EQ(plain[0].Structures, (std::vector<int32_t>{900, 901}));
    EXPECT_TRUE(plain[3].Structures.empty());
    EXPECT_EQ(plain[4].Structures, (std::vector<int32_t>{903, 904}));
    EXPECT_EQ(plain[7].Structures, (std::vector<int32_t>{909}));
}

} // namespace
