// The bundled scenarios' region records as the population rules read them:
// control on both sides of the border, the controller of a divided region,
// transport networks along the rail, training in cities and harbours, the
// tribal faction training anywhere, structure counts, and entrenchments
// wearing away in the scenario's weather.
#include "turn/BundledScenarioTest.h"

#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using BundledPeopleTest = BundledScenarioTest;

// Highmoor (5, mud in January) and Sturmfeld (20) on the border, Aster's
// capital (0, double rail) and a road region (1), Borovia's rail (18).
TEST_F(BundledPeopleTest, RegionRecordsGiveControlTrainingTransportAndStructures) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* bbb = game.GetFactionByTag("BBB");
        TFaction* kld = game.GetFactionByTag("KLD");
        ASSERT_TRUE(aaa && bbb && kld);
        ASSERT_EQ(kld->GetKind(), 3);
        struct Case {
            TFaction* Faction;
            int32_t Region, Control;
            bool Network, TrainCity, TrainHarbour;
            int32_t Cities, Forts, Depots;
        } const cases[] = {
            {aaa, 0, 100, true, true, false, 1, 0, 1}, // city, harbour of level 1, depot
            {aaa, 1, 100, false, false, false, 0, 0, 0},
            {aaa, 5, 80, false, false, false, 0, 1, 0},
            {bbb, 5, 20, false, false, false, 0, 0, 0},
            {bbb, 20, 80, false, false, false, 0, 1, 0},
            {aaa, 20, 20, false, false, false, 0, 0, 0},
            {bbb, 18, 90, true, false, false, 0, 0, 0},
            {kld, 28, 100, false, true, true, 0, 0, 0}, // tribal: trains anywhere
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Faction->GetFactionTag() + " " + std::to_string(c.Region));
            const TRegion* record = c.Faction->GetRegions().Fetch(c.Region, false);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->GetControl(), c.Control);
            EXPECT_EQ(record->HasTransportNetwork(), c.Network);
            EXPECT_EQ(record->CanTrainKind(0), c.TrainCity);
            EXPECT_EQ(record->CanTrainKind(2), c.TrainHarbour);
            EXPECT_EQ(record->CountCities(), c.Cities);
            EXPECT_EQ(record->CountForts(), c.Forts);
            EXPECT_EQ(record->CountDepots(), c.Depots);
        }
        // The border regions stay with the stronger side.
        EXPECT_EQ(game.RegionCmns()->GetController(5), aaa);
        EXPECT_EQ(game.RegionCmns()->GetController(20), bbb);

        // Entrenchments dug in the Highmoor mud lose 10 percent, on the dry
        // capital 5 percent.
        for (const auto& [region, expected] : {std::pair{5, 27}, std::pair{0, 28}}) {
            TRegion* record = aaa->GetRegions().Fetch(region, false);
            record->SetEntrenchPts(30);
            record->DecayEntrenchments();
            EXPECT_EQ(record->GetEntrenchPts(), expected) << region;
        }
    }
}

} // namespace
