// The terrains closed to an element as a set (TSubUnit::BlockedTerrainSet)
// against the plain marks of MarkBlockedTerrains, and the cargo weights of a
// stack whose terrain table is too large for a set. Over the eight-region map
// of the stack tests with four terrains (two of land, two of water) whose day
// costs mix possible, impossible and below-one values by weather and move
// type.
#include "world/StackWorldTest.h"

#include "database/UModel.h"
#include "database/UStrucDef.h"
#include "forces/USubUnit.h"
#include "support/TestSupport.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t RiverOrder = 21;

class BlockedTerrainSetTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        for (int32_t kind : {0, 1}) {
            auto terrain = std::make_unique<TTerrainDef>();
            terrain->Kind = kind;
            Terrains->Add(std::move(terrain));
        }
        FillCosts(*Terrains, 0);
        Army = StackOf(Human, 2, {Brigade});
        Soldier = Army->GetUnit(0)->GetSubUnit(0);
        Loose = TSubUnit::Create(nullptr, Rec(LineInf));
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = City\r\nKind = 2\r\nIsCityScape = 1\r\nMaxLevel = 10\r\n");
        Dir.Write("Structures/s1.str", "UID = 1\r\nName = Mill\r\nKind = 2\r\nMaxLevel = 10\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        BuildIn(Army->StartSubSpace);
        ClearLog();
    }
    void TearDown() override {
        UStrucDef::StrucDefs = nullptr;
        Loose.reset();
        StackWorldTest::TearDown();
    }

    // Day costs that differ by terrain, weather row and move type; the seed
    // shifts them all.
    static void FillCosts(TTerrainDefs& terrains, int32_t seed) {
        constexpr int32_t costs[] = {3000, 5, 0, 3001, 2999, 3000};
        for (int32_t t = 0; t < terrains.Count(); ++t)
            for (size_t w = 0; w < UTerrainDef::WeatherCount; ++w)
                for (size_t m = 0; m < UTerrainDef::MoveTypeCount; ++m)
                    terrains.Item(t)->DayCost[w][m] = costs[(size_t(t + seed) * 7 + w * 3 + m * 5) % 6];
    }

    // A structure in the region, of definition 1 (no city scape).
    void BuildIn(int32_t region) {
        TRegion* record = Human->GetRegions().Fetch(region, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(1, Human->UID, rec);
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_TRUE(record->AddStructure(structure));
        ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
        ASSERT_EQ(World.RegionCmns()->Get(region)->Structures.Count(), 1);
    }
    // The definition of the structure in the army's region: 0 a city scape,
    // 1 none, out of range logged where the city scape is looked up.
    void SetStructureDef(int32_t defUID) {
        World.RegionCmns()->Get(Army->StartSubSpace)->Structures.Get(0)->DefUID = defUID;
        ASSERT_EQ(World.RegionCmns()->HasCityScape(Army->StartSubSpace), defUID == 0);
        ClearLog();
    }

    // The line infantry (weight 3) and the wagons (weight 5) on land, by
    // move types 1 and 3; the wagons' model.
    static TModel* SetInfantryAndWagons() {
        TModel* infantry = UModels::Models->Get(LineInf);
        TModel* wagons = UModels::Models->Get(Wagons);
        infantry->ModelKind = wagons->ModelKind = 0;
        infantry->MoveType = 1;
        wagons->MoveType = 3;
        infantry->Weight = 3;
        wagons->Weight = 5;
        return wagons;
    }

    // The set of the element against its plain marks, the log lines of both
    // included.
    void ExpectSetOfMarks(TSubUnit& element, int32_t weather, const std::string& label) {
        const size_t terrains = size_t(Terrains->Count());
        std::vector<int8_t> marks(terrains, -1);
        element.MarkBlockedTerrains(weather, marks);
        const std::vector<std::string> plainLog = Log();
        ClearLog();
        const uint64_t set = element.BlockedTerrainSet(weather);
        EXPECT_EQ(Log(), plainLog) << label;
        ClearLog();
        if (terrains < 64) EXPECT_EQ(set >> terrains, 0u) << label;
        for (size_t t = 0; t < terrains; ++t)
            EXPECT_EQ(((set >> t) & 1) == 1, marks[t] == 1) << label << " terrain " << t;
    }

    TGroup* Army = nullptr;
    TSubUnit* Soldier = nullptr;
    std::unique_ptr<TSubUnit> Loose;
    std::unique_ptr<TStrucDefs> StrucDefs;
};

TEST_F(BlockedTerrainSetTest, TheSetHoldsTheTerrainsTheElementIsMarkedClosedFrom) {
    TModel* model = UModels::Models->Get(LineInf);
    // Each table: the loaded one, the same edited in place, the same with a
    // fifth terrain, and a new database of six terrains in its stead.
    std::unique_ptr<TTerrainDefs> replaced;
    for (int32_t table = 0; table < 4; ++table) {
        if (table == 1) FillCosts(*Terrains, 1);
        if (table >= 2) {
            if (table == 3) {
                replaced = std::move(Terrains); // kept alive: no address of it is reused
                Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
                Terrains->Item(1)->Kind = 2;
                UTerrainDef::TerrainDefs = Terrains.get();
            }
            while (Terrains->Count() < table + 3) {
                auto terrain = std::make_unique<TTerrainDef>();
                terrain->Kind = Terrains->Count() % 2;
                Terrains->Add(std::move(terrain));
            }
            FillCosts(*Terrains, table * 2);
        }
        for (const bool city : {false, true}) {
            SetStructureDef(city ? 0 : 1);
            for (const int32_t kind : {0, 2})
                for (int32_t moveType = 0; moveType < UTerrainDef::MoveTypeCount; ++moveType)
                    for (const int32_t shallow : {0, 1, 2}) // none, the river mark, the stack's river order
                        for (const int32_t weather : {-1, 0, 1, 2, 3, 4, 5, 7, -3}) {
                            model->ModelKind = kind;
                            model->MoveType = moveType;
                            Soldier->RiverMark = shallow == 1;
                            Loose->RiverMark = shallow != 0;
                            Army->SpecOrders.Clear();
                            if (shallow == 2) Army->SpecOrders.AddValue(RiverOrder);
                            const std::string label = "table " + std::to_string(table) + " city " +
                                                      std::to_string(city) + " kind " + std::to_string(kind) +
                                                      " move type " + std::to_string(moveType) + " shallow " +
                                                      std::to_string(shallow) + " weather " + std::to_string(weather);
                            ExpectSetOfMarks(*Soldier, weather, label + " in a unit");
                            ExpectSetOfMarks(*Loose, weather, label + " alone");
                        }
        }
    }
    Army->SpecOrders.Clear();
}

TEST_F(BlockedTerrainSetTest, EveryTerrainUpToAFullSetKeepsItsOwnBit) {
    // Land terrains only, the element alone (nothing may open a closed one):
    // the set is the terrains whose own cost is impossible, at every count up
    // to the 64 a set holds, and follows costs edited in place.
    TModel* model = UModels::Models->Get(LineInf);
    model->ModelKind = 0;
    model->MoveType = 2;
    Loose->RiverMark = false;
    for (int32_t t = 0; t < Terrains->Count(); ++t) Terrains->Item(t)->Kind = 0;
    // Which terrains a pattern closes: every third, every one, none, the odd ones.
    const auto closes = [](int32_t pattern, int32_t t) {
        switch (pattern) {
        case 0: return t % 3 == 1;
        case 1: return true;
        case 2: return false;
        default: return t % 2 == 1;
        }
    };
    for (const int32_t count : {1, 2, 3, 4, 5, 7, 8, 9, 31, 33, 62, 63, 64}) {
        while (Terrains->Count() > count) Terrains->Delete(Terrains->Count() - 1);
        while (Terrains->Count() < count) Terrains->Add(std::make_unique<TTerrainDef>());
        for (int32_t pattern = 0; pattern < 4; ++pattern) {
            uint64_t expected = 0;
            for (int32_t t = 0; t < count; ++t) {
                const bool closed = closes(pattern, t);
                for (auto& row : Terrains->Item(t)->DayCost) {
                    row.fill(closed ? 2 : 3000); // the other move types the other way
                    row[2] = closed ? 3000 + t : 2999 - t;
                }
                if (closed) expected |= uint64_t(1) << t;
            }
            for (const int32_t weather : {0, 4}) {
                const std::string label = "count " + std::to_string(count) + " pattern " +
                                          std::to_string(pattern) + " weather " + std::to_string(weather);
                EXPECT_EQ(Loose->BlockedTerrainSet(weather), expected) << label;
                ExpectSetOfMarks(*Loose, weather, label);
            }
        }
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(BlockedTerrainSetTest, MoveTypesOutOfRangeAndUnquietCityScapesAreLoggedAsByTheMarks) {
    TModel* model = UModels::Models->Get(LineInf);
    model->ModelKind = 0;
    SetStructureDef(99);
    for (const int32_t moveType : {-1, 14, 0, 3})
        for (const int32_t weather : {-1, 0, 3}) {
            model->MoveType = moveType;
            ExpectSetOfMarks(*Soldier, weather, "move type " + std::to_string(moveType) + " weather " +
                                                    std::to_string(weather));
        }
    // The city scape was asked for, and its faulty definition logged.
    model->MoveType = 0;
    std::vector<int8_t> marks(size_t(Terrains->Count()));
    Soldier->MarkBlockedTerrains(0, marks);
    EXPECT_FALSE(Log().empty());
}

TEST_F(BlockedTerrainSetTest, TheStacksMoveClassesShareItsCityScapeWhereLookingItUpIsSilent) {
    // The brigade (three line infantry, weight 3 each) and a train (two
    // wagons, weight 5 each) go by move types 1 and 3: the land terrain 0 is
    // closed to both in every weather but 3, which a city scape opens. Each
    // structure definition of the region: a city scape, none, and one out of
    // range, whose look-up logs. The weights and the log lines are those of
    // each class's first element asked alone, and follow the structure
    // changing between two calls.
    USettings::FullDebug = true;
    SetInfantryAndWagons();
    for (int32_t t = 0; t < Terrains->Count(); ++t)
        for (size_t w = 0; w < UTerrainDef::WeatherCount; ++w) {
            Terrains->Item(t)->DayCost[w].fill(2);
            if (t == 0 && w != 3) Terrains->Item(t)->DayCost[w][1] = Terrains->Item(t)->DayCost[w][3] = 3000;
        }
    std::unique_ptr<TUnit> train = FilledUnit(Train, "Baggage");
    TSubUnit* wagon = train->GetSubUnit(0);
    ASSERT_TRUE(Army->AddUnit(train, 1));
    Soldier = Army->GetUnit(0)->GetSubUnit(0)->ModelUID == LineInf ? Army->GetUnit(0)->GetSubUnit(0)
                                                                    : Army->GetUnit(1)->GetSubUnit(0);
    Soldier->RiverMark = wagon->RiverMark = false;
    struct Case {
        int32_t StructureDef;
        int32_t Weight; // on terrain 0
    };
    for (const Case& c : {Case{0, 0}, Case{1, 19}, Case{99, 19}, Case{0, 0}, Case{99, 19}, Case{1, 19}}) {
        SCOPED_TRACE("structure definition " + std::to_string(c.StructureDef));
        World.RegionCmns()->Get(Army->StartSubSpace)->Structures.Get(0)->DefUID = c.StructureDef;
        const int32_t weather = 0;
        ClearLog();
        const uint64_t soldierSet = Soldier->BlockedTerrainSet(weather);
        const uint64_t wagonSet = wagon->BlockedTerrainSet(weather);
        const std::vector<std::string> alone = Log();
        EXPECT_EQ(soldierSet & 1, c.Weight == 0 ? 0u : 1u);
        EXPECT_EQ(wagonSet & 1, c.Weight == 0 ? 0u : 1u);
        ClearLog();
        Army->CalcWeightPerTerrain();
        EXPECT_EQ(Log(), alone);
        EXPECT_EQ(Army->GetCargoWeightForTerrain(0), c.Weight);
        for (int32_t t = 1; t < Terrains->Count(); ++t) EXPECT_EQ(Army->GetCargoWeightForTerrain(t), 0) << t;
    }
}

TEST_F(BlockedTerrainSetTest, TheCargoWeightsAreThoseOfEachElementAskedAlone) {
    // Three move classes that share some closed terrains and not others (the
    // brigade, a river-marked soldier of it, the wagons), over ten terrains
    // of land and water, with and without the stack's river order and a city
    // scape: each terrain carries the weights of the elements closed from it
    // when each is asked alone, whatever the classes hold in common.
    while (Terrains->Count() < 10) {
        auto terrain = std::make_unique<TTerrainDef>();
        terrain->Kind = Terrains->Count() % 3 == 0 ? 0 : 1;
        Terrains->Add(std::move(terrain));
    }
    TModel* wagons = SetInfantryAndWagons();
    std::unique_ptr<TUnit> train = FilledUnit(Train, "Baggage");
    ASSERT_TRUE(Army->AddUnit(train, 1));
    std::vector<TSubUnit*> elements;
    for (int32_t u = 0; u < Army->Count(); ++u)
        for (int32_t e = 0; e < Army->GetUnit(u)->Count(); ++e) elements.push_back(Army->GetUnit(u)->GetSubUnit(e));
    for (int32_t seed = 0; seed < 6; ++seed)
        for (const bool city : {false, true})
            for (const bool riverOrder : {false, true})
                for (const bool marked : {false, true})
                    for (const int32_t wagonWeight : {5, -999}) {
                        SCOPED_TRACE("seed " + std::to_string(seed) + " city " + std::to_string(city) + " order " +
                                     std::to_string(riverOrder) + " marked " + std::to_string(marked) +
                                     " wagons " + std::to_string(wagonWeight));
                        FillCosts(*Terrains, seed);
                        SetStructureDef(city ? 0 : 1);
                        Army->SpecOrders.Clear();
                        if (riverOrder) Army->SpecOrders.AddValue(RiverOrder);
                        for (TSubUnit* element : elements) element->RiverMark = false;
                        Soldier->RiverMark = marked;
                        wagons->Weight = wagonWeight;
                        std::vector<int32_t> expected(size_t(Terrains->Count()), 0);
                        for (size_t t = 0; t < expected.size(); ++t)
                            for (TSubUnit* element : elements) {
                                if (((element->BlockedTerrainSet(0) >> t) & 1) == 0) continue;
                                const int32_t weight = element->GetModel()->Weight;
                                if (weight == -999) {
                                    expected[t] = INT32_MAX;
                                    break;
                                }
                                expected[t] += weight;
                            }
                        Army->CalcWeightPerTerrain();
                        for (size_t t = 0; t < expected.size(); ++t)
                            EXPECT_EQ(Army->GetCargoWeightForTerrain(int32_t(t)), expected[t]) << "terrain " << t;
                    }
    Army->SpecOrders.Clear();
    EXPECT_TRUE(Log().empty());
}

TEST_F(BlockedTerrainSetTest, AStackOfMoreTerrainsThanASetHoldsCarriesTheWeightsOfTheMarks) {
    // Terrains 64 and on are closed to the brigade, the rest open to all.
    while (Terrains->Count() < TSubUnit::BlockedSetTerrains + 6) {
        auto terrain = std::make_unique<TTerrainDef>();
        terrain->Kind = 0;
        Terrains->Add(std::move(terrain));
    }
    TModel* model = UModels::Models->Get(LineInf);
    model->MoveType = 1;
    model->Weight = 3;
    for (int32_t t = 0; t < Terrains->Count(); ++t)
        for (auto& row : Terrains->Item(t)->DayCost) {
            row.fill(2);
            row[1] = t >= TSubUnit::BlockedSetTerrains ? 3000 : 2;
        }
    Army->Update(1);
    for (int32_t t = 0; t < Terrains->Count(); ++t)
        EXPECT_EQ(Army->GetCargoWeightForTerrain(t), t >= TSubUnit::BlockedSetTerrains ? 9 : 0) << t;
    EXPECT_TRUE(Log().empty());
}

} // namespace
