// The turn host at creation: idle on day 0 with its AI engine, which starts
// without planning; a host made without a world root says so and goes on.
#include "turn/UHost.h"

#include "ai/UAIEngine.h"
#include "database/DbTest.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to DbTest; it only gives these tests a suite name of their own.
class HostTest : public DbTest {};

TEST_F(HostTest, AHostStartsIdleWithAnAIEngineThatIsNotPlanning) {
    for (const bool debug : {false, true}) {
        // Set before the host is made, because the engine's DebugSeverity is checked straight
        // after construction: 1 with full debug, 0 without.
        USettings::FullDebug = debug;
        TGameSim world;
        // Declared after the world, so it is destroyed first and its GameSim pointer stays valid
        // for its whole life.
        THost host(&world);
        EXPECT_FALSE(host.Processing);
        EXPECT_EQ(host.Day, 0);
        EXPECT_EQ(host.GameSim, &world);
        ASSERT_NE(host.AIEngine, nullptr);
        const TAIEngine& ai = *host.AIEngine;
        EXPECT_EQ(ai.Host, &host);
        EXPECT_EQ(ai.GameSim, &world);
        EXPECT_FALSE(ai.Busy);
        EXPECT_EQ(ai.PathTargetRgn, -1);
        EXPECT_FALSE(ai.IgnoreNavalDanger);
        EXPECT_EQ(ai.DebugSeverity, debug ? 1 : 0);
    }
    EXPECT_TRUE(Log().empty());
}

// Even a world root of fields only has a host, and both that host and its AI engine must point
// back to this same world.
TEST_F(HostTest, TheWorldRootOwnsOneHostMadeForItselfOnTurnZero) {
    TGameSim world;
    ASSERT_NE(world.Host(), nullptr);
    EXPECT_EQ(world.Host()->GameSim, &world);
    EXPECT_FALSE(world.Host()->Processing);
    EXPECT_EQ(world.Host()->AIEngine->GameSim, &world);
    EXPECT_EQ(world.CurrentTurn, 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(HostTest, AHostWithoutWorldRootIsLoggedAsCritical) {
    USettings::FullDebug = true;
    // A null owner doesn't stop construction: the engine is still made and linked to its host, and
    // three severity 3 lines appear in the order host, factions, engine.
    THost host(nullptr);
    EXPECT_EQ(host.AIEngine->Host, &host);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"GameSim.Create, Owner is not a GameSim"}),
                                               Line(3, {"TFactions.Create", "Erroneous object creation."}),
                                               Line(3, {"TAIEngine.Create, pGameSim is not a GameSim"})}));
}

} // namespace
