// The particle engine's creation (the owner check) and its lists.
#include "database/DbTest.h"

#include "shell/UParticleEngine.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ParticleEngineTest = DbTest;

} // namespace

TEST_F(ParticleEngineTest, OwnerMustBeTheWorldRootOrNothing) {
    USettings::FullDebug = true;
    TGameSim world;
    TObject stranger;
    struct TCase {
        TObject* Owner;
        int32_t Limit;
        bool Logged;
    };
    for (const TCase& c : {TCase{nullptr, -1, false}, TCase{&world, 40, false}, TCase{&stranger, 5, true}}) {
        ClearLog();
        TParticleEngine engine(c.Owner, c.Limit);
        EXPECT_EQ(engine.Owner, c.Owner);
        EXPECT_EQ(engine.VisibleLimit, c.Limit);
        EXPECT_EQ(Log(), c.Logged ? std::vector<std::string>{Line(3, {"TParticleEngine.Create",
                                                                         "Owner is not a GameSim"})}
                                  : std::vector<std::string>{});
    }
}

TEST_F(ParticleEngineTest, ClearingFreesTheParticlesAndEmptiesTheKillList) {
    TParticleEngine engine(nullptr, -1);
    engine.Add(std::make_unique<TParticle>(&engine));
    engine.Add(std::make_unique<TParticle>(&engine));
    engine.KillList.push_back(engine.Get(1));
    EXPECT_EQ(engine.Get(0)->Engine, &engine);
    engine.Clear();
    EXPECT_EQ(engine.Count(), 0);
    EXPECT_TRUE(engine.KillList.empty());
}
