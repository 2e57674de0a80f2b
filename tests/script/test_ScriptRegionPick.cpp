// The script engine's region placement: a region of an area drawn for the
// selected faction by the placement rules, weighted and scaled, under the
// loyalty and control floors, with its report lines.
#include "turn/TradeWorldTest.h"

#include "script/UScriptEngine.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

namespace {

class ScriptRegionPickTest : public TradeWorldTest {
protected:
    static constexpr int32_t CityDef = 0, WorksDef = 1;

    void SetUp() override {
        TradeWorldTest::SetUp();
        Defs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\nMaxLevel = 10\r\n",
                                       "Name = Works\r\nKind = 4\r\nIsExclusive = 0\r\n"});
        USettings::rulSimpleLoyalty = false; // the records' own loyalty
        Engine = Game->ScriptEngine();
        Engine->SelectedFaction = Borea;
        for (int32_t r : {1, 2, 3, 4}) Hold(r, 100, 100);
        ClearLog();
    }
    void TearDown() override {
        UStrucDef::StrucDefs = nullptr;
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        TradeWorldTest::TearDown();
    }
    // Borea's record of the region at that control and loyalty.
    TRegion* Hold(int32_t region, int32_t control, int32_t loyalty) {
        TRegion* record = Borea->GetRegions().Fetch(region, true);
        record->SetControl(control);
        record->SetLoyalty(loyalty);
        return record;
    }
    void Rebuild() { ASSERT_TRUE(Game->RegionCmns()->BaseUpdates()); }
    int32_t Pick(const std::string& options, bool floors = true) {
        Engine->SelectedRegions.Clear();
        return Engine->SelectRegInArea({std::to_string(AreaUID), options}, floors, floors);
    }
    std::string LastReport() const { return Engine->Report.empty() ? std::string() : Engine->Report.back(); }

    std::unique_ptr<TStrucDefs> Defs;
    TScriptEngine* Engine = nullptr;
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
};

TEST_F(ScriptRegionPickTest, SquaredCityLevelsScaleToTheLargestAndTheDrawnRegionIsReported) {
    PlaceStructure(Borea, 1, CityDef, 2);
    PlaceStructure(Borea, 2, CityDef, 3);
    Rebuild();
    ASSERT_EQ(Pick("OwnedCities;NotEnemy;Squared"), 0);
    EXPECT_EQ(Engine->LastWeights.Serialize(), "1|4|2|9|");
    EXPECT_EQ(Engine->LastScaledWeights.Serialize(), "1|44|2|100|");
    ASSERT_NE(Engine->SelectedRegion, nullptr);
    const int32_t drawn = Engine->SelectedRegion->UID;
    EXPECT_TRUE(drawn == 1 || drawn == 2);
    EXPECT_EQ(Engine->SelectedRegion, Borea->GetRegions().Find(drawn));
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "1|2|");
    EXPECT_EQ(LastReport(), "Line 0:  SelectRegInArea, " + Engine->SelectedRegion->GetName() +
                                " selected & Regions List has now  2 regions.");
    // Without Squared the levels themselves.
    ASSERT_EQ(Pick("OwnedCities"), 0);
    EXPECT_EQ(Engine->LastWeights.Serialize(), "1|2|2|3|");
}

TEST_F(ScriptRegionPickTest, WarSuppliesWeighProductionAndAProductionSite) {
    PlaceStructure(Borea, 3, WorksDef, 1);
    PlaceStructure(Borea, 4, CityDef, 1);
    Rebuild();
    Game->RegionCmns()->Get(3)->SetWSUProd(4);
    ASSERT_EQ(Pick("WarSupplies"), 0);
    // Region 3: w = 4 + 10, weight 15; region 4: no production, its own city: 1.
    EXPECT_EQ(Engine->LastWeights.Serialize(), "3|15|4|1|");
    EXPECT_EQ(Engine->LastScaledWeights.Serialize(), "3|100|4|6|");
}

TEST_F(ScriptRegionPickTest, OnlyPlayableRegionsOfTheAreasKindQualify) {
    Areas.Get(2)->AddValue(5);
    Areas.Get(2)->AddValue(SeaRegion);
    Rebuild();
    Engine->SelectedRegions.Clear();
    ASSERT_EQ(Engine->SelectRegInArea({"2", "NotEnemy"}, false, false), 0);
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "5|"); // the sea region is no land
    Game->RegionCmns()->Get(5)->BlockState = 2;
    TRegion* before = Engine->SelectedRegion;
    Engine->SelectedRegions.Clear();
    ASSERT_EQ(Engine->SelectRegInArea({"2", "NotEnemy"}, false, false), 0);
    EXPECT_EQ(Engine->SelectedRegions.Count(), 0);
    EXPECT_EQ(Engine->SelectedRegion, before);
    EXPECT_EQ(LastReport(), "Line 0:  SelectRegInArea, no region selected");
}

TEST_F(ScriptRegionPickTest, WeightsAllScalingToZeroKeepTheOldRegion) {
    PlaceStructure(Borea, 1, CityDef, 0);
    Rebuild();
    TRegion* old = Borea->GetRegions().Fetch(3, true);
    Engine->SetSelectedRegion(old);
    ASSERT_EQ(Pick("OwnedCities"), 0);
    EXPECT_EQ(Engine->LastScaledWeights.Serialize(), "1|0|");
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "1|"); // listed, never drawn
    EXPECT_EQ(Engine->SelectedRegion, old);
    EXPECT_EQ(LastReport(), "Line 0:  SelectRegInArea, no region selected");
}

TEST_F(ScriptRegionPickTest, TheFloorsKeepLowControlAndLowLoyaltyRegionsOutOfTheDraw) {
    for (int32_t r : {1, 2, 3}) PlaceStructure(Borea, r, CityDef, 1);
    Hold(1, 49, 100);
    Hold(2, 100, 24);
    Rebuild();
    for (int32_t n = 0; n < 20; ++n) {
        ASSERT_EQ(Pick("OwnedCities"), 0);
        ASSERT_NE(Engine->SelectedRegion, nullptr);
        EXPECT_EQ(Engine->SelectedRegion->UID, 3);
        EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "3|");
    }
    // Without the floors all three may be drawn.
    ASSERT_EQ(Pick("OwnedCities", false), 0);
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "1|2|3|");
}

// NotEnemy leaves out the threatened regions, in a draw over an area whether
// it is tested alone or after rules that thin the list, and in a pick from a
// list: a region with a stack of a faction at war
// (unless a stack of the faction's own holds it), or under the loyalty rule
// a region of too little loyalty; at peace and without the rule none.
TEST_F(ScriptRegionPickTest, NotEnemyLeavesOutTheThreatenedRegions) {
    const int32_t savedMode = USettings::rulDiplomacyMode, savedStrat = USettings::popLoyaltyStratControl;
    USettings::rulDiplomacyMode = 1;
    USettings::popLoyaltyStratControl = 50;
    for (const TFaction* faction : {Borea, Avalon}) Game->RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
    for (int32_t r : {1, 2, 3}) PlaceStructure(Borea, r, CityDef, 1);
    StackOf(Avalon, 2, {Brigade});
    StackOf(Avalon, 3, {Brigade});
    StackOf(Borea, 3, {Brigade});
    Rebuild();
    struct Case {
        int32_t Relation;
        bool LoyaltyRule;
        std::string Alone, WithCities, Listed;
    } const cases[] = {
        {10, false, "7|0|1|2|3|4|5|", "1|2|3|", "2|100|3|50|"},
        {-50, false, "7|0|1|3|4|5|", "1|3|", "3|100|"}, // Borea's own stack holds region 3
        {10, true, "7|0|1|3|4|5|", "1|3|", "3|100|"},   // region 2 at loyalty 20, no land stack of Borea's
    };
    Hold(2, 100, 20);
    for (const Case& c : cases) {
        Game->RelationMatrix.SetValueByUID(c.Relation, Borea->UID, Avalon->UID);
        Game->LoyaltyRule = c.LoyaltyRule;
        ASSERT_EQ(Pick("NotEnemy", false), 0);
        EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), c.Alone) << c.Relation << " " << c.LoyaltyRule;
        ASSERT_EQ(Pick("OwnedCities;NotEnemy", false), 0);
        EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), c.WithCities) << c.Relation << " " << c.LoyaltyRule;
        // The pick from a list weighs only the regions that are not threatened.
        Engine->SelectedRegions.Clear();
        ASSERT_EQ(Engine->AddToRegList({"2", "3"}), 0);
        ASSERT_EQ(Engine->PickFromRegList({"NotEnemy"}), 0);
        EXPECT_EQ(Engine->LastScaledWeights.Serialize(), c.Listed) << c.Relation << " " << c.LoyaltyRule;
    }
    Game->LoyaltyRule = false;
    USettings::rulDiplomacyMode = savedMode;
    USettings::popLoyaltyStratControl = savedStrat;
}

TEST_F(ScriptRegionPickTest, BadCallsAreReportedAsErrors) {
    struct Case {
        std::vector<std::string> Params;
        bool Faction;
        int32_t Errors;
        std::string Report;
    } const cases[] = {
        {{"1", "NotEnemy"}, false, 1, "Line 0:  => SelectRegInArea, at least one faction must be selected"},
        {{"x", "NotEnemy"}, true, 1, "Line 0:  => SelectRegInArea, First parameter must be an area UID"},
        {{"-2", "NotEnemy"}, true, 1, "Line 0:  => SelectRegInArea, First parameter must be an area UID"},
        {{"77", "NotEnemy"}, true, 1, "Line 0:  => SelectRegInArea, Unknown Area, UID: 77"},
    };
    for (const Case& c : cases) {
        Engine->SelectedFaction = c.Faction ? Borea : nullptr;
        EXPECT_EQ(Engine->SelectRegInArea(c.Params, true, true), c.Errors);
        EXPECT_EQ(LastReport(), c.Report);
    }
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Engine->SelectRegInArea({}, true, true), 1);
    EXPECT_EQ(LastReport().rfind("Line 0:  => SelectRegInArea, erroneous number of params 0 Syntax:", 0), 0u);
    EXPECT_EQ(TScriptEngine::FindOption("BEST", {"Registry 1 2", " best 2 "}), "best 2");
    EXPECT_EQ(TScriptEngine::FindOption("Fixed", {"NotFixed"}), "NotFixed");
    EXPECT_EQ(TScriptEngine::FindOption("Squared", {"OwnedCities;NotEnemy"}), "");
}

} // namespace
