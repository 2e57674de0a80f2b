// Sieges of a faction's region records and crossings cut by hostile fleets,
// over the eight-region map of the stack tests: regions 2 and 3 are joined
// by a river mouth (crossing terrain 21) and both border region 6, coastal
// water (terrain 13). Simple loyalty is off and diplomacy mode 0 on, so the
// two factions are hostile to each other.
#include "world/StackWorldTest.h"

#include "database/UStrucDef.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t Warships = 7;
constexpr int32_t Squadron = 5;

class SiegeAndStraitTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        Model(Warships, "Name = Frigates\r\nFamily = 93\r\nIsSupport = 0\r\nHits = 4\r\nCohesion = 50\r\n"
                        "Move Type = 7\r\n");
        LoadModels();
        Unit(Squadron, "Name = Frigate Squadron\r\nModelType0 = 7|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Fort\r\nKind = 1\r\nMaxLevel = 3\r\nDayCost = 30\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        for (int32_t uid = 2; uid <= 21; ++uid) {
            auto terrain = std::make_unique<TTerrainDef>();
            terrain->UID = uid;
            terrain->Kind = uid == 13 ? 1 : 0;
            terrain->IsCrossing = uid == 21;
            Terrains->Add(std::move(terrain));
        }
        Regions->Get(6)->SetTerrainType(13);
        Link(2, 3, 21);
        Link(2, 6, -1);
        Link(3, 6, -1);
        Saved = {USettings::rulSimpleLoyalty, USettings::rulDiplomacyMode};
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 0;
        for (const TFaction* faction : {Human, Computer})
            World.RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::rulDiplomacyMode = Saved.Mode;
        World.LoyaltyRule = false;
        UStrucDef::StrucDefs = nullptr;
        StackWorldTest::TearDown();
    }
    void Link(int32_t a, int32_t b, int32_t crossing) const {
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            TRegionLinks& links = Regions->Get(from)->Links;
            links.Get(links.AddLink(to))->LinkTerrain = crossing;
        }
    }
    TRegion* Record(TFaction* faction, int32_t region) const { return faction->GetRegions().Fetch(region, true); }
    // The faction's record of the region with a fort of its own.
    TRegion* FortRecord(TFaction* faction, int32_t region) const {
        TRegion* record = Record(faction, region);
        TStructureStruc rec;
        UStructures::InitStructureStruc(0, faction->UID, rec);
        std::unique_ptr<TStructure> fort = TStructure::Create(&record->GetStructures(), rec);
        record->AddStructure(fort);
        return record;
    }
    void Rebuild() const { World.RegionCmns()->BaseUpdates(); }

    std::unique_ptr<TStrucDefs> StrucDefs;
    struct {
        bool SimpleLoyalty;
        int32_t Mode;
    } Saved{};
};

TEST_F(SiegeAndStraitTest, AnUndefendedRegionWithHostileCombatStacksOfItsDomainIsBesieged) {
    TRegion* held = Record(Human, 3);
    Rebuild();
    EXPECT_FALSE(held->IsBesieged(false, true)); // nobody there
    TGroup* enemy = StackOf(Computer, 3, {Brigade});
    TGroup* fleet = StackOf(Computer, 3, {Squadron}); // not of a land region's domain
    Rebuild();
    EXPECT_TRUE(held->IsBesieged(false, false));
    enemy->SetPosture(2); // passive
    EXPECT_FALSE(held->IsBesieged(false, false));
    enemy->SetPosture(0);
    TGroup* own = StackOf(Human, 3, {Brigade});
    Rebuild();
    struct Case {
        int32_t InCity, Posture;
        bool Besieged;
    } const cases[] = {
        {0, 0, false}, // an own combat stack holds the ground
        {1, 0, true},  // inside the structures it does not
        {0, 2, true},  // nor when passive
    };
    for (const Case& c : cases) {
        own->SetInCity(c.InCity);
        own->SetPosture(c.Posture);
        EXPECT_EQ(held->IsBesieged(false, false), c.Besieged) << c.InCity << " " << c.Posture;
        EXPECT_TRUE(held->IsBesieged(false, true)); // ignoring own stacks
    }
    EXPECT_NE(fleet, nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SiegeAndStraitTest, ADisloyalRegionHeldOnlyByALoneLeaderIsBesiegedUnderTheLoyaltyRule) {
    TRegion* held = Record(Human, 3);
    StackOf(Human, 3, {LoneGeneral});
    Rebuild();
    World.LoyaltyRule = true;
    struct Case {
        int32_t Loyalty;
        bool LoyaltyFlag, Besieged;
    } const cases[] = {{40, true, true}, {51, true, false}, {40, false, false}};
    for (const Case& c : cases) {
        held->SetLoyalty(c.Loyalty);
        EXPECT_EQ(held->IsBesieged(c.LoyaltyFlag, false), c.Besieged) << c.Loyalty << " " << c.LoyaltyFlag;
    }
    held->SetLoyalty(40);
    StackOf(Human, 3, {Brigade});
    Rebuild();
    EXPECT_FALSE(held->IsBesieged(true, false)); // troops hold it
    World.LoyaltyRule = false;
    EXPECT_FALSE(held->IsBesieged(true, false));
    EXPECT_TRUE(Log().empty());
}

TEST_F(SiegeAndStraitTest, TheRebuildMarksBesiegedRecordsThatHoldStructures) {
    TRegion* held = FortRecord(Human, 3);
    ASSERT_EQ(held->GetStructures().Count(), 1);
    TRegion* open = Record(Human, 4);
    StackOf(Computer, 3, {Brigade});
    StackOf(Computer, 4, {Brigade});
    Rebuild();
    EXPECT_TRUE(held->Besieged);
    EXPECT_TRUE(open->IsBesieged(false, false));
    EXPECT_FALSE(open->Besieged); // nothing to besiege
    StackOf(Human, 3, {Brigade});
    World.RegionCmns()->Update(3, 4);
    EXPECT_FALSE(held->Besieged);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SiegeAndStraitTest, HostileFleetsBesideACrossingCutItOnSomeTurns) {
    TGroup* own = StackOf(Human, 2, {Brigade});
    TGroup* fleet = StackOf(Computer, 6, {Squadron});
    TGroup* idle = StackOf(Computer, 6, {Squadron, Squadron});
    idle->SetPosture(2); // passive: does not count
    StackOf(Human, 6, {Squadron, Squadron}); // own ships do not count either
    Rebuild();
    // Draw = max(|turn|, 1) x 3 x 4 x 7 mod 100: 84, 36, 84, 92 for turns 1, 4, 0, 13.
    struct Case {
        int32_t Turn, Ships;
        bool Cut;
    } const cases[] = {
        {1, 2, false}, {4, 2, true}, {-4, 2, true}, {0, 2, false}, // chance 2 x 23 = 46
        {1, 4, true},  {13, 4, false},                              // chance min(92, 90)
    };
    for (const Case& c : cases) {
        while (fleet->Count() * 2 < c.Ships)
            fleet->CreateUnit(Squadron, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1);
        World.CurrentTurn = c.Turn;
        EXPECT_EQ(Human->IsLinkCut(2, 3), c.Cut) << c.Turn << " " << c.Ships;
        EXPECT_EQ(Human->IsLinkCut(3, 2), c.Cut) << c.Turn << " " << c.Ships;
        EXPECT_FALSE(Human->IsLinkCut(2, 6)); // no crossing
        Human->BuildPFLinks();
        EXPECT_EQ(Human->LinkingExsts(2, 3), !c.Cut) << c.Turn << " " << c.Ships;
        EXPECT_TRUE(Human->LinkingExsts(2, 6));
    }
    EXPECT_NE(own, nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SiegeAndStraitTest, TheBuiltLinksAreThoseTheCrossingTestLeavesUncutDuplicatesIncluded) {
    // Region 2 leads to 3 over the strait and then a second time without a
    // crossing; region 3 leads to 2 first without one and then over the
    // strait. The crossing test reads a region's first link to another: 2
    // to 3 is cut on some turns whatever its second link, 3 to 2 never.
    TRegionLinks& second = Regions->Get(2)->Links;
    second.AddLink(3);
    TRegionLinks& third = Regions->Get(3)->Links;
    third.Clear();
    third.AddLink(2);
    third.AddLink(6);
    third.Get(third.AddLink(2))->LinkTerrain = 21;
    StackOf(Human, 2, {Brigade}); // a faction without stacks links nothing
    StackOf(Computer, 6, {Squadron});
    Rebuild();
    int32_t cuts = 0;
    for (const int32_t turn : {1, 4, -4, 0, 13}) {
        World.CurrentTurn = turn;
        Human->BuildPFLinks();
        const bool cut = Human->IsLinkCut(2, 3);
        cuts += cut ? 1 : 0;
        EXPECT_EQ(Human->LinkingExsts(2, 3), !cut) << turn;
        EXPECT_FALSE(Human->IsLinkCut(3, 2)) << turn;
        EXPECT_TRUE(Human->LinkingExsts(3, 2)) << turn;
        for (const auto& [a, b] : {std::pair{2, 6}, std::pair{6, 2}, std::pair{3, 6}, std::pair{6, 3}})
            EXPECT_TRUE(Human->LinkingExsts(a, b)) << turn << " " << a << " " << b;
    }
    EXPECT_EQ(cuts, 2); // turns 4 and -4
    EXPECT_TRUE(Log().empty());
}

// The day's closing update of the regions stacks left and entered names a
// region as often as stacks passed through it; each region is updated once
// and ends as the update of every entry leaves it, with the same log.
TEST_F(SiegeAndStraitTest, UpdatingEachListedRegionOnceEndsAsUpdatingEveryEntry) {
    TRegion* held = FortRecord(Human, 3);
    ASSERT_EQ(held->GetStructures().Count(), 1);
    Record(Computer, 5)->SetControl(40);
    Rebuild();
    // Stacks come and go while the commons are not updated: they are stale.
    TRegionCmns& commons = *World.RegionCmns();
    commons.UpdatesSuspended = true;
    StackOf(Computer, 3, {Brigade});
    StackOf(Computer, 4, {Brigade, Brigade});
    StackOf(Human, 4, {Brigade});
    StackOf(Human, 5, {LoneGeneral});
    Record(Human, 5)->SetControl(60);
    commons.UpdatesSuspended = false;
    struct TState {
        std::vector<std::vector<const void*>> Lists;
        std::vector<std::vector<int32_t>> Presence;
        std::vector<const TFaction*> Owners;
        std::vector<int32_t> Records;
        bool operator==(const TState&) const = default;
    };
    const auto state = [&] {
        TState result;
        for (int32_t r = 0; r < commons.Count(); ++r) {
            const TRegionCmn* common = commons.Get(r);
            std::vector<const void*> items;
            for (int32_t i = 0; i < common->Groups.Count(); ++i) items.push_back(common->Groups.Get(i));
            for (int32_t i = 0; i < common->Structures.Count(); ++i) items.push_back(common->Structures.Get(i));
            result.Lists.push_back(items);
            std::vector<int32_t> presence;
            for (int32_t i = 0; i < common->Presence.Count(); ++i) {
                const TRegionInfos& infos = *common->Presence.Get(i);
                presence.insert(presence.end(), {infos.RegionUID, infos.Faction->UID, infos.Control, infos.Loyalty});
            }
            result.Presence.push_back(presence);
            result.Owners.push_back(common->Owner);
        }
        for (TFaction* faction : {Human, Computer}) {
            const TListRegions& records = faction->GetRegions();
            for (int32_t i = 0; i < records.Count(); ++i)
                result.Records.insert(result.Records.end(), {records.Get(i)->UID, records.Get(i)->Besieged ? 1 : 0});
        }
        return result;
    };
    const TState stale = state();
    // An unknown region is logged at each of its places.
    USettings::FullDebug = true;
    const std::vector<int32_t> touched = {3, 4, 4, 3, 99, 5, 4, 99, 5};
    for (const int32_t region : touched) commons.Update(region, 16);
    const TState everyEntry = state();
    const std::vector<std::string> everyEntryLog = Log();
    EXPECT_NE(everyEntry, stale);
    EXPECT_TRUE(held->Besieged);
    EXPECT_EQ(everyEntryLog.size(), 2u);

    // The same stale lists again (the records the first pass made stay).
    for (const int32_t region : {3, 4, 5}) {
        TRegionCmn* common = commons.Get(region);
        common->Groups.Clear();
        common->Structures.Clear();
        common->Presence.Clear();
        common->Owner = nullptr;
    }
    held->Besieged = false;
    ClearLog();
    commons.UpdateOnce(touched, 16);
    EXPECT_EQ(state(), everyEntry);
    EXPECT_EQ(Log(), everyEntryLog);
}

} // namespace
