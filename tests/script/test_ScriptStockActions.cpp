// Region stocks and productions, faction resources, national pools and
// engagement points changed by script lines.
#include "script/ScriptActionTest.h"

#include "core/UGlobProc.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks keywords that add signed amounts to region stocks, region productions and faction pools,
// each with its own floor. A test sets a known starting value, runs one script line through Act,
// then compares the error count, the new value and the last report line. Refused lines count an
// error, while some lines that do not apply are only reported as ignored, and the tests keep the
// two apart. Borea starts as the selected faction, and the static rule settings are restored after
// each test.
class ScriptStockActionsTest : public ScriptActionTest {
protected:
    void SetUp() override {
        // The national values kept as stocks of their merchandises.
        const char* const assets[] = {"*InflationAsset*", "*MoraleAsset*", "*ConscriptAsset*", "*EPAsset*"};
        // The file number and the UID run together from 2 to 5, so the inflation asset is UID 2
        // and the engagement points asset UID 5.
        for (int32_t i = 0; i < 4; ++i)
            Dir.Write("Merchandises/m" + std::to_string(i + 2) + ".mer", "UID = " + std::to_string(i + 2) +
                                                                             "\r\nName = Asset" + std::to_string(i) +
                                                                             "\r\nAttributes = " + assets[i] + "\r\n");
        // Called after the files are written, so that they are in place for whatever the base
        // set-up loads; Engine and Borea are used only after it.
        ScriptActionTest::SetUp();
        // The value under which ChangeSupply is accepted; with 1 the keyword is refused as not in
        // advanced supply.
        USettings::rulSupply = 2;
        Engine->SelectedFaction = Borea;
    }
    void TearDown() override {
        // Definitions a test loaded into a local are gone once its body ends, so the static
        // pointer must not keep pointing at them.
        UStrucDef::StrucDefs = nullptr;
        USettings::rulSupply = Saved.Supply;
        USettings::rulEngagementPts = Saved.EngagementPts;
        ScriptActionTest::TearDown();
    }
    // The script acts on Borea's own record of the region, but the stocks and productions are
    // checked on the common record, so that one is returned.
    TRegionCmn* Select(int32_t region) {
        Engine->SetSelectedRegion(Borea->GetRegions().Fetch(region, true));
        return Game->RegionCmns()->Get(region);
    }

    // Filled at construction, before SetUp changes rulSupply.
    struct {
        int32_t Supply = USettings::rulSupply, EngagementPts = USettings::rulEngagementPts;
    } Saved;
};

} // namespace

// The amounts are supply, ammunition and power in that order: 3 + 10 = 13, 7 + 0 = 7, and 2 - 5
// stops at 0.
TEST_F(ScriptStockActionsTest, ChangeSupplyAddsToTheStocksOfALandRegionUnderAdvancedSupply) {
    TRegionCmn* common = Select(3);
    common->SetSupplyStock(3);
    common->SetAmmoStock(7);
    common->SetPowerStock(2);
    EXPECT_EQ(Act("ChangeSupply = 10;0;-5"), 0);
    EXPECT_EQ(common->GetSupplyStock(), 13);
    EXPECT_EQ(common->GetAmmoStock(), 7);
    EXPECT_EQ(common->GetPowerStock(), 0);
    // Two lines for three amounts: a zero amount reports nothing.
    EXPECT_EQ(LinesWith("Stock in ").size(), 2u);
    EXPECT_TRUE(Reported("SupplyStock in  R3 set to 13"));
    EXPECT_EQ(Last(), "PowerStock in  R3 set to 0");
    const struct { const char* Line; int32_t Errors; const char* Text; } refused[] = {
        {"ChangeSupply = 1;2;x", 1, "=> Change Supply command One or more amount is not an integer"},
        {"ChangeSupply = 1;2", 1, "=> Change Supply command, erroneous number of params"},
    };
    // Neither line may apply its readable amounts; the supply stock is still 13 when it is checked
    // further down.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_TRUE(Reported(c.Text));
    }
    USettings::rulSupply = 1;
    EXPECT_EQ(Act("ChangeSupply = 10;0;0"), 1);
    EXPECT_EQ(Last(), "=> Change Supply command, not in advanced supply.");
    EXPECT_EQ(common->GetSupplyStock(), 13);
    USettings::rulSupply = 2;
    // Region 6 is water. The line is ignored with a report and no error, unlike the wrong supply
    // rule above.
    Select(6);
    EXPECT_EQ(Act("ChangeSupply = 10;0;0"), 0);
    EXPECT_EQ(Last(), "Change Supply Command ignored: R6 is a non land region");
}

// The third amount goes to power and the sixth to conscripts. Both start at 5 and lose 20: power
// falls to -15, while conscripts stop at 0.
TEST_F(ScriptStockActionsTest, ChangeAssetsProdNeedsAStructureAndKeepsTheSettersFloors) {
    TRegionCmn* common = Select(3);
    common->PowerProd = 5;
    common->SetConsProd(5);
    EXPECT_EQ(Act("ChangeAssetsProd = 0;0;-20;0;0;-20"), 0);
    EXPECT_EQ(Last(), "Change Assets Production Command ignored: R3 has no structure or is a water region");
    EXPECT_EQ(common->PowerProd, 5);
    // Held in a local so that the definitions last while the placed structure is in use.
    const auto defs = LoadStructureDefs(Dir, {"Name = Works\r\nKind = 4\r\n"});
    PlaceStructure(Borea, 3, 0, 1);
    ASSERT_TRUE(Game->RegionCmns()->HasStructures(3));
    EXPECT_EQ(Act("ChangeAssetsProd = 0;0;-20;0;0;-20"), 0);
    EXPECT_EQ(common->PowerProd, -15);
    EXPECT_EQ(common->GetConsProd(), 0);
    EXPECT_TRUE(Reported("(External) Power Points in  R3 changed to -15"));
    EXPECT_EQ(Last(), "(External) Conscripts Points in  R3 changed to 0");
    // The unreadable last amount refuses the whole line, so the 1 for power is not added either.
    EXPECT_EQ(Act("ChangeAssetsProd = 0;0;1;0;0;z"), 1);
    EXPECT_EQ(common->PowerProd, -15);
}

// The line takes a resource, an amount and then, if wanted, either one faction kind or several
// tags. Without these it acts on the selected faction.
TEST_F(ScriptStockActionsTest, ChangeResStockActsOnTheSelectedFactionAKindOrTags) {
    Borea->SetResource(1, 4);
    EXPECT_EQ(Act("ChangeResStock = 1;-10"), 0); // victory points keep any value
    EXPECT_EQ(Borea->GetResource(1), -6);
    EXPECT_EQ(Last(), "ChangeResStock command (Single Faction), Resource VP changed to -6");
    EXPECT_EQ(Act("ChangeResStock = 0;5"), 0);
    EXPECT_EQ(Act("ChangeResStock = 0;-9"), 0); // money below 1 reads 0
    EXPECT_EQ(Borea->GetResource(0), 0);
    EXPECT_EQ(Act("ChangeResStock = 6;5"), 1);
    EXPECT_EQ(Last(), "=> ChangeResStock command, invalid resource UID, found: 6");
    // A single third parameter is read as a kind number, so even Borea's own tag is refused here;
    // tags are accepted below, where two are given.
    EXPECT_EQ(Act("ChangeResStock = 1;5;BBB"), 1);
    EXPECT_EQ(Last(), "=> ChangeResStock command, Erroneous faction kind BBB");
    Borea->SetKind(2);
    // The kind is read back from the faction, and the script line is built from that value.
    const int32_t kind = Borea->GetKind();
    ASSERT_NE(kind, -1);
    EXPECT_EQ(Act("ChangeResStock = 1;5;" + std::to_string(kind)), 0);
    // -6 + 5 = -1, which also shows that the refused lines in between changed nothing.
    EXPECT_EQ(Borea->GetResource(1), -1);
    TFaction* avalon = Game->Factions()->Get(1);
    const int32_t avalonVP = avalon->GetResource(1);
    // The unknown tag does not hold back the known one: Avalon still gains its 3 points.
    EXPECT_EQ(Act("ChangeResStock = 1;3;AAA;ZZZ"), 0); // an unknown tag warns
    EXPECT_EQ(avalon->GetResource(1), avalonVP + 3);
    EXPECT_EQ(Last(), "=> [Warning] ChangeResStock command, Faction not found ZZZ");
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Act("ChangeResStock = 1;3"), 1);
    EXPECT_EQ(Last(), "=> ChangeResStock command, no faction selected");
}

// The floors differ: 200 - 500 leaves money at 0 and 4 - 9 leaves morale at 0, but inflation may
// go below zero.
TEST_F(ScriptStockActionsTest, PoolKeywordsAddWithTheirFloors) {
    Borea->SetMoney(200);
    EXPECT_EQ(Act("ChangeMoneyPool = -500"), 0);
    EXPECT_EQ(Borea->GetMoney(), 0);
    EXPECT_EQ(Last(), "ChangeMoneyPool " + Borea->GetName() + " New money reserve is 0");
    Borea->SetInflation(10);
    EXPECT_EQ(Act("ChangePriceInc = -200"), 0);
    // 10 - 200 = -190, which is raised to the floor of -90.
    EXPECT_EQ(Borea->GetInflation(), -90);
    Borea->SetMorale(4);
    EXPECT_EQ(Act("ChangeFacMorale = -9"), 0);
    EXPECT_EQ(Borea->GetMorale(), 0);
    EXPECT_EQ(Last(), "ChangeMorale " + Borea->GetName() + " New National Morale is 0");
    Borea->SetConscripts(3);
    EXPECT_EQ(Act("ChangeConscriptPool = 2"), 0);
    EXPECT_EQ(Borea->GetConscripts(), 5);
    EXPECT_EQ(Act("ChangeWSUPool = 1;2"), 1);
    EXPECT_EQ(Last(), "=> ChangeWSUPool, need to have exactly one parameter: Amount of WSU points given (or "
                      "substracted) to the current faction");
    // The parameter count is right this time, so the error can come only from the missing
    // selection.
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Act("ChangeRailPool = 2"), 1);
    EXPECT_EQ(Last(), "=> ChangeRailPool command, no faction selected");
}

// With two parameters the second is a percentage of the named variable: 50 percent of 7 is 3.5,
// which is rounded to 3 or 4 at random.
TEST_F(ScriptStockActionsTest, EngagementPointsTakeAShareOfAnExposedVariableRoundedAtRandom) {
    USettings::rulEngagementPts = 0;
    EXPECT_EQ(Act("ChgFacEngagementPts = 5"), 1);
    EXPECT_EQ(Last(), "=> ChgFacEngagementPts command, game rule not activated, command ignored");
    USettings::rulEngagementPts = 1;
    EXPECT_EQ(Act("ChgFacEngagementPts = esvFoo;50"), 1);
    EXPECT_EQ(Last(), "=> ChgFacEngagementPts: Parameter not recognized as an exposed var esvFoo");
    // The script reads this entry under the name esvIntVar3.
    Engine->ExposedVars[3] = 7;
    // Repeats the line under different seeds and gathers the distinct results. The points go back
    // to 10 each time, so every result is the amount of one run alone.
    const std::set<int32_t> added = OverSeeds([&] {
        Borea->SetEP(10);
        EXPECT_EQ(Act("ChgFacEngagementPts = esvIntVar3;50"), 0);
        return Borea->GetEP() - 10;
    });
    // Both roundings must turn up, and nothing else.
    EXPECT_EQ(added, (std::set<int32_t>{3, 4}));
    // A lone parameter is a plain amount; taking 99 from the 13 or 14 points left stops at 0.
    EXPECT_EQ(Act("ChgFacEngagementPts = -99"), 0);
    EXPECT_EQ(Borea->GetEP(), 0);
    EXPECT_EQ(Last(), "ChgFacEngagementPts " + Borea->GetName() + " New Nb. of Engagement Points are 0");
}
