// The script actions on what the selected faction holds in a region
// (control, loyalty, colonial penetration and status, on the selection or
// on a region named first) and on the values every faction shares there
// (civilisation level, transport, victory points, blockade, development,
// the planned city name, styles); and their refusals.
#include "script/RegionActionTest.h"

#include "affairs/UColonialModule.h"
#include "database/UArea.h"
#include "factions/UFaction.h"

namespace {

// Adds nothing to the base fixture but gives these tests their own suite name. They rely on
// starting with Borea as the selected faction and region 1 as the selected region, which is why
// many lines name neither.
class ScriptRegionControlTest : public RegionActionTest {};

TEST_F(ScriptRegionControlTest, ControlOnTheSelectionOrOnANamedRegion) {
    // Borea must have no record of region 4 yet, so that finding one afterwards shows the action
    // created it.
    ASSERT_EQ(Borea->GetRegions().Find(4), nullptr);
    EXPECT_EQ(Act("SetControl = 4;60"), 0);
    TRegion* record = Borea->GetRegions().Find(4);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetControl(), 60);
    // Naming a region also selects it, so the next line, which names none, still acts on region 4.
    // Its 150 is cut to 100.
    EXPECT_EQ(Engine->SelectedRegion, record);
    EXPECT_EQ(LastLine(), LineOf({"SetControl", "R4", "set to", 60}));
    EXPECT_EQ(Act("SetControl = 150"), 0);
    EXPECT_EQ(record->GetControl(), 100);
    // No region: a notice only.
    Engine->SelectedRegion = nullptr;
    EXPECT_EQ(Act("SetControl = 60"), 0);
    EXPECT_EQ(LastLine(), LineOf({"SetControl command, no region selected"}));
    // A region outside the map: refused, no record made, the selection kept.
    Select(1);
    struct Case {
        const char* Line;
        int32_t Errors;
        const char* LastLine;
    };
    // The reports use the action's main name even when the script used a short one, as with
    // ColStatus and LoyaltyEth.
    const Case cases[] = {
        {"SetControl = 99;60", 1, "=> SetControl command, the Region UID is not valid. 99"},
        {"ChgColonialPen = -3;5", 1, "=> ChgColonialPen command, the Region UID is not valid. -3"},
        {"SetLoyalty = 1;2;3", 1, "=> SetLoyalty command, erroneous number of params 3"},
        {"ColStatus = 6;2", 1, "=> SetColStatus command, not a land region."},
        {"LoyaltyEth = 80;1", 1, "=> SetLoyaltyEth command, erroneous number of params 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_EQ(LastLine(), LineOf({c.LastLine}));
        EXPECT_EQ(Engine->SelectedRegion->UID, 1);
    }
    EXPECT_EQ(Borea->GetRegions().Find(99), nullptr);
    EXPECT_EQ(Borea->GetRegions().Find(Sea), nullptr);
    // The refused two-parameter LoyaltyEth line left the value at 100. A non-numeric value is no
    // refusal: abc is read as 0 and stored.
    EXPECT_EQ(Engine->ObjectLoyaltyEth, 100);
    EXPECT_EQ(Act("LoyaltyEth = abc"), 0);
    EXPECT_EQ(Engine->ObjectLoyaltyEth, 0);
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Act("SetControl = 1;60"), 1);
    EXPECT_EQ(LastLine(), LineOf({"=> SetControl command, no faction selected"}));
}

// The setting decides where loyalty is stored: in the data shared by all factions, or in the
// selected faction's own record. Only the second form of the report ends with the faction's name.
TEST_F(ScriptRegionControlTest, LoyaltyLivesInTheRegionUnderTheSimpleRuleElseInTheRecord) {
    USettings::rulSimpleLoyalty = true;
    EXPECT_EQ(Act("SetLoyalty = 70"), 0);
    EXPECT_EQ(Common(1).GetLoyaltyValue(), 70);
    EXPECT_EQ(LastLine(), LineOf({"SetLoyalty", "R1", "set to", 70}));
    USettings::rulSimpleLoyalty = false;
    // Insurgent and LoyaltyFac run the same action as SetLoyalty. Values are held between -1 and
    // 100, so -7 becomes -1 and 130 becomes 100.
    EXPECT_EQ(Act("Insurgent = -7"), 0);
    EXPECT_EQ(Engine->SelectedRegion->GetLoyalty(), -1);
    EXPECT_EQ(LastLine(), LineOf({"SetLoyalty", "R1", "set to", -1, "for", Borea->GetName()}));
    // Writing to the record must not touch the shared value set earlier under the simple rule.
    EXPECT_EQ(Common(1).GetLoyaltyValue(), 70);
    EXPECT_EQ(Act("LoyaltyFac = 130"), 0);
    EXPECT_EQ(Engine->SelectedRegion->GetLoyalty(), 100);
    Engine->SelectedRegion = nullptr;
    // Without a region this counts as an error, unlike SetControl, which gives a notice and
    // returns 0.
    EXPECT_EQ(Act("SetLoyalty = 70"), 1);
    EXPECT_EQ(LastLine(), LineOf({"=> SetLoyalty command, no region selected"}));
}

TEST_F(ScriptRegionControlTest, ColonialPenetrationAndStatus) {
    TRegion* record = Engine->SelectedRegion;
    record->ColonialPenetration = 90;
    // A change stops at 100: 90 + 30 gives 100, not 120. The value 101 is set aside for full
    // penetration, which ChgColonialPen neither reaches nor lowers.
    EXPECT_EQ(Act("ChgColonialPen = 30"), 0);
    EXPECT_EQ(record->ColonialPenetration, 100);
    EXPECT_EQ(LastLine(), LineOf({"ChgColonialPen", "R1", "changed to", 100}));
    record->ColonialPenetration = 101;
    EXPECT_EQ(Act("ChgColonialPen = -30"), 0);
    EXPECT_EQ(record->ColonialPenetration, 101);
    EXPECT_EQ(LastLine(), LineOf({"[Warning]", "ChgColonialPen", "R1",
                              "no change will be done, as already at 101. Change status instead"}));
    // A full penetration makes the region national (6) or integrated (5).
    Borea->NationalRgns.Clear();
    Borea->NationalRgns.AddValue(2);
    for (const auto& [region, status] : {std::pair{2, 6}, std::pair{3, 5}}) {
        SCOPED_TRACE(region);
        EXPECT_EQ(Act("ColonialPen = " + std::to_string(region) + ";101"), 0);
        EXPECT_EQ(Engine->SelectedRegion->UID, region);
        EXPECT_EQ(Engine->SelectedRegion->ColonialStatus, status);
    }
    // At sea: a notice, and the penetration is set.
    EXPECT_EQ(Act("ColonialPen = 6;40"), 0);
    // The notice is the line before last because the action goes on and writes its usual result
    // line after it.
    EXPECT_EQ(Engine->Report[Engine->Report.size() - 2], LineOf({"SetColonialPen command, not a land region."}));
    EXPECT_EQ(Engine->SelectedRegion->ColonialPenetration, 40);
    Select(4);
    // The link also works the other way: setting status 5 raises the penetration to 101.
    EXPECT_EQ(Act("ColStatus = 5"), 0);
    EXPECT_EQ(Engine->SelectedRegion->ColonialPenetration, 101);
    EXPECT_EQ(LastLine(), LineOf({"SetColStatus", "R4", "set to", 5}));
}

TEST_F(ScriptRegionControlTest, ColStatusOnAColonialCapitalBringsItsAreaInStep) {
    // Colonial area 2 (regions 2, 3 and 4) with its capital in region 3.
    for (int32_t region : {2, 3, 4}) Areas.Get(2)->AddValue(region);
    Dir.Write("Colonial/ColonialAreas.ini", "2|3\r\n");
    // The folder is a global read while the module is built. It is restored before the assertions,
    // so a failed one cannot leave later tests with the temporary folder.
    const std::string savedFolder = UGlobVar::ColonialDataFolder;
    UGlobVar::ColonialDataFolder = Dir.File("Colonial");
    Game->NewColonialModule();
    UGlobVar::ColonialDataFolder = savedFolder;
    ASSERT_NE(Game->ColonialModule(), nullptr);
    ASSERT_EQ(Game->ColonialModule()->GetCapitalOfRegionArea(2), 3);
    // A tribal faction loses every colonial standing when an area is brought in step.
    TFaction* tribe = Game->Factions()->Get(1);
    tribe->SetKind(TFaction::TribalKind);
    TRegion* camp = tribe->GetRegions().Fetch(5, true);
    camp->ColonialPenetration = 30;
    // Not the capital: the area is left alone.
    EXPECT_EQ(Act("ColStatus = 4;3"), 0);
    EXPECT_EQ(camp->ColonialPenetration, 30);
    EXPECT_EQ(Act("ColStatus = 3;3"), 0);
    EXPECT_EQ(Engine->SelectedRegion->UID, 3);
    EXPECT_EQ(camp->ColonialPenetration, 0);
}

// A civilisation level sets both development figures: level 5 gives development level 3 and
// development 80, and level 2 gives development 60.
TEST_F(ScriptRegionControlTest, LevelsOfOneRegionOrOfEveryLandRegion) {
    EXPECT_EQ(Act("CivLevel = 5"), 0);
    EXPECT_EQ(Common(1).GetDevelopmentLevel(), 3);
    EXPECT_EQ(Common(1).GetDevelopment(), 80);
    EXPECT_EQ(LastLine(), LineOf({"SetCivLevel", "R1", "set to", 5}));
    // The sea region gets a value of its own first, so that its 10 in the loop shows that ALL
    // passed it over.
    Common(Sea).SetDevelopmentLevel(0);
    Engine->SelectedRegion = nullptr;
    EXPECT_EQ(Act("CivLevel = ALL;2"), 0);
    for (int32_t region = 0; region < 8; ++region)
        EXPECT_EQ(Common(region).GetDevelopment(), region == Sea ? 10 : 60) << region;
    EXPECT_EQ(LastLine(), LineOf({"SetCivLevel", "all regions set to", 2, "CivLevel"}));
    EXPECT_EQ(Act("CivLevel = 2"), 1);
    EXPECT_EQ(LastLine(), LineOf({"=> SetCivLevel command, no region selected (and no ALL flag specified)"}));
    // One region's transport only rises; ALL sets every land region.
    Select(1);
    Common(1).TransportLvl = 3;
    // The lower level is ignored and 3 stays, though the report still shows the requested 1. The
    // ALL form below does lower it to 1.
    EXPECT_EQ(Act("Transport = 1"), 0);
    EXPECT_EQ(Common(1).TransportLvl, 3);
    EXPECT_EQ(LastLine(), LineOf({"Transport Level", "R1", "set to", 1}));
    Common(Sea).TransportLvl = 4;
    EXPECT_EQ(Act("SetTransport = ALL;1"), 0);
    EXPECT_EQ(Common(1).TransportLvl, 1);
    EXPECT_EQ(Common(Sea).TransportLvl, 4);
    EXPECT_EQ(Act("Transport = ALL;x"), 1);
    EXPECT_EQ(LastLine(), LineOf({"=> Transport command", "TransportLvl is not an integer"}));
    Select(Sea);
    // A sea region returns no error here, but unlike Development the value is not applied: the
    // level stays at 4.
    EXPECT_EQ(Act("Transport = 2"), 0);
    EXPECT_EQ(LastLine(), LineOf({"Transport Level ignored:", "R6", "can't set the transport level of a non land region"}));
    EXPECT_EQ(Common(Sea).TransportLvl, 4);
}

TEST_F(ScriptRegionControlTest, SharedValuesBlockadeAndStyles) {
    Select(Sea);
    EXPECT_EQ(Act("VP = 10"), 0);
    EXPECT_EQ(Common(Sea).VP, 10);
    EXPECT_EQ(LastLine(), LineOf({"SetVP", "R6", "set to", 10, "VP(s)"}));
    EXPECT_EQ(Act("Development = 60"), 0);
    EXPECT_EQ(Common(Sea).GetDevelopment(), 60);
    EXPECT_EQ(Engine->Report[Engine->Report.size() - 2], LineOf({"SetDevelopment command, not a land region."}));
    Select(1);
    EXPECT_EQ(Act("Development = 130"), 0);
    EXPECT_EQ(Common(1).GetDevelopment(), 100);
    // The report shows the requested 130, while the stored development is limited to 100.
    EXPECT_EQ(LastLine(), LineOf({"SetDevelopment", "R1", "set to", 130}));
    EXPECT_EQ(Act("PlannedCityName = New Town"), 0);
    EXPECT_EQ(Common(1).CityName, "New Town");
    EXPECT_EQ(Act("CityStyle = abc"), 0);
    EXPECT_EQ(Common(1).CityStyle, 0);
    EXPECT_EQ(Act("RegionStyle = 3"), 0);
    EXPECT_EQ(LastLine(), LineOf({"SetRegionStyle", 1, "R1", "set to", 3}));
    EXPECT_EQ(Act("SetFacStyle = 0"), 0);
    EXPECT_EQ(Borea->FacStyle, 0);
    // The report counts styles from 1, so the stored 0 appears as 1.
    EXPECT_EQ(LastLine(), LineOf({"SetFacStyle", Borea->GetName(), "set to", 1}));
    // A blockade state on every region of an area, the sea included.
    for (int32_t region : {4, Sea}) Areas.Get(2)->AddValue(region);
    const size_t before = Engine->Report.size();
    // The first number is the state and the second the area. Each region of the area gets its own
    // report line, and the selection plays no part.
    EXPECT_EQ(Act("BlockState = 2;2"), 0);
    EXPECT_EQ(Since(before), (std::vector<std::string>{LineOf({"BlockState", 4, "R4", "set to", 2}),
                                                       LineOf({"BlockState", 6, "R6", "set to", 2})}));
    // Empties the log so that the last check can show that none of the refused lines wrote to it.
    ClearLog();
    struct Case {
        const char* Line;
        bool Region;
        const char* LastLine;
    };
    // An invalid area is refused even with a region selected, rather than falling back on that
    // region. Area -1 counts as no area given, so it fails here only because nothing is selected.
    const Case refusals[] = {
        {"BlockState = 1;$areaX", true,
         "=> BlockState command Area alias is not an integer (erroneous alias) or is not a valid area."},
        {"BlockState = 1;4", true,
         "=> BlockState command Area alias is not an integer (erroneous alias) or is not a valid area."},
        {"BlockState = 1", false, "=> BlockState command, no region selected and no area specified."},
        {"BlockState = 1;-1", false, "=> BlockState command, no region selected and no area specified."},
        {"VP = x", true, "=> SetVP command VP is not an integer"},
        {"PlannedCityName", true,
         "=> SetPlannedCityName command, erroneous number of params, Syntax is: PlanCityName = Name 0"},
        {"SetFacStyle = 1;2", true,
         "=> SetFacStyle command, erroneous number of params, Syntax is: SetFacStyle = Value"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.Line);
        if (c.Region)
            Select(1);
        else
            Engine->SelectedRegion = nullptr;
        EXPECT_EQ(Act(c.Line), 1);
        EXPECT_EQ(LastLine(), LineOf({c.LastLine}));
    }
    EXPECT_EQ(Common(1).BlockState, 0);
    EXPECT_EQ(Common(1).VP, 0);
    EXPECT_TRUE(Log().empty());
}

} // namespace
