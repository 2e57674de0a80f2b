// The AI engine made without a host: both missing owners are logged as
// critical and creation goes on.
#include "ai/UAIEngine.h"

#include "database/DbTest.h"

#include <gtest/gtest.h>

namespace {

class AIEngineTest : public DbTest {};

TEST_F(AIEngineTest, AnEngineWithoutHostIsLoggedAsCritical) {
    USettings::FullDebug = true;
    TAIEngine ai(nullptr);
    EXPECT_EQ(ai.GameSim, nullptr);
    EXPECT_FALSE(ai.Busy);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TAIEngine.Create, pHost is not a Host"}),
                                               Line(3, {"TAIEngine.Create, pGameSim is not a GameSim"})}));
}

} // namespace
