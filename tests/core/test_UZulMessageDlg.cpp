#include "core/ULocalTexts.h"
#include "core/UZulMessageDlg.h"
#include "platform/UPlatDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace UPlatDialogs;

TEST(LocalTexts, TableHoldsEveryFixedKeyOnceAndStartsEmpty) {
    const auto& table = ULocalTexts::FixedTexts();
    EXPECT_EQ(table.size(), 1415u);
    EXPECT_STREQ(table.front().Key, "strScreenMode");
    EXPECT_STREQ(table.back().Key, "strZipWarningMessage");
    for (const auto& e : table) EXPECT_TRUE(e.Text->empty()) << e.Key;
    // Six keys title a column in both the unit list and the group list.
    ULocalTexts::strSortColumn3 = "Quality";
    EXPECT_EQ(*ULocalTexts::UnitListColumnTitles[3], "Quality");
    EXPECT_EQ(*ULocalTexts::GroupListColumnTitles[3], "Quality");
    EXPECT_EQ(ULocalTexts::GroupListColumnTitles[2], &ULocalTexts::strSortColumnGL2);
    ULocalTexts::ClearAll();
    EXPECT_TRUE(ULocalTexts::strSortColumn3.empty());
}

class MessageDlgTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetLogger(); }
    void TearDown() override {
        ULocalTexts::ClearAll();
        TestSupport::ResetLogger();
    }
};

TEST_F(MessageDlgTest, ConfirmationTakesLocalisedCaptions) {
    ULocalTexts::strDlgConfirmationCaption = "Confirm";
    ULocalTexts::strBtnYesCaption = "Ja";
    ULocalTexts::strBtnNoCaption = "Nein";
    ULocalTexts::strBtnCancelCaption = "Abbrechen";
    SetDefaultAnswer(mrNo);
    EXPECT_EQ(UZulMessageDlg::LocMessageDlg("Stop?", UZulMessageDlg::mtConfirmation, mbYes | mbNo | mbCancel), mrNo);
    const auto& r = History().back();
    EXPECT_EQ(r.Caption, "Confirm");
    EXPECT_EQ(r.Message, "Stop?");
    ASSERT_EQ(r.Buttons.size(), 3u);
    EXPECT_EQ(r.Buttons[0].Caption, "Ja");
    EXPECT_EQ(r.Buttons[1].Caption, "Nein");
    EXPECT_EQ(r.Buttons[2].Caption, "Abbrechen");
    EXPECT_EQ(r.Buttons[2].ModalResult, mrCancel);
}

TEST_F(MessageDlgTest, CaptionsByDialogTypeAndEmptyBeforeLocalisation) {
    const std::pair<int, std::string*> types[] = {{0, &ULocalTexts::strDlgWarningCaption},
                                                  {1, &ULocalTexts::strDlgErrorCaption},
                                                  {2, &ULocalTexts::strDlgInformationCaption},
                                                  {3, &ULocalTexts::strDlgConfirmationCaption},
                                                  {4, &ULocalTexts::strDlgMessageCaption},
                                                  {9, &ULocalTexts::strDlgMessageCaption}};
    for (auto& [type, entry] : types) EXPECT_EQ(&UZulMessageDlg::DialogCaption(type), entry) << type;
    // No localisation loaded: empty caption and empty button captions.
    EXPECT_EQ(UZulMessageDlg::LocShowMessage("Note"), mrOk);
    const auto& r = History().back();
    EXPECT_EQ(r.Caption, "");
    ASSERT_EQ(r.Buttons.size(), 1u);
    EXPECT_EQ(r.Buttons[0].Caption, "");
    EXPECT_EQ(r.Buttons[0].ModalResult, mrOk);
}

TEST_F(MessageDlgTest, HeadlessDefaultEndsNothingAndCanBeSet) {
    EXPECT_EQ(UZulMessageDlg::LocMessageDlg("q", 3, mbYes | mbNo), mrNo);
    EXPECT_EQ(UZulMessageDlg::LocMessageDlg("q", 3, mbYes | mbCancel), mrCancel);
    EXPECT_EQ(UZulMessageDlg::LocMessageDlg("q", 3, mbYes), mrYes);
    SetDefaultAnswer(mrYes);
    EXPECT_EQ(UZulMessageDlg::LocMessageDlg("q", 3, mbYes | mbNo), mrYes);
}
