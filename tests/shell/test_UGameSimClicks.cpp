// The display state of the front-end buttons (the scroll buttons' limits,
// the fixed states of the picker buttons, the pointer and a modal window)
// and the buttons drawn into the slots of the shown front ends.
#include "presentation/ExportTestSupport.h"

#include "core/UGlobProc.h"
#include "database/UButtonDefs.h"
#include "database/UMediaCatalog.h"
#include "settings/USettings.h"
#include "shell/UDataParser.h"
#include "turn/UGameSim.h"
#include "ui/UFrontEnd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// The picture library of the buttons: "Up.png" is 160 x 40.
class TButtonPictures : public TMediaCatalog {
public:
    bool KnowsPicture(const std::string&) override { return true; }
    int32_t GetTileWidth(const std::string& name) override { return name == "Up.png" ? 160 : 0; }
    int32_t GetTileHeight(const std::string& name) override { return name == "Up.png" ? 40 : 0; }
};

class ButtonStatesTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        USettings::FullDebug = true;
        UButtonDefs::ListButtons = &Buttons;
        UMediaCatalog::Catalog = &Sizes;
        SavedKinds = {UFrontEnd::FILEPICK, UFrontEnd::LEDGER};
        UFrontEnd::FILEPICK = 50009;
        UFrontEnd::LEDGER = 50030;
        Picker = AddFrontEnd(50009, 4);
        AddFrontEnd(50030, 4);
        AddFrontEnd(50040, 4);
    }
    void TearDown() override {
        UFrontEnd::FILEPICK = SavedKinds[0];
        UFrontEnd::LEDGER = SavedKinds[1];
        UMediaCatalog::Catalog = nullptr;
        UButtonDefs::ListButtons = nullptr;
        ExportTest::TearDown();
    }
    TFrontEndDef* AddFrontEnd(int32_t uid, int32_t capacity) {
        auto def = std::make_unique<TFrontEndDef>();
        def->UID = uid;
        def->Capacity = capacity;
        def->FrontEnd = &FrontEnd;
        TFrontEndDef* added = def.get();
        FrontEnd.Add(std::move(def));
        return added;
    }
    // A button of the front end with the action; UIDs rise in order.
    int32_t Button(int32_t parent, const std::string& action) {
        auto def = std::make_unique<TButtonDef>();
        def->UID = 600000 + Buttons.Count();
        def->Parent = parent;
        def->UpAction = action;
        def->Image = "Up.png";
        def->OverImage = "Over.png";
        def->DownImage = "Down.png";
        def->DisaImage = "Off.png";
        const int32_t uid = def->UID;
        Buttons.Add(std::move(def));
        return uid;
    }

    TListButtons Buttons;
    TButtonPictures Sizes;
    TFrontEndDef* Picker = nullptr;
    std::vector<int32_t> SavedKinds;
};

TEST_F(ButtonStatesTest, StatesByActionPointerAndModalWindow) {
    const int32_t left = Button(50009, "ScrollLeft"), right = Button(50009, "ScrollRight");
    const int32_t plain = Button(50009, "LoadGame"), other = Button(50040, "NewGame");
    const int32_t otherLeft = Button(50040, "ScrollLeft");
    const int32_t internet = Button(50009, "InternetGame"), ai = Button(50009, "SeeAIFiles");
    const int32_t tutorials = Button(50009, "SeeTutoFiles");
    Picker->ItemCount = 9;
    // The scroll buttons' limits.
    struct TCase {
        const char* Name;
        int32_t Uid, ScrollPos, Hover, Press;
        uint8_t State;
    };
    const TCase cases[] = {
        {"left at the first row", left, 0, -1, -1, 3},
        {"left further down", left, 2, -1, -1, 1},
        {"right with the last row shown (5 + 4 - 9 = 0)", right, 5, -1, -1, 3},
        {"right with a row below", right, 4, -1, -1, 1},
        {"left disabled under the pointer", left, 0, left, left, 3},
        {"hovered", plain, 0, plain, -1, 2},
        {"hovered and pressed", plain, 0, plain, plain, 0},
        {"pressed elsewhere", plain, 0, plain, other, 2},
        {"internet game, whatever the pointer", internet, 0, internet, internet, 4},
        {"AI files outside the load picker", ai, 0, -1, -1, 4},
    };
    for (const TCase& c : cases) {
        Picker->ScrollPos = c.ScrollPos;
        World->HoverUID = c.Hover;
        World->PressUID = c.Press;
        EXPECT_EQ(World->GetBtnState(c.Uid), c.State) << c.Name;
    }
    World->HoverUID = World->PressUID = -1;
    // The picker's own buttons by what it serves.
    Picker->Action = "LoadGame";
    EXPECT_EQ(World->GetBtnState(ai), 1);
    World->ShowAIFiles = true;
    EXPECT_EQ(World->GetBtnState(ai), 0);
    World->HoverUID = ai; // a fixed state: not by the pointer
    EXPECT_EQ(World->GetBtnState(ai), 0);
    World->ShowTutorialFiles = true;
    EXPECT_EQ(World->GetBtnState(tutorials), 0);
    Picker->Action = "Replay";
    EXPECT_EQ(World->GetBtnState(tutorials), 4);
    // A modal window disables the buttons of other front ends, except the
    // actions settled before that test.
    World->HoverUID = -1;
    World->ModalFrontEnd = 50009;
    EXPECT_EQ(World->GetBtnState(plain), 1);
    EXPECT_EQ(World->GetBtnState(other), 3);
    EXPECT_EQ(World->GetBtnState(otherLeft), 3); // its front end is at row 0
    FrontEnd.GetFEDByUID(50040, true)->ScrollPos = 1;
    EXPECT_EQ(World->GetBtnState(otherLeft), 1);
}

TEST_F(ButtonStatesTest, TheLedgerScrollsOnlyItsForcesListAndFaultsAreCritical) {
    const int32_t scroll = Button(50030, "ScrollRight");
    States.ToState(stLedger);
    World->LedgerPage = USettings::ledForcesList + 1;
    EXPECT_EQ(World->GetBtnState(scroll), 4);
    World->LedgerPage = USettings::ledForcesList;
    EXPECT_EQ(World->GetBtnState(scroll), 3);

    EXPECT_EQ(World->GetBtnState(-1), 3);
    EXPECT_EQ(LogWith("Erroneous Button UID").size(), 1u);
    EXPECT_EQ(World->GetBtnState(123), 3);
    EXPECT_EQ(LogWith("Not a Button (UID):").size(), 1u);
}

TEST_F(ButtonStatesTest, SlotsShowTheStatePictureAndTheCentredCaption) {
    // A 160 x 40 button in a slot at (20, 30) of a shown front end at
    // (100, 200), its caption 70 pixels wide.
    TFrontEndDef* menu = AddFrontEnd(50003, 0);
    menu->X = 100;
    menu->Y = 200;
    menu->Z = 150;
    menu->Shown = true;
    menu->BtnCoos.AddCoo(20, 30, 0);
    menu->BtnSlots = {"-1"};
    const int32_t go = Button(50003, "ContinueGame");
    TButtonDef* def = Buttons.Fetch(go);
    def->Caption = " Go on ";
    def->CapColor = UGlobProc::MakeARGB(1, 2, 3, 255);
    def->OverMask = "Mask.png";
    const int32_t hidden = Button(50003, "InternetGame");
    menu->BtnCoos.AddCoo(20, 80, 0);
    menu->BtnSlots.push_back(std::to_string(hidden));
    menu->BtnSlots[0] = std::to_string(go);
    Fonts.Get(0)->Measurer = [](const TFontDesc&, const std::string& text, bool height) {
        return height ? 11 : (text == "Go on" ? 70 : 0);
    };
    TDataParser parser;
    parser.RenderInfos = &Infos;
    World->HoverUID = go;
    parser.BuildDisplayList();
    const TThing* element = FrontEnd.GetFEEByUID(50003, false);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->Layer, 150);
    // Hovered: the over picture, its mask over it, then the caption at
    // (20 + (160 - 70) / 2, 30 + (40 - 10) / 2); the hidden button draws nothing.
    ASSERT_EQ(element->Slaves.Count(), 3);
    EXPECT_EQ(element->Slaves.Get(0)->Bitmap, "Over.png");
    EXPECT_EQ(element->Slaves.Get(0)->StaticUID, go);
    EXPECT_EQ(element->Slaves.Get(1)->Bitmap, "Mask.png");
    const TSlaveThing& caption = *element->Slaves.Get(2);
    EXPECT_EQ(caption.GetText(0), "Go on");
    EXPECT_EQ(caption.X, 65);
    EXPECT_EQ(caption.Y, 45);
    EXPECT_EQ(caption.ColorParams(0), UGlobProc::MakeARGB(1, 2, 3, 255));
}

} // namespace
