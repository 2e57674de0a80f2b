// The agenda application on the small hosting world made a line of linked
// regions (land steps of 4 days, region 6 water): the purge at the start of
// the turn, the trimming and the draw, targets, destinations and their
// paths, the mission text, the agenda dump, AutoMerge, and the orders a
// stack takes from its agenda (posture, assault, city, special orders).
#include "ai/AIProcessTest.h"

#include "ai/UAIAgenda.h"
#include "core/ULocalize.h"
#include "database/UArea.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// A test places stacks with Stack, hands them agendas with Give, sets threats and needs through
// Record, runs Apply once and then reads the stack's orders, the log or the dump. The analysis
// that would normally fill these records is not run, so a region has only the threat a test gives
// it.
class ApplyAgendaTest : public AIProcessTest {
protected:
    static constexpr int32_t Horse = 7, Cavalry = 5;

    void SetUp() override {
        // Set before the base SetUp so that the module's definitions are in place for everything
        // it builds. The purge test depends on them: clearing on arrival is a property of the
        // Attack definition.
        UGlobVar::AgendasFolder = TestSupport::SourceDir() + "/modules/MOX/GameData/AI";
        AIProcessTest::SetUp();
        Model(Horse, "Name = Hussars\r\nFamily = 52\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 80\r\n");
        LoadModels();
        // The cavalry regiment refers to model 7, so the models are loaded before the unit list is
        // built. The list is then made anew to include the regiment, and the global pointer has to
        // follow it because the assignment destroys the former list.
        Unit(Cavalry, "Name = Hussar Regiment\r\nModelType0 = 7|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        // The same cost in every row makes path lengths easy to foresee: two steps over land take
        // 8 days. The 3000 days of the second terrain put it far out of reach of a normal march.
        for (int32_t mt = 0; mt < 14; ++mt) {
            for (auto& row : Terrains->Item(0)->DayCost) row[size_t(mt)] = 4;
            for (auto& row : Terrains->Item(1)->DayCost) row[size_t(mt)] = 3000;
        }
        for (int32_t r = 0; r < 8; ++r) {
            Game->Weather()->SetWeather(r, 0);
            // Links are set from both sides, and the ends 0 and 7 have one neighbour each. With a
            // single line there is no way round, so a closed region cuts the path behind it.
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        // The position in this list is the type number given to PlaceStructure: 0 is the fort, 1
        // the depot and 2 the city. Changing the order would change what the tests place.
        StrucDefs = LoadStructureDefs(Dir, {"Name = Fort\r\nKind = 1\r\nMaxLevel = 5\r\n",
                                            "Name = Depot\r\nKind = 3\r\nMaxLevel = 5\r\n",
                                            "Name = City\r\nKind = 2\r\nMaxLevel = 10\r\n"});
        Six()->AILevel = 2;
        // Agendas made by Give start on turn 61, and the names of the dump files contain it. The
        // last turn lies well ahead, because an assault is judged differently on it.
        Game->CurrentTurn = 61;
        Game->LastTurn = 100;
        UGlobProc::DaysPerTurn = 30;
        // One land theater of every land region.
        auto theater = std::make_unique<TArea>();
        theater->UID = 10;
        theater->Name = theater->InternalName = "Line";
        theater->Kind = 0;
        for (const int32_t r : {0, 1, 2, 3, 4, 5, 7}) {
            theater->AddValue(r);
            theater->ExtraRegions.AddValue(r);
        }
        Six()->Theaters.Add(std::move(theater));
        // ApplyAgenda is called without the step that orders the theaters, so the order is filled
        // by hand with index 0, the only theater.
        AI().TheaterOrder.Clear();
        AI().TheaterOrder.Add(0, 100);
        UPlatFiles::CreateDirs(UGlobVar::AILogsFolder);
        // The path data comes after the links and terrain costs have been set.
        Six()->BuildPathNodes();
        // Threat closes regions only while the computer's turn is marked as running; without this
        // flag the blocked path test would find its way through.
        AI().Busy = true;
    }
    void TearDown() override {
        // The globals changed by SetUp or by a test return to the values the members saved at
        // construction. The structure definitions are owned by the fixture, so the global pointer
        // to them is cleared before they are destroyed.
        AI().Busy = false;
        UGlobVar::AgendasFolder = SavedFolder;
        UGlobProc::DaysPerTurn = SavedDays;
        USettings::FullDebug = SavedDebug;
        USettings::rulROE = SavedROE;
        UStrucDef::StrucDefs = nullptr;
        AIProcessTest::TearDown();
    }

    // The path links are rebuilt for each stack added, so a test may add stacks between two runs
    // of Apply.
    TGroup* Stack(int32_t region, std::initializer_list<int32_t> types) {
        TGroup* stack = StackOf(Six(), region, types);
        stack->Update(4);
        // The faction's path links, made once it has stacks.
        Six()->BuildPFLinks();
        return stack;
    }
    // An agenda of the stack for the region, valid for the turn.
    static TAIAgenda& Give(TGroup* stack, int32_t kind, int32_t region, int32_t value = 300, int32_t lock = 100) {
        // The record is cleared first, so fields not set here carry no target, posture or special
        // order. The reference returned points into the stack's own list: a test may change the
        // agenda through it, but only until a purge, a trimming or a merge removes it. With a
        // fitness of 100 the goal value is value x lock, 30000 by default.
        TAIADesc desc;
        ClearAIADesc(desc);
        desc.OwnerUID = stack->UID;
        desc.Kind = kind;
        desc.Value = value;
        desc.RegionUID = region;
        desc.Fitness = 100;
        desc.Lock = lock;
        desc.StartTurn = 61;
        desc.EndTurn = 62;
        return *stack->Agendas.AddFromDesc(desc);
    }
    TRegion& Record(int32_t region) { return *Six()->GetRegions().Fetch(region, true); }
    bool Apply() { return AI().ApplyAgenda(*Six()); }
    // The name holds turn 61, so a test that reads the dump must leave the current turn as SetUp
    // made it.
    std::string Dump() const { return TestSupport::ReadFile(UGlobVar::AILogsFolder + "AAA61_Agendas.csv"); }

    std::unique_ptr<TStrucDefs> StrucDefs;
    std::string SavedFolder = UGlobVar::AgendasFolder;
    int32_t SavedDays = UGlobProc::DaysPerTurn;
    bool SavedDebug = USettings::FullDebug, SavedROE = USettings::rulROE;
};

// ---- The purge at the start of the turn ------------------------------------------------------

TEST_F(ApplyAgendaTest, ThePurgeDropsEndedAgendasArrivedAttacksAndLogsTheKeptOnes) {
    TGroup* stack = Stack(3, {Brigade});
    // The end turn is inclusive: on turn 61 an agenda ending on 60 is gone, and one ending on 61
    // is still carried out.
    Give(stack, 2, 4).EndTurn = 60;  // ended
    Give(stack, 2, 5).EndTurn = 61;  // lives through the turn
    Give(stack, 1, 3);               // Attack clears on arrival: it stands there
    Give(stack, 1, 4);               // not arrived
    // The result tells whether anything was dropped, so the second call, which finds nothing more
    // to drop, returns false. The agendas kept stay in their order.
    EXPECT_TRUE(stack->Agendas.PurgeObsolete(*stack, 61));
    ASSERT_EQ(stack->Agendas.Count(), 2);
    EXPECT_EQ(stack->Agendas.Get(0)->RegionUID, 5);
    EXPECT_EQ(stack->Agendas.Get(1)->RegionUID, 4);
    EXPECT_FALSE(stack->Agendas.PurgeObsolete(*stack, 61));
    // The data analysis purges and lists what is kept.
    ClearAILog();
    // The goal value in the line is 300 x 100 x 100 / 100 = 30000.
    ASSERT_TRUE(AI().InitAndDumpData(*Six()));
    EXPECT_TRUE(Holds(AILog(), Line(0, {" ", std::to_string(stack->UID), "Stack", "Agenda Kept",
                                        "Agenda: Defend, Value: 30000, Region: 5 R5", "EndTurn", "61"})));
}

// ---- Application, one stack each ---------------------------------------------------------------

TEST_F(ApplyAgendaTest, AStackWithoutAMissionDoesNothing) {
    struct TCase {
        const char* Name;
        int32_t Kind, Value;
    };
    // Both ways of having no mission end alike: kind 0 whatever its value, and a real kind whose
    // goal value is 0. The stack still counts as done and stays where it is.
    for (const TCase& c : {TCase{"no goal", 0, 300}, TCase{"value 0", 2, 0}}) {
        SCOPED_TRACE(c.Name);
        TGroup* stack = Stack(3, {Brigade});
        Give(stack, c.Kind, 5, c.Value);
        ClearAILog();
        ASSERT_TRUE(Apply());
        EXPECT_TRUE(Holds(AILog(), Line(0, {std::to_string(stack->UID), "Stack", "is doing nothing in", "R3",
                                            " Power:", std::to_string(stack->GetPower()), " HealthPerc:", "100"})));
        EXPECT_TRUE(stack->AIDone);
        EXPECT_EQ(stack->EndSubSpace, 3);
        // Removes the stack so that the next case starts with its own stack alone and the two do
        // not merge.
        Six()->KillGroup(stack, false);
    }
}

TEST_F(ApplyAgendaTest, AStackMarchesOnItsAgendasRegionWithItsMissionText) {
    TGroup* stack = Stack(3, {Brigade});
    Give(stack, 2, 5, 300);
    Give(stack, 1, 1, 100);
    // Only region 5 has a need, so the need in the mission text tells the two missions apart. The
    // threat is the same in both and stays far below the stack's power, so that neither path is
    // closed.
    Record(5).AINeed = 40;
    Record(5).AIThreat = 7;
    Record(1).AIThreat = 7;
    // Goal values of 30000 and 10000 leave the draw open. The checks below are built from the
    // agenda that was kept, so they hold whichever one is drawn.
    UGlobProc::RandSeed(3);
    // Taken before the run, because the log line is written while the stack still has no orders.
    const std::string description = stack->GetDescription();
    ClearAILog();
    ASSERT_TRUE(Apply());
    ASSERT_EQ(stack->Agendas.Count(), 1);
    const TAIAgenda& chosen = *stack->Agendas.Get(0);
    EXPECT_EQ(stack->EndSubSpace, chosen.RegionUID);
    EXPECT_TRUE(stack->AIDone);
    int32_t x = -1, y = -1;
    Game->GetCoo(Six(), chosen.RegionUID, 0, x, y);
    EXPECT_EQ(stack->DestPosX, x);
    EXPECT_EQ(stack->DestPosY, y);
    const std::string mission = std::to_string(stack->UID) + "-Stack Power:" +
                                std::to_string(stack->GetPower()) + " Health:100% R3>R" +
                                std::to_string(chosen.RegionUID) + " Mission:" + TAIAgenda::KindName(chosen.Kind) +
                                " Fitness:100% Need:" + (chosen.Kind == 2 ? "40" : "0") + " Threat:7 GoalValue: " +
                                std::to_string(chosen.GoalValue());
    EXPECT_EQ(stack->AINote, mission);
    const std::vector<std::string> log = AILog();
    EXPECT_TRUE(Holds(log, mission));
    EXPECT_TRUE(Holds(log, Line(0, {"List of Agendas for", description})));
    EXPECT_TRUE(Holds(log, Line(0, {"Agenda ", "2", " :", "Agenda: Attack, Value: 10000, Region: 1 R1"})));
    // The posture of a defence or an attack.
    EXPECT_EQ(stack->Posture, chosen.Kind == 2 ? 1 : 0);
    // An imposed mission is not listed, its mission text is.
    TGroup* imposed = Stack(2, {Brigade});
    // The lock of 1000 is what marks the mission as imposed; an ordinary agenda has 100 here.
    Give(imposed, 2, 0, 300, 1000);
    ClearAILog();
    ASSERT_TRUE(Apply());
    EXPECT_EQ(imposed->EndSubSpace, 0);
    EXPECT_FALSE(Holds(AILog(), "List of Agendas for"));
    EXPECT_TRUE(Holds(AILog(), "Mission:Defend Fitness:100%"));
}

TEST_F(ApplyAgendaTest, ALandingIsKeptAloneAndAnAttackOnTheOwnRegionBecomesTheAssault) {
    TGroup* landing = Stack(3, {Brigade});
    // The landing is worth less than the attack, 2000 against 5000, and is kept all the same, so
    // the rule for landings comes before the weighted draw.
    Give(landing, 11, 5, 20);
    Give(landing, 1, 1, 50);
    TGroup* assault = Stack(2, {Brigade});
    // The stack stands in region 2, which it is told to attack. The better of the two attacks
    // there, 6000 against 3000, is kept even though the defence of region 4 is worth 9000.
    Give(assault, 1, 2, 30);
    Give(assault, 1, 2, 60);
    Give(assault, 2, 4, 90);
    const std::string description = landing->GetDescription();
    ClearAILog();
    ASSERT_TRUE(Apply());
    const std::vector<std::string> log = AILog();
    EXPECT_TRUE(Holds(log, Line(0, {description, "Keeping only Disembark goal."})));
    EXPECT_EQ(landing->EndSubSpace, 5);
    EXPECT_TRUE(Holds(log, "Keeping only the Best Attack (is Assault) goal for 2 R2"));
    ASSERT_EQ(assault->Agendas.Count(), 1);
    EXPECT_EQ(assault->Agendas.Get(0)->Value, 60);
}

TEST_F(ApplyAgendaTest, AMergeJoinsItsTargetInTheSameRegionAndASynchronizeNever) {
    TGroup* master = Stack(3, {Brigade, Brigade});
    TGroup* slave = Stack(3, {Brigade});
    TGroup* follower = Stack(3, {Brigade});
    // A target is named by its faction and one of its units, not by the UID of the stack. The
    // agenda's region 5 does not matter for the merge, as the master stands in the slave's own
    // region.
    TAIAgenda& merge = Give(slave, 8, 5);
    merge.TargetFactionUID = Six()->UID;
    merge.TargetUnitUID = master->Get(0)->UID;
    TAIAgenda& synch = Give(follower, 27, 5);
    synch.TargetFactionUID = Six()->UID;
    synch.TargetUnitUID = master->Get(0)->UID;
    // Both are noted before the run: the merge removes the slave, so its pointer and the reference
    // to its agenda must not be used afterwards.
    const int32_t slaveUID = slave->UID, units = master->Count();
    ClearAILog();
    ASSERT_TRUE(Apply());
    EXPECT_TRUE(Holds(AILog(), Line(0, {std::to_string(slaveUID), "Stack", "R3", "has been merged in ",
                                        std::to_string(master->UID), "Stack"})));
    EXPECT_EQ(Six()->GetGroupByUID(slaveUID, true), nullptr);
    EXPECT_EQ(master->Count(), units + 1);
    EXPECT_EQ(master->EndSubSpace, 3);
    // To synchronize, the follower takes the master's unit as its intercept target and marches to
    // the agenda's region, although both begin in region 3.
    EXPECT_EQ(follower->InterceptFactionUID, Six()->UID);
    EXPECT_EQ(follower->InterceptUnitUID, master->Get(0)->UID);
    EXPECT_EQ(follower->EndSubSpace, 5);
    EXPECT_NE(Six()->GetGroupByUID(follower->UID, true), nullptr);
}

TEST_F(ApplyAgendaTest, UnknownTargetsAndRegionsLeaveTheStackWithoutOrders) {
    TGroup* hunter = Stack(3, {Brigade});
    TAIAgenda& intercept = Give(hunter, 6, 5);
    intercept.TargetFactionUID = Five()->UID;
    // Each stack fails in its own way: the first seeks a unit the other faction does not have, the
    // second wants to merge into a foreign faction, and the third is sent to a region that does
    // not exist. Each failure is logged, and no destination is set.
    intercept.TargetUnitUID = 4242;
    TGroup* joiner = Stack(2, {Brigade});
    TAIAgenda& merge = Give(joiner, 8, 5);
    merge.TargetFactionUID = Five()->UID;
    merge.TargetUnitUID = 4243;
    TGroup* lost = Stack(1, {Brigade});
    Give(lost, 2, 9999);
    ClearAILog();
    ASSERT_TRUE(Apply());
    const std::vector<std::string> log = AILog();
    EXPECT_TRUE(Holds(log, Line(0, {"(intercept)", std::to_string(hunter->UID), "Stack",
                                    "is targeting an unknown Unit (UID)", "4242", "Faction", "Borea"})));
    // A failed intercept does not mark the stack as done, unlike a stack without a mission or one
    // whose path is closed.
    EXPECT_FALSE(hunter->AIDone);
    EXPECT_TRUE(Holds(log, Line(0, {"(agregate)", std::to_string(joiner->UID), "Stack",
                                    "is targeting another Faction (UID)", "5"})));
    EXPECT_TRUE(Holds(log, Line(0, {std::to_string(lost->UID), "Stack", "is targeting an unknown region (UID)",
                                    "9999"})));
    for (TGroup* stack : {hunter, joiner, lost}) EXPECT_EQ(stack->EndSubSpace, stack->StartSubSpace);
}

TEST_F(ApplyAgendaTest, APathBlockedByThreatCancelsTheMove) {
    TGroup* stack = Stack(3, {Brigade});
    Give(stack, 1, 5);
    // The only way from 3 to 5 leads through 4. Its threat exceeds the stack's power by 500 with
    // no own power there to offset it, so the search finds no path.
    Record(4).AIThreat = stack->GetPower() + 500;
    ClearAILog();
    ASSERT_TRUE(Apply());
    EXPECT_TRUE(Holds(AILog(), Line(0, {"ApplyAgenda, Full Pathfinding:", std::to_string(stack->UID), "Stack",
                                        "unable to reach", "R5", "(can be too much threat along the path)"})));
    EXPECT_TRUE(stack->AIDone);
    EXPECT_EQ(stack->EndSubSpace, 3);
    // The target of the search is reset on failure too, so that it cannot affect a later search.
    EXPECT_EQ(AI().PathTargetRgn, -1);
}

// ---- AutoMerge -----------------------------------------------------------------------------------

TEST_F(ApplyAgendaTest, StacksStandingTogetherTowardOnePlaceMerge) {
    // Neither stack has an agenda, so both stay in region 3 and count as heading for the same
    // place. The smaller joins the larger: 2 + 4 = 6 units. Its UID is kept because the stack
    // itself is gone afterwards.
    TGroup* small = Stack(3, {Brigade, Brigade});
    TGroup* big = Stack(3, {Brigade, Brigade, Brigade, Brigade});
    const int32_t smallUID = small->UID;
    ClearAILog();
    ASSERT_TRUE(Apply());
    EXPECT_TRUE(Holds(AILog(), Line(0, {std::to_string(smallUID)})));
    EXPECT_TRUE(Holds(AILog(), "will be merged into " + std::to_string(big->UID)));
    EXPECT_EQ(Six()->GetGroupByUID(smallUID, true), nullptr);
    EXPECT_EQ(big->Count(), 6);
    // Moving stacks merge when they arrive near together: 10 and 12 days
    // (gap 20 percent), not 10 and 14 (40).
    for (const int32_t days : {12, 14}) {
        SCOPED_TRACE(days);
        TGroup* a = Stack(1, {Brigade});
        TGroup* b = Stack(1, {Brigade});
        for (TGroup* stack : {a, b}) {
            stack->SetPosGuard(true);
            stack->SetEndSubSpace(5);
            stack->SetPosGuard(false);
            // Marked as done, the pair keeps the destination set here, and the run only has to
            // decide on the merge.
            stack->AIDone = true;
        }
        // The travel days are planted in each stack's memo of path costs under region 5, in place
        // of a real search. The gap is measured against the shorter time: 2 / 10 is 20 percent and
        // 4 / 10 is 40.
        a->PathCostMemo.Add(5, 10);
        b->PathCostMemo.Add(5, days);
        const int32_t aUID = a->UID, bUID = b->UID;
        ASSERT_TRUE(Apply());
        EXPECT_EQ(Six()->GetGroupByUID(aUID, true) != nullptr && Six()->GetGroupByUID(bUID, true) != nullptr,
                  days == 14);
        // Counts down because each removal shortens the list. Only the stacks of region 1 go, so
        // the second round is not disturbed by the first.
        for (int32_t g = Six()->Count() - 1; g >= 0; --g)
            if (TGroup* gone = Six()->Get(g); gone->StartSubSpace == 1) Six()->KillGroup(gone, false);
    }
}

// ---- The agenda dump -----------------------------------------------------------------------------

TEST_F(ApplyAgendaTest, TheDumpShowsEachStacksChoiceAndWhatItHeld) {
    // Full debugging is needed for the text files per kind that are read at the end of the test.
    USettings::FullDebug = true;
    // Of two landings the best is kept alone; its column is written twice.
    TGroup* landing = Stack(3, {Brigade});
    Give(landing, 11, 5, 40);
    Give(landing, 11, 5, 60);
    // Both attacks aim at region 5, so the selected mission reads the same whichever is drawn. The
    // dump shows what was held before the choice, with agendas of one kind joined in one column:
    // 4000|6000.
    TGroup* attack = Stack(2, {Brigade});
    Give(attack, 1, 5, 40);
    Give(attack, 1, 5, 60);
    const std::string power = std::to_string(landing->GetPower());
    ASSERT_TRUE(Apply());
    // One power serves both rows because each stack is a single brigade. The stack made last is
    // written first.
    EXPECT_EQ(Dump(), "UID;Name;Type;Power;Location;Stats;Selected Mission;AGENDAS; \n" +
                          std::to_string(attack->UID) + ";Stack;LAND;" + power +
                          ";R2;Count: 1(l 0/L 1/S 0);Attack > 5 R5;Attack: 4000|6000;\n" +
                          std::to_string(landing->UID) + ";Stack;LAND;" + power +
                          ";R3;Count: 1(l 0/L 1/S 0);Landing > 5 R5;Landing: 6000;Landing: 6000;\n");
    // The missions of each kind, in a file of their own while debugging.
    const std::string landings = TestSupport::ReadFile(UGlobVar::AILogsFolder + "AAA61_Landing.txt");
    // A single landing was chosen, so the file holds one mission text followed by a blank line.
    EXPECT_EQ(landings, landing->AINote + "\n \n");
    EXPECT_NE(TestSupport::ReadFile(UGlobVar::AILogsFolder + "AAA61_Attack.txt").find("Mission:Attack"),
              std::string::npos);
}

// ---- The orders of a stack -------------------------------------------------------------------------

TEST_F(ApplyAgendaTest, TheAgendasPostureComesFirstAndLoneLeadersArePassive) {
    TGroup* stack = Stack(3, {Brigade});
    TAIAgenda& passive = Give(stack, 1, 5);
    // The agenda's own posture overrides the 0 an attack would bring. The fort placed below makes
    // an assault conceivable, and the passive posture still keeps that order from being given.
    passive.Posture = 2;
    PlaceStructure(Five(), 5, 0, 1);
    Record(5).SetAirRecoMod(1);
    AI().SetAgendaOrders(*Six(), *Six()->Theaters.Get(0), passive, *stack);
    EXPECT_EQ(stack->Posture, 2);
    EXPECT_FALSE(stack->HasSpecOrder(UGroup::OrderAssault));
    // This attack names no posture, so the 2 comes from the stack itself, which holds nothing but
    // a leader.
    TGroup* leaders = Stack(3, {LoneGeneral});
    TAIAgenda& attack = Give(leaders, 1, 5);
    AI().SetAgendaOrders(*Six(), *Six()->Theaters.Get(0), attack, *leaders);
    EXPECT_EQ(leaders->Posture, 2);
}

TEST_F(ApplyAgendaTest, AnAttackAssaultsAnEnemyFortWithPowerEnoughForItsLevelAndShares) {
    // Fort level 1, no raiders, a quarter of the elements cavalry:
    // R = 1 + 1 + 0 + 0.25 = 2.25; four fifths of it in the cold season.
    const int32_t turnsPerYear = ULocalize::TurnsPerYear;
    ULocalize::TurnsPerYear = 12;
    USettings::rulSimpleLoyalty = true;
    Five()->LoyaltySide = 0;
    Six()->LoyaltySide = 1;
    PlaceStructure(Five(), 5, 0, 1);
    Game->RegionCmns()->Update(5, 16);
    Record(5).SetAirRecoMod(1);
    // The stack stands next to the fort. One of its four elements is cavalry, so the mobile share
    // is 25 percent, the 0.25 in the ratio above.
    TGroup* stack = Stack(4, {Brigade, Cavalry});
    double raiders = -1, mobile = -1;
    stack->GetAssaultShares(raiders, mobile);
    EXPECT_EQ(raiders, 0);
    EXPECT_EQ(mobile, 25);
    const int32_t power = stack->GetPower();
    // The threats are whole numbers, so a very small power would push a case across its limit.
    // Rounding down in the first case keeps the ratio at 2.4 or more, above 2.25. Rounding up in
    // the others keeps it at 2.0 or less, yet it must stay above the cold limit of 2.25 x 4 / 5 =
    // 1.8: a power of 11 gives 11 / 6 = 1.83, while 9 would give exactly 1.8.
    ASSERT_GE(power, 10);

    struct TCase {
        const char* Name;
        int32_t Threat, Turn;
        bool Assault;
    };
    // A warm and a cold turn of the stack's region; turn 100 is the last.
    int32_t cold = 61;
    while (!Game->Weather()->IsColdSeasonTurn(4, cold)) ++cold;
    ASSERT_FALSE(Game->Weather()->IsColdSeasonTurn(4, 64));
    for (const TCase& c : {TCase{"ratio 2.4", int32_t(power / 2.4), 64, true},
                           TCase{"ratio 2.0", (power + 1) / 2, 64, false},
                           TCase{"ratio 2.0, cold", (power + 1) / 2, cold, true},
                           TCase{"last turn", power * 10, 100, true}}) {
        SCOPED_TRACE(c.Name);
        Game->CurrentTurn = c.Turn;
        Record(5).AIThreat = c.Threat;
        // All cases share one stack, so an order given in one case has to be taken back before the
        // next.
        stack->SetSpecOrder(UGroup::OrderAssault, false, false);
        // The agenda is handed straight to SetAgendaOrders and never enters the stack's list, so
        // no trimming or draw is involved.
        TAIAgenda agenda(stack->UID);
        agenda.Kind = 1;
        agenda.RegionUID = 5;
        AI().SetAgendaOrders(*Six(), *Six()->Theaters.Get(0), agenda, *stack);
        EXPECT_EQ(stack->HasSpecOrder(UGroup::OrderAssault), c.Assault);
        EXPECT_EQ(stack->Posture, 0);
    }
    ULocalize::TurnsPerYear = turnsPerYear;
}

TEST_F(ApplyAgendaTest, SpecialOrdersOfTheAgendaAndOfTheSituation) {
    USettings::rulROE = true;
    TGroup* stack = Stack(3, {Brigade});
    // Starting from 3 makes it visible that the orders of a defence set the rule to 1 while these
    // rules are in force.
    stack->SetROE(3);
    TAIAgenda agenda(stack->UID);
    agenda.Kind = 2;
    // A special order named by the agenda is given to the stack as it stands, here order 4.
    agenda.SpecOrder1 = 4;
    AI().SetAgendaOrders(*Six(), *Six()->Theaters.Get(0), agenda, *stack);
    EXPECT_TRUE(stack->HasSpecOrder(4));
    EXPECT_FALSE(stack->HasSpecOrder(UGroup::OrderAssault));
    EXPECT_EQ(stack->ROE, 1);
    // Destroying the depot of a region the faction is losing.
    PlaceStructure(Six(), 3, 1, 1);
    // The limit of 0.20 is inclusive. The second round runs on the same stack, so at 0.21 an order
    // given in the first round must also be withdrawn.
    for (const double ratio : {0.20, 0.21}) {
        SCOPED_TRACE(ratio);
        Record(3).LocalRatio = ratio;
        AI().SetAgendaOrders(*Six(), *Six()->Theaters.Get(0), agenda, *stack);
        // Whether the stack may use the order at all is asked here and not assumed; if it may not,
        // both rounds expect no order.
        EXPECT_EQ(stack->HasSpecOrder(UGroup::OrderDestroyStructure),
                  ratio <= 0.20 && stack->CanUseSpecOrder(UGroup::OrderDestroyStructure));
    }
}

} // namespace
