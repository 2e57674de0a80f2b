// The watching player's fog of war over a region: never with fog of war
// off or in the editor, always without a player or for a closed region,
// otherwise by his detection level there, kept until the cache is reset.
#include "world/StackWorldTest.h"

namespace {

class GameSimFogTest : public StackWorldTest {
protected:
    void TearDown() override {
        USettings::FoWActivated = Saved.FoW;
        USettings::EditorMode = Saved.Editor;
        StackWorldTest::TearDown();
    }

private:
    struct {
        bool FoW = USettings::FoWActivated;
        bool Editor = USettings::EditorMode;
    } Saved;
};

TEST_F(GameSimFogTest, ARegionIsFoggedWhereThePlayerDetectsNothingUntilTheCacheIsReset) {
    USettings::FoWActivated = true;
    World.CurrentFaction = Human;
    EXPECT_TRUE(World.IsRegionFogged(3)); // nothing detects region 3
    // Air reconnaissance raises the detection, seen once the cache is reset.
    Human->GetRegions().Fetch(3, true)->SetAirRecoMod(2);
    EXPECT_TRUE(World.IsRegionFogged(3));
    World.RegionCmns()->Get(3)->FogCache = -1;
    EXPECT_FALSE(World.IsRegionFogged(3));
    // A region closed to all is fogged whatever is detected.
    World.RegionCmns()->Get(3)->BlockState = 2;
    EXPECT_TRUE(World.IsRegionFogged(3));
    World.RegionCmns()->Get(3)->BlockState = 0;
    // Without a player every region is fogged; without fog of war or in the editor none.
    World.CurrentFaction = nullptr;
    EXPECT_TRUE(World.IsRegionFogged(3));
    USettings::EditorMode = true;
    EXPECT_FALSE(World.IsRegionFogged(3));
    USettings::EditorMode = false;
    USettings::FoWActivated = false;
    EXPECT_FALSE(World.IsRegionFogged(3));
}

} // namespace
