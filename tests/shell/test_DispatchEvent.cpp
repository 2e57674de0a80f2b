// The click dispatcher: what a released click means while a turn is hosted,
// for disabled and hidden buttons, the buttons' sounds, the sub-state and
// file-list commands, list rows and the decisions queued in a region.
#include "database/DbTest.h"

#include "core/UFileParser.h"
#include "core/UGameRecords.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "database/UButtonDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "turn/UMediaLink.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The sounds asked of the media.
class TSoundRecorder : public TMediaLink {
public:
    // Numbers and aliases land in one list as text, in the order they were asked for:
    // PlaySoundIndex(7) is kept as "7", PlaySound("$sndTick") as "$sndTick". A test can so check
    // the order as well as the sounds.
    std::vector<std::string> Played;
    void PlaySoundIndex(int32_t sound) override { Played.push_back(std::to_string(sound)); }
    void PlaySound(const std::string& alias) override { Played.push_back(alias); }
};

// Wires a small world out of its own members by pointing the program's global pointers at them.
// Those pointers must be cleared before the members are destroyed, which is TearDown's main task.
class DispatchEventTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        USettings::FullDebug = true;
        // Kept before the folder is redirected, so that TearDown can put it back.
        SavedSettings = UGlobVar::SettingsFolder;
        // Options saved by a click now go to the test's own folder, where DisplayOption looks for
        // them.
        UGlobVar::SettingsFolder = Dir.Path();
        UGameStatesHandler::SetGameStates(&States);
        UGameSim::GameSim = &World;
        World.RenderInfos = &View;
        World.BindSysObjects();
        UButtonDefs::ListButtons = &Buttons;
        UMediaLink::Install(&Sounds);
        auto picker = std::make_unique<TFrontEndDef>();
        picker->UID = 50009;
        picker->GameState = "stFilePick";
        picker->Action = "LoadGame";
        FrontEnds.Add(std::move(picker));
        UFrontEnd::FrontEnd = &FrontEnds;
        UFrontEnd::BindFrontEndKind("FILEPICK", 50009);
        // Drops whatever the set-up logged, so that a test can compare the whole log with the
        // lines it expects.
        ClearLog();
    }
    // Undoes SetUp and ends with the base class. A global left pointing at World, Buttons or
    // Sounds would dangle for the next test in the process.
    void TearDown() override {
        UFrontEnd::BindFrontEndKind("FILEPICK", -1);
        UFrontEnd::FrontEnd = nullptr;
        UMediaLink::Install(nullptr);
        UButtonDefs::ListButtons = nullptr;
        World.RenderInfos = nullptr;
        UGameSim::GameSim = nullptr;
        UGameStatesHandler::SetGameStates(nullptr);
        UGlobVar::SettingsFolder = SavedSettings;
        USettings::inoEnableMultiMode = SavedMultiMode;
        DbTest::TearDown();
    }
    // A button of the main bar (its UIDs in ascending order).
    int32_t Button(const std::string& action, const std::string& sound = "-1", int32_t parent = 50009) {
        auto button = std::make_unique<TButtonDef>();
        // Counting up from 60000 keeps the list in ascending order: the first three buttons get
        // 60000, 60001 and 60002. The count is taken before the button is added.
        button->UID = 60000 + Buttons.Count();
        button->UpAction = action;
        button->ClickSound = sound;
        button->Parent = parent;
        // Read out before the move below, which leaves `button` null.
        const int32_t uid = button->UID;
        Buttons.Add(std::move(button));
        return uid;
    }
    void Click(int32_t uid, int32_t mouseButton = 0) {
        // DispatchEvent takes the UID alone, so the mouse button has to be set in the world first.
        World.ClickButton = mouseButton;
        World.DispatchEvent(uid);
    }
    // The lines of the log above the reports.
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        // rfind with position 0 matches at the start of the line only, so a report's tag further
        // along does not hide a fault.
        for (const std::string& line : Log())
            if (line.rfind(UProfiler::SeverityTags[0], 0) != 0) faults.push_back(line);
        return faults;
    }
    std::string DisplayOption(const std::string& key) {
        std::string value;
        TFileParser::GetValue(Dir.File("Display.opt"), key, "", true, value);
        return value;
    }

    TGameStatesHandler States;
    TGameSim World;
    TRenderInfos View;
    TListButtons Buttons;
    TSoundRecorder Sounds;
    TFrontEnd FrontEnds;
    std::string SavedSettings;
    // Initialised when the fixture is constructed, thus before SetUp and the test body, so
    // TearDown restores the value from before the test.
    bool SavedMultiMode = USettings::inoEnableMultiMode;
};

TEST_F(DispatchEventTest, WhileATurnIsHostedOnlyTheBattleLogAndCancelAnswer) {
    const int32_t endTurn = Button("EndTurn", "5");
    const int32_t battles = Button("ToBattleLog", "7");
    const int32_t cancel = Button("CancelAction", "9");
    // Raising the flag is enough to look like a hosted turn; no turn is run.
    World.Host()->Processing = true;
    States.ToMilitary();
    // A copy, to show that neither the button nor the list row changes the state.
    const auto before = States.States;
    Click(endTurn);
    Click(World.RowSlots()[0]);
    EXPECT_EQ(States.States, before);
    EXPECT_TRUE(Sounds.Played.empty());
    Click(battles);
    EXPECT_TRUE(States.IsBattleLog());
    Click(cancel);
    // The whole list is compared: "5" of the refused EndTurn is missing, and the two buttons that
    // answer sound in click order.
    EXPECT_EQ(Sounds.Played, (std::vector<std::string>{"7", "9"}));
    World.Host()->Processing = false;
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(DispatchEventTest, ButtonsActWithTheirSoundUnlessDisabledOrHidden) {
    USettings::inoEnableMultiMode = true;
    const int32_t hidden = Button("InternetGame", "4");
    const int32_t social = Button("ToSocialMap", "-1");
    const int32_t menu = Button("ToMainMenu", "abc");
    // It has the same action as `menu` but another parent, 50003, so the modal window 50009
    // further down blocks it.
    const int32_t other = Button("ToMainMenu", "6", 50003);
    Click(hidden);
    EXPECT_TRUE(Sounds.Played.empty());
    // A modal window of another front end disables the button.
    States.ToMilitary();
    World.ModalFrontEnd = 50009;
    Click(other);
    EXPECT_TRUE(States.IsInState(stMilitary));
    EXPECT_TRUE(Sounds.Played.empty());
    World.ModalFrontEnd = -1;

    // The same button works both ways: the first click lays the social state over the military one
    // as a sub-state, the second goes back to the military state alone.
    Click(social);
    EXPECT_TRUE(States.IsInState(stSocial));
    EXPECT_TRUE(States.SubMode);
    Click(social);
    EXPECT_TRUE(States.IsInState(stMilitary));
    EXPECT_FALSE(States.IsInState(stSocial));
    // "-1" is silent, a text that is no number plays sound 0.
    const size_t sounds = Sounds.Played.size();
    // The click may bring more than one sound, so the button's own is looked up at the index noted
    // before it, not at the end of the list. "abc" arrives there as "0".
    Click(menu);
    EXPECT_TRUE(States.IsInState(stMainMenu));
    EXPECT_FALSE(States.IsInSubState());
    ASSERT_GT(Sounds.Played.size(), sounds);
    EXPECT_EQ(Sounds.Played[sounds], "0");
}

TEST_F(DispatchEventTest, TheAIFilesSwitchEmptiesTheListAndIsRemembered) {
    const int32_t seeAI = Button("SeeAIFiles");
    World.FileList[0].FileName = "Saves/A/A~AAA.trn";
    Click(seeAI);
    EXPECT_TRUE(World.ShowAIFiles);
    EXPECT_TRUE(World.FileList[0].FileName.empty());
    EXPECT_TRUE(World.FileListRefresh);
    EXPECT_EQ(DisplayOption("SeeAIFiles"), "1");
    Click(seeAI);
    EXPECT_FALSE(World.ShowAIFiles);
    EXPECT_EQ(DisplayOption("SeeAIFiles"), "0");
}

TEST_F(DispatchEventTest, ARowBeyondTheStackIsAFaultOfLogic) {
    // The group is empty, so row 5 lies beyond its stack.
    TGroup group;
    World.SelGroup = &group;
    States.ToMilitary();
    // Clears what the state change may have logged, since the log must hold exactly one line
    // below.
    ClearLog();
    Click(World.RowSlots()[5]);
    // The tick is heard even though the row is then refused.
    EXPECT_EQ(Sounds.Played, (std::vector<std::string>{"$sndTick"}));
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TGameSim.DispatchEvent", "Erroneous logic for OnMultiSelect"})}));
    // `group` is a local and World outlives it, so the pointer must not stay.
    World.SelGroup = nullptr;
}

} // namespace
