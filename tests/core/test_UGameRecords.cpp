/*
 * These tests check small record types of the game: losses, the state of the view, battle bonuses,
 * supply entries and faction slots. Most cases build a record, change a field or two and compare
 * the results with numbers worked out by hand. The view's state carries over between calls, so the
 * scrolling checks depend on their order. Only the tests that need the log or change a setting use
 * the fixture; the others are plain tests.
 */
#include "LogLines.h"

#include "core/UGameRecords.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// Sends the log to a temporary file for each test and restores the scroll setting, which is shared
// by the whole program.
class GameRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogger(Dir.File("main.txt")); }
    void TearDown() override {
        ResetLogger();
        USettings::ScrollIncrease = SavedScrollIncrease;
    }
    std::vector<std::string> Log() { return LogLines::Bodies(Dir.File("main.txt")); }

    TTempDir Dir;
    int32_t SavedScrollIncrease = USettings::ScrollIncrease;
};

} // namespace

TEST(Loss, CausePredicates) {
    // Codes 0 to 5 each answer to one predicate; 6 lies past them and must answer to none.
    for (int32_t cause = 0; cause <= 6; ++cause) {
        const TLoss loss(12, "1st Corps", 40, 3, cause);
        const std::vector<bool> flags{loss.IsHarshnessLoss(), loss.IsBombardmentLoss(),
                                      loss.IsRetreatLoss(),   loss.IsSiegeLoss(),
                                      loss.IsSupplyLoss(),    loss.IsForcedMarchLoss()};
        // The flags are listed in the order of the cause codes, so flag i may be set only when the
        // cause is i.
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(flags[size_t(i)], i == cause) << cause << " " << i;
        EXPECT_EQ(loss.LostCount, 0);
        EXPECT_EQ(loss.MinorCount, 0);
    }
}

TEST_F(GameRecordsTest, LossListIndexOutsideIsReportedAndGivesNothing) {
    TLossList losses;
    // An empty list reports -1 as its highest index, being the count less one.
    EXPECT_EQ(losses.Get(0), nullptr);
    losses.Add(std::make_unique<TLoss>(1, "A", 10, 0, TLoss::CauseSiege));
    losses.Add(std::make_unique<TLoss>(2, "B", 11, 1, TLoss::CauseRetreat));
    EXPECT_EQ(losses.Get(1)->StackName, "B");
    // A negative index is handled like one that is too high: a log line and null, no exception.
    EXPECT_EQ(losses.Get(-1), nullptr);
    EXPECT_EQ(losses.Get(2), nullptr);
    const auto line = [](const char* index, const char* max) {
        return LogLines::Expected(
            3, {"TLossList.Get", "TLossList Index out of range (Index/MaxIndex):", index, max});
    };
    EXPECT_EQ(Log(), (std::vector<std::string>{line("0", "-1"), line("-1", "1"), line("2", "1")}));
}

TEST_F(GameRecordsTest, ViewRectangleAndWhatLiesOutsideIt) {
    TRenderInfos view;
    view.Zoom = 200;
    view.ViewWidth = 800;
    view.ViewHeight = 601;
    view.ScrollX = -50;
    view.ScrollY = 20;
    // The corner is the scroll with its sign turned: 50 and -20. At zoom 200 the 800 pixels cover
    // 400 units, so the right edge is 450. The 601 pixels cover 300.5, and the bottom comes to 280
    // with the half dropped.
    const TRect r = view.GetViewRect();
    EXPECT_EQ(std::vector<int32_t>({r.Left, r.Top, r.Right, r.Bottom}),
              std::vector<int32_t>({50, -20, 450, 280}));

    struct TPointCase {
        int32_t X, Y;
        bool Out;
    };
    // A point on an edge, right and bottom included, still counts as in view.
    for (const TPointCase& c : std::vector<TPointCase>{{50, -20, false},
                                                       {450, 280, false},
                                                       {49, 0, true},
                                                       {451, 0, true},
                                                       {100, -21, true},
                                                       {100, 281, true}})
        EXPECT_EQ(view.IsPointOutOfView(c.X, c.Y), c.Out) << c.X << "," << c.Y;

    struct TRectCase {
        int32_t Left, Top, Right, Bottom;
        bool Out;
    };
    // Rectangles follow a stricter rule than points: they must share some area with the view, so
    // touching an edge is not enough.
    for (const TRectCase& c : std::vector<TRectCase>{
             {0, 0, 51, 10, false},        // overlaps the left edge by one unit
             {0, 0, 50, 10, true},         // only touches it
             {450, 0, 500, 10, true},      // starts where the view ends
             {100, 100, 100, 200, true},   // no width
             {0, -100, 1000, 1000, false}, // holds the whole view
         })
        EXPECT_EQ(view.IsRectOutOfView(c.Left, c.Top, c.Right, c.Bottom), c.Out) << c.Left << "," << c.Top;
}

TEST_F(GameRecordsTest, HeldScrollAcceleratesUnlessKept) {
    USettings::ScrollIncrease = 2;
    TRenderInfos view;
    view.Zoom = 50;
    view.ScrollSpeed = 10;
    // The speed of 10 is first lifted to the given 15; at zoom 50 that makes 15 x 100 / 50 = 30.
    EXPECT_EQ(view.GetScrollStep(15, false), 30);
    EXPECT_EQ(view.ScrollSpeed, 15);
    // With true the speed is left at 15, so the step is the same again.
    EXPECT_EQ(view.GetScrollStep(15, true), 30);
    // The speed is no longer below 15, so it now grows by ScrollIncrease to 17, and 17 x 100 / 50
    // = 34.
    EXPECT_EQ(view.GetScrollStep(15, false), 34);
    EXPECT_EQ(view.ScrollSpeed, 17);
    view.Zoom = 300;
    EXPECT_EQ(view.GetScrollStep(0, true), 5); // 1700 / 300 truncated
}

TEST(RenderInfos, DefaultsAndFrameReset) {
    TRenderInfos view;
    EXPECT_EQ(view.Zoom, 100);
    EXPECT_EQ(view.ScrollX, -1000);
    EXPECT_EQ(view.ScrollY, -1000);
    // Everything ResetFrame has to clear is first moved off its resting value, or the checks below
    // would prove nothing.
    view.ViewChanged = view.ZoomChanged = view.HoverFound = true;
    view.WheelDelta = 120;
    view.HoverUID = 5;
    view.HoverSlaveUID = 6;
    view.ResetFrame();
    EXPECT_FALSE(view.ViewChanged || view.ZoomChanged || view.HoverFound);
    EXPECT_EQ(view.WheelDelta, 0);
    EXPECT_EQ(view.HoverUID, -1);
    EXPECT_EQ(view.HoverSlaveUID, -1);
}

TEST(BattleBonus, AnyFieldOffItsNeutralValueCountsAsModified) {
    using TField = int32_t TBattleBonusAbiDesc::*;
    // Pointers to members let one loop try each field. A new field that counts as a modification
    // has to be added here to be covered.
    const std::vector<TField> fields{&TBattleBonusAbiDesc::OffFire,     &TBattleBonusAbiDesc::DefFire,
                                     &TBattleBonusAbiDesc::Init,        &TBattleBonusAbiDesc::ROF,
                                     &TBattleBonusAbiDesc::ProtBonus,   &TBattleBonusAbiDesc::TQBonus,
                                     &TBattleBonusAbiDesc::Assault,     &TBattleBonusAbiDesc::CrossingPerc,
                                     &TBattleBonusAbiDesc::LandingPerc, &TBattleBonusAbiDesc::ChargerMod,
                                     &TBattleBonusAbiDesc::CChargeMod};
    TBattleBonusAbiDesc bonus;
    EXPECT_FALSE(bonus.IsModified());
    EXPECT_EQ(bonus.OffFire, 100);
    EXPECT_EQ(bonus.Init, 0);
    for (size_t i = 0; i < fields.size(); ++i) {
        // Adding 10 leaves the neutral value whether that is 100, as for OffFire, or 0, as for
        // Init.
        bonus.*fields[i] += 10;
        EXPECT_TRUE(bonus.IsModified()) << i;
        // Resetting on each pass makes sure the next field is tested alone.
        bonus.Reset();
        EXPECT_FALSE(bonus.IsModified()) << i;
    }
    // The owner says whose bonus it is and does not change it, so it is not counted, though Reset
    // clears it too.
    bonus.OwnerID = 7;
    EXPECT_FALSE(bonus.IsModified());
    bonus.Reset();
    EXPECT_EQ(bonus.OwnerID, -1);
    EXPECT_EQ(bonus.Ability, nullptr);
}

TEST(SupplyInfos, FindCreatesOnlyWhenAsked) {
    TSupplyInfos infos;
    EXPECT_EQ(infos.Find(12, false), nullptr);
    TSupplyInfo* made = infos.Find(12, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Key, 12);
    EXPECT_EQ(made->Level, -1);
    made->Level = 4;
    infos.AddNew(12); // a second entry with the same key is found after the first
    EXPECT_EQ(infos.Find(12, false), made);
    // Asking for creation adds nothing when the key exists, so the count stays at the two entries
    // made above.
    EXPECT_EQ(infos.Find(12, true), made);
    EXPECT_EQ(infos.Count(), 2);
    EXPECT_THROW(infos.Get(2), EListError);
}

TEST(FactionRecords, EmptyAtCreation) {
    TCICAbiMods mods;
    EXPECT_EQ(mods.TheaterID, -1);
    for (int32_t slot : mods.Mods)
        EXPECT_EQ(slot, 0);
    TRempls rempls;
    EXPECT_TRUE(rempls.IsEmpty());
    // A single slot that is not zero, even one this far up, is enough to make the record
    // non-empty.
    rempls.Slots[199] = 1;
    EXPECT_FALSE(rempls.IsEmpty());
}
