// The label: wrapping, growing and shrinking to its text, the section sign,
// the number marks of plain mode, the colour and picture codes of advanced
// mode, its own font from the layout, and what it draws.
#include "ui/WidgetTest.h"

#include "core/UFontHandler.h"
#include "core/UGlobProc.h"
#include "ui/UZulLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZulLabelTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Pictures.Sizes = {{"flag.png", {16, 12}}};
        States.ToState(stYesNoDialog);
    }
    // A label from a layout file with the keys.
    TZulLabel& FromFile(const std::string& keys) {
        Load({{"Dialog.dfm",
               FormFile("Dialog", WidgetObject("lbText", "TZulLabelD", keys),
                        "    UID = 50501\r\n    GameState = 'stYesNoDialog'\r\n")}},
             1024);
        return *Widget<TZulLabel>("Dialog.lbText");
    }
    // A label made by code in font 0, drawn without a form at (10, 20).
    TZulLabel& ByCode(const std::string& caption, int32_t width) {
        Label = std::make_unique<TZulLabel>();
        Label->FontID = "0";
        Label->GameState = stYesNoDialog;
        Label->Left = 10;
        Label->Top = 20;
        Label->SetWidth(width);
        Label->SetCaption(caption);
        return *Label;
    }
    // The texts of the frame, "text@x,y=r,g,b,a" in order.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < List.Count(); ++i)
            for (int32_t s = 0; s < List.Get(i)->Slaves.Count(); ++s) {
                const TSlaveThing& slave = *List.Get(i)->Slaves.Get(s);
                const std::string where = "@" + std::to_string(List.Get(i)->X + slave.X) + "," +
                                          std::to_string(List.Get(i)->Y + slave.Y);
                if (slave.Bitmap == "&Text&")
                    texts.push_back(slave.GetText(0) + where + "=" + ExportTestSupport::Colour(slave.ColorParams(0)));
                else
                    texts.push_back("[" + slave.Bitmap + "]" + where);
            }
        return texts;
    }
    std::vector<std::string> DrawLabel() {
        List.Clear();
        Label->Draw(&List);
        return Texts();
    }

    std::unique_ptr<TZulLabel> Label;
};

TEST_F(ZulLabelTest, WrapsGrowsAndShrinksToItsText) {
    // 20 characters: 120 pixels. Set 300 wide by code, the label shrinks to
    // its text, but never below the width of its layout.
    const std::string text = "abcdefghij klmnopqrs";
    for (const auto& [fileWidth, expected] : {std::pair{0, 120}, std::pair{150, 150}}) {
        TZulLabel& label = FromFile("    Width = " + std::to_string(fileWidth) + "\r\n    FontID = '0'\r\n");
        label.SetWidth(300);
        label.SetCaption(text);
        EXPECT_EQ(label.Width, expected) << fileWidth;
        EXPECT_EQ(label.Lines, std::vector<std::string>{text});
    }
    // Three words (84 pixels) in 60: cut before the last, which does not fit.
    TZulLabel& cut = ByCode("aaaa bbbb cccc", 60);
    cut.MultiLines = true;
    cut.Rewrap();
    EXPECT_EQ(cut.Lines, (std::vector<std::string>{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(cut.Width, 60);
    // A MaxWidth of 512 grows the label before it cuts: 20 words of 4
    // characters need 594 pixels, 17 of them (504) fit in 512.
    std::string words;
    for (int i = 0; i < 20; ++i) words += i ? " word" : "word";
    TZulLabel& grown = ByCode("", 300);
    grown.MaxWidth = 512;
    grown.MultiLines = true;
    grown.SetCaption(words);
    EXPECT_EQ(grown.Width, 512);
    ASSERT_EQ(grown.Lines.size(), 2u);
    EXPECT_EQ(grown.Lines[0].size(), 17u * 5 - 1);
    EXPECT_EQ(grown.Lines[1], "word word word");
    // The section sign breaks the line; one line unless MultiLines.
    TZulLabel& broken = ByCode("x\xA7y", 100);
    EXPECT_EQ(broken.Lines, std::vector<std::string>{"x"});
    broken.MultiLines = true;
    broken.Rewrap();
    EXPECT_EQ(broken.Lines, (std::vector<std::string>{"x", "y"}));
    // An empty caption is one empty line.
    EXPECT_EQ(ByCode("  ", 100).Lines, std::vector<std::string>{""});
}

TEST_F(ZulLabelTest, PlainModeMarksTheNumberAfterTheAt) {
    TZulLabel& label = ByCode("@12 and 7", 200);
    label.FontColor = UGlobProc::MakeARGB(1, 2, 3, 200);
    EXPECT_EQ(DrawLabel(), (std::vector<std::string>{"12@10,20=255,129,45,200", " and @22,20=1,2,3,200",
                                                     "7@52,20=1,2,3,200"}));
    EXPECT_EQ(label.TextHeight, 11);
    // Without number marks the "@" is text and every number in FontColor.
    label.NoNumberMarks = true;
    EXPECT_EQ(DrawLabel(), std::vector<std::string>{"@12 and 7@10,20=1,2,3,200"});
    // Right-aligned, with a black shadow one pixel off and one layer lower.
    TZulLabel& right = ByCode("abc", 100);
    right.MinWidth = 100;
    right.SetWidth(100);
    right.SetCaption("abc");
    right.Alignment = 1;
    right.Shadow = true;
    EXPECT_EQ(DrawLabel(), (std::vector<std::string>{"abc@93,21=0,0,0,255", "abc@92,20=255,255,255,255"}));
    EXPECT_EQ(List.Get(0)->Layer, List.Get(1)->Layer - 1);
}

TEST_F(ZulLabelTest, AdvancedModeCodesChangeColourAndInsertPictures) {
    TZulLabel& label = ByCode("@image=FLAG.png@A", 200);
    label.AdvText = true;
    EXPECT_EQ(DrawLabel(), (std::vector<std::string>{"[flag.png]@10,20", "A@26,20=255,255,255,255"}));
    EXPECT_EQ(TZulLabel::StripCodes("@image=flag.png@A@color=coltooltipnb@9"), "A9");
    EXPECT_EQ(TZulLabel::CodeImagesWidth("a@image=flag.png@b@image=flag.png@"), 32);
    // A colour carries on to the next line; "coltooltip" returns to FontColor.
    label.MultiLines = true;
    label.SetCaption("a@color=10|20|30|255@b\xA7" "c@color=coltooltip@d");
    EXPECT_EQ(DrawLabel(), (std::vector<std::string>{"a@10,20=255,255,255,255", "b@16,20=10,20,30,255",
                                                     "c@10,31=10,20,30,255", "d@16,31=255,255,255,255"}));
    // Centred, the pictures counted: (200 - 6 - 16) / 2 by halves.
    label.MultiLines = false;
    label.MinWidth = 200;
    label.SetWidth(200);
    label.Alignment = 2;
    label.SetCaption("@image=flag.png@A");
    EXPECT_EQ(DrawLabel(), (std::vector<std::string>{"[flag.png]@99,20", "A@115,20=255,255,255,255"}));
    // An unfinished code is reported, and nothing of it drawn.
    label.SetCaption("ok@color=1|2|3|255");
    EXPECT_EQ(DrawLabel(), std::vector<std::string>{"ok@104,20=255,255,255,255"});
    EXPECT_EQ(LogWith("Unfinished control code in text").size(), 1u);
}

TEST_F(ZulLabelTest, FontsFromTheLayoutAndAFontWithoutWidthDrawsNothing) {
    // Its own font is appended to the font table and named by its index.
    const int32_t before = Fonts.Count();
    TZulLabel& own = FromFile("    Font.Name = 'DejaVu Sans'\r\n    Font.Height = -11\r\n"
                              "    Font.Style = [fsBold]\r\n    Caption = 'Hi'\r\n");
    ASSERT_EQ(Fonts.Count(), before + 1);
    EXPECT_EQ(own.FontID, std::to_string(before));
    EXPECT_EQ(Fonts.Get(before)->FaceName, "DejaVu Sans");
    EXPECT_TRUE(Fonts.Get(before)->Bold);
    EXPECT_EQ(own.OwnFont->Font.Height, -11);
    // Naming a font of the table drops the own font.
    TZulLabel& named = FromFile("    FontID = '1'\r\n    FontColor = '1|2|3|255'\r\n    Caption = 'Hi'\r\n");
    EXPECT_EQ(named.OwnFont, nullptr);
    EXPECT_EQ(Fonts.Count(), before + 1);
    Draw();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Hi@0,0=1,2,3,255"});
    // A font whose "o" has no width draws nothing.
    Fonts.Get(1)->Measurer = [](const TFontDesc&, const std::string& text, bool height) {
        return height ? 11 : (text == "o" ? 0 : int32_t(text.size()) * 6);
    };
    named.Rewrap();
    EXPECT_EQ(named.CharWidth, 0);
    Draw();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
}

TEST_F(ZulLabelTest, TheDataSetSlotIsShownLocalised) {
    TZulLabel& label = ByCode("", 200);
    label.DataSetIdx = 30;
    UDataSet::DataSet[30] = "Turn 5";
    EXPECT_EQ(DrawLabel(), std::vector<std::string>{"Turn 5@10,20=255,255,255,255"});
    EXPECT_EQ(label.Caption, "Turn 5");
}

} // namespace
