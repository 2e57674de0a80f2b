// The bundled module's air reconnaissance: the main army of each major
// faction carries a balloon section, whose air element has reconnaissance
// and air combat values and whose land detection widens the faction's sight
// where the army stands and one region around it.
#include "turn/BundledScenarioTest.h"

#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using BundledDetectionTest = BundledScenarioTest;

// The balloon's land detection; the army's other troops and leaders may
// see farther.
constexpr int32_t BalloonDetection = 5;

TEST_F(BundledDetectionTest, EachMajorArmyCarriesABalloonThatWidensItsSight) {
    for (const std::string& scenario : Scenarios) {
        SCOPED_TRACE(scenario);
        TGameSim& game = Load(scenario);
        TRegionCmns* commons = game.RegionCmns();
        ASSERT_TRUE(commons->BaseUpdates());
        for (const auto& [tag, army] : {std::pair{"AAA", "First Army"}, std::pair{"BBB", "Northern Army"}}) {
            SCOPED_TRACE(tag);
            TFaction* faction = game.GetFactionByTag(tag);
            TGroup* group = Stack(faction, army);
            ASSERT_NE(group, nullptr);
            TSubUnit* balloon = nullptr;
            for (int32_t u = 0; u < group->Count() && !balloon; ++u)
                for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e)
                    if (group->GetUnit(u)->GetSubUnit(e)->IsAir()) balloon = group->GetUnit(u)->GetSubUnit(e);
            ASSERT_NE(balloon, nullptr);
            EXPECT_GT(balloon->GetAirRecon(), 0);
            EXPECT_GT(balloon->GetAirCombat(), 0);

            const int32_t region = group->StartSubSpace;
            const TRegion* record = faction->GetRegions().Fetch(region, false);
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(record->HasAirElements());
            const int32_t seen = record->GetDetectValue(0, false);
            EXPECT_GE(seen, BalloonDetection);
            EXPECT_EQ(seen, group->GetDetectLand());
            EXPECT_GE(commons->GetDetectionValue(region, faction, 0), seen);
            const TRegionDef* def = commons->Get(region)->GetDef();
            ASSERT_GT(def->Links.Count(), 0);
            EXPECT_GE(commons->GetDetectionLevel(def->Links.Get(0)->RegionID, faction, 0), seen - 1);
        }
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

} // namespace
