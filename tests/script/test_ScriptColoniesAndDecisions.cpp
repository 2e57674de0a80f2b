// The colonial, revolt, regional decision and pillage keywords, one line at
// a time on the bundled 1855 world: Aster's sphere of influence over the
// Kaldu tribal lands (area 11, capital Kaldu Hills), the Kaldu tribes'
// revolt record, and Aster's decisions in Saltmouth.
#include "script/BundledActionsTest.h"

#include "affairs/UAdvRevolts.h"
#include "core/ULocalize.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

namespace {

// UIDs in the bundled world: an area, two regions, a unit definition and a regional decision. The
// script lines below spell the same numbers out as text (11, 7, 8, 2), so a constant changed here
// must be changed in those strings too.
constexpr int32_t Kaldu = 11, KalduHills = 28, Saltmouth = 7, Militia = 8, LevyWarTaxes = 2;

// The tests feed one script line at a time and compare three things: the number the line returns,
// the exact report lines it leaves, and the game state afterwards. In these cases a refused line
// returns how many errors it reported, while a [WARNING] line returns 0 even though nothing was
// done.
class ScriptColoniesAndDecisionsTest : public BundledActionsTest {
protected:
    // Names are read from the loaded tables by UID, so the expected reports follow the bundled
    // data if an area or region is renamed there.
    static std::string AreaName(int32_t uid) { return UArea::Areas->Get(uid)->Name; }
    static std::string RegionName(int32_t uid) { return URegionDefs::RegionDefs->Get(uid)->Name; }
    TFaction* Kld() const { return Game->GetFactionByTag("KLD"); }
    // Aster's record of Saltmouth selected, on turn 10 of the calendar.
    void SelectSaltmouth() {
        Engine->SelectedFaction = Aster;
        // The region is selected through the script, after the faction, because the record wanted
        // is Aster's own. ASSERT_EQ leaves this helper alone when it fails: the calling test would
        // go on without turn 10 being set.
        ASSERT_EQ(Act("SelectRegion = " + std::to_string(Saltmouth)), 0);
        Game->CurrentTurn = 10;
        // Called for its effect, with the result dropped: the report of the selection must not
        // show up among the lines the test compares next.
        Lines();
    }
};

} // namespace

TEST_F(ScriptColoniesAndDecisionsTest, SpheresOfInfluenceAreSetAndChangedFromTheDefault) {
    // The per-region values are kept under the colonial rules of 1855.
    const int32_t mode = USettings::rulColonialMode;
    // The setting is static and outlives the test, so the old mode is kept above and put back on
    // the last line.
    USettings::rulColonialMode = 2;
    Engine->SelectedFaction = Aster;
    ASSERT_EQ(USettings::colSOIValDefault, -5);
    // Starting point of every figure below: one entry, area 11 at 100, with -5 as the value of an
    // area that has no entry.
    ASSERT_EQ(Aster->SOIList.Serialize(), "11|100|");
    const std::string name = Aster->GetName(), area = AreaName(Kaldu);
    // The default value is not stored; an area given twice gets the sum.
    Run({"SetSOIVals = 11;-5", 0, {}});
    // -5 equals the default, so the entry for area 11 is dropped, and a list without entries
    // serializes as NULL.
    EXPECT_EQ(Aster->SOIList.Serialize(), "NULL");
    // The first pair replaces the stored value and the repeated one adds to it: 30, then 30 + 20 =
    // 50. The report gives each pair's own figure, 30 and 20, and not the sum.
    Run({"SetSOIVals = 11;30;11;20",
         0,
         {Values({"SetSOIVals", name, "11", area, "SOI Val is", "30"}),
          Values({"SetSOIVals", name, "11", area, "SOI Val is", "20"})}});
    EXPECT_EQ(Aster->SOIList.Serialize(), "11|50|");
    // The per-region values are rebuilt from the list.
    EXPECT_EQ(Aster->GetSOIValue(KalduHills), 50);
    // A new line starts afresh: 100 replaces the 50 rather than making 150. The change that
    // follows works on the stored value, 100 - 10 = 90.
    Run({"SetSOIVals = 11;100", 0, {Values({"SetSOIVals", name, "11", area, "SOI Val is", "100"})}});
    Run({"ChgSOIVals = 11;-10", 0, {Values({"ChgSOIVals", name, "11", area, "SOI Val is now", "90"})}});
    EXPECT_EQ(Aster->SOIList.Serialize(), "11|90|");
    // Without an entry a change starts from 0: -10 is not above the default.
    Run({"SetSOIVals = 11;-5", 0, {}});
    // 0 - 10 = -10 lies below the default of -5, so no entry is kept and the area goes back to the
    // default. That is why the capital reads -5 afterwards and not -10.
    Run({"ChgSOIVals = 11;-10",
         0,
         {Values(
             {"ChgSOIVals", name, "11", area, "SOI Val is now at default value (unreferenced from list)"})}});
    EXPECT_EQ(Aster->SOIList.Serialize(), "NULL");
    EXPECT_EQ(Aster->GetSOIValue(KalduHills), -5);
    // A tag first names the faction.
    TFaction* borovia = Borovia;
    // Emptied so that the change below starts from 0 and ends at exactly 10.
    borovia->SOIList.Clear();
    // Aster is still the selected faction here; the leading tag overrides the selection, and the
    // area and value pairs start one parameter later.
    Run({"ChgSOIVals = BBB;11;10",
         0,
         {Values({"ChgSOIVals", borovia->GetName(), "11", area, "SOI Val is now", "10"})}});
    EXPECT_EQ(borovia->SOIList.Serialize(), "11|10|");
    USettings::rulColonialMode = mode;
}

TEST_F(ScriptColoniesAndDecisionsTest, ARefusedSphereLineLeavesTheListAsItWas) {
    Engine->SelectedFaction = Aster;
    // One bad pair refuses the whole line, including a good pair before it: 11;10 is never stored
    // when area 4 or 999 follows. Area 4 exists but is not colonial, which gives a different
    // message from an area that does not exist.
    for (const TCase& c : std::vector<TCase>{
             {"SetSOIVals = 11;10;4;10",
              1,
              {Values({"=> SetSOIVals: The Area alias is not colonial area, see the file ColonialAreas.ini",
                       "4"})}},
             {"SetSOIVals = 11;10;999;10", 1, {Values({"=> SetSOIVals: The Area UID is not valid."})}},
             {"SetSOIVals = ZZZ;11;10", 1, {Values({"=> SetSOIVals: No faction found with tag ", "ZZZ"})}},
             {"ChgSOIVals = 4;10",
              1,
              {Values({"=> ChgSOIVals: The Area alias is not colonial area, see the file ColonialAreas.ini",
                       "4"})}},
         }) {
        Run(c);
        // Checked after each line, so a partial write is pinned to the line that made it.
        EXPECT_EQ(Aster->SOIList.Serialize(), "11|100|") << c.Line;
    }
    // Neither a tag nor a selected faction: nothing is done.
    Engine->SelectedFaction = nullptr;
    Run({"SetSOIVals = 11;10", 1, {Values({"=> SetSOIVals: No faction selected"})}});
    // The revolt keywords follow the same rule as the sphere ones: without a tag in front they
    // fall back on the selected faction, and here there is none.
    Run({"SetAdvRevoltFP = 8;1", 1, {Values({"=> SetAdvRevoltFP: No faction selected"})}});
    EXPECT_EQ(Aster->SOIList.Serialize(), "11|100|");
}

TEST_F(ScriptColoniesAndDecisionsTest, TheColonialStatusOfAnAreaIsSetAtItsCapital) {
    Engine->SelectedFaction = Aster;
    TRegion* capital = Aster->GetRegions().Fetch(KalduHills, true);
    ASSERT_EQ(capital->ColonialStatus, 2);
    // Each line fails a single check: the number of parameters, an area that is not a number, an
    // area that is not colonial.
    for (const TCase& c : std::vector<TCase>{
             {"SetColStatusArea = 11",
              1,
              {Values({"=> SetColonialStatusArea command, syntax is: SetColonialStatusArea = "
                       "<ColAreaUID>;<Status>"})}},
             {"SetColStatusArea = x;3",
              1,
              {Values({"=> SetColonialStatusArea: Area alias is not correct:", "x"})}},
             {"SetColStatusArea = 4;3",
              1,
              {Values({"=> SetColonialStatusArea: The Area alias is not colonial area, see the file "
                       "ColonialAreas.ini",
                       "4"})}},
         })
        Run(c);
    Engine->SelectedFaction = nullptr;
    // The checks do not stop at the first failure. The missing status, the missing faction and the
    // unknown area are each reported, hence a result of 3.
    Run({"SetColStatusArea = 999",
         3,
         {Values(
              {"=> SetColonialStatusArea command, syntax is: SetColonialStatusArea = <ColAreaUID>;<Status>"}),
          Values({"=> SetColonialStatusArea, No faction selected"}),
          Values({"=> SetColonialStatusArea: Area alias is not correct:", "999"})}});
    // None of the refused lines has touched the capital, so the change to 3 below comes from the
    // accepted line alone.
    EXPECT_EQ(capital->ColonialStatus, 2);
    Engine->SelectedFaction = Aster;
    Run({"SetColStatusArea = 11;3",
         0,
         {Values({"SetColonialStatusArea", "11", AreaName(Kaldu), "Colonial status set to",
                  ULocalize::GetColonialTypeName(3)})}});
    EXPECT_EQ(capital->ColonialStatus, 3);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(ScriptColoniesAndDecisionsTest, TheRevoltRecordTakesItsFiguresPoolAndRegions) {
    TFaction* kld = Kld();
    ASSERT_NE(kld, nullptr);
    // A reference to the faction's live record, so the checks below see what each script line
    // changes without fetching it again.
    TAdvRevolts& revolt = *kld->AdvRevolts;
    ASSERT_EQ(revolt.RevoltForcePool.Serialize(), "8|2|");
    ASSERT_EQ(revolt.Locations.Serialize(), "28|100|29|100|");
    // Seven figures follow the tag. The last two are not numbers and are stored as -1, yet the
    // report repeats the parameters as they were typed, x and y included.
    EXPECT_EQ(Act("SetAdvRevolt = KLD;40;10;20;10;50;x;y"), 0);
    EXPECT_EQ(Lines(),
              std::vector<std::string>{Values({"SetAdvRevolt", kld->GetName(), "Advanced revolts set with",
                                               "40\r\n10\r\n20\r\n10\r\n50\r\nx\r\ny"})});
    EXPECT_EQ((std::vector<int32_t>{revolt.RevoltStrength, revolt.RegenAmount, revolt.MaxRegen,
                                    revolt.LosePerc, revolt.WinPerc, revolt.CityUp, revolt.CountryUp}),
              (std::vector<int32_t>{40, 10, 20, 10, 50, -1, -1}));
    const std::string unit = UUnitDef::ListUnitDefs->Get(Militia)->Name;
    // The lines run in order on the same record. The accepted pool line replaces the 2 militia
    // held at the start and adds up its own repeats, 2 + 1 = 3; adding to the old pool would have
    // given 5. The refused line after it names militia first, so a pool still at 3 shows that its
    // valid pair was not stored either.
    for (const TCase& c : std::vector<TCase>{
             {"SetAdvRevolt = KLD;40;10;20;10;50",
              1,
              {Values({"SetAdvRevolt",
                       "Syntax is either SetAdvRevolt = FacTag; RevoltStrength; RegenAmount; MaxRegen; "
                       "LosePerc; WinPerc; CityUp; CountryUp OR Same as first syntax, without FacTag"})}},
             {"SetAdvRevolt = ZZZ;1;2;3;4;5;6;7",
              1,
              {Values({"=> SetAdvRevolt: No faction found with tag ", "ZZZ"})}},
             {"SetAdvRevoltFP = KLD;8;2;8;1",
              0,
              {Values({"SetAdvRevoltFP", kld->GetName(), "8", unit, "in pool, quantity:", "2"}),
               Values({"SetAdvRevoltFP", kld->GetName(), "8", unit, "in pool, quantity:", "1"})}},
             {"SetAdvRevoltFP = KLD;8;5;9999;1",
              1,
              {Values({"=> SetAdvRevoltFP: The Unit UID is not valid (check your alias).", "9999"})}},
             {"SetAdvRevoltLoc = KLD;28;50;5000;1",
              1,
              {Values({"=> SetAdvRevoltLoc: The Region UID is not valid (check your alias).", "5000"})}},
         })
        Run(c);
    // The refused pool and region lines changed nothing.
    EXPECT_EQ(revolt.RevoltForcePool.Serialize(), "8|3|");
    // Region 28 was given 50 in the line refused for region 5000, and still has its 100.
    EXPECT_EQ(revolt.Locations.Serialize(), "28|100|29|100|");
    // An accepted line replaces the whole list: region 29 is not named, so it goes, and 28 stays
    // with the new coefficient of 50.
    Run({"SetAdvRevoltLoc = KLD;28;50",
         0,
         {Values({"SetAdvRevoltLoc", kld->GetName(), "28", RegionName(KalduHills),
                  "is a revolt region with a coefficient of ", "50"})}});
    EXPECT_EQ(revolt.Locations.Serialize(), "28|50|");
}

TEST_F(ScriptColoniesAndDecisionsTest, ARevoltIsRaisedOnlyOfAKnownTypeAroundTheSelectedRegion) {
    TFaction* kld = Kld();
    Engine->SelectedFaction = kld;
    Engine->SetSelectedRegion(kld->GetRegions().Fetch(KalduHills, true));
    // Counted before the refused lines, to show that neither an unknown type nor a surplus
    // parameter raises a stack.
    const int32_t stacks = kld->Count();
    Run({"TriggerTribalRevolt = 7", 1, {Values({"=> TriggerAdvRev, Alias unknown", "7"})}});
    Run({"TriggerTribalRevolt = 5;10", 1, {Values({"=> Syntax is TriggerAdvRev = <RevoltTypeUID>"})}});
    EXPECT_EQ(kld->Count(), stacks);
    Engine->SetSelectedRegion(nullptr);
    // With no region selected the line reports a "=>" message but returns 0, so the marker in the
    // text does not by itself tell the result.
    Run({"TriggerTribalRevolt = 5", 0, {Values({"=> TriggerAdvRev, No region center selected"})}});
    // Aster keeps no revolt record.
    Engine->SelectedFaction = Aster;
    // A region is selected again so that the line gets past the missing centre and reaches the
    // missing revolt record.
    Engine->SetSelectedRegion(Aster->GetRegions().Fetch(Saltmouth, true));
    Run({"TriggerTribalRevolt = 5",
         0,
         {Values({"[WARNING] TriggerAdvRev, The faction don't have a revolt defined"})}});
    Engine->SelectedFaction = kld;
    Engine->SetSelectedRegion(kld->GetRegions().Fetch(KalduHills, true));
    // The success is checked by its report: the type, and the selected region as the centre of the
    // revolt.
    Run({"TriggerTribalRevolt = 5",
         0,
         {Values({"TriggerAdvRev", std::to_string(int32_t(kld->UID)), kld->GetName(),
                  "revolt triggered, of type", "5", "around", RegionName(KalduHills)})}});
}

TEST_F(ScriptColoniesAndDecisionsTest, ADecisionIsQueuedByItsStartTurnAndDuration) {
    SelectSaltmouth();
    const std::string levy = "Levy War Taxes", region = RegionName(Saltmouth);
    const std::string old =
        "[WARNING] AddRgnDecisionAct, the decision is already too old, compared to its duration";
    const std::string future = "[WARNING] AddRgnDecisionAct, the decision can't be added in the future";
    // The dates give turns 7, 11 and 8 against current turn 10. A start in the past is accepted
    // while start plus duration is still above the current turn, and a start after the current
    // turn is refused. Both refusals are warnings with result 0.
    for (const TCase& c : std::vector<TCase>{
             // 10 >= 7 + 3: its time is over; 10 < 8 + 3: still running.
             {"AddRgnDecisionAct = 2;1850/07/01",
              0,
              {Values({old, levy, "Turn Added", "7", "Current Turn", "10", "Duration", "3"})}},
             {"AddRgnDecisionAct = 2;1850/11/01",
              0,
              {Values({future, levy, "Turn Added", "11", "Current Turn", "10"})}},
             {"AddRgnDecisionAct = 2;1850/08/01",
              0,
              {Values({"AddRgnDecisionAct", "The decision", levy, "is now active in", "7", region,
                       "with a start turn of", "8", "(current turn is:", "10", ")"})}},
         })
        Run(c);
    // The queue keeps the start turn taken from the date, 8, and not the turn on which the line
    // was run.
    EXPECT_EQ(Aster->GetQueuedDecisionDate(Saltmouth, LevyWarTaxes), 8);
    // The decision has to leave the queue first, or the next line would be turned away as a
    // duplicate, as the one after it is.
    ASSERT_TRUE(Aster->UnqueueRegionDecision(Saltmouth, LevyWarTaxes));
    // The word for the current turn is accepted in either case; the next line writes it in
    // capitals.
    Run({"AddRgnDecisionAct = 2;current",
         0,
         {Values({"AddRgnDecisionAct", "The decision", levy, "is now active in", "7", region,
                  "with a start turn of", "10", "(current turn is:", "10", ")"})}});
    Run({"AddRgnDecisionAct = 2;CURRENT",
         0,
         {Values({"[WARNING] AddRgnDecisionAct",
                  "the decision was not added, an identical decision was already there", levy})}});
    EXPECT_EQ(Aster->GetQueuedDecisionDate(Saltmouth, LevyWarTaxes), 10);
    // Both 0 and 99 are refused as decisions. The third line names a decision that passes, but its
    // day has one digit: the date cannot be read and its turn comes out as -1.
    for (const TCase& c : std::vector<TCase>{
             {"AddRgnDecisionAct = 0;CURRENT",
              1,
              {Values({"=> AddRgnDecisionAct, Invalid decision, UID found", "0"})}},
             {"AddRgnDecisionAct = 99;CURRENT",
              1,
              {Values({"=> AddRgnDecisionAct, Invalid decision, UID found", "99"})}},
             {"AddRgnDecisionAct = 3;1850/07/1",
              1,
              {Values({"=> AddRgnDecisionAct, Invalid turn added, erroneous date, turn added", "-1"})}},
             {"AddRgnDecisionAct",
              1,
              {Values({"=> Syntax is AddRgnDecisionAct = <RgnDecisionUID>;<yyyy/mm/dd_or_CURRENT>"})}},
         })
        Run(c);
    Engine->SelectedFaction = nullptr;
    Engine->SetSelectedRegion(nullptr);
    // Both missing selections are reported, which makes the result 2.
    Run({"AddRgnDecisionAct = 3;CURRENT",
         2,
         {Values({"=> AddRgnDecisionAct, No faction selected"}),
          Values({"=> AddRgnDecisionAct, No region selected"})}});
}

TEST_F(ScriptColoniesAndDecisionsTest, UsesLeftQueuedDecisionsExclusionsAndPillageChange) {
    SelectSaltmouth();
    // Takes away whatever uses the bundled game gives. The count does not go below zero, as the
    // first line below shows: adding 3 then gives 3.
    Aster->ChangeDecisionCount(LevyWarTaxes, -1000);
    const std::string levy = "Levy War Taxes", region = RegionName(Saltmouth);
    // The order of these lines matters, since each works on the state left by those before it. 3
    // uses less 5 stop at 0, not -2; the decision queued is removed by its attribute, so the same
    // removal repeated, and then one by UID, find nothing and warn.
    for (const TCase& c : std::vector<TCase>{
             {"ChgRgnDecisionFP = 2|3", 0, {Values({"Current Region Decisions allowed", levy, "3"})}},
             {"ChgRgnDecisionFP = 2|-5", 0, {Values({"Current Region Decisions allowed", levy, "0"})}},
             {"ChgRgnDecisionFP = 2",
              1,
              {Values({"=> ChgRgnDecisionFP, Specify a list of paired values: RgnDecisionUID|Variation"})}},
             {"ChgRgnDecisionFP",
              1,
              {Values({"=> Syntax is ChgRgnDecisionFP = [;<RgnDecisionUID|Variation>] .."})}},
             // Queued, then taken out by its attribute, then missing.
             {"AddRgnDecisionAct = 2;CURRENT",
              0,
              {Values({"AddRgnDecisionAct", "The decision", levy, "is now active in", "7", region,
                       "with a start turn of", "10", "(current turn is:", "10", ")"})}},
             {"RemRgnDecisionAct = *Taxes*",
              0,
              {Values({"RemRgnDecisionAct", "The decision with attribute", "*Taxes*", "has been removed in",
                       "7", region})}},
             {"RemRgnDecisionAct = *Taxes*",
              0,
              {Values(
                  {"[WARNING] RemRgnDecisionAct", "The decision with attribute", "*Taxes*", "7", region})}},
             {"RemRgnDecisionAct = 2",
              0,
              {Values({"[WARNING] RemRgnDecisionAct", "No such decision to remove in the current region",
                       levy, "7", region})}},
             {"RemRgnDecisionAct = 99",
              1,
              {Values({"=> RemRgnDecisionAct, Invalid decision, UID found", "99"})}},
             {"AddRgnDecisionExcl = 3", 0, {Values({"AddRgnDecisionExcl, Area", "3", AreaName(3), "added"})}},
             {"AddRgnDecisionExcl = 0", 0, {Values({"AddRgnDecisionExcl, Area", "0", AreaName(0), "added"})}},
             {"RemRgnDecisionExcl = 3",
              0,
              {Values({"RemRgnDecisionExcl, Area", "3", AreaName(3), "deleted"})}},
             // A word is no area: area 0 stays closed.
             {"RemRgnDecisionExcl = x",
              1,
              {Values({"=> RemRgnDecisionExcl, Invalid Area, UID found", "-1"})}},
             {"AddRgnDecisionExcl = x",
              1,
              {Values({"=> AddRgnDecisionExcl, Invalid Area, UID found", "-1"})}},
             {"SetPillage = 2", 0, {Values({"SetPillage", "7", region, "Pillage is now at", "2"})}},
             {"SetPillage = 1;2", 1, {Values({"=> SetPillage command, syntax is: SetPillage = <0_or_1>"})}},
         })
        Run(c);
    // A count that falls to 0 is removed from the table and not kept as a zero entry.
    EXPECT_FALSE(Aster->DecisionUses.HasKey(LevyWarTaxes));
    EXPECT_EQ(Aster->FindQueuedDecision(Saltmouth, LevyWarTaxes), -1);
    // Area 3 was added and removed again. Area 0 is a valid area here, which is why a word must be
    // read as -1: read as 0, it would have reopened that area.
    EXPECT_EQ(Aster->ExcludedAreas.ToFieldText(), "0|");
    // SetPillage writes to the Forage field of the region's common record, not to Aster's own
    // record. The value 2 is stored although the syntax message speaks of 0 or 1, and the refused
    // line with two parameters leaves it alone.
    EXPECT_EQ(Game->RegionCmns()->Get(Saltmouth)->Forage, 2);
    Engine->SetSelectedRegion(nullptr);
    Run({"SetPillage = 0", 1, {Values({"=> SetPillage command, no region in selection"})}});
    EXPECT_EQ(Game->RegionCmns()->Get(Saltmouth)->Forage, 2);
}
