// Render-command strings, colour packing and the interface defaults built
// from them.
#include "core/UFrontEndVars.h"
#include "core/UGlobConst.h"
#include "core/UGlobProc.h"

#include <gtest/gtest.h>

using namespace UGlobProc;

TEST(RenderCommands, CommandTests) {
    struct Case {
        std::string text;
        bool render, textCmd, mapView, texture, rectangle, slaves, cooList, segments;
    };
    const Case cases[] = {
        {"", false, false, false, false, false, false, false, false},
        {"Button.png", false, false, false, false, false, false, false, false},
        {"&Texture&|grass.png|2", true, false, false, true, false, false, false, false},
        {"&Text&", true, true, false, false, false, false, false, false},
        {"&CmdMapView&|1|2|3|4", true, false, true, false, false, false, false, false},
        {"&Rectangle&", true, false, false, false, true, false, false, false},
        {"&SlavesBatch&", true, false, false, false, false, true, false, false},
        {"&CooList&", true, false, false, false, false, false, true, false},
        {"&SegmentList&", true, false, false, false, false, false, false, true},
        {"x&Text&", false, true, false, false, false, false, false, false}, // contained, not leading
        {"&text&", true, false, false, false, false, false, false, false},  // case counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRenderCommand(c.text), c.render) << c.text;
        EXPECT_EQ(IsTextCommand(c.text), c.textCmd) << c.text;
        EXPECT_EQ(IsCmdMapView(c.text), c.mapView) << c.text;
        EXPECT_EQ(IsTextureCommand(c.text), c.texture) << c.text;
        EXPECT_EQ(IsRectangleCommand(c.text), c.rectangle) << c.text;
        EXPECT_EQ(IsSlavesBatchCommand(c.text), c.slaves) << c.text;
        EXPECT_EQ(IsCooListCommand(c.text), c.cooList) << c.text;
        EXPECT_EQ(IsSegmentListCommand(c.text), c.segments) << c.text;
    }
}

TEST(RenderCommands, MapViewCommandRoundTrip) {
    EXPECT_EQ(MakeCmdMapView(400, -1, 0, 0), "&CmdMapView&|400|-1|0|0");
    struct Case {
        std::string text;
        TMapViewRect rect;
    };
    const Case cases[] = {
        {"&CmdMapView&|400|-1|0|0", {400, -1, 0, 0}},
        {"&CmdMapView&||10||20|30|40", {10, 20, 30, 40}}, // runs of "|" count as one
        {"&CmdMapView&|5|x|7", {5, 0, 7, 0}},             // not a number, missing: 0
    };
    for (const auto& c : cases) {
        TMapViewRect r{9, 9, 9, 9};
        ParseCmdMapView(c.text, r);
        EXPECT_EQ(std::vector<int32_t>({r.X, r.Y, r.W, r.H}),
                  std::vector<int32_t>({c.rect.X, c.rect.Y, c.rect.W, c.rect.H}))
            << c.text;
    }
    EXPECT_TRUE(IsZoomedFrontEnd(87));
    EXPECT_FALSE(IsZoomedFrontEnd(ZoomedFrontEndLimit));
}

TEST(Colours, TextsAndPacking) {
    struct Case {
        std::string text;
        uint32_t colour;
        std::string written;
    };
    const Case cases[] = {
        {"255|0|0|255", 0xFF0000FFu, "255|0|0|255"},
        {"244|226|171|255", 0xFFABE2F4u, "244|226|171|255"},
        {"1|2|3", 0x00030201u, "1|2|3|0"}, // three fields: transparent
        {" 10 | 20 ||30|40", 0x281E140Au, "10|20|30|40"},
        {"256|-1|x|300", 0x2C00FF00u, "0|255|0|44"}, // low bytes; not a number: 0
        {"", 0u, "0|0|0|0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToColor(c.text), c.colour) << c.text;
        EXPECT_EQ(ColorToStr(c.colour), c.written) << c.text;
        EXPECT_EQ(StrToColor(ColorToStr(c.colour)), c.colour) << c.text;
    }
    EXPECT_EQ(MakeARGB(1, 2, 3, 4), 0x04030201u);
    EXPECT_EQ(MakeD3DColor(1, 2, 3, 4), 0x04010203u);
    EXPECT_EQ(MakeARGB(0x1FF, 0, 0, 0), 0x000000FFu);
    uint8_t b1, b2, b3, b4;
    SplitColor(0x04030201u, b1, b2, b3, b4);
    EXPECT_EQ(std::vector<int>({b1, b2, b3, b4}), std::vector<int>({1, 2, 3, 4}));
    EXPECT_TRUE(SameColor(StrToColor("1|2|3|4"), MakeARGB(1, 2, 3, 4)));
    EXPECT_FALSE(SameColor(StrToColor("1|2|3|4"), StrToColor("1|2|3|5")));
}

TEST(Colours, LimitAlphaOnlyLowers) {
    const uint32_t opaque = StrToColor("10|20|30|255");
    const uint32_t faint = StrToColor("10|20|30|100");
    EXPECT_EQ(ColorToStr(LimitAlpha(opaque, 100)), "10|20|30|100");
    EXPECT_EQ(LimitAlpha(faint, 255), faint);
    EXPECT_EQ(LimitAlpha(faint, 100), faint);
    EXPECT_EQ(ColorToStr(LimitAlpha(faint, -5)), "10|20|30|0");
}

TEST(Colours, PulseIsATriangleWave) {
    struct Case {
        int32_t counter, period, expected;
    };
    const Case cases[] = {
        {5, 10, 100}, {0, 10, 0},  {10, 10, 0}, {2, 10, 40}, {7, 10, 60}, {15, 10, 100}, // repeats
        {-3, 10, 0},                            // far side of the wave
        {1, 7, 33},   {3, 7, 100}, {0, 7, 0},   // truncated
        {1, 2, 100},  {5, 1, 100}, {5, 0, 100}, // no period: steady
    };
    for (const auto& c : cases)
        EXPECT_EQ(PulsePercent(c.counter, c.period), c.expected) << c.counter << " of " << c.period;
}

TEST(InterfaceDefaults, TellingColoursAndNames) {
    EXPECT_EQ(UFrontEndVars::TransparencyKey, 0x00FF00FFu);
    EXPECT_EQ(ColorToStr(UFrontEndVars::clrParchment), "244|226|171|255");
    EXPECT_EQ(ColorToStr(UFrontEndVars::clrHighlightBlue), "0|0|255|125");
    EXPECT_EQ(ColorToStr(UFrontEndVars::clrTransparent), "0|0|0|0");
    EXPECT_EQ(UGlobConst::FireRangeNames[0], "Close");
    EXPECT_EQ(UGlobConst::FireRangeNames[3], "Long");
}
