// The start of a crisis over a shared colonial area: two factions of the
// stack tests' map, both with colonial points in area 2 (regions 2 to 4,
// capital 3) and one with a sphere of influence there, and the chance that
// their relationship gives.
#include "world/ColonialWorldTest.h"

#include "affairs/UDiplomacy.h"
#include "core/UGlobVar.h"
#include "database/UMerchandise.h"

#include <gtest/gtest.h>

namespace {

class CrisisStakesTest : public ColonialWorldTest {
protected:
    void SetUp() override {
        ColonialWorldTest::SetUp();
        USettings::rulDiplomacyMode = 2;
        USettings::rulSimpleLoyalty = false;
        USettings::rulColonialMode = 2;
        USettings::rulUIExtSOI = 0;
        Dir.Write("Diplomacy/o0.dpl", "UID = 0\r\nKind = 3\r\nName = Crisis\r\nAttributes = *CrisisMain*\r\n");
        World.NewDiplomacy(Dir.File("Diplomacy"));
        const char* const mercs[] = {"Name = Money\r\nAttributes = *MoneyAsset*\r\n",
                                     "Name = VP\r\nAttributes = *VPAsset*\r\n"};
        for (int uid = 0; uid < 2; ++uid)
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer", "UID = " + std::to_string(uid) + "\r\n" + mercs[uid]);
        World.NewMerchandises(Dir.File("Merchandises"));
        LoadModule("2|3\r\n");
        for (TFaction* faction : {Human, Computer}) {
            World.RelationMatrix.AddColumn(faction->UID, 0);
            faction->SetKind(0);
            faction->SetVP(1000);
            for (int32_t region : {2, 3, 4}) faction->GetRegions().Fetch(region, true)->ColonialPenetration = 20;
        }
        Human->Capitals.Add(0, 1);
        Computer->Capitals.Add(1, 1);
        Human->AlterRelationship(Computer, -30, false);
        Human->SOIList.Add(2, 40);
        Human->CalcSOIValues();
        ClearLog();
    }
    void TearDown() override {
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = SavedCursor;
        UMerchandise::AssetMercIndex.fill(-1);
        USettings::rulDiplomacyMode = DiplomacyMode;
        USettings::rulSimpleLoyalty = SimpleLoyalty;
        USettings::rulColonialMode = ColonialMode;
        USettings::rulUIExtSOI = ExtSOI;
        ColonialWorldTest::TearDown();
    }
    bool Generate(uint32_t seed, int32_t roll) {
        UGlobVar::PreRolledDice.assign(400, roll);
        UGlobVar::PreRolledCursor = 0;
        UGlobProc::RandSeed(seed);
        return World.Diplomacy()->GenerateNewCrisis(nullptr, nullptr, -1);
    }

private:
    int32_t SavedCursor = UGlobVar::PreRolledCursor, DiplomacyMode = USettings::rulDiplomacyMode,
            ColonialMode = USettings::rulColonialMode, ExtSOI = USettings::rulUIExtSOI;
    bool SimpleLoyalty = USettings::rulSimpleLoyalty;
};

} // namespace

TEST_F(CrisisStakesTest, AShareOfTheColonialAreaIsTheStake) {
    std::vector<TColonialArea*> areas;
    Human->GetSharedInfluenceAreas(Computer, areas, 15);
    ASSERT_EQ(areas.size(), 1u);
    // |-30| x 10 / 100 = 3, raised to the least chance, 5.
    EXPECT_FALSE(Generate(1, 6));
    ASSERT_TRUE(Generate(1, 5));
    TDiploObject* crisis = World.Diplomacy()->GetCrisisInEffect(Human);
    ASSERT_NE(crisis, nullptr);
    EXPECT_EQ((std::vector<int32_t>{crisis->StakeKind, crisis->StakeValue}), (std::vector<int32_t>{0, 3}));
    TFaction* initiator = crisis->GetSender();
    const TGameEvent* told = initiator->GetGameEvents().Get(initiator->GetGameEvents().Count() - 1);
    EXPECT_EQ(told->SubType, 220);
    EXPECT_EQ(told->RegionUID, 3);
    // The map's factions have no definition: the list's lookup keeps the
    // crisis out, which the crisis queries do not need.
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TDiploObjectList.Add", "Can't add uninitialized diplo object"})});
}

TEST_F(CrisisStakesTest, AgainstAMinorTheChanceFallsTo40Percent) {
    // 5 x 40 / 100 = 2 once the major is drawn first; the minor never starts one.
    Computer->SetKind(1);
    bool started = false;
    for (uint32_t seed = 1; seed <= 10 && !started; ++seed) {
        EXPECT_FALSE(Generate(seed, 3)) << seed;
        started = Generate(seed, 2);
    }
    ASSERT_TRUE(started);
    EXPECT_EQ(World.Diplomacy()->GetCrisisInEffect(Human)->GetSender(), Human);
}
