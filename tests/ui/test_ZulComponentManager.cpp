// The window manager: which dialog buttons it binds from the module's
// options, its fault frames, the windows' rebuild after a load and the
// controller pattern every window follows.
#include "database/DbTest.h"

#include "core/ULocalize.h"
#include "platform/UPlatApp.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "ui/UFrontEnd.h"
#include "ui/UGUIWindow.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulButton.h"
#include "ui/UZulComponentManager.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulMainForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A window that counts its calls; its UnInit can be made to fail.
class TCountingWindow : public TGUIWindow {
public:
    TCountingWindow() : TGUIWindow("GUICounting") {}
    int32_t Inits = 0, Refreshes = 0, UnInits = 0;
    bool Fail = false;
    void Init() override { ++Inits; }
    void Refresh() override { ++Refreshes; }
    void UnInit() override {
        if (Fail) throw std::runtime_error("broken window");
        ++UnInits;
        TGUIWindow::UnInit();
    }
};

class ZulComponentManagerTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        USettings::FullDebug = true;
        FrontEnds.Widgets = std::make_unique<TZulDxComponentList>();
        UFrontEnd::FrontEnd = &FrontEnds;
        UGameStatesHandler::SetGameStates(&States);
    }
    void TearDown() override {
        UGameStatesHandler::SetGameStates(nullptr);
        UFrontEnd::FrontEnd = nullptr;
        USettings::inoNewYesNoDialog = SavedYesNo;
        USettings::inoModelDetailsStyle = SavedModelDetail;
        USettings::inoHasZulComponents = SavedZul;
        UPlatApp::ClearTerminateRequest();
        DbTest::TearDown();
    }
    TZulDxComponent* Widget(const std::string& name, int32_t uid = 50501) {
        auto widget = std::make_unique<TZulDxComponent>();
        widget->Name = name;
        widget->UID = uid;
        TZulDxComponent* added = widget.get();
        FrontEnds.Widgets->Add(std::move(widget));
        return added;
    }

    TFrontEnd FrontEnds;
    TGameStatesHandler States;
    TGameSim World;
    int32_t SavedYesNo = USettings::inoNewYesNoDialog;
    int32_t SavedModelDetail = USettings::inoModelDetailsStyle;
    int32_t SavedZul = USettings::inoHasZulComponents;
};

TEST_F(ZulComponentManagerTest, TheOptionsDecideWhichDialogButtonsAreBound) {
    TZulDxComponent* ok = Widget("YesNoDialog.BtnOk");
    USettings::inoNewYesNoDialog = 0;
    USettings::inoModelDetailsStyle = 0;
    {
        TZulComponentManager manager(&World);
        for (int32_t slot = 0; slot <= ZulWindowCount + 1; ++slot) EXPECT_EQ(manager.Window(slot), nullptr);
        EXPECT_FALSE(ok->OnClick);
    }
    EXPECT_TRUE(Log().empty());

    // The quit question's OK leaves the program; the model detail's close
    // button is looked for and missed.
    USettings::inoNewYesNoDialog = 1;
    USettings::inoModelDetailsStyle = 1;
    TZulComponentManager manager(&World);
    ASSERT_TRUE(ok->OnClick);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TZulDxComponentList.GetComponentByName", "Could not Find:", "ModelDetail.BtnClose"})}));
    EXPECT_FALSE(UPlatApp::TerminateRequested());
    ok->OnClick(ok);
    EXPECT_TRUE(UPlatApp::TerminateRequested());
}

TEST_F(ZulComponentManagerTest, AWindowedStartWithoutWidgetListIsACriticalFault) {
    FrontEnds.Widgets.reset();
    { TZulComponentManager manager(&World); }
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TZulComponentManager.Create", "ZulDxComponentList not created !"})}));
    // Without the program's front ends (the background host, the rules'
    // tests) there is nothing to say.
    ClearLog();
    UFrontEnd::FrontEnd = nullptr;
    { TZulComponentManager manager(&World); }
    EXPECT_TRUE(Log().empty());
}

TEST_F(ZulComponentManagerTest, TheCloseButtonClosesItsWindow) {
    auto form = std::make_unique<TZulMainForm>();
    form->Name = "ModelDetail";
    form->UID = 50502;
    form->GameState = stModelDetail;
    TZulMainForm* detail = form.get();
    FrontEnds.Widgets->Add(std::move(form));
    TZulDxComponent* close = Widget("ModelDetail.BtnClose", 50502);
    close->Form = detail;
    USettings::inoModelDetailsStyle = 1;
    TZulComponentManager manager(&World);
    ASSERT_TRUE(close->OnClick);
    States.ShowModelDetail(true);
    ASSERT_TRUE(States.IsModelDetail());
    close->OnClick(close);
    EXPECT_FALSE(States.IsModelDetail());
}

TEST_F(ZulComponentManagerTest, AfterALoadTheWindowsOfTheGameRebuild) {
    TZulComponentManager manager(&World);
    auto window = std::make_unique<TCountingWindow>();
    TCountingWindow* forces = window.get();
    manager.SetWindow(wsForcesList, std::move(window));
    EXPECT_EQ(manager.Window(wsForcesList), forces);
    // The controller pattern: Init once per initialised period.
    forces->Update();
    forces->Update();
    EXPECT_EQ(forces->Inits, 1);
    EXPECT_EQ(forces->Refreshes, 2);

    USettings::inoHasZulComponents = 0;
    EXPECT_TRUE(manager.UnInitDynComponents());
    EXPECT_TRUE(forces->Initialised);
    USettings::inoHasZulComponents = 2;
    EXPECT_TRUE(manager.UnInitDynComponents());
    EXPECT_FALSE(forces->Initialised);
    forces->Update();
    EXPECT_EQ(forces->Inits, 2);

    ClearLog();
    forces->Fail = true;
    EXPECT_FALSE(manager.UnInitDynComponents());
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TZulComponentManager.UnInitDynComponents",
                                                         "Exception caught:", "broken window"})}));
}

TEST_F(ZulComponentManagerTest, LedgerTabsOpenTheFirstPagesAndTheRestAreBlanked) {
    const int32_t savedBookmarks = USettings::ledBookmarkNb;
    USettings::ledBookmarkNb = 10;
    std::vector<TZulGraphicButton*> tabs;
    for (int32_t i = 0; i < 12; ++i) {
        auto tab = std::make_unique<TZulGraphicButton>();
        tab->Name = "GUIForcesList.imgLedgerTab" + std::to_string(i);
        tab->SetAllImages("Tab.png");
        tabs.push_back(tab.get());
        FrontEnds.Widgets->Add(std::move(tab));
    }
    // A form whose tabs start at 1 gets none.
    auto late = std::make_unique<TZulGraphicButton>();
    late->Name = "GUIObjectives.imgLedgerTab1";
    TZulGraphicButton* lateTab = late.get();
    FrontEnds.Widgets->Add(std::move(late));

    TZulComponentManager manager(&World);
    manager.BindLedgerTabs("GUIForcesList");
    manager.BindLedgerTabs("GUIObjectives");
    const std::string ledger = ULocalize::Localize("$strGUI_Ledger");
    for (int32_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs[size_t(i)]->WindowIndex, i);
        EXPECT_EQ(tabs[size_t(i)]->Hint, "F" + std::to_string(i + 1));
        EXPECT_EQ(tabs[size_t(i)]->Caption, ledger + std::to_string(i + 1));
        EXPECT_EQ(tabs[size_t(i)]->FontColor, 0xFF000000u);
        EXPECT_EQ(tabs[size_t(i)]->DefaultImage, "Tab.png");
    }
    for (TZulGraphicButton* blank : {tabs[10], tabs[11]}) {
        EXPECT_EQ(blank->DefaultImage, "blank");
        EXPECT_EQ(blank->OverImage, "blank");
        EXPECT_EQ(blank->DownImage, "blank");
        EXPECT_EQ(blank->DisabledImage, "blank");
        EXPECT_EQ(blank->Caption, "");
        EXPECT_EQ(blank->Hint, "");
    }
    EXPECT_EQ(lateTab->Hint, "");
    EXPECT_EQ(lateTab->WindowIndex, 0);
    EXPECT_TRUE(Log().empty());
    USettings::ledBookmarkNb = savedBookmarks;
}

} // namespace
