// A faction's pending loss records become loss messages in its message list.
#include "database/DbTest.h"

#include "affairs/UGameEvent.h"
#include "core/UGameRecords.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a game world with one faction, queues loss records on it and compares the messages that
// posting leaves behind. AddLoss puts a record in the faction's loss list, PostLossEvents turns
// the queued records into events and empties the list, and Messages flattens those events into
// short texts for comparison. The faction's message list keeps growing until it is cleared, so a
// test that posts repeatedly must clear it between rounds. The faction belongs to the world, so
// its pointer holds only while the world lives.
class FactionLossesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        World = std::make_unique<TGameSim>();
        // 21 is the UID that the messages later carry as FactionUID; Get(0) fetches the faction by
        // its place in the list, not by that UID.
        World->Factions()->Add(TFaction::CreateForLoad(World->Factions(), 21));
        Nation = World->Factions()->Get(0);
    }
    void TearDown() override {
        // The world goes before the base fixture is torn down, and Nation must not be used after
        // this.
        World.reset();
        DbTest::TearDown();
    }
    // A record of the cause in region 40 for the stack "1st Corps" on day 3.
    TLoss& AddLoss(int32_t cause, const std::vector<std::string>& naval, int32_t light,
                   const std::vector<std::string>& land, const std::vector<std::string>& air) {
        auto loss = std::make_unique<TLoss>(12, "1st Corps", 40, 3, cause);
        for (const auto& name : naval)
            loss->NavalNames.Add(name);
        for (const auto& name : land)
            loss->LandNames.Add(name);
        for (const auto& name : air)
            loss->AirNames.Add(name);
        loss->MinorCount = light;
        // The reference is taken before the move, because the unique_ptr is null afterwards.
        // Callers may edit the record through it until PostLossEvents empties the list.
        TLoss& record = *loss;
        Nation->GetLossList().Add(std::move(loss));
        return record;
    }
    // Sub-type and name of each message, in list order.
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        const TGameEvents& events = Nation->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            messages.push_back(std::to_string(events.Get(i)->SubType) + " " + events.Get(i)->Name);
        return messages;
    }

    std::unique_ptr<TGameSim> World;
    TFaction* Nation = nullptr;
};

} // namespace

// Named losses give one message per name, while light losses give a single message whose name is
// the count, so a count of 3 reads "155 3". The cause decides both the sub-type and which content
// is looked at first.
TEST_F(FactionLossesTest, OnlyTheFirstContentOfTheCauseThatHoldsSomethingIsReported) {
    const std::vector<std::string> ships = {"Vigilant", "Swift"};
    const std::vector<std::string> troops = {"Guards"};
    const std::vector<std::string> planes = {"Kite"};
    const struct {
        const char* Name;
        int32_t Cause;
        std::vector<std::string> Naval;
        int32_t Light;
        std::vector<std::string> Land, Air;
        std::vector<std::string> Expected;
    } cases[] = {
        {"bombardment: ships first",
         TLoss::CauseBombardment,
         ships,
         3,
         troops,
         {},
         {"151 Vigilant", "151 Swift"}},
        {"weather: light first", TLoss::CauseHarshness, ships, 3, troops, {}, {"155 3"}},
        {"supply: ships without light",
         TLoss::CauseSupply,
         ships,
         0,
         troops,
         {},
         {"148 Vigilant", "148 Swift"}},
        {"retreat: land", TLoss::CauseRetreat, {}, 0, troops, planes, {"156 Guards"}},
        {"siege: light", TLoss::CauseSiege, {}, 2, troops, {}, {"163 2"}},
        {"bombardment: light before land", TLoss::CauseBombardment, {}, 1, troops, {}, {"152 1"}},
        {"bombardment: land", TLoss::CauseBombardment, {}, 0, troops, {}, {"150 Guards"}},
        {"air names post nothing", TLoss::CauseBombardment, {}, 0, {}, planes, {}},
        {"forced march: land", TLoss::CauseForcedMarch, ships, 0, troops, {}, {"159 Guards"}},
        {"forced march: light", TLoss::CauseForcedMarch, ships, 4, troops, {}, {"160 4"}},
        {"forced march: ships post nothing", TLoss::CauseForcedMarch, ships, 0, {}, planes, {}},
        {"no cause", TLoss::CauseNone, ships, 3, troops, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // PostLossEvents empties the loss list but leaves earlier messages in place, so without
        // this a case would also see those of the cases before it.
        Nation->GetGameEvents().Clear();
        AddLoss(c.Cause, c.Naval, c.Light, c.Land, c.Air);
        Nation->PostLossEvents();
        EXPECT_EQ(Messages(), c.Expected);
        EXPECT_EQ(Nation->GetLossList().Count(), 0);
    }
    // Records that post nothing, such as those without a cause, are dropped without a log entry.
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// The retreat record is added second but comes out first. The table of expected values therefore
// follows message order, not the order of adding.
TEST_F(FactionLossesTest, RecordsArePostedLastFirstWithTheirRegionStackAndDay) {
    AddLoss(TLoss::CauseSiege, {}, 0, {"Guards"}, {});
    TLoss& later = AddLoss(TLoss::CauseRetreat, {}, 5, {}, {});
    later.RegionID = 41;
    later.StackName = "2nd Corps";
    later.Day = 7;
    Nation->PostLossEvents();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"158 5", "161 Guards"}));
    const TGameEvents& events = Nation->GetGameEvents();
    const struct {
        int32_t Region;
        const char* Stack;
        int32_t Day;
    } expected[] = {{41, "2nd Corps", 7}, {40, "1st Corps", 3}};
    for (int32_t i = 0; i < 2; ++i) {
        const TGameEvent& event = *events.Get(i);
        EXPECT_EQ(event.RegionUID, expected[i].Region);
        EXPECT_EQ(event.Name2, expected[i].Stack);
        EXPECT_EQ(event.Value1, expected[i].Day);
        EXPECT_EQ(event.OtherFactionUID, -1);
        EXPECT_EQ(event.FactionUID, 21);
        EXPECT_EQ(event.Category, 0);
    }
    EXPECT_EQ(Nation->GetLossList().Count(), 0);
}

// An event takes the faction's UID when it is made: the list must pick up the change to 33 for new
// events, while the one already made keeps 21.
TEST_F(FactionLossesTest, TheMessageListFollowsTheFactionsUID) {
    Nation->GetGameEvents().MakeTextEvent("strA", -1, 0, "", "", "", "");
    Nation->UID = 33; // as a block read sets it
    Nation->GetGameEvents().MakeTextEvent("strB", -1, 0, "", "", "", "");
    EXPECT_EQ(Nation->GetGameEvents().Get(0)->FactionUID, 21);
    EXPECT_EQ(Nation->GetGameEvents().Get(1)->FactionUID, 33);
}
