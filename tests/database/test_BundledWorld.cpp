// The bundled module's merchandise, element models and unit types load
// cleanly and hold the forces the module describes.
#include "DbTest.h"

#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UMerchandise.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "platform/UPlatApp.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

const std::string Module = TestSupport::SourceDir() + "/modules/MOX";

class BundledWorldTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TFileParser::MakeAliases(Module + "/Aliases", UFileParser::AliasMarker);
        Areas = std::make_unique<TAreas>(Module + "/GameData/Areas.ini", Module + "/GameData/AreasExtInfos.ini");
        UArea::Areas = Areas.get();
        Abilities = std::make_unique<TAbiDefs>(Module + "/GameData/Abilities");
        UAbiDef::AbiDefs = Abilities.get();
        USettings::FullDebug = true; // data faults are errors, and models without AI role suspicious
        ClearLog();
    }
    void TearDown() override {
        UUnitDef::ListUnitDefs = nullptr;
        UModels::Models = nullptr;
        UAbiDef::AbiDefs = nullptr;
        UArea::Areas = nullptr;
        UMerchandise::AssetMercIndex.fill(-1);
        DbTest::TearDown();
    }
    // Nothing logged but the summary lines: no correction, however mild.
    void ExpectNoFault() const {
        for (const auto& line : Log()) EXPECT_NE(line.find(" loaded, "), std::string::npos) << line;
        EXPECT_FALSE(UPlatApp::TerminateRequested());
    }

    std::unique_ptr<TAreas> Areas;
    std::unique_ptr<TAbiDefs> Abilities;
};

} // namespace

TEST_F(BundledWorldTest, EveryAssetHasItsMerchandise) {
    TMerchandises mercs(Module + "/GameData/Merchandises");
    ExpectNoFault();
    for (int32_t entry = 0; entry < UMerchandise::AssetTagCount; ++entry)
        EXPECT_NE(UMerchandise::AssetMercIndex[size_t(entry)], -1) << UMerchandise::AssetTags[entry];
    EXPECT_EQ(mercs.GetMoneyMerc()->Name, "Money");
    // Food, goods and luxuries share out the population's demand.
    std::map<int32_t, int32_t> demand;
    for (int32_t i = 0; i < mercs.Count(); ++i)
        if (mercs.Get(i)->Kind <= 2) demand[mercs.Get(i)->Kind] += mercs.Get(i)->PercentUse;
    EXPECT_EQ(demand, (std::map<int32_t, int32_t>{{0, 100}, {1, 100}, {2, 100}}));
    const TMerchandise* grain = mercs.GetByAttribute("*PreservedFood*");
    ASSERT_NE(grain, nullptr);
    EXPECT_EQ(mercs.Get(grain->ConvertToMerc), mercs.GetSupplyMerc());
}

TEST_F(BundledWorldTest, ModelsAndUnitTypes) {
    TMerchandises mercs(Module + "/GameData/Merchandises");
    TModels models(Module + "/GameData/Models");
    UModels::Models = &models;
    TListUnitDefs units(Module + "/GameData/Units");
    ExpectNoFault();
    ASSERT_GE(models.Count(), 20);
    ASSERT_GE(units.Count(), 15);

    // The line regiments of both nations come from one template, and the
    // line upgrades to rifles.
    const TModel& line = *models.Get(5);
    for (int32_t uid : {6, 7, 22}) {
        const TModel& regiment = *models.Get(uid);
        EXPECT_EQ(regiment.Family, line.Family);
        EXPECT_EQ(regiment.Hits, line.Hits);
        EXPECT_EQ(regiment.CustomNames.GetCount() > 0, true);
        EXPECT_EQ(models.GetLastTechModel(models.Get(uid))->Name, "Rifle Infantry") << uid;
    }
    EXPECT_EQ(models.Get(6)->NationTag, "AAA");
    EXPECT_EQ(models.Get(7)->NationTag, "BBB");
    EXPECT_EQ(line.DateOut, "1870/12/31");

    bool leader = false, naval = false, air = false, supply = false, ability = false;
    for (int32_t uid = 0; uid < models.Count(); ++uid) {
        const TModel& m = *models.Get(uid);
        leader = leader || m.IsLeader();
        naval = naval || m.ModelKind == 2;
        air = air || m.ModelSubKind == 1;
        supply = supply || m.Family == 72;
        for (int32_t i = 0; i < m.Abilities.Count(); ++i) {
            EXPECT_NE(m.Abilities.Get(i)->Def, nullptr);
            ability = true;
        }
        EXPECT_GE(m.CostList.GetCount(), 1) << m.Name; // everything has a price
    }
    EXPECT_TRUE(leader && naval && air && supply && ability);

    // Every unit type is made of models of the database, and its families
    // count the elements of its models.
    for (int32_t uid = 0; uid < units.Count(); ++uid) {
        TUnitDef& unit = *units.Get(uid);
        SCOPED_TRACE(unit.Name);
        ASSERT_GT(unit.Composition.GetCount(), 0);
        std::map<int32_t, int32_t> families;
        for (int32_t i = 0; i < unit.Composition.GetCount(); ++i) {
            const TModel* model = models.Get(unit.Composition.Keys.GetValue(i));
            ASSERT_NE(model, nullptr);
            families[model->Family] += unit.Composition.Values.GetValue(i);
        }
        for (const auto& [family, count] : families) EXPECT_EQ(unit.GetFamilyCount(family), count) << family;
        EXPECT_EQ(unit.GetFamilyTotal(), unit.GetElementCount());
        EXPECT_FALSE(unit.GetPictureSuffix().empty());
        EXPECT_LT(unit.Area, Areas->Count());
    }
    EXPECT_EQ(units.Get(5)->GetTypeName(), "Army_AsterLine.png");
    EXPECT_EQ(units.Get(15)->GetTypeName(), "Fleet_ShipOfTheLine.png");
    EXPECT_TRUE(units.Get(15)->DoubleLength);
    EXPECT_EQ(units.FindSingleModelDef(23), units.Get(18));
    // A headquarters element left alone finds a unit type of its own.
    EXPECT_EQ(units.FindSingleModelDef(16), units.Get(22));
    EXPECT_EQ(units.FindSingleModelDef(17), units.Get(23));
}
