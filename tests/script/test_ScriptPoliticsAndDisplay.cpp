// The political, ruler, leader, research and tax keywords, and the map
// hazard, map graphic and faction display keywords, one line at a time on
// the bundled 1855 world.
#include "script/BundledActionsTest.h"

#include "affairs/UResearch.h"
#include "affairs/URulers.h"
#include "core/ULocalize.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "world/UMapAleas.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The script lines below repeat these numbers as plain text ("MakeTechKnown = 7", "AddProvLeaders
// = 3;3", "AddDynGraphic = 5;..."), so a changed constant needs the same change in the strings, or
// the checks would look at another item than the one the keyword touched.
constexpr int32_t PercussionCaps = 7, BorovianColonel = 3, Highmoor = 5;

// The tests hand Run a script line, the number of errors it must give and the report lines it must
// leave. Where a test needs to look at the report itself it calls Act, which returns the error
// count, and then Lines. Keywords work on Engine->SelectedFaction, so each test that needs a
// nation selects one first.
class ScriptPoliticsAndDisplayTest : public BundledActionsTest {
protected:
    // Gives -1 for an item the faction does not have, which keeps "not there" apart from a
    // progress of 0.
    int32_t Progress(int32_t uid) const {
        const TResearchItem* item = Aster->Research->Fetch(uid);
        return item ? item->Progress : -1;
    }
    // Matches by substring, so the text may stand anywhere in a line, and a line that holds it
    // twice still counts once.
    size_t Count(const std::vector<std::string>& lines, const std::string& text) const {
        return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

} // namespace

TEST_F(ScriptPoliticsAndDisplayTest, TaxRatesAreSetForOneFactionOrEvery) {
    Engine->SelectedFaction = Aster;
    // One value stands ahead of the tax and rate pair: 0, then tax 2 at 15. The next line drops
    // it, and "2;15" is refused because 15 alone is left after the leading value and makes no
    // pair.
    Run({"SetTaxes = 0;2;15", 0, {Values({"SetTaxes, Tax", "2", "set to", "15", "for all factions."})}});
    EXPECT_EQ(Aster->GetMinistryAllocs().GetValue(2), 15);
    Run({"SetTaxes = 2;15",
         1,
         {Values({"=> SetTaxes, Specify a list of paired data: Tax alias (UID) and then value"})}});
    // An unknown tax is a warning, not an error: the count stays 0 and the ordinary "set to" line
    // is still written, ahead of the warning.
    Run({"SetTaxes = 0;9;15",
         0,
         {Values({"SetTaxes, Tax", "9", "set to", "15", "for all factions."}),
          Values({"[WARNING] SetTaxes command, Erroneous Tax identifier:", "9"})}});
    // Borovia starts from 0 so that the 12 found in the loop below must come from the keyword and
    // not from a rate it already had.
    Borovia->SetMinistryAlloc3(0);
    // Two pairs follow the leading 0: 3;12 is carried out and 7;10 names no tax. The bad pair does
    // not stop the good one.
    EXPECT_EQ(Act("SetAllFacTaxes = 0;3;12;7;10"), 0);
    const std::vector<std::string> lines = Lines();
    // The unknown tax is warned of once for each faction, so the expected number follows the size
    // of the faction list and is not a fixed figure.
    EXPECT_EQ(Count(lines, "[WARNING] SetAllFacTaxes command, Erroneous Tax identifier: 7"),
              size_t(Game->Factions()->Count()));
    EXPECT_EQ(lines.front(), Values({"SetAllFacTaxes, Tax", "3", "set to", "12", "for all factions."}));
    for (int32_t f = 0; f < Game->Factions()->Count(); ++f)
        EXPECT_EQ(Game->Factions()->Get(f)->GetMinistryAllocs().GetValue(3), 12) << f;
    Engine->SelectedFaction = nullptr;
    Run({"SetTaxes = 0;2;15", 1, {Values({"=> SetTaxes command, no faction selected"})}});
}

TEST_F(ScriptPoliticsAndDisplayTest, ResearchIsMadeKnownByChangeOrReplace) {
    Engine->SelectedFaction = Aster;
    // Sets the known starting point for the sums that follow; the ASSERT after it ends the test if
    // it is not 30, as every later figure builds on it.
    Aster->MakeTechKnown(PercussionCaps, false, 30, false);
    ASSERT_EQ(Progress(PercussionCaps), 30);
    const std::string begin = Values({"MakeTechKnown: Begin"});
    // Change adds to the progress, 30 + 10 = 40, while Replace in the next call sets it to 10
    // whatever it was. That call also shows that the word is read without regard to case or to the
    // spaces around it.
    Run({"MakeTechKnown = 7;Change;10", 0, {begin}});
    EXPECT_EQ(Progress(PercussionCaps), 40);
    Run({"MakeTechKnown = 7; replace ;10", 0, {begin}});
    EXPECT_EQ(Progress(PercussionCaps), 10);
    // In every refusal the Begin line comes first, so it is written before the parameters are
    // checked and does not mean that anything was done.
    for (const TCase& c : std::vector<TCase>{
             {"MakeTechKnown = 7;Swap",
              1,
              {begin, Values({"=> MakeTechKnown: Incorrect parameter (2). Must be \"Ignore\", \"Change\" or "
                              "\"Replace\". "
                              "Parameter:",
                              "Swap"})}},
             {"MakeTechKnown = 99;Change",
              1,
              {begin,
               Values(
                   {"=> MakeTechKnown: Research Item UID was not found in database. Check if correct alias "
                    "used. RIUID:",
                    "99"})}},
             {"MakeTechKnown = 7;Change;lots",
              1,
              {begin,
               Values(
                   {"=> MakeTechKnown: Incorrect Parameter (3). Not a valid DiscoveryPerc (no integer) nor "
                    "\"RunScript\". Parameter:",
                    "lots"})}},
             {"MakeTechKnown = 7;Change;10;Later",
              1,
              {begin,
               Values({"=> MakeTechKnown: Invalid optional parameter (4). Must be \"RunScript\". Parameter:",
                       "Later"})}},
             {"MakeTechKnown = 7",
              1,
              {begin,
               Values({"=> MakeTechKnown: Wrong number of parameters. Syntax: MakeTechKnown = <RIUID>; "
                       "<Change/Ignore/Replace> [;DiscoveryPerc] [;RunScript]"})}},
         })
        Run(c);
    // Still the 10 left by Replace. The row with "Later" carries a valid "Change;10" and would
    // have made it 20, so a bad fourth parameter must stop the command before the progress is
    // touched.
    EXPECT_EQ(Progress(PercussionCaps), 10);
    // A mastered item stays as it is.
    Run({"MakeTechKnown = 7;Ignore;100", 0, {begin}});
    // The call before raised the item from 10 to 100. Replace could lower it from 40 to 10
    // earlier, but now it leaves 100 in place, with no error and only the Begin line in the
    // report.
    Run({"MakeTechKnown = 7;Replace;20", 0, {begin}});
    EXPECT_EQ(Progress(PercussionCaps), 100);
}

TEST_F(ScriptPoliticsAndDisplayTest, RulersElectionsAndActiveStates) {
    Engine->SelectedFaction = Aster;
    ASSERT_NE(Aster->Rulers, nullptr);
    const TRulerItem* head = Aster->Rulers->GetByPosition(0);
    ASSERT_NE(head, nullptr);
    // Picks a ruler who surely differs from the one in office: holder 1 gives 0, any other holder
    // gives 1. With the same ruler on both sides the replacement could not be told from doing
    // nothing.
    const int32_t holder = head->UID, other = holder == 1 ? 0 : 1;
    const std::string otherText = std::to_string(other);
    Run({"AddRulerToFac = " + otherText + ";0;NoReplace",
         0,
         {Values({"AddRulerToFac: Ruler Position already taken and parameter 'NoReplace' set: Nothing will "
                  "be done."})}});
    EXPECT_EQ(Aster->Rulers->GetByPosition(0)->UID, holder);
    // Only the word NoReplace protects the holder; another third value such as "x" lets the
    // replacement go ahead. The notice about the taken position comes before the line on the new
    // ruler.
    Run({"AddRulerToFac = " + otherText + ";0;x",
         0,
         {Values({"AddRulerToFac: Ruler Position already taken: Will be replaced."}),
          Values({"AddRulerToFac: New Ruler added to Faction. Ruler UID:", otherText, "Faction:", "AAA"})}});
    EXPECT_EQ(Aster->Rulers->GetByPosition(0)->UID, other);
    // GetByPosition returns a single ruler and would not show a second one in the same office.
    // Counting all entries at position 0 proves that the former head no longer holds it.
    int32_t heads = 0;
    for (int32_t i = 0; i < Aster->Rulers->Count(); ++i)
        heads += Aster->Rulers->Get(i)->Position == 0 ? 1 : 0;
    EXPECT_EQ(heads, 1);
    Run({"AddRulerToFac = 999;0",
         1,
         {Values({"=> AddRulerToFac: Ruler UID was not found in Ruler DB. Ruler UID:", "999"})}});
    // Elections: a bad position or period is told and sets nothing.
    Aster->RulerCounter1 = Aster->RulerCounter2 = 12;
    Run({"SetNextElection = 0;5",
         0,
         {Values({"SetNextElection: ", Aster->GetName(), "new election for position", "0", "after", "5",
                  "turns"})}});
    // Both election refusals start with "=>" yet return 0 errors, unlike the ruler refusals around
    // them, so a caller that looks at the count alone does not notice them.
    Run({"SetNextElection = 2;5", 0, {Values({"=> SetNextElection: Invalid Position"})}});
    Run({"SetNextElection = 1;0",
         0,
         {Values({"=> SetNextElection: The Period must be an integer value higher than zero"})}});
    // Position 0 goes to RulerCounter1, which took the 5. The refused "1;0" was meant for position
    // 1, whose RulerCounter2 keeps its 12.
    EXPECT_EQ(Aster->RulerCounter1, 5);
    EXPECT_EQ(Aster->RulerCounter2, 12);
    Run({"SetRulerItemActiveState = 1;2",
         1,
         {Values({"=> SetRulerItemActiveState: Ruler ActiveState is not valid, should be 0 or 1. ActiveState "
                  "entered:",
                  "2"})}});
    Run({"SetRulerItemActiveState = x;1",
         1,
         {Values({"=> SetRulerItemActiveState: Ruler UID is no integer (check alias). Ruler UID:", "x"})}});
    // The refused state 2 left no entry for ruler 1. This has to be checked before the valid call,
    // which creates that very key in the faction's overrides.
    EXPECT_FALSE(Aster->RulerActiveOverrides.HasKey(1));
    EXPECT_EQ(Act("SetRulerItemActiveState = 1;1"), 0);
    EXPECT_EQ(Aster->RulerActiveOverrides.GetValue(1), 1);
}

TEST_F(ScriptPoliticsAndDisplayTest, LeaderRanksProvisionalLeadersAndMobilization) {
    Engine->SelectedFaction = Borovia;
    // Both lists are emptied because the checks at the end compare their whole text, and leaders
    // from the bundled world would show up in it.
    Borovia->LeaderPool.Clear();
    Borovia->ProvLeaders.Clear();
    const std::string colonel = UUnitDef::ListUnitDefs->Get(BorovianColonel)->Name, name = Borovia->GetName();
    // The rows run in order on one faction and build on each other. Rank 1 goes 0 + 1 = 1, then 1
    // + 2 = 3, then 3 - 5, which is held at 0; rank 2 starts from nothing and is held at 0 too.
    // Leader 9999 has no unit definition and is still added and removed, with an empty name in the
    // report.
    for (const TCase& c : std::vector<TCase>{
             {"ChangeLeadersPool = 1|1", 0, {Values({"Number allowed for rank", "1", ":", "1"})}},
             {"ChangeLeadersPool = 1|2", 0, {Values({"Number allowed for rank", "1", ":", "3"})}},
             {"ChangeLeadersPool = 1|-5;2|-1",
              0,
              {Values({"Number allowed for rank", "1", ":", "0"}),
               Values({"Number allowed for rank", "2", ":", "0"})}},
             {"ChangeLeadersPool = 1",
              1,
              {Values({"=> ChangeLeadersPool, Specify a list of paired values: LeaderRankAlias|Variation"})}},
             {"AddProvLeaders = 3;3",
              0,
              {Values({"AddProvLeaders", name, "Leader", "3", colonel, "added."}),
               Values({"AddProvLeaders", name, "Leader", "3", colonel, "added."})}},
             {"RemProvLeaders = 3",
              0,
              {Values({"RemProvLeaders", name, "Leader", "3", colonel, "removed."})}},
             {"AddProvLeaders = 9999", 0, {Values({"AddProvLeaders", name, "Leader", "9999", "", "added."})}},
             {"RemProvLeaders = 9999",
              0,
              {Values({"RemProvLeaders", name, "Leader", "9999", "", "removed."})}},
             {"AddProvLeaders",
              1,
              {Values({"=> AddProvLeaders: Syntax is AddProvLeaders = [LdrUID1;LdrUID2;..]"})}},
             {"Mobilize = 10;*Mobilize*",
              0,
              {Values({"Mobilize", "Triggering mobilization for", name, "%", "10",
                       "Attributes used:", "*Mobilize*"})}},
             {"Demobilize = 0",
              0,
              {Values({"Demobilize", "Triggering demobilization for", name, "%", "0",
                       "Attributes used:", "None"})}},
             {"Mobilize",
              1,
              {Values({"=> Mobilize command: Syntax is: Mobilize = <MobilizePerc> [;<Attributes Needed>]"})}},
         })
        Run(c);
    // Ranks brought down to 0 leave no entry behind, so the pool reads as an empty list.
    EXPECT_EQ(Borovia->LeaderPool.Serialize(), "NULL");
    // Leader 3 was added twice and removed once. One entry stays, so duplicates are kept and a
    // removal takes away a single one.
    EXPECT_EQ(Borovia->ProvLeaders.ToFieldText(), "3|");
    Engine->SelectedFaction = nullptr;
    Run({"ChangeLeadersPool = 1|1", 1, {Values({"=> ChangeLeadersPool, No faction selected"})}});
    Run({"RemProvLeaders = 3", 1, {Values({"=> RemProvLeaders command, no faction selected"})}});
    Run({"Demobilize = 5", 1, {Values({"=> Demobilize command: No faction in selection"})}});
}

TEST_F(ScriptPoliticsAndDisplayTest, MapHazardsAreLaidOncePerAreaAndType) {
    TMapAleas& hazards = *Game->MapAleas();
    // The later counts are taken relative to this one, so the test does not depend on how many
    // hazards the bundled world brings.
    const int32_t before = hazards.Count();
    Run({"AddMapAlea = 9;0;1", 0, {Values({"AddMapAlea", "Added an entry, AreaUID/DefUID", "9", "0"})}});
    // Area and type alone make an entry identical. The third value differs here (0 instead of 1)
    // and the line is still turned down, and the check on Active below shows that the first state
    // stays.
    Run({"AddMapAlea = 9;0;0",
         0,
         {Values({"[WARNING] Can't AddMapAlea", "AreaUID/Type of Alea", "9", "0",
                  "as an identical entry already exists."})}});
    // Text other than a number is accepted for the state: "yes" adds the entry, but as not active.
    Run({"AddMapAlea = 9;1;yes", 0, {Values({"AddMapAlea", "Added an entry, AreaUID/DefUID", "9", "1"})}});
    // An ASSERT, since the lines after it use the results of Find without a null check.
    ASSERT_EQ(hazards.Count(), before + 2);
    EXPECT_TRUE(hazards.Find(9, 0)->Active);
    EXPECT_FALSE(hazards.Find(9, 1)->Active);
    // A type outside the definitions is kept and has no definition.
    Run({"AddMapAlea = 9;77;1", 0, {Values({"AddMapAlea", "Added an entry, AreaUID/DefUID", "9", "77"})}});
    // GetDef can return null for an entry that is in the list, so code that walks the hazards has
    // to test it.
    EXPECT_EQ(hazards.Find(9, 77)->GetDef(), nullptr);
    Run({"RemMapAlea = 9;5",
         0,
         {Values({"[WARNING] Can't RemMapAlea", "AreaUID/TypeUID", "9", "5",
                  "as no identical entry already exists."})}});
    Run({"RemMapAlea = 9;0", 0, {Values({"RemMapAlea", "Removed entry, AreaUID/TypeUID", "9", "0"})}});
    Run({"RemMapAlea = 9",
         1,
         {Values({"=> Syntax needs 2 parameters: RemMapAlea =", "<MapArea>; <Type of Alea>"})}});
    Run({"AddMapAlea = 9;0",
         1,
         {Values({"=> Syntax needs 3 parameters: AddMapAlea = <AreaUID_or_neg_number>; <Type of Alea>; "
                  "<Already Active>"})}});
    // After the two entries counted above, type 77 was added and type 0 removed: 2 + 1 - 1 = 2.
    // The warning and the two syntax errors changed nothing.
    EXPECT_EQ(hazards.Count(), before + 2);
    EXPECT_FALSE(hazards.Exists(9, 0));
}

TEST_F(ScriptPoliticsAndDisplayTest, DynamicGraphicsAreDrawnAndRemovedInARegion) {
    const TRegionCmn& common = *Game->RegionCmns()->Get(Highmoor);
    const int32_t before = common.DynGraphicEntries.Count();
    const std::string region = URegionDefs::RegionDefs->Get(Highmoor)->Name;
    // Seven values are enough: NULL as terrain is stored as -1, and without an eighth value the
    // graphic goes to layer 1. The report joins the layer to the tooltip without a separator.
    Run({"AddDynGraphic = 5;Camp.png;CampSnow.png;NULL;100;200;strTip",
         0,
         {Values({"AddDynamicGraphic", "5", region,
                  "Dynamic Graphic is now:", "Camp.png, CampSnow.png, -1, 100, 200, strTipLayer 1"})}});
    Run({"AddDynGraphic = 5;Camp.png;CampSnow.png;2;100;200;strTip;3",
         0,
         {Values({"AddDynamicGraphic", "5", region,
                  "Dynamic Graphic is now:", "Camp.png, CampSnow.png, 2, 100, 200, strTipLayer 3"})}});
    // The same image may stand more than once in a region, here with another terrain and layer,
    // unlike the hazards, where a repeated pair is turned down.
    EXPECT_EQ(common.DynGraphicEntries.Count(), before + 2);
    // Removal goes by image name only, whatever the terrain or layer, so one call takes out both
    // entries and the count is back at its start.
    Run({"RemDynGraphic = 5;Camp.png",
         0,
         {Values({"RemDynamicGraphic", "5", region, "All Dynamic Graphics using this image:", "Camp.png",
                  "in the region deleted."})}});
    EXPECT_EQ(common.DynGraphicEntries.Count(), before);
    // A region UID is checked at both ends: 5000 lies beyond the list and -1, in the removal
    // below, before it. Each gives an error.
    Run({"AddDynGraphic = 5000;Camp.png;CampSnow.png;NULL;100;200;strTip",
         1,
         {Values({"=> AddDynamicGraphic, Invalid region UID:", "5000"})}});
    Run({"RemDynGraphic = -1;Camp.png", 1, {Values({"=> RemDynamicGraphic, Invalid region UID:", "-1"})}});
    Run({"AddDynGraphic = 5;Camp.png",
         1,
         {Values({"=> AddDynamicGraphic, Wrong number of parameters, syntax is: AddDynGraphic = "
                  "<RgnUID>;<ImageName>;<AltWeatherImgName>;<TerrainUID>;<CooX>;<CooY>;<Tooltip>"})}});
}

TEST_F(ScriptPoliticsAndDisplayTest, ANationIsRenamedAndRetaggedAtOnce) {
    Engine->SelectedFaction = Aster;
    const std::string tag = Aster->GetDisplayTag();
    // Four characters are refused outright and not cut to three, so the former tag stays.
    Run({"ChgFacDisplayTag = ABCD",
         1,
         {Values({"=> ChgFacDisplayTag command, Display Tag is not a 3 characters string."})}});
    EXPECT_EQ(Aster->GetDisplayTag(), tag);
    Run({"ChgFacDisplayTag = XYZ",
         0,
         {Values({"ChgFacDisplayTag", Aster->GetName(), "Display Tag is now", "XYZ"})}});
    EXPECT_EQ(Aster->GetDisplayTag(), "XYZ");
    // Colours written as numbers split into 12 parameters.
    const std::string colors = Aster->ColorText;
    Run({"SetFacDisplayColors = 150|25|175|255;150|25|175|255;150|25|175|255",
         1,
         {Values({"=> SetFacDisplayColors: The correct syntax is SetFacDisplayColors = "
                  "Color|SecColor|MinimapColor. Also "
                  "you should use unparsable aliases (no $) and no data as in 150|25|175|255 to indicate a "
                  "color."})}});
    EXPECT_EQ(Aster->ColorText, colors);
    // The syntax help is spread over two report lines but counts as one error.
    Run({"SetFacDisplayFrcNames = a;b",
         1,
         {Values({"=> SetFacDisplayFrcNames: The correct syntax is SetFacDisplayFrcNames = "
                  "LandHQSName|LandFrcName|LandDetName|NavFrcName|NavLdrName|Leader3Force|Leader2Force|"
                  "Leader1Force|"}),
          Values(
              {"=> Leader3ColoForce|Leader2ColoForce|Leader1ColoForce|ColoName|SmallCombiName|MedCombiName|"
               "LargeCombiName. Also you should not use aliases (no $)."})}});
    // The names are read at once from the new keys, also after the former
    // ones were read.
    const std::string keys =
        "strEndVictory;strEndVictoryVP;strEndVictoryText;strEndVictory;strEndVictory;strEndVictory";
    // The keys are given without "$", yet the name comes out as the localized text of
    // "$strEndVictory".
    EXPECT_EQ(Act("SetFacDisplayNames = " + keys), 0);
    EXPECT_EQ(Aster->GetName(), ULocalize::Localize("$strEndVictory"));
    EXPECT_EQ(
        Lines(),
        std::vector<std::string>{Values(
            {"SetFacDisplayNames:", ULocalize::Localize("$strEndVictory"),
             "has now these data for its 6 DisplayNames",
             "strEndVictory|strEndVictoryVP|strEndVictoryText|strEndVictory|strEndVictory|strEndVictory|"})});
    // GetName above has already read the first set, so a name kept from that reading would show
    // here. The first key feeds GetName and the second GetShortName.
    EXPECT_EQ(Act("SetFacDisplayNames = strEndDefeat;strEndDefeatVP;strEndDefeatText;a;b;c"), 0);
    EXPECT_EQ(Aster->GetName(), ULocalize::Localize("$strEndDefeat"));
    EXPECT_EQ(Aster->GetShortName(), ULocalize::Localize("$strEndDefeatVP"));
    // Takes the lines of the preceding Act out of the way, so that the Run below is compared with
    // its own report only.
    Lines();
    Engine->SelectedFaction = nullptr;
    Run({"SetFacDisplayNames = a;b;c;d;e;f", 1, {Values({"=> SetFacDisplayNames: No faction selected"})}});
}
