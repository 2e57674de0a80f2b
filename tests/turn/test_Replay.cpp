// Replays: the snapshots of what a faction sees on the bundled 1850 world,
// the replays of a hosted turn (one file per human faction, named by its
// file identifier), and the replay file's form: empty texts, the stack
// order, zipped files, and the refusals of a wrong signature, another
// version and a file cut short.
#include "turn/BundledScenarioTest.h"

#include "affairs/UBattleSummary.h"
#include "core/UGlobVar.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UReplay.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace {

// Fixture of the replay tests. They switch global settings and fill the global replay list, so
// SetUp gives each test the same start (recording off, plain files, an empty list) and TearDown
// puts back what was there before. A test that changes another global of this kind must add it to
// Saved, as was done for AIActivated, which SetUp itself leaves alone.
class ReplayTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        // False means no recording. The hosting tests set it to true when they want replays, and
        // the hosted turn sets it back to false to show that neither a snapshot nor a file is made
        // then.
        USettings::inoReplay = false;
        USettings::UseZip = false;
        UGlobVar::ExtReplay = "rpl";
        UReplay::Replays.Clear();
    }
    void TearDown() override {
        UReplay::Replays.Clear();
        USettings::inoReplay = Saved.Replay;
        USettings::UseZip = Saved.UseZip;
        USettings::AIActivated = Saved.AIActivated;
        UGlobVar::ExtReplay = Saved.Ext;
        // A terminate request is kept for the whole process, so one raised in a test would still
        // stand in the next if it were not cleared here.
        UPlatApp::ClearTerminateRequest();
        BundledScenarioTest::TearDown();
    }
    static TFaction* Faction(TGameSim& game, const std::string& tag) {
        return game.Factions()->GetFactionByFactionTag(tag, true);
    }
    // The stack UIDs of every region of a snapshot.
    static std::map<int32_t, std::vector<int32_t>> StacksByRegion(const TReplayItem& item) {
        std::map<int32_t, std::vector<int32_t>> stacks;
        for (int32_t r = 0; r < item.Regions.Count(); ++r) {
            std::vector<int32_t> uids;
            item.Groups.GetRegionGroupUIDs(item.Regions.Get(r)->Region, uids);
            // The order in which a snapshot lists its stacks changes between taking and loading:
            // the small replay further down adds 11, 12, 13 and gets back 12, 13, 11. Sorting by
            // UID makes the comparison one of which stacks stand in which region, whatever their
            // order. Regions without stacks get no entry, so two maps are equal only if the same
            // regions are occupied.
            std::sort(uids.begin(), uids.end());
            if (!uids.empty()) stacks[item.Regions.Get(r)->Region] = uids;
        }
        return stacks;
    }

private:
    // The initialisers run when the fixture object is constructed. GoogleTest builds a new object
    // for each test and calls SetUp afterwards, so these are the values from before SetUp changed
    // them.
    struct {
        bool Replay = USettings::inoReplay, UseZip = USettings::UseZip, AIActivated = USettings::AIActivated;
        std::string Ext = UGlobVar::ExtReplay;
    } Saved;
};

TEST_F(ReplayTest, ASnapshotRecordsRegionsAndTheStacksTheFactionSees) {
    TGameSim& game = Load("1850");
    TRegionCmns& commons = *game.RegionCmns();
    TFaction* borea = Faction(game, "BBB");
    ASSERT_NE(borea, nullptr);
    // A battle text in every region: the snapshot keeps those of the
    // regions it does not hide, and empties them all.
    for (int32_t i = 0; i < commons.Count(); ++i) commons.Get(i)->BattleItems = {{1, 0, "battle " + std::to_string(i)}};
    TReplay replay(game.Weather());
    // The item keeps to the replay it is given by pointer, so the replay is declared first and
    // destroyed last.
    TReplayItem item(&replay);
    item.TakeShot(-1, borea, &commons);
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    ASSERT_EQ(item.Regions.Count(), commons.Count());
    std::vector<std::string> texts;
    int32_t hidden = 0, cities = 0;
    // The loop index serves both as position in the snapshot and as region number. The first
    // check, that record i is about region i, is what allows the later lookup of stacks by i.
    for (int32_t i = 0; i < commons.Count(); ++i) {
        SCOPED_TRACE(i);
        const TRpRegion& region = *item.Regions.Get(i);
        TRegionCmn& common = *commons.Get(i);
        EXPECT_EQ(region.Region, i);
        // Checked before the hidden test further down, since the battle items are emptied in
        // hidden regions as well, where their text is lost to this snapshot.
        EXPECT_TRUE(common.BattleItems.empty());
        const TFaction* controller = commons.GetController(common.UID);
        EXPECT_EQ(region.Owner, controller ? controller->GetFactionDef()->UID : -1);
        EXPECT_EQ(region.Weather, game.Weather()->GetWeather(common.UID));
        ASSERT_NE(region.Structures, nullptr);
        EXPECT_EQ(region.Structures->Count(), common.Structures.Count());
        // Without a city a region can be neither objective nor capital, so all three flags must be
        // false. With a city they may have either value, and the region is only counted.
        if (!region.Structures->GetCity()) {
            EXPECT_FALSE(region.OwnObjective || region.ForeignObjective || region.Capital);
        } else {
            ++cities;
        }
        // The expected list stays empty for a hidden region, so the comparison at the end of the
        // loop also proves that no stack is recorded there, not even one of the faction's own.
        // Neither list is sorted: a fresh snapshot must give the stacks in the order of the
        // region's own list.
        std::vector<int32_t> recorded, expected;
        item.Groups.GetRegionGroupUIDs(i, recorded);
        if (region.Hidden) {
            ++hidden;
        } else {
            texts.push_back("battle " + std::to_string(i));
            for (int32_t g = 0; g < common.Groups.Count(); ++g) {
                TGroup* group = common.Groups.Get(g);
                // Its own stacks are always seen.
                if (group->GetFaction() == borea) {
                    EXPECT_TRUE(group->IsSeenBy(borea, group->GetWeather()));
                }
                if (group->IsSeenBy(borea, group->GetWeather())) expected.push_back(group->UID);
            }
        }
        EXPECT_EQ(recorded, expected);
    }
    // The texts were gathered in region order, so this checks order as well as content, and that
    // no text of a hidden region slipped in.
    EXPECT_EQ(item.Battles.Texts, texts);
    // These counts keep the loop from passing without testing anything: there must be a city, a
    // hidden region and a region that is not hidden.
    EXPECT_GT(cities, 0);
    EXPECT_GT(hidden, 0) << "the fixture should hide some regions";
    EXPECT_LT(hidden, commons.Count());

    // The stack records against their stacks.
    ASSERT_GT(item.Groups.Count(), 0);
    bool leaderless = false;
    for (int32_t i = 0; i < item.Groups.Count(); ++i) {
        const TRpGroup& record = *item.Groups.Get(i);
        SCOPED_TRACE(record.UID);
        TGroup* group = nullptr;
        // The stack is looked for only in the region its record names, so finding it also proves
        // that the recorded region is right.
        const TListGroups& here = commons.Get(record.Region)->Groups;
        for (int32_t g = 0; g < here.Count(); ++g)
            if (here.Get(g)->UID == record.UID) group = here.Get(g);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(record.Values[TRpGroup::vPower], group->GetPower());
        EXPECT_EQ(record.Values[TRpGroup::vCmdPenalty], group->GetStackCmdPenalty());
        EXPECT_EQ(record.Values[TRpGroup::vHitsPercent], group->GetAverageHitsPercent(false));
        EXPECT_EQ(record.Texts[TRpGroup::tHitsPercent], std::to_string(group->GetAverageHitsPercent(false)));
        EXPECT_EQ(record.Values[TRpGroup::vClass4Units], group->CountUnitsOfClasses({4}, false));
        const int32_t units = group->CountCombatUnits(false) + group->CountSupportUnits(false);
        // A third of the combat and support units, rounded to the nearest whole number: 4 units
        // give 1.33 and the text 1, 5 give 1.67 and the text 2. Thirds never fall on a half, so
        // the rounding mode for ties does not matter.
        EXPECT_EQ(record.Texts[TRpGroup::tUnitsByThree], std::to_string(int32_t(std::nearbyint(units / 3.0))));
        EXPECT_EQ(record.X, group->PosX);
        if (!group->GetLeader()) {
            leaderless = true;
            EXPECT_EQ(record.Values[TRpGroup::vLeaderRank], -1);
        }
        EXPECT_FALSE(record.TypeName.empty());
    }
    EXPECT_TRUE(leaderless) << "the fixture should hold a stack without leader";

    // A control change and the weather of the day show in the next snapshot.
    TFaction* aster = Faction(game, "AAA");
    TRegionCmn& first = *commons.Get(1);
    first.Owner = aster;
    // Adding 1 modulo 3 gives a weather that is sure to differ from the present one, for example 2
    // becomes 0. With an unchanged value the check below would pass even if the snapshot ignored
    // the change.
    const int32_t weather = (game.Weather()->GetWeather(first.UID) + 1) % 3;
    game.Weather()->SetWeather(first.UID, weather);
    TReplayItem next(&replay);
    next.TakeShot(1, borea, &commons);
    EXPECT_EQ(next.Regions.Get(1)->Owner, aster->GetFactionDef()->UID);
    EXPECT_EQ(next.Regions.Get(1)->Weather, weather);
}

// The snapshot reads each region's detection once; the regions it hides
// are those where the detection query gives no level above 0 for land or
// sea, and like the query it leaves the faction a record of every region.
TEST_F(ReplayTest, AHiddenRegionIsOneTheDetectionQueryGivesNoLevelFor) {
    TGameSim& game = Load("1850");
    TRegionCmns& commons = *game.RegionCmns();
    TReplay replay(game.Weather());
    // One cache serves the snapshots of all factions for the same day. What it holds must
    // therefore not carry one faction's view over to the next, which the check of Hidden for each
    // faction would show.
    TReplayDayCache cache;
    int32_t hidden = 0, seen = 0;
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TFaction* faction = game.Factions()->Get(f);
        SCOPED_TRACE(faction->GetName());
        TReplayItem item(&replay);
        item.TakeShot(1, faction, &commons, true, &cache);
        ASSERT_EQ(item.Regions.Count(), commons.Count());
        for (int32_t i = 0; i < commons.Count(); ++i) {
            SCOPED_TRACE(i);
            const int32_t uid = commons.Get(i)->UID;
            // This has to come before the detection queries below. They create a missing region
            // record themselves, so asked afterwards the check would pass even if the snapshot had
            // left none.
            EXPECT_NE(faction->GetRegions().Find(uid), nullptr);
            // A level above 0 in either of the two queries is enough to show the region; it is
            // hidden only when both give 0 or less.
            const bool expected =
                commons.GetDetectionLevel(uid, faction, 0) <= 0 && commons.GetDetectionLevel(uid, faction, 2) <= 0;
            EXPECT_EQ(item.Regions.Get(i)->Hidden, expected);
            ++(expected ? hidden : seen);
        }
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_GT(hidden, 0);
    EXPECT_GT(seen, 0);
}

TEST_F(ReplayTest, ASavedReplayLoadsAgainWithItsHeaderAndSnapshots) {
    TGameSim& game = Load("1850");
    TFaction* borea = Faction(game, "BBB");
    TReplay replay(game.Weather());
    replay.Infos->Turn = 7;
    replay.Infos->Faction = borea->GetFactionDef()->UID;
    // A quarter is exact in binary, so the date can be compared with plain equality after loading,
    // without a tolerance.
    replay.Infos->Date = 46000.25;
    replay.Infos->Scenario = "Europe 1850";
    replay.Initial = std::make_unique<TReplayItem>(&replay);
    replay.Initial->TakeShot(-1, borea, game.RegionCmns());
    for (int32_t day = 1; day <= 3; ++day) {
        auto item = std::make_unique<TReplayItem>(&replay);
        item->TakeShot(day, borea, game.RegionCmns());
        replay.Add(std::move(item));
    }

    // The same replay is saved in both forms, and every check runs on each, so the two forms must
    // load to the same content.
    for (const bool zipped : {false, true}) {
        SCOPED_TRACE(zipped);
        USettings::UseZip = zipped;
        const std::string file = Dir.File(zipped ? "zipped/Replay_BOR.rpl" : "plain/Replay_BOR.rpl");
        UPlatFiles::CreateDirs(Dir.File(zipped ? "zipped" : "plain"));
        replay.Save(file);
        EXPECT_EQ(ZUProcUtils::DetectFileKind(file), zipped ? ZUProcUtils::FileKindZip : ZUProcUtils::FileKindPlain);
        USettings::UseZip = false; // reading does not depend on the setting
        TReplay loaded(game.Weather());
        ASSERT_TRUE(loaded.Load(file));
        // Counted from 0: the snapshots of days 1 to 3 stand at positions 0 to 2, so the last is
        // 2, while the Day of that snapshot is 3. The same shift explains the day - 1 in the loop
        // below.
        EXPECT_EQ(UGlobVar::ReplayLastDay, 2);
        EXPECT_TRUE(loaded.Infos->Valid);
        EXPECT_EQ(loaded.Infos->Turn, 7);
        EXPECT_EQ(loaded.Infos->Faction, borea->GetFactionDef()->UID);
        EXPECT_EQ(loaded.Infos->Date, 46000.25);
        EXPECT_EQ(loaded.Infos->Scenario, "Europe 1850");
        ASSERT_EQ(loaded.Count(), 3);
        EXPECT_EQ(loaded.Initial->Day, -1);
        for (int32_t day = 1; day <= 3; ++day) {
            const TReplayItem& item = *loaded.Get(day - 1);
            EXPECT_EQ(item.Day, day);
            EXPECT_EQ(StacksByRegion(item), StacksByRegion(*replay.Get(day - 1)));
            EXPECT_TRUE(item.Battles.Texts.empty());
            ASSERT_EQ(item.Regions.Count(), replay.Get(day - 1)->Regions.Count());
            for (int32_t r = 0; r < item.Regions.Count(); ++r) {
                const TRpRegion& a = *item.Regions.Get(r);
                const TRpRegion& b = *replay.Get(day - 1)->Regions.Get(r);
                EXPECT_EQ(a.Name, b.Name);
                EXPECT_EQ(a.Owner, b.Owner);
                EXPECT_EQ(a.Values, b.Values);
                EXPECT_EQ(a.Capital, b.Capital);
                EXPECT_EQ(a.Structures->Count(), b.Structures->Count());
            }
        }
        // The header alone, from either form; nothing left beside the file.
        TReplay infos(nullptr);
        EXPECT_TRUE(infos.LoadInfos(file));
        EXPECT_TRUE(infos.Infos->Valid);
        EXPECT_EQ(infos.Infos->Turn, 7);
        EXPECT_EQ(infos.Count(), 0);
        EXPECT_FALSE(UPlatFiles::FileExists(ZUProcUtils::CutLastExtension(file) + ".tmp"));
    }

    // The same shots taken with the day cache share the region records of
    // the day before; the file writes a shared record's bytes again and is
    // the same, byte for byte.
    TReplay shared(game.Weather());
    *shared.Infos = *replay.Infos;
    TReplayDayCache cache;
    shared.Initial = std::make_unique<TReplayItem>(&shared);
    shared.Initial->TakeShot(-1, borea, game.RegionCmns(), false, &cache);
    for (int32_t day = 1; day <= 3; ++day) {
        auto item = std::make_unique<TReplayItem>(&shared);
        item->TakeShot(day, borea, game.RegionCmns(), false, &cache);
        shared.Add(std::move(item));
    }
    ASSERT_GT(shared.Get(1)->Regions.Count(), 0);
    // Both sides are pointers: days 2 and 3 hold the very same record object, not two equal ones.
    // Nothing in the region changed between the shots, which is what allows the sharing. Code that
    // alters a record of one day would therefore alter the other day too.
    EXPECT_EQ(shared.Get(1)->Regions.Get(0), shared.Get(2)->Regions.Get(0));
    USettings::UseZip = false;
    replay.Save(Dir.File("plain/Replay_BOR.rpl"));
    shared.Save(Dir.File("plain/Shared.rpl"));
    std::string plain, sharedBytes;
    ASSERT_TRUE(UPlatFiles::ReadFile(Dir.File("plain/Replay_BOR.rpl"), plain));
    ASSERT_TRUE(UPlatFiles::ReadFile(Dir.File("plain/Shared.rpl"), sharedBytes));
    // The sizes are compared first and the contents only as a truth value, so a failure prints two
    // numbers or false instead of two whole files.
    EXPECT_EQ(plain.size(), sharedBytes.size());
    EXPECT_TRUE(plain == sharedBytes);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(ReplayTest, EveryHumanFactionOfAHostedTurnLeavesAReplayOfEachDay) {
    TGameSim& game = Load("1850");
    UGlobProc::DaysPerTurn = 30;
    // Two human factions see the day's battles alike.
    TFaction* borea = Faction(game, "BBB");
    TFaction* aster = Faction(game, "AAA");
    // Every faction is first made a computer one, so that exactly the two reset to 0 are human and
    // the count of replays is known to be 2.
    for (int32_t i = 0; i < game.Factions()->Count(); ++i) game.Factions()->Get(i)->AILevel = 2;
    borea->AILevel = aster->AILevel = 0;
    USettings::AIActivated = true;

    USettings::inoReplay = true;
    game.ScenarioDisplayName = "1850 again";
    const int32_t turn = game.CurrentTurn;
    game.GameFileName = Dir.File("On.scn");
    game.GameFileMode = 0;
    game.GameLoaded = true;
    THost& host = *game.Host();
    ASSERT_TRUE(host.StartProcess());
    ASSERT_EQ(UReplay::Replays.Count(), 2);
    // A battle text on the first day in every region: each replay keeps those
    // of the regions its faction sees, the records are emptied after both.
    ASSERT_TRUE(host.MakeStep());
    ASSERT_EQ(UReplay::Replays.Get(0)->Count(), 1);
    for (int32_t i = 0; i < game.RegionCmns()->Count(); ++i)
        game.RegionCmns()->Get(i)->BattleItems = {{1, 0, "fight " + std::to_string(i)}};
    // A second shot of the same day, taken by hand after the battle texts were set. It lands at
    // position 1 behind the regular shot and is deleted again below, otherwise the saved replays
    // would hold 31 snapshots instead of 30.
    UReplay::TakeDailyShots(game, host.Day);
    for (int32_t j = 0; j < 2; ++j) {
        const TReplayItem& extra = *UReplay::Replays.Get(j)->Get(1);
        EXPECT_FALSE(extra.Battles.Texts.empty()) << j;
        UReplay::Replays.Get(j)->Delete(1);
    }
    for (int32_t i = 0; i < game.RegionCmns()->Count(); ++i) EXPECT_TRUE(game.RegionCmns()->Get(i)->BattleItems.empty());
    // The first day is already done, so the rest of the turn fits in the 30 steps allowed. The
    // bound turns a host that never finishes into a failure of the check below instead of an
    // endless loop.
    for (int32_t days = 1; host.Processing && days <= 30; ++days) ASSERT_TRUE(host.MakeStep()) << days;
    EXPECT_FALSE(host.Processing);
    EXPECT_EQ(UReplay::Replays.Count(), 0);

    // Each snapshot holds the stacks where they stood that day: some stack
    // stood elsewhere on the first day than on the last.
    bool moved = false;
    // Named by the file identifier: BBB's is BOR.
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("Replay_BBB.rpl")));
    for (const auto& [faction, id] : {std::pair{borea, std::string("BOR")}, std::pair{aster, std::string("AAA")}}) {
        SCOPED_TRACE(id);
        TReplay replay(game.Weather());
        ASSERT_TRUE(replay.Load(Dir.File("Replay_" + id + ".rpl"))) << ::testing::PrintToString(Faults());
        EXPECT_EQ(replay.Infos->Turn, turn);
        EXPECT_EQ(replay.Infos->Faction, faction->GetFactionDef()->UID);
        EXPECT_EQ(replay.Infos->Scenario, "1850 again");
        // The date counts in days, so 1.0 / 24 allows an hour between saving and this check.
        EXPECT_NEAR(replay.Infos->Date, UReplay::NowAsDateTime(), 1.0 / 24);
        EXPECT_EQ(replay.Initial->Day, -1);
        ASSERT_EQ(replay.Count(), 30);
        for (int32_t d = 0; d < 30; ++d) {
            EXPECT_EQ(replay.Get(d)->Day, d + 1);
            EXPECT_EQ(replay.Get(d)->Regions.Count(), game.RegionCmns()->Count());
        }
        // Stacks are matched by UID between day 1 and day 30, and one that is gone by then is
        // passed over. A single stack at another position is enough, in either replay. If the
        // snapshots shared live stacks instead of copying their positions, both days would show
        // the same place.
        const TGroupsData& firstDay = replay.Get(0)->Groups;
        for (int32_t g = 0; g < firstDay.Count(); ++g)
            if (const TRpGroup* last = replay.Get(29)->Groups.GetByUID(firstDay.Get(g)->UID))
                moved = moved || last->X != firstDay.Get(g)->X || last->Y != firstDay.Get(g)->Y;
    }
    EXPECT_TRUE(moved);
    // A computer faction gets none.
    int32_t files = 0;
    for (const auto& entry : UPlatFiles::ListDir(Dir.Path())) files += entry.Name.rfind("Replay_", 0) == 0;
    EXPECT_EQ(files, 2);

    // Off: no snapshot, no file.
    USettings::inoReplay = false;
    UPlatFiles::CreateDirs(Dir.File("Off"));
    HostScenarioTurn(game, "Off/Off");
    EXPECT_EQ(UReplay::Replays.Count(), 0);
    // The folder must hold the files of the hosted turn; in an empty one the search for replay
    // files below would prove nothing.
    ASSERT_FALSE(UPlatFiles::ListDir(Dir.File("Off")).empty());
    for (const auto& entry : UPlatFiles::ListDir(Dir.File("Off"))) EXPECT_EQ(entry.Name.find("Replay_"), std::string::npos);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(ReplayTest, SpeedHostingTakesNoDailySnapshotAndSavesNoReplay) {
    TGameSim& game = Load("1850");
    UGlobProc::DaysPerTurn = 30;
    for (int32_t i = 0; i < game.Factions()->Count(); ++i) game.Factions()->Get(i)->AILevel = 2;
    Faction(game, "BBB")->AILevel = 0;
    USettings::inoReplay = true;
    game.Host()->SpeedHostingLevel = 1;
    HostScenarioTurn(game, "Speed");
    game.Host()->SpeedHostingLevel = 0;
    // The replay is still created and gets its initial snapshot, but no daily ones. It also stays
    // in the list, whereas a normal turn saves its replays and leaves the list empty; TearDown
    // removes it.
    ASSERT_EQ(UReplay::Replays.Count(), 1);
    EXPECT_EQ(UReplay::Replays.Get(0)->Count(), 0);
    EXPECT_NE(UReplay::Replays.Get(0)->Initial, nullptr);
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("Replay_BOR.rpl")));
}

TEST_F(ReplayTest, OnlyHumanFactionsThatAreNotPassiveAreRecorded) {
    TGameSim& game = Load("1850");
    game.GameFileName = Dir.File("Game~BOR.trn");
    TFaction* borea = Faction(game, "BBB");
    TFaction* aster = Faction(game, "AAA");
    // Borea is the player's faction, so Aster, whose values the cases change, is judged as another
    // human faction and can depend on its orders file.
    game.CurrentFaction = borea;
    borea->AILevel = 0;
    struct TCase {
        const char* Name;
        int32_t AILevel, Passive;
        bool AIActivated, Orders, Recorded;
    };
    // The computer and the passive faction are given orders, so it is their own state that keeps
    // them out. The last two cases differ only in the orders file, which decides when AIActivated
    // is off.
    const TCase cases[] = {
        {"human", 0, 0, true, false, true},
        {"computer", 2, 0, true, true, false},
        {"passive", 0, 1, true, true, false},
        {"no AI, no orders", 0, 0, false, false, false},
        {"no AI, orders", 0, 0, false, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        aster->AILevel = c.AILevel;
        aster->Passive = c.Passive;
        USettings::AIActivated = c.AIActivated;
        // The file of an earlier case would otherwise still be there and count as orders in this
        // one.
        UPlatFiles::DeleteFile(game.OrdersFileOf(*aster));
        // Dir.Write takes a path relative to the test folder, so the folder's path and the
        // separator after it are cut off.
        if (c.Orders) Dir.Write(game.OrdersFileOf(*aster).substr(Dir.Path().size() + 1), "orders");
        EXPECT_EQ(UReplay::IsRecorded(game, *aster), c.Recorded);
    }
    // The player faction needs no orders file, nor does anyone with AIActivated.
    EXPECT_TRUE(UReplay::IsRecorded(game, *borea));
}

// ---- The file's form ----------------------------------------------------------------------------

class ReplayFileTest : public ReplayTest {
protected:
    // A replay of one snapshot without regions holding three stacks in
    // region 4.
    static std::unique_ptr<TReplay> SmallReplay() {
        // No weather is needed, because the snapshots of this replay hold no regions.
        auto replay = std::make_unique<TReplay>(nullptr);
        replay->Initial = std::make_unique<TReplayItem>(replay.get());
        auto item = std::make_unique<TReplayItem>(replay.get());
        const int32_t stacks[][3] = {{11, 5, 2}, {12, 50, 0}, {13, 20, 1}}; // UID, power, headquarters kind
        for (const auto& [uid, power, hq] : stacks) {
            auto group = std::make_unique<TRpGroup>();
            group->UID = uid;
            group->Region = 4;
            group->Values[TRpGroup::vPower] = power;
            group->Values[TRpGroup::vHQKind] = hq;
            item->Groups.Add(std::move(group));
        }
        replay->Add(std::move(item));
        return replay;
    }
    std::string Bytes(const std::string& file) const { return TestSupport::ReadFile(file); }
    // The four bytes of the value as they lie in memory, thus in the byte order of the machine
    // running the test.
    static std::string Int(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
};

TEST_F(ReplayFileTest, EmptyTextsAreFourZeroBytesAndTheHeadquartersGoLast) {
    const std::string file = Dir.File("Replay_X.rpl");
    SmallReplay()->Save(file);
    const std::string bytes = Bytes(file);
    // Layout checked here: signature at 0, version at 4, date at 8 (8 bytes), turn at 16, and at
    // 20 the length of the scenario name. The size is asserted first because substr throws when it
    // starts past the end.
    ASSERT_GE(bytes.size(), 28u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03RPL"));
    EXPECT_EQ(bytes.substr(4, 4), Int(2));
    // Version, date, turn, then the empty scenario name.
    EXPECT_EQ(bytes.substr(20, 4), std::string(4, '\0'));

    TReplay loaded(nullptr);
    ASSERT_TRUE(loaded.Load(file));
    ASSERT_EQ(loaded.Count(), 1);
    std::vector<int32_t> uids;
    loaded.Get(0)->Groups.GetRegionGroupUIDs(4, uids);
    EXPECT_EQ(uids, (std::vector<int32_t>{12, 13, 11})); // 50, 20 + HQ, 5 + GHQ
    EXPECT_EQ(loaded.Get(0)->Groups.GetByUID(13)->Values[TRpGroup::vPower], 20);
    EXPECT_EQ(loaded.Get(0)->Groups.GetByUID(99), nullptr);
    EXPECT_TRUE(loaded.Get(0)->Groups.GetByUID(11)->Name.empty());
    EXPECT_EQ(loaded.Get(0)->Battles.GetByRegion(4), nullptr);
}

TEST_F(ReplayFileTest, AWrongSignatureOrVersionIsRefused) {
    const std::string file = Dir.File("Replay_X.rpl");
    SmallReplay()->Save(file);
    const std::string bytes = Bytes(file);
    ClearLog();

    Dir.Write("bad.rpl", "\x03RPX" + bytes.substr(4));
    TReplay replay(nullptr);
    EXPECT_FALSE(replay.Load(Dir.File("bad.rpl")));
    EXPECT_FALSE(replay.LoadInfos(Dir.File("bad.rpl")));
    // Load and LoadInfos reject the signature with the same line, so it appears twice.
    EXPECT_EQ(Log(), std::vector<std::string>(2, Line(2, {"TReplay.Load", "Incorrect replay file", Dir.File("bad.rpl")})));

    ClearLog();
    // Only the four version bytes at 4 are replaced; the rest is a valid file, so the version
    // alone causes the refusal.
    Dir.Write("v1.rpl", bytes.substr(0, 4) + Int(1) + bytes.substr(8));
    EXPECT_FALSE(replay.Load(Dir.File("v1.rpl")));
    // For another version LoadInfos still returns true and reports it through Valid, while Load
    // returns false. A caller that reads only the header must therefore look at Valid and not just
    // at the result.
    EXPECT_TRUE(replay.LoadInfos(Dir.File("v1.rpl")));
    EXPECT_FALSE(replay.Infos->Valid);
    EXPECT_EQ(Log(), std::vector<std::string>(2, Line(1, {"Loading Replay...", "Incorrect replay file version"})));
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

TEST_F(ReplayFileTest, AFileCutShortIsACriticalFaultAndLoadsNothing) {
    USettings::FullDebug = true;
    const std::string file = Dir.File("Replay_X.rpl");
    SmallReplay()->Save(file);
    const std::string bytes = Bytes(file);
    // Cut in the last stack, and a text whose length runs past the end.
    const std::string longText = bytes.substr(0, 20) + Int(0x7fffffff) + bytes.substr(24);
    for (const std::string& cut : {bytes.substr(0, bytes.size() - 10), longText}) {
        Dir.Write("cut.rpl", cut);
        ClearLog();
        TReplay replay(nullptr);
        EXPECT_FALSE(replay.Load(Dir.File("cut.rpl")));
        ASSERT_EQ(Log().size(), 1u);
        // Only the beginning of the line is compared, as more text may follow the message.
        EXPECT_EQ(Log()[0].rfind(Line(3, {"TReplay.Load", "Exception caught:", "Replay file cut short"}), 0), 0u)
            << Log()[0];
    }
}

TEST_F(ReplayFileTest, TheHeaderIsReadFromTheFilesStartWhateverTheLengthOfItsName) {
    // A name of 70000 characters does not fit a 16-bit length (at most 65535) and pushes the
    // header's later fields far into the file. LoadInfos must therefore read on as far as the name
    // demands and not rely on a fixed first portion.
    for (const size_t length : {size_t(10), size_t(70000)}) {
        SCOPED_TRACE(length);
        std::unique_ptr<TReplay> replay = SmallReplay();
        replay->Infos->Scenario = std::string(length, 'x');
        replay->Infos->Turn = 12;
        replay->Save(Dir.File("long.rpl"));
        TReplay infos(nullptr);
        ASSERT_TRUE(infos.LoadInfos(Dir.File("long.rpl")));
        EXPECT_TRUE(infos.Infos->Valid);
        EXPECT_EQ(infos.Infos->Scenario.size(), length);
        EXPECT_EQ(infos.Infos->Turn, 12);
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(ReplayFileTest, AZippedReplayIsAnArchiveOfOneEntry) {
    USettings::UseZip = true;
    const std::string file = Dir.File("Replay_X.rpl");
    SmallReplay()->Save(file);
    SmallReplay()->Save(file); // an older replay of that name is replaced
    std::string text;
    ASSERT_TRUE(UZulZip::TryReadZippedText(file, UZulZip::ArchivePassword(), text));
    USettings::UseZip = false;
    SmallReplay()->Save(Dir.File("plain.rpl"));
    // The entry holds exactly the bytes of the plain file. The two come from separate calls of
    // SmallReplay, so this also relies on a new replay having the same header each time, with no
    // current time in it.
    EXPECT_EQ(text, Bytes(Dir.File("plain.rpl")));
    std::vector<std::string> names;
    for (const auto& entry : UPlatFiles::ListDir(Dir.Path())) names.push_back(entry.Name);
    // The archive is written by way of a temporary file beside it, which must be gone after both
    // saves.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Replay_X.tmp"), 0);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace
