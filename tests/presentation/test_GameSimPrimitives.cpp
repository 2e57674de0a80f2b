// The export primitives: the two element makers, the tooltip beside the
// pointer with its delay and its placement off the screen's edges, and the
// text block with its lines, wrapping, alignment and coloured numbers.
#include "presentation/ExportTestSupport.h"

#include "core/UGlobProc.h"
#include "presentation/UGameSimPrimitives.h"

namespace {

// Fixture for the primitives. It pins the two tooltip colours so that expected dumps can spell
// them out, and its helpers place the pointer, build a text block and flatten that block into
// comparable runs.
class PrimitivesTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        // The order matters: TearDown restores by index, 0 for the tooltip text and 1 for the
        // marked numbers.
        SavedColours = {USettings::colToolTip, USettings::colToolTipNb};
        SavedDelay = USettings::ToolTipDelay;
        USettings::colToolTip = UGlobProc::MakeARGB(250, 240, 230, 255);
        USettings::colToolTipNb = UGlobProc::MakeARGB(255, 129, 45, 255);
    }
    void TearDown() override {
        USettings::colToolTip = SavedColours[0];
        USettings::colToolTipNb = SavedColours[1];
        USettings::ToolTipDelay = SavedDelay;
        ExportTest::TearDown();
    }
    // The pointer at (x, y), resting for `rested` milliseconds.
    void Pointer(int32_t x, int32_t y, int64_t rested = 100000) {
        World->MouseX = x;
        World->MouseY = y;
        // The last activity is dated back from Now, so no test has to sleep. The default of 100000
        // ms exceeds the waits tried here.
        Infos.LastActivityTick = Now - rested;
    }
    // The text block's texts (t0) by line, with their positions and colours.
    struct TRun {
        std::string Text;
        int32_t X, Y;
        uint32_t Colour;
        // Lets a test compare whole vectors of runs, so a wrong text, offset or colour fails the
        // same check.
        bool operator==(const TRun&) const = default;
    };
    // Gives one run per slave, in slave order. A line split around its numbers gives several runs
    // with the same Y. Positions are relative to the block: it stands at (10,20), yet its first
    // run is at (0,0).
    static std::vector<TRun> Runs(const TThing& block) {
        std::vector<TRun> runs;
        for (int32_t i = 0; i < block.Slaves.Count(); ++i) {
            const TSlaveThing& s = *block.Slaves.Get(i);
            runs.push_back({s.GetText(0), s.X, s.Y, s.ColorParams(0)});
        }
        return runs;
    }
    // Builds a block at (10,20) on layer 120 in a freshly emptied list. Width and LineCount are
    // refilled by the call, so read them before building the next block.
    TGameElt* Block(const std::vector<std::string>& lines, int32_t wrap = 80, bool right = false, bool centre = false,
                    uint32_t colour = UThing::OpaqueWhite) {
        List.Clear();
        return World->ExportTextBlock(&List, Width, LineCount, lines, 10, 20, 120, "0", colour, wrap, right, centre,
                                      false, false);
    }
    int32_t Width = -1, LineCount = -1;
    std::vector<uint32_t> SavedColours;
    int32_t SavedDelay = 0;
};

} // namespace

TEST_F(PrimitivesTest, TheElementMakersFillTheElement) {
    TGameElt* plain = World->ExportElt(&List, 120, 5, 6, ".", 3, 90, 1, 2, 3, 4);
    ASSERT_TRUE(plain);
    // Passing -2 as the UID yields a generated one, 500001 or higher, whereas -1 stays as it is.
    // The value varies, so the dump below inserts full->UID instead of a fixed number.
    TGameElt* full = World->ExportEltEx(&List, -2, 50003, 7, 121, 8, 9, "Unit.png", "{Unit}", 11, 12, 225, -1,
                                        true, 255, 255, 255, 255);
    ASSERT_EQ(List.Count(), 2);
    EXPECT_EQ(List.Get(0), plain);
    EXPECT_GE(full->UID, 500001);
    EXPECT_EQ(full->GameSpace, 50003);
    EXPECT_EQ(full->SubSpace, 7);
    EXPECT_TRUE(full->EventHandler);
    EXPECT_EQ(plain->Frame, 3);
    EXPECT_EQ(plain->Heading, 90);
    EXPECT_EQ(plain->Owner, &List);
    EXPECT_EQ(Dump(), (std::vector<std::string>{
                          "L120 U-1 (5,6) NothingBitmap.bmp {None} -1 -1 c=1,2,3,4",
                          "L121 U" + std::to_string(full->UID) + " (8,9) Unit.png {Unit} 11 12 c=255,255,255,255"}));
    // The short maker takes no game space or sub space and leaves both at -1.
    EXPECT_EQ(plain->GameSpace, -1);
    EXPECT_EQ(plain->SubSpace, -1);
    // The log must be empty here, because the last check compares the whole log and expects the
    // faulty element's line alone.
    EXPECT_EQ(Log(), std::vector<std::string>{});

    // A validated element without a UID is a fault of its maker.
    World->ExportEltEx(&List, -1, -1, 0, 120, 0, 0, ".", "{Group}", 1, 2, 225, -1, true, 255, 255, 255, 255);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TThing.Create", "Thing creation: UID not initialized"})});
}

TEST_F(PrimitivesTest, TheTooltipWaitsForThePointerToRest) {
    struct Case {
        int32_t Delay;
        int64_t Rested;
        bool Shown;
    };
    // One unit of delay is 400 ms of rest, and the limit itself counts: with delay 1, 399 ms shows
    // nothing and 400 ms does. Delay 0 shows at once.
    for (const Case& c : {Case{1, 399, false}, Case{1, 400, true}, Case{0, 0, true}, Case{2, 799, false}}) {
        SCOPED_TRACE(std::to_string(c.Delay) + " " + std::to_string(c.Rested));
        USettings::ToolTipDelay = c.Delay;
        Pointer(100, 100, c.Rested);
        List.Clear();
        World->ExportToolTip(&List, {"abcd"}, false);
        // A shown tooltip is two elements, the box and the text above it on the next layer.
        EXPECT_EQ(List.Count(), c.Shown ? 2 : 0);
    }

    // Under the new windows a caller that asks for them opens the tooltip
    // window instead; one that does not still draws its own.
    USettings::ToolTipDelay = 0;
    // Kept in a local because this fixture's TearDown does not restore this setting.
    const bool newWindows = USettings::inoUseNewWindowsCW;
    USettings::inoUseNewWindowsCW = true;
    List.Clear();
    World->ExportToolTip(&List, {"abcd"}, true);
    EXPECT_EQ(List.Count(), 0);
    EXPECT_TRUE(States.IsInState(stGUITooltip));
    World->ExportToolTip(&List, {"abcd"}, false);
    EXPECT_EQ(List.Count(), 2);
    USettings::inoUseNewWindowsCW = newWindows;
    EXPECT_EQ(LogWith("Error"), std::vector<std::string>{});
}

TEST_F(PrimitivesTest, TheTooltipStandsBesideThePointerAndOffTheEdges) {
    USettings::ToolTipDelay = 0;
    // Two lines of 4 characters: w = 24, the box 39 x (11 x 2 + 4).
    Pointer(100, 100);
    // The anchor is the pointer plus (35,20). The box is the text width plus 15, so 24 + 15 = 39,
    // and lines are 11 pixels apart.
    World->ExportToolTip(&List, {"abcd", "wxyz"}, false);
    EXPECT_EQ(Dump(), (std::vector<std::string>{
                          "L200 U-1 (135,120) NothingBitmap.bmp {None} -1 -1 c=255,255,255,255",
                          "  &Rectangle& (0,0) p=39,26,0,0,0,255,0,0,0,200",
                          "L201 U-1 (135,120) NothingBitmap.bmp {None} -1 -1 c=255,255,255,255",
                          "  &Text& (0,0) p=250,240,230,255 t0=abcd t1=0",
                          "  &Text& (0,11) p=250,240,230,255 t0=wxyz t1=0",
                      }));

    struct Case {
        int32_t X, Y, ViewHeight, AnchorX, AnchorY;
    };
    // Near the right edge the anchor moves to X - 34: 969 still gives 1004, but 970 gives 936.
    // Near the bottom it moves to Y - 41: 726 gives 746, but 727 gives 686. In a view 30 high, Y
    // 20 would give -21, so it is held at 0.
    for (const Case& c : {Case{1000, 100, 768, 1020 - (24 + 30), 120}, Case{100, 760, 768, 135, 765 - 26 - 20},
                          Case{100, 20, 30, 135, 0}, Case{969, 100, 768, 1004, 120}, Case{970, 100, 768, 936, 120},
                          Case{100, 726, 768, 135, 746}, Case{100, 727, 768, 135, 686}}) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        // Set for each case, otherwise the height of 30 would carry over to the cases after it.
        Infos.ViewHeight = c.ViewHeight;
        Pointer(c.X, c.Y);
        List.Clear();
        World->ExportToolTip(&List, {"abcd", "wxyz"}, false);
        ASSERT_EQ(List.Count(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(List.Get(i)->X, c.AnchorX);
            EXPECT_EQ(List.Get(i)->Y, c.AnchorY);
        }
    }
}

TEST_F(PrimitivesTest, TheTextBlockSplitsAtSectionSignsAndWrapsAtBreaks) {
    // The literal is in two pieces because b is a hex digit and would be read as part of the
    // escape. The empty piece between the two signs becomes a line holding one blank.
    TGameElt* block = Block({"a\xA7\xA7" "b"});
    EXPECT_EQ(LineCount, 3);
    EXPECT_EQ(Width, 6);
    EXPECT_EQ(Runs(*block), (std::vector<TRun>{{"a", 0, 0, UThing::OpaqueWhite},
                                               {" ", 0, 11, UThing::OpaqueWhite},
                                               {"b", 0, 22, UThing::OpaqueWhite}}));
    EXPECT_EQ(block->Layer, 120);
    EXPECT_EQ(block->X, 10);
    EXPECT_EQ(block->Y, 20);

    // Empty text still returns an element, but one without lines or slaves.
    block = Block({""});
    EXPECT_EQ(LineCount, 0);
    EXPECT_EQ(Width, 0);
    EXPECT_EQ(block->Slaves.Count(), 0);

    // Lines without a break character are never cut; with one outside
    // positions 60 to 80, the cut is at 60; at a break in reach, after it.
    const std::string letters(200, 'x');
    Block({letters});
    EXPECT_EQ(LineCount, 1);
    std::string spaced = letters;
    // The blank at 29 is out of reach but makes the line cuttable, so it is cut at 60, inside the
    // run of letters. The remaining 140 characters hold no break and stay whole.
    spaced[29] = ' ';
    block = Block({spaced});
    ASSERT_EQ(LineCount, 2);
    EXPECT_EQ(Runs(*block)[0].Text, spaced.substr(0, 60));
    EXPECT_EQ(Runs(*block)[1].Text, spaced.substr(60));
    std::string broken = letters;
    // Both breaks are in reach and the later one wins: the cut falls after index 70, leaving 71
    // characters, then 29.
    broken[69] = ',';
    broken[70] = ' ';
    block = Block({broken.substr(0, 100)});
    ASSERT_EQ(LineCount, 2);
    EXPECT_EQ(Runs(*block)[0].Text, broken.substr(0, 71));
    EXPECT_EQ(Runs(*block)[1].Text, broken.substr(71, 29));
    EXPECT_EQ(Width, 71 * CharWidth);
    // A wrap length that reaches no cut point of 2 or more keeps the line.
    Block({"ab cd ef gh"}, 1);
    EXPECT_EQ(LineCount, 1);
    // Each blank stays at the end of the line it closes: "ab ", "cd ", "ef ", "gh".
    block = Block({"ab cd ef gh"}, 3);
    EXPECT_EQ(Runs(*block)[0].Text, "ab ");
    EXPECT_EQ(LineCount, 4);
}

TEST_F(PrimitivesTest, TheTextBlockAlignsItsLines) {
    // Lines of 18 and 36 pixels.
    struct Case {
        bool Right, Centre;
        int32_t First, Second;
    };
    // Right alignment shifts a line by the widest width less its own, 36 - 18 = 18. Centring puts
    // a line's middle at the widest width, 36 - 9 = 27, and takes precedence when both flags are
    // set.
    for (const Case& c : {Case{false, false, 0, 0}, Case{true, false, 18, 0}, Case{false, true, 36 - 9, 36 - 18},
                          Case{true, true, 36 - 9, 36 - 18}}) {
        TGameElt* block = Block({"abc", "abcdef"}, 80, c.Right, c.Centre);
        EXPECT_EQ(Width, 36);
        EXPECT_EQ(Runs(*block)[0].X, c.First);
        EXPECT_EQ(Runs(*block)[1].X, c.Second);
        EXPECT_EQ(Runs(*block)[1].Y, 11);
    }
    TGameElt* block = Block({"abc"}, 80, false, true);
    EXPECT_EQ(Runs(*block)[0].X, 18 - 18 / 2);
}

TEST_F(PrimitivesTest, MarkedNumbersAreDrawnInTheirColour) {
    const uint32_t half = UGlobProc::MakeARGB(10, 20, 30, 128);
    // A marked number takes its red, green and blue from the setting but its alpha, 128, from the
    // block's colour.
    const uint32_t number = UGlobProc::MakeARGB(255, 129, 45, 128);
    TGameElt* block = Block({"Men @12 strong"}, 80, false, false, half);
    // The mark itself is not drawn and takes no room: "Men " is 4 x 6 = 24 wide, so "12" starts at
    // 24 and the rest at 36.
    EXPECT_EQ(Runs(*block), (std::vector<TRun>{{"Men ", 0, 0, half}, {"12", 24, 0, number}, {" strong", 36, 0, half}}));
    // The mark holds for the next number only; a number that ends a line
    // keeps the colour only when marked; a line may open with one.
    block = Block({"@3 of 4", "at @5", "6 left"}, 80, false, false, half);
    // One mark anywhere in the block splits the numbers of every line: "6" is a run of its own
    // although its line has no mark. Unmarked numbers keep the block's colour.
    EXPECT_EQ(Runs(*block), (std::vector<TRun>{{"3", 0, 0, number},
                                               {" of ", 6, 0, half},
                                               {"4", 30, 0, half},
                                               {"at ", 0, 11, half},
                                               {"5", 18, 11, number},
                                               {"6", 0, 22, half},
                                               {" left", 6, 22, half}}));
    // Without any mark: one run a line.
    block = Block({"Men 12 strong"}, 80, false, false, half);
    EXPECT_EQ(Runs(*block), (std::vector<TRun>{{"Men 12 strong", 0, 0, half}}));
}

TEST_F(PrimitivesTest, WordBreaksAreBlanksAndPunctuation) {
    // One break anywhere is enough, even at the end or as the whole text. A hyphen does not count,
    // and empty text has none.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, bool>>{
             {"abc", false}, {"a;b", true}, {"a b", true}, {"", false}, {"a!", true}, {"?", true}, {"a-b", false},
             {"x,y", true}, {"x.y", true}, {"x:y", true}})
        EXPECT_EQ(UGameSimPrimitives::HasWordBreak(text), expected) << text;
}
