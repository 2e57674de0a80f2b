// The bundled module's people and economy: police and patrol of the line
// troops, the military governor of the marches and his garrison, what the
// depots want and the harbours and regions yield, the loyalties, objectives,
// capitals, loyalty factors and scorched earth of the scenarios, and the
// 1855 scenario under the loyalty rule.
#include "turn/BundledScenarioTest.h"

#include "affairs/UColonialModule.h"
#include "core/UGlobProc.h"
#include "core/UGlobTypes.h"
#include "core/ULocalize.h"
#include "database/UAbiDef.h"
#include "database/UModels.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatApp.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string& Module = BundledModule;

// Ability kinds and appliances the module's data must keep consistent.
constexpr int32_t ConscriptKind = 6, PoliceKind = 18;
constexpr int32_t GroupAppliance = 2, LeaderAppliance = 3;

class BundledPoliticsTest : public BundledScenarioTest {
protected:
    // The loyalty of the faction's record of the region (0: no record).
    static int32_t Loyalty(TFaction* faction, int32_t region) {
        const TRegion* record = faction->GetRegions().Fetch(region, false);
        return record ? record->GetLoyalty() : 0;
    }
};

} // namespace

TEST_F(BundledPoliticsTest, LineTroopsPoliceAndPatrolAndTheGovernorsAbilities) {
    const TModels& models = *UModels::Models;
    // The line template and the national line regiments drawn from it, the
    // rifles that follow them, and the militia.
    for (const auto& [uid, values] : std::map<int32_t, std::pair<int32_t, int32_t>>{
             {5, {6, 2}}, {6, {6, 2}}, {7, {6, 2}}, {22, {6, 2}}, {9, {4, 3}}}) {
        SCOPED_TRACE(models.Get(uid)->Name);
        EXPECT_EQ(models.Get(uid)->Police, values.first);
        EXPECT_EQ(models.Get(uid)->Patrol, values.second);
    }

    // The military governor: police (kind 18) and volunteers (kind 6), both
    // his own as a leader.
    struct Ability {
        int32_t UID, Kind;
        std::vector<int32_t> Params;
    };
    const TAbiDefs& abilities = *World->Abilities;
    for (const Ability& a : std::vector<Ability>{{17, PoliceKind, {150, 30, 100, 1, 1, 0, 100}},
                                                 {18, ConscriptKind, {2, 0}}}) {
        SCOPED_TRACE(a.UID);
        const TAbiDef* def = abilities.Get(a.UID);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->Kind, a.Kind);
        EXPECT_EQ(def->GetAppliance(), LeaderAppliance);
        for (size_t p = 0; p < a.Params.size(); ++p) EXPECT_EQ(def->GetParam(int32_t(p)), a.Params[p]) << p;
    }
    const TModel& vane = *models.Get(28);
    EXPECT_TRUE(vane.LandLeader);
    EXPECT_EQ(vane.LeaderRank, 1);
    EXPECT_EQ(vane.NationTag, "AAA");

    // A leader whose stack may hold a conscript ability of the group
    // appliance needs one of the leader appliance to raise volunteers.
    for (int32_t uid = 0; uid < models.Count(); ++uid) {
        const TModel* model = models.Get(uid);
        if (!model || !model->IsLeader()) continue;
        bool group = false, leader = false;
        for (int32_t i = 0; i < model->Abilities.Count(); ++i) {
            const TAbiDef* def = abilities.Get(model->Abilities.Get(i)->AbilityUID);
            ASSERT_NE(def, nullptr) << model->Name;
            if (def->Kind != ConscriptKind) continue;
            group = group || def->GetAppliance() == GroupAppliance;
            leader = leader || def->GetAppliance() == LeaderAppliance;
        }
        EXPECT_TRUE(!group || leader) << model->Name;
    }
}

TEST_F(BundledPoliticsTest, DepotWantsHarbourSupplyAndIndustrialIronworks) {
    const TStrucDefs& structures = *World->Structures;
    const TStrucDef& depot = *structures.Get(2);
    EXPECT_EQ(depot.SupplyWant, 6);
    EXPECT_EQ(depot.AmmoWant, 3);
    const TStrucDef& harbour = *structures.Get(3);
    EXPECT_EQ(harbour.SupplyProd, 5);
    EXPECT_EQ(harbour.MinLevelSend, 1);
    // The ironworks count for the economy; the farms do not.
    EXPECT_TRUE(structures.Get(4)->IsECC());
    EXPECT_FALSE(structures.Get(5)->IsECC());
}

TEST_F(BundledPoliticsTest, ScenariosCarryLoyaltiesObjectivesCapitalsAndScorchedEarth) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        EXPECT_EQ(game.LoyaltyRule, name == "1855");
        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* bbb = game.GetFactionByTag("BBB");
        ASSERT_TRUE(aaa && bbb);

        // Loyal home lands, a divided border: both nations keep a record of
        // Highmoor and Marrowfen, Borovia's for its sympathisers there (in
        // 1850 their farmstead in Highmoor, the balloons' base, leaves the
        // region Aster's).
        for (const auto& [region, values] : std::map<int32_t, std::pair<int32_t, int32_t>>{
                 {0, {90, 0}}, {5, {60, 25}}, {14, {45, 20}}, {15, {0, 90}}, {20, {15, 70}}}) {
            SCOPED_TRACE(region);
            EXPECT_EQ(Loyalty(aaa, region), values.first);
            EXPECT_EQ(Loyalty(bbb, region), values.second);
        }
        EXPECT_EQ(bbb->GetRegions().Fetch(5, false)->GetStructures().Count(), name == "1850" ? 1 : 0);
        EXPECT_EQ(game.RegionCmns()->GetController(5), aaa);

        // Objectives, the capital counting once.
        for (const auto& [region, values] : std::map<int32_t, std::pair<int32_t, int32_t>>{
                 {0, {10, 10}}, {5, {0, 5}}, {7, {3, 3}}, {15, {10, 10}}, {20, {5, 0}}, {22, {3, 3}}, {1, {0, 0}}}) {
            SCOPED_TRACE(region);
            EXPECT_EQ(aaa->GetObjectiveValue(region), values.first);
            EXPECT_EQ(bbb->GetObjectiveValue(region), values.second);
        }
        EXPECT_EQ(aaa->Capitals.Serialize(), "0|1|");
        EXPECT_EQ(bbb->Capitals.Serialize(), "15|1|");

        // Borovia wins people over at half the pace in the western lands.
        EXPECT_EQ(bbb->LoyaltyFactors.Serialize(), "0|50|");
        EXPECT_EQ(aaa->LoyaltyFactors.GetCount(), 0);

        // Borovia burns what it must leave; Aster does not.
        std::vector<int32_t> values(5, -1);
        bbb->GetScorchEarthInfos(values[0], values[1], values[2], values[3], values[4]);
        EXPECT_EQ(values, (std::vector<int32_t>{40, 25, 50, 30, 20}));
        aaa->GetScorchEarthInfos(values[0], values[1], values[2], values[3], values[4]);
        EXPECT_EQ(values, (std::vector<int32_t>(5, 0)));
    }
}

TEST_F(BundledPoliticsTest, OwnedRegionsYieldAndTheGovernorHoldsHighmoor) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        // Money, war supplies, conscripts and supply of the region commons.
        struct Yield {
            int32_t Region, Money, WSU, Conscripts, Supply;
        };
        for (const Yield& y : std::vector<Yield>{{0, 60, 6, 12, 6}, {3, 30, 8, 6, 1}, {5, 10, 0, 6, 1},
                                                 {15, 60, 6, 12, 6}, {23, 30, 2, 6, 3}, {10, 0, 0, 0, 0}}) {
            SCOPED_TRACE(y.Region);
            TRegionCmn& common = *game.RegionCmns()->Get(y.Region);
            EXPECT_EQ(common.GetMoneyProd(), y.Money);
            EXPECT_EQ(common.GetWSUProd(), y.WSU);
            EXPECT_EQ(common.GetConsProd(), y.Conscripts);
            EXPECT_EQ(common.SupplyProd, y.Supply);
        }

        // Colonel Vane commands a brigade in Highmoor, which Aster holds with
        // its fort; his police ability is his own.
        TFaction* aaa = game.GetFactionByTag("AAA");
        TGroup* garrison = Stack(aaa, "Highmoor Garrison");
        ASSERT_NE(garrison, nullptr);
        EXPECT_EQ(garrison->StartSubSpace, 5);
        EXPECT_EQ(game.RegionCmns()->Get(5)->Owner, aaa);
        ASSERT_NE(garrison->GetLeader(), nullptr);
        EXPECT_EQ(garrison->GetLeader()->ModelUID, 28);
        for (const int32_t kind : {PoliceKind, ConscriptKind}) {
            const TAbiSubU* ability = garrison->GetLeader()->GetBestAbility(LeaderAppliance, kind);
            ASSERT_NE(ability, nullptr) << kind;
            EXPECT_EQ(ability->AbilityUID, kind == PoliceKind ? 17 : 18);
        }
    }
}

TEST_F(BundledPoliticsTest, AHostedTurnOf1855KeepsHighmoorsLoyaltiesWhileBorovianForagersStandThere) {
    TGameSim& game = Load("1855");
    ASSERT_TRUE(game.LoyaltyRule);
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    ASSERT_EQ(Loyalty(aaa, 5), 60);
    ASSERT_EQ(Loyalty(bbb, 5), 25);
    // The scenario is hosted as it stands and written anew in a folder of
    // the test's own.
    game.GameFileName = Dir.File("1855.scn");
    game.GameFileMode = 0;
    game.GameLoaded = true;
    ClearLog();
    THost& host = *game.Host();
    ASSERT_TRUE(host.StartProcess());
    int32_t days = 0;
    while (host.Processing && days <= UGlobProc::DaysPerTurn) {
        ASSERT_TRUE(host.MakeStep()) << days;
        ++days;
    }
    EXPECT_FALSE(host.Processing);
    EXPECT_EQ(game.CurrentTurn, 62);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_FALSE(UPlatApp::TerminateRequested());

    // The Borovian foragers standing in Highmoor keep the garrison's police
    // from martial law and its governor from winning people over: the
    // loyalties stay 60 and 25, which the end of the turn scales to a whole
    // of 100 with random rounding: 60 x 100 / 85 = 70.6 and 25 x 100 / 85 = 29.4.
    aaa = game.GetFactionByTag("AAA");
    bbb = game.GetFactionByTag("BBB");
    const int32_t scaledAAA = Loyalty(aaa, 5), scaledBBB = Loyalty(bbb, 5);
    EXPECT_TRUE(scaledAAA == 70 || scaledAAA == 71) << scaledAAA;
    EXPECT_TRUE(scaledBBB == 29 || scaledBBB == 30) << scaledBBB;

    // The war between the two is an object of the game-wide list: it holds
    // both ways after the turn and is written into the header's line 28.
    EXPECT_TRUE(aaa->IsAtWarWith(bbb));
    EXPECT_TRUE(bbb->IsAtWarWith(aaa));
    std::vector<std::string> written;
    UGlobProc::LoadTextFile(game.GameFileName, written);
    ASSERT_GT(written.size(), 28u);
    EXPECT_EQ(written[28].rfind("#DO#" + std::to_string(aaa->UID) + "|" + std::to_string(bbb->UID) + "|", 0), 0u)
        << written[28];
}

TEST_F(BundledPoliticsTest, TheGovernorDoublesHighmoorsPoliceAndBoroviaConvertsSlowerInTheWest) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* bbb = game.GetFactionByTag("BBB");
        TRegionCmns& commons = *game.RegionCmns();
        // The Border Corps' 57 (its sappers 1) and the garrison's 26, doubled by its
        // governor's ability (Param0 150): martial law never fails there.
        // In 1850 the Borovian raiders standing there add their 28, and the
        // balloon section behind them its 1, and Aster's pickets their 3; in
        // 1855 the Borovian foragers there their 3.
        const int32_t others = name.find("1850") != std::string::npos ? 28 + 1 + 3 : 3;
        EXPECT_EQ(commons.GetPoliceValue(5, aaa->UID, false), 57 + 2 * 26 + others);
        const TSubUnit* governor = commons.GetLeaderByAbiInRegion(aaa->UID, 5, PoliceKind);
        ASSERT_NE(governor, nullptr);
        EXPECT_EQ(governor->ModelUID, 28);
        EXPECT_EQ(commons.GetLeaderByAbiInRegion(bbb->UID, 20, PoliceKind), nullptr);

        // Highmoor lies in the western grand area, Eastmark does not.
        EXPECT_EQ(bbb->GetLoyaltyFactor(5), 50);
        EXPECT_EQ(bbb->GetLoyaltyFactor(15), 100);
        EXPECT_EQ(aaa->GetLoyaltyFactor(5), 100);
        ASSERT_NE(aaa->GetCapitalRgn(true, false), nullptr);
        EXPECT_EQ(aaa->GetCapitalRgn(true, false)->UID, 0);
        ASSERT_NE(bbb->GetCapitalRgn(true, false), nullptr);
        EXPECT_EQ(bbb->GetCapitalRgn(true, false)->UID, 15);
    }
}

TEST_F(BundledPoliticsTest, TheKalduLandsAreAColonyAreaAndTheIronworksCountForTheEconomy) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        // One colonial area, on the Kaldu tribal lands, with its capital in
        // the Kaldu Hills.
        const TColonialModule& colonies = *game.ColonialModule();
        ASSERT_EQ(colonies.Count(), 1);
        const TColonialArea& kaldu = *colonies.Get(0);
        EXPECT_EQ(kaldu.UID, 11);
        EXPECT_EQ(kaldu.Capital, 28);
        EXPECT_EQ(colonies.GetAreaOfRegion(29), &kaldu);
        EXPECT_TRUE(colonies.IsAreaCapital(28));
        EXPECT_EQ(colonies.GetAreaOfRegion(23), nullptr);

        // ECC regions: the capitals, the ironworks, the harbours; not a farm
        // or a fort.
        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* bbb = game.GetFactionByTag("BBB");
        for (const auto& [faction, regions] : std::vector<std::pair<TFaction*, std::map<int32_t, bool>>>{
                 {aaa, {{0, true}, {1, false}, {3, true}, {5, false}, {7, true}}},
                 {bbb, {{15, true}, {16, false}, {17, true}, {20, false}}}}) {
            for (const auto& [region, ecc] : regions)
                EXPECT_EQ(faction->GetRegions().Fetch(region, false)->IsECCRegion(false), ecc)
                    << faction->GetFactionTag() << " " << region;
        }

        // Every region of both nations yields with no error line: the
        // governor who raises volunteers holds his ability as a leader. He
        // raises them in Highmoor even when the region gives none itself.
        ClearLog();
        for (TFaction* faction : {aaa, bbb})
            for (int32_t i = 0; i < faction->GetRegions().Count(); ++i) {
                TAssetRec assets, supply;
                faction->GetRegions().Get(i)->GetAssetsProduction(false, assets);
                faction->GetRegions().Get(i)->GetSupplyProduction(supply);
            }
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        TRegion& highmoor = *aaa->GetRegions().Fetch(5, false);
        game.RegionCmns()->Get(5)->SetConsProd(0);
        TAssetRec assets;
        highmoor.GetAssetsProduction(false, assets);
        EXPECT_GT(assets[astConscripts], 0);
        game.RegionCmns()->Get(1)->SetConsProd(0);
        TAssetRec merrow;
        aaa->GetRegions().Fetch(1, false)->GetAssetsProduction(false, merrow);
        EXPECT_EQ(merrow[astConscripts], 0);
    }
}
