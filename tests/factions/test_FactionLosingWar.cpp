// Whether a faction is losing its war: at war at all, its morale, and the
// stacks of its military allies against those of its enemies around its
// national regions. Over the stack tests' world: Human (the faction asking),
// Computer (its enemy) and a third faction, Ally, in diplomacy mode 1.
#include "world/StackWorldTest.h"

#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

namespace {

class FactionLosingWarTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 1;
        World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 7));
        Ally = World.Factions()->Get(2);
        for (const TFaction* faction : {Human, Computer, Ally})
            World.RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        Human->NationalRgns.AddValue(3);
        // National morale 80, as its stock.
        UMerchandise::AssetMercIndex[size_t(UMerchandise::mercMorale)] = 0;
        Human->GetResources().Add(0, 80);
    }
    void TearDown() override {
        UMerchandise::AssetMercIndex[size_t(UMerchandise::mercMorale)] = -1;
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        USettings::rulDiplomacyMode = SavedDiplomacyMode;
        USettings::rulSocialMode = SavedSocialMode;
        StackWorldTest::TearDown();
    }
    void AtWar() const {
        Human->AlterRelationship(Computer, -50, false);
        Human->AlterRelationship(Ally, 50, false);
    }
    void Stacks(std::initializer_list<TFaction*> factions) {
        for (TFaction* faction : factions)
            StackOf(faction, 3, {Brigade});
        ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
    }

    TFaction* Ally = nullptr;

private:
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
    int32_t SavedDiplomacyMode = USettings::rulDiplomacyMode;
    int32_t SavedSocialMode = USettings::rulSocialMode;
};

} // namespace

TEST_F(FactionLosingWarTest, AtPeaceUnderSocialModeAndWithoutAnyStack) {
    Stacks({Computer});
    EXPECT_FALSE(Human->IsLosingWar()); // not at war
    AtWar();
    USettings::rulSocialMode = -3;
    EXPECT_TRUE(Human->IsLosingWar());
    USettings::rulSocialMode = 0;
    Human->GetResources().Clear();
    Human->GetResources().Add(0, 50);
    EXPECT_TRUE(Human->IsLosingWar()); // morale 50
}

TEST_F(FactionLosingWarTest, NoStackAroundIsNotLosing) {
    AtWar();
    EXPECT_FALSE(Human->IsLosingWar()); // 0 < 0 is false
    EXPECT_TRUE(Human->IsAtWarUnthreatened());
}

TEST_F(FactionLosingWarTest, AlliedStacksMustOutnumberTheEnemysByAQuarter) {
    // One brigade musters 13 for Human, 15 for Computer and 14 for Ally.
    AtWar();
    Stacks({Human, Computer});
    EXPECT_TRUE(Human->IsLosingWar()); // 13 < 18.75
    EXPECT_FALSE(Human->IsAtWarUnthreatened());
    Stacks({Ally}); // the own faction is its own military ally in mode 1
    EXPECT_FALSE(Human->IsLosingWar()); // 27 against 15
    Stacks({Computer});
    EXPECT_TRUE(Human->IsLosingWar()); // 27 < 37.5
    Stacks({Ally});
    EXPECT_FALSE(Human->IsLosingWar()); // 41 against 30

    // The turn's flag follows.
    World.Host()->UpdatesBeforeGameLogic();
    EXPECT_FALSE(Human->LosingWarFlag);
    Stacks({Computer}); // 41 < 56.25
    World.Host()->UpdatesBeforeGameLogic();
    EXPECT_TRUE(Human->LosingWarFlag);
}

TEST_F(FactionLosingWarTest, OwnStacksCountOnlyUnderSimpleLoyaltyOrModeOne) {
    AtWar();
    Stacks({Human, Ally, Computer, Computer});
    // Mode 1: own and allied (27) against two enemies (30).
    EXPECT_TRUE(Human->IsLosingWar());
    Stacks({Human});
    EXPECT_FALSE(Human->IsLosingWar());
    // Simple loyalty: the sides decide; the own side is friendly.
    USettings::rulSimpleLoyalty = true;
    Human->LoyaltySide = Ally->LoyaltySide = 0;
    Computer->LoyaltySide = 1;
    EXPECT_FALSE(Human->IsLosingWar());
    Ally->LoyaltySide = 1; // the ally's stack is now hostile: 26 against 44
    EXPECT_TRUE(Human->IsLosingWar());
}
