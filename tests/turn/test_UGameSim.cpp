// The world root creates the databases it owns in their order, makes the
// global ones known, and frees them with itself.
#include "core/LogLines.h"
#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UMerchandise.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "support/TestSupport.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Points the global folders, the area list and the logger at objects this fixture owns, so a world
// root built in a test reads only the definitions that test writes. TearDown undoes this while Dir
// and Areas still exist, since the globals would otherwise outlive what they refer to.
class GameSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log goes to a file in Dir because the creation order is later read back from it.
        TestSupport::ResetLogger(Dir.File("main.txt"));
        TFileParser::Release();
        UGlobVar::MerchandisesFolder = Dir.File("Merchandises");
        UGlobVar::ModelsFolder = Dir.File("Models");
        UGlobVar::UnitsFolder = Dir.File("Units");
        // The other databases read an empty folder, wherever the tests run.
        std::filesystem::create_directories(Dir.File("Empty"));
        // The list holds pointers to the global strings, so assigning through them changes the
        // globals themselves; TearDown clears the same set. A folder added to OtherFolders is
        // thereby both set and reset.
        for (std::string* folder : OtherFolders()) *folder = Dir.File("Empty");
        UArea::Areas = &Areas;
    }
    void TearDown() override {
        UArea::Areas = nullptr;
        UGlobVar::MerchandisesFolder.clear();
        UGlobVar::ModelsFolder.clear();
        UGlobVar::UnitsFolder.clear();
        for (std::string* folder : OtherFolders()) folder->clear();
        // The asset index is global too: -1 in each slot keeps one test's merchandise numbers from
        // reaching the next.
        UMerchandise::AssetMercIndex.fill(-1);
        TestSupport::ResetLogger();
        TFileParser::Release();
    }

    static std::vector<std::string*> OtherFolders() {
        using namespace UGlobVar;
        return {&EthnicsFolder,  &ReligionsFolder,  &RulersFolder,         &MapAleasFolder,
                &AIAgentsFolder, &FacModsFolder,    &FacAttribsFolder,     &FacAttOverrideFolder,
                &RgnDecisionsFolder, &WeathersFolder};
    }

    TestSupport::TTempDir Dir;
    TAreas Areas;
};

} // namespace

TEST_F(GameSimTest, TheWorldRootOwnsItsDatabases) {
    Dir.Write("Merchandises/m0.mer", "UID = 0\r\nKind = 1\r\nPrice = 2\r\nAttributes = *MoneyAsset*\r\n");
    Dir.Write("Models/m0.mdl", "UID = 0\r\nName = Line\r\nMoney = 4\r\n");
    Dir.Write("Units/u0.uni", "UID = 0\r\nName = Brigade\r\nModelType0 = 0|3\r\n");
    {
        // The inner block ends the world's life before the checks for null below, which prove that
        // its destructor also resets the global pointers.
        TGameSim world(TGameSim::CreateWorld);
        ASSERT_NE(world.Merchandises(), nullptr);
        EXPECT_EQ(world.Merchandises()->Count(), 1);
        ASSERT_NE(UModels::Models, nullptr);
        ASSERT_NE(UUnitDef::ListUnitDefs, nullptr);
        // The unit types find their models through the global database.
        TAssetRec cost;
        // Unit type 0 lists model 0 with a count of 3, and that model costs 4 money, so the cost
        // is 3 * 4 = 12. This needs the merchandise, models and unit types all loaded and linked.
        EXPECT_EQ(UUnitDef::ListUnitDefs->Get(0)->GetCost(0, cost), 12);
        EXPECT_EQ(UModels::Models->Get(0)->CostList.Serialize(), "0|4|");
    }
    EXPECT_EQ(UModels::Models, nullptr);
    EXPECT_EQ(UUnitDef::ListUnitDefs, nullptr);

    // Merchandise, models, unit types, the weather, then the political
    // databases and the agenda definitions, in that order (the rulers are
    // read only with the diplomacy rules on).
    std::vector<std::string> firstWords;
    // The compared word starts at column 13 of a log body and ends before the next blank, hence
    // the subtraction of 13 to turn a position into a length. Critical and MessageDlg lines are
    // left out, as they don't mark a creation step.
    for (const std::string& line : LogLines::Bodies(Dir.File("main.txt")))
        if (line.find("[Critical ]") == std::string::npos && line.find("MessageDlg") == std::string::npos)
            firstWords.push_back(line.substr(13, line.find(' ', 13) - 13));
    // The whole list is compared, so a database that is added, dropped or moved in the creation
    // order fails here.
    EXPECT_EQ(firstWords, (std::vector<std::string>{"TMerchandises.LoadFromFile", "TListModels.Create",
                                                    "TListUnitDefs.Create", "TWeather.Create",
                                                    "TEthnics.LoadFromFile", "TReligions.LoadFromFile",
                                                    "TAgendaDefs.LoadFromFile", "TMapAleaDefs.LoadFromFile",
                                                    "TAIAgentDefs.LoadFromFile",
                                                    "TFactionMods.LoadFromFile", "TFacAttribDefs.LoadFromFile",
                                                    "TFacAttribsOverride.LoadFromFile",
                                                    "TRgnDecisionDefs.LoadFromFile"}));
}

TEST_F(GameSimTest, AWorldRootOfFieldsOnlyCreatesNothing) {
    // Without the CreateWorld argument the databases stay null, while plain fields still get their
    // starting values, such as 100 for the supply modifier.
    TGameSim world;
    EXPECT_EQ(world.Merchandises(), nullptr);
    EXPECT_EQ(world.GlobSupplyProdMod, 100);
    EXPECT_FALSE(world.TutorialScenario);
    EXPECT_EQ(UModels::Models, nullptr);
}
