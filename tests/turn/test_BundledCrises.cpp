// Crises in the bundled game: in 1855 Cadmea (of kind 0) and Aster are
// neighbours whose relations have cooled enough that a crisis can start
// between them, with the chance the rules give, and it is played out in the
// next turn.
#include "turn/BundledScenarioTest.h"

#include "affairs/UDiplomacy.h"
#include "core/UGlobVar.h"

#include <gtest/gtest.h>

namespace {

class BundledCrisesTest : public BundledScenarioTest {
protected:
    void TearDown() override {
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = SavedCursor;
        BundledScenarioTest::TearDown();
    }
    int32_t SavedCursor = UGlobVar::PreRolledCursor;
};

bool Between(const TDiploObject* crisis, const TFaction* a, const TFaction* b) {
    return crisis && ((crisis->GetSender() == a && crisis->GetReceiver() == b) ||
                      (crisis->GetSender() == b && crisis->GetReceiver() == a));
}

} // namespace

TEST_F(BundledCrisesTest, ACrisisCanStartBetweenAsterAndCadmeaAndIsPlayedNextTurn) {
    // Cadmea's relationship towards Aster is not negative: the chance is
    // the least one, 5, and 40 % of it against Aster, of kind 1: 2. A roll
    // of 3 never starts the crisis, one of 2 does once the draw pairs the
    // two (Borovia, of kind 1 too, is Cadmea's other neighbour).
    TGameSim* game = nullptr;
    TFaction *aster = nullptr, *cadmea = nullptr;
    TDiploObject* crisis = nullptr;
    auto generate = [&](uint32_t seed, int32_t roll) {
        UGlobVar::PreRolledDice.assign(400, roll);
        UGlobVar::PreRolledCursor = 0;
        UGlobProc::RandSeed(seed);
        return game->Diplomacy()->GenerateNewCrisis(nullptr, nullptr, -1);
    };
    for (uint32_t seed = 1; seed <= 20 && !Between(crisis, aster, cadmea); ++seed) {
        game = &Load("1855");
        aster = game->GetFactionByTag("AAA");
        cadmea = game->GetFactionByTag("CCC");
        EXPECT_FALSE(generate(seed, 3)) << seed;
        generate(seed, 2);
        crisis = game->Diplomacy()->GetCrisisInEffect(cadmea);
    }
    ASSERT_TRUE(Between(crisis, aster, cadmea));
    // Cadmea, of kind 0, starts it; Aster is of kind 1.
    EXPECT_EQ(crisis->GetSender(), cadmea);
    EXPECT_EQ(cadmea->GetKind(), 0);
    EXPECT_EQ(aster->GetKind(), 1);
    EXPECT_LT(cadmea->GetRelationship(aster, false), USettings::dipCrisisRelNo);
    // Neighbours without a shared colonial area quarrel over a generic stake.
    EXPECT_EQ(crisis->StakeKind, 1);
    EXPECT_GE(crisis->StakeValue, 1);
    EXPECT_LE(crisis->StakeValue, USettings::dipCrisisNumGeneric);
    const std::string broadcast = "strCrisisBroadcastPP" + std::to_string(crisis->StakeValue);
    EXPECT_EQ(Keyed(game->GetFactionByTag("BBB"), broadcast).size(), 1u);
    EXPECT_TRUE(Keyed(aster, broadcast).empty());
    UGlobVar::PreRolledDice.clear();

    // In the next turn both sides plan (the computer draws for the human
    // player too) and the crisis is played.
    game->CurrentTurn += 1;
    game->Diplomacy()->ProcessCrisis();
    EXPECT_EQ(crisis->State, TDiploObject::StateCrisisOver);
    EXPECT_GE(crisis->GetCrisisLastRound(), 1);
    TCrisisRoundSave round;
    EXPECT_TRUE(crisis->GetCrisisRound(1, round));
    std::string tag;
    int32_t share = -1;
    crisis->GetCrisisShare(2, tag, share);
    EXPECT_EQ(tag, crisis->GetReceiver()->GetFactionTag());
    EXPECT_GE(share, 0);
    EXPECT_EQ(game->Diplomacy()->GetFinishedCrisis(cadmea, game->CurrentTurn + 1), crisis);
    EXPECT_EQ(aster->DiploProposals->GetCount(), 0);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}
