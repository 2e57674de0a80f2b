// Action keywords on the map: the selected faction's national, claimed and
// de jure regions, what the factions know of the map, the legitimate
// owners, and the structures (pools, conversions, levels, breaches, names,
// removal), run one line at a time on the bundled 1855 world.
#include "script/BundledActionsTest.h"

#include "database/URegionDefs.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

namespace {

// Structure definition UIDs. The script lines below spell them as plain numbers, so
// "ChangeStrucType = 1;8" turns a Fort into a Canal; a changed constant needs the same change in
// those lines and in the expected texts.
constexpr int32_t Fort = 1, Depot = 2, Canal = 8;
// Region UIDs of the bundled world. Some lines and texts repeat them as literals, such as
// "SelectRegion = 8" for Brannock.
constexpr int32_t Highmoor = 5, Larkfield = 6, Brannock = 8, Sturmfeld = 20, KalduHills = 28;

// Each test runs script lines through Act, whose return follows the number of errors, and then
// compares the report through Lines, which hands over what was written since its last call and
// empties it. A bare call to Lines therefore throws away output that the next comparison must not
// see. The selected faction and region carry over between lines, and BuildAsterFort changes both.
// Settings such as the exploration rule are switched in the middle of a test to run the same
// keyword under several rules.
class ScriptMapActionsTest : public BundledActionsTest {
protected:
    std::string RegionName(int32_t uid) const { return URegionDefs::RegionDefs->Get(uid)->Name; }
    // An Aster fort added to its record of the region at the level (forts
    // are exclusive to one owner for the object builder; a region may
    // still hold forts of several owners).
    TStructure* BuildAsterFort(int32_t region, int32_t level) {
        TStructureStruc rec;
        UStructures::InitStructureStruc(Fort, Aster->UID, rec);
        TRegion* record = Aster->GetRegions().Fetch(region, true);
        std::unique_ptr<TStructure> fort = TStructure::Create(&record->GetStructures(), rec);
        // The plain pointer is taken before AddStructure receives the unique_ptr, because the
        // owner may be handed over there and fort can't be relied on afterwards. The result is
        // null when the fort could not be created or added, so callers have to check it.
        TStructure* made = fort.get();
        if (!fort || !record->AddStructure(fort)) return nullptr;
        made->Level = level;
        // Side effect for the callers: Aster and the region stay selected, and the report is
        // emptied so that the SelectRegion output doesn't reach the next comparison.
        Engine->SelectedFaction = Aster;
        EXPECT_EQ(Act("SelectRegion = " + std::to_string(region)), 0);
        Lines();
        return made;
    }
    // Reads the region's common list, which holds the structures of all its owners, and not one
    // faction's record. The tests use it to see that a conversion or removal made through a
    // faction has reached the common list too.
    std::vector<TStructure*> Forts(int32_t region) const {
        std::vector<TStructure*> forts;
        const TStructures& list = Game->RegionCmns()->Get(region)->Structures;
        for (int32_t s = 0; s < list.Count(); ++s)
            if (list.Get(s)->IsFort()) forts.push_back(list.Get(s));
        return forts;
    }
};

} // namespace

TEST_F(ScriptMapActionsTest, RegionSetsTakeEachRegionOnceAndRefuseWhatIsNoRegion) {
    Engine->SelectedFaction = Aster;
    // Starting from an empty set makes the result exact: 12;12;13 gives "12|13|" and two report
    // lines, the repeated 12 adding neither an entry nor a line.
    Aster->BaseNationalRgns.Clear();
    EXPECT_EQ(Act("AddNationalRegions = 12;12;13"), 0);
    EXPECT_EQ(Aster->BaseNationalRgns.ToFieldText(), "12|13|");
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           Values({"AddNationalRegions", Aster->GetName(), "National region added", "12", RegionName(12)}),
                           Values({"AddNationalRegions", Aster->GetName(), "National region added", "13",
                                   RegionName(13)})}));
    Aster->BaseClaimedRgns.Clear();
    Aster->BaseClaimedRgns.AddValue(12);
    // Region 13 isn't in the set. Removing it is no error and writes nothing, so only 12 gets a
    // report line.
    EXPECT_EQ(Act("RemClaimedRegions = 12;13"), 0);
    EXPECT_EQ(Aster->BaseClaimedRgns.Count(), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{Values(
                           {"RemClaimedRegions", Aster->GetName(), "Claimed region removed", "12", RegionName(12)})});
    // SetDeJure is AddDeJureRegions, its texts included; a UID outside the
    // map is refused, the others still apply.
    Aster->GetDeJureRgns().Clear();
    EXPECT_EQ(Act("SetDeJure = 4;9999"), 1);
    EXPECT_EQ(Aster->GetDeJureRgns().ToFieldText(), "4|");
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           Values({"AddDeJureRegions", Aster->GetName(), "De Jure region added", "4", RegionName(4)}),
                           Values({"=> AddDeJureRegions: the Region UID is not valid.", "9999"})}));
    EXPECT_EQ(Act("RemDeJureRegions = 4"), 0);
    EXPECT_EQ(Aster->GetDeJureRgns().Count(), 0);
    Lines();
    Engine->SelectedFaction = nullptr;
    // Both faults are reported in one go, first the missing values and then the missing faction,
    // which makes 2 errors.
    EXPECT_EQ(Act("AddClaimedRegions"), 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{" => AddClaimedRegions: Syntax is AddClaimedRegions = [RgnUID1;RgnUID2;..]",
                                                 " => AddClaimedRegions command, no faction selected"}));
}

TEST_F(ScriptMapActionsTest, KnowledgeFollowsTheExplorationRule) {
    const int32_t regions = URegionDefs::RegionDefs->Count();
    // The knowledge is a string with one character per region, indexed by region UID, '1' meaning
    // known. All factions start from zeros so that one expected string serves for every
    // comparison.
    for (int32_t f = 0; f < Game->Factions()->Count(); ++f)
        Game->Factions()->Get(f)->ExploredRegions = std::string(size_t(regions), '0');
    USettings::rulExploration = 1;
    EXPECT_EQ(Act("SetKnownRegions = 12;13"), 0);
    std::string expected(size_t(regions), '0');
    expected[12] = expected[13] = '1';
    // Under rule 1 the keyword isn't limited to the selected faction: every faction's string must
    // change in the same way.
    for (int32_t f = 0; f < Game->Factions()->Count(); ++f)
        EXPECT_EQ(Game->Factions()->Get(f)->ExploredRegions, expected) << f;
    EXPECT_EQ(Lines(), (std::vector<std::string>{Values({"SetKnownRegions: ", "12", RegionName(12), "is now known."}),
                                                 Values({"SetKnownRegions: ", "13", RegionName(13), "is now known."})}));
    // A UID outside the map is only warned.
    EXPECT_EQ(Act("SetUnknownRegions = 12;-1"), 0);
    // Only 12 is taken back. Region 13 stays '1', and the refused -1 changes nothing in the
    // string.
    expected[12] = '0';
    EXPECT_EQ(Aster->ExploredRegions, expected);
    EXPECT_EQ(Lines().back(), Values({"[WARNING] SetUnknownRegions: the Region UID is not valid.", "-1"}));
    // Without any values the keyword does nothing: no error and no report line.
    EXPECT_EQ(Act("SetKnownRegions"), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{});
    // Advanced: the selected faction only, and one must be selected.
    USettings::rulExploration = 2;
    EXPECT_EQ(Act("SetRegionsAllKnown"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{" => SetRegionsAllKnown: This command apply to one only faction when "
                                                "Exploration Rule is Advanced or above."});
    Engine->SelectedFaction = Borovia;
    EXPECT_EQ(Act("SetRegionsAllKnown"), 0);
    EXPECT_EQ(Borovia->ExploredRegions, std::string(size_t(regions), '1'));
    // Aster's string still has only region 13 known, so the line did not spill over from the
    // selected Borovia.
    EXPECT_EQ(Aster->ExploredRegions, expected);
    USettings::rulExploration = 0;
    // Borovia is still selected, so this refusal comes from the rule alone and not from a missing
    // faction.
    EXPECT_EQ(Act("SetRegionsAllKnown"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           " => SetRegionsAllKnown: This command can't be used when Exploration Rule is None."});
}

TEST_F(ScriptMapActionsTest, LegitimateOwnersUnderTheAdvancedDiplomacy) {
    TRegionCmn& brannock = *Game->RegionCmns()->Get(Brannock);
    // The controller has to differ from Aster. Otherwise the owner set by SetLegitOwner could not
    // be told from the default owner checked further down.
    ASSERT_EQ(Game->RegionCmns()->GetController(Brannock), Borovia);
    // SetLegitOwner: the selected faction owns the selected region.
    Engine->SelectedFaction = Aster;
    EXPECT_EQ(Act("SetLegitOwner"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{" => SetLegitOwner, at least one region must be selected"});
    ASSERT_EQ(Act("SelectRegion = 8"), 0);
    EXPECT_EQ(Act("SetLegitOwner"), 0);
    EXPECT_EQ(brannock.LegitOwner, Aster);
    EXPECT_TRUE(Aster->GetCapitals().Contains(Brannock, false));
    // The default owners wait for the end of the run; then each controlled
    // region's legitimate owner is its controller.
    Engine->ScriptLines = {"StartEvent = Owners|1|0|NULL|NULL|NULL|NULL", "Actions", "SetAllRegionsToDefaultOwner",
                           "SetAllRegionsToDefaultOwner", "EndEvent"};
    // Reset by hand so that the next check proves the line itself raises the flag. That Brannock
    // still belongs to Aster afterwards shows that the line only asks for the change.
    Engine->RegionsRefreshPending = false;
    EXPECT_EQ(Act("SetAllRegionsToDefaultOwner"), 0);
    EXPECT_TRUE(Engine->RegionsRefreshPending);
    EXPECT_EQ(brannock.LegitOwner, Aster);
    // Closes the event in which the single lines have been running, so that Parse meets its own
    // StartEvent outside an open event.
    ASSERT_EQ(Act("EndEvent"), 0);
    // The script holds the keyword twice. The run must still end without errors, with the flag
    // lowered and the owners assigned.
    EXPECT_EQ(Engine->Parse(UGlobVar::ScriptReportFile), 0) << ::testing::PrintToString(Engine->Report);
    EXPECT_FALSE(Engine->RegionsRefreshPending);
    EXPECT_EQ(brannock.LegitOwner, Borovia);
    for (int32_t r = 0; r < Game->RegionCmns()->Count(); ++r) {
        // Regions without a controller are passed over; the test expects nothing of their
        // legitimate owner.
        if (const TFaction* controller = Game->RegionCmns()->GetController(r)) {
            EXPECT_EQ(Game->RegionCmns()->Get(r)->LegitOwner, controller) << r;
        }
    }
    // Below the advanced diplomacy both keywords are silent.
    USettings::rulDiplomacyMode = 1;
    Engine->ScriptLines.clear();
    // The earlier event was ended before the Parse, so a new one is opened by hand for the single
    // action lines that follow.
    ASSERT_EQ(Act("StartEvent = Test2|9|0|NULL|NULL|NULL|NULL"), 0);
    ASSERT_EQ(Act("Actions"), 0);
    Engine->Report.clear();
    Engine->SelectedFaction = nullptr;
    // No faction is selected, which was no concern of the missing-region error above, yet the line
    // returns 0 and stays silent: under this rule the keyword doesn't complain about selections.
    EXPECT_EQ(Act("SetLegitOwner"), 0);
    EXPECT_EQ(Act("SetAllRegionsToDefaultOwner"), 0);
    EXPECT_FALSE(Engine->RegionsRefreshPending);
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

TEST_F(ScriptMapActionsTest, PoolsAndConversionsOfTheSelectedFaction) {
    Engine->SelectedFaction = Aster;
    ASSERT_EQ(Aster->GetStrucPool(Depot), 0);
    EXPECT_EQ(Act("ChangeStrucPool = 2;2"), 0);
    // Only a rise is required, not a gain of exactly 2; the report line is then compared with
    // whatever the pool has become.
    EXPECT_GT(Aster->GetStrucPool(Depot), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{Values({"ChangeStrucPool", Aster->GetName(),
                                                        "New Force Pool for structure (UID/Name) is", "2", "Depot",
                                                        std::to_string(Aster->GetStrucPool(Depot))})});
    // The pool ends at 0 and doesn't become negative.
    EXPECT_EQ(Act("ChangeStrucPool = 2;-5"), 0);
    EXPECT_EQ(Aster->GetStrucPool(Depot), 0);
    EXPECT_EQ(Act("ChangeStrucPool = $strucNone;1"), 1);

    // Area 3 is Aster's homeland: Highmoor's fort bears the definition's
    // name and takes the new one, Larkfield's keeps its own; the fort in the
    // Kaldu Hills stays a fort.
    TStructure* highmoor = Aster->GetRegions().Find(Highmoor)->GetStrucByDefUID(Fort);
    TStructure* larkfield = Aster->GetRegions().Find(Larkfield)->GetStrucByDefUID(Fort);
    ASSERT_TRUE(highmoor && larkfield);
    // A name that differs from the definition's name marks this fort as individually named, which
    // is what the conversion must respect.
    larkfield->Name = "Larkfield Redoubt";
    TStructure* kaldu = BuildAsterFort(KalduHills, 1);
    ASSERT_NE(kaldu, nullptr);
    // BuildAsterFort left the Kaldu Hills selected. Without this reset the REG form would have a
    // region to work on, and the refusal below would not occur.
    Engine->SelectedRegion = nullptr;
    EXPECT_EQ(Act("ChangeStrucType = 1;8;REG"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{" => ChangeStrucType command, no region selected."});
    EXPECT_EQ(Act("ChangeStrucType = 1;8;AREA 99"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{Values({"=> ChangeStrucType command, the Area", "99", "is unknown."})});
    EXPECT_EQ(Act("ChangeStrucType = 1;x"), 1);
    // Checked after all three refused lines (no region, unknown area, a type that is no number),
    // so none of them converted the fort.
    EXPECT_EQ(int32_t(kaldu->DefUID), Fort);
    // Gives the Fort pool something to move in the FP step at the end of the test.
    EXPECT_EQ(Act("ChangeStrucPool = 1;1"), 0);
    Lines();
    EXPECT_EQ(Act("ChangeStrucType = 1;8;AREA 3"), 0);
    EXPECT_EQ(int32_t(highmoor->DefUID), Canal);
    EXPECT_EQ(highmoor->Name, "Canal");
    EXPECT_EQ(int32_t(larkfield->DefUID), Canal);
    EXPECT_EQ(larkfield->Name, "Larkfield Redoubt");
    EXPECT_EQ(int32_t(kaldu->DefUID), Fort);
    // The lines name each structure as it was before the conversion, "Fort" and "Larkfield
    // Redoubt", and put the new definition's name last.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           Values({"ChangeStrucType command", "In Region", "5", RegionName(Highmoor), "Structure:",
                                   "Fort", "of type", "1", "converted to type", "8", "Database Name:", "Canal"}),
                           Values({"ChangeStrucType command", "In Region", "6", RegionName(Larkfield), "Structure:",
                                   "Larkfield Redoubt", "of type", "1", "converted to type", "8", "Database Name:",
                                   "Canal"})}));
    EXPECT_EQ(Forts(Highmoor).size(), 0u) << "the region's common list follows";
    // FP: the pool moves as well.
    const int32_t pool = Aster->GetStrucPool(Fort);
    ASSERT_GT(pool, 0);
    // This form also reaches the fort in the Kaldu Hills that the area form left alone. The Canal
    // pool ends equal to the old Fort pool, so the full amount is carried over.
    EXPECT_EQ(Act("ChangeStrucType = 1;8;FP"), 0);
    EXPECT_EQ(int32_t(kaldu->DefUID), Canal);
    EXPECT_EQ(Aster->GetStrucPool(Fort), 0);
    EXPECT_EQ(Aster->GetStrucPool(Canal), pool);
    EXPECT_EQ(Lines().back(), Values({"ChangeStrucType command", "Force Pool conversion of", "1", "Fort", "to", "8",
                                      "Canal"}));
}

TEST_F(ScriptMapActionsTest, LevelsBreachesAndRemovalActOnEveryOwnerOfTheRegion) {
    // The call leaves Sturmfeld selected, and the lines below act on that region. It now holds
    // Aster's fort at level 3 beside Borovia's at level 2.
    TStructure* aster = BuildAsterFort(Sturmfeld, 3);
    ASSERT_NE(aster, nullptr);
    ASSERT_EQ(Forts(Sturmfeld).size(), 2u);
    TStructure* borovian = Borovia->GetRegions().Find(Sturmfeld)->GetStrucByDefUID(Fort);
    ASSERT_EQ(borovian->Level, 2);
    // The pair of lines fixes the lower limit of the change: -100 is refused as a value, -99 is
    // accepted.
    EXPECT_EQ(Act("ChangeStrucLevel = ByKind 1;-100"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{" => ChangeStrucLevel command, Level Change is not valid."});
    EXPECT_EQ(Act("ChangeStrucLevel = ByKind 1;-99"), 0);
    // Levels stop at 1: 3 - 99 and 2 - 99 both end there.
    EXPECT_EQ(aster->Level, 1);
    EXPECT_EQ(borovian->Level, 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           Values({"ChangeStrucLevel command, structure:", std::to_string(aster->UID), aster->Name,
                                   "new level is:", "1"}),
                           Values({"ChangeStrucLevel command, structure:", std::to_string(borovian->UID),
                                   borovian->Name, "new level is:", "1"})}));
    // The other selector, by definition instead of by kind, finds the same two forts and raises
    // both from 1 to 2.
    EXPECT_EQ(Act("ChangeStrucLevel = ByDefUID 1;1"), 0);
    EXPECT_EQ(borovian->Level, 2);
    EXPECT_EQ(aster->Level, 2);
    EXPECT_EQ(Act("ChangeStrucLevel = 1;1"), 1);
    EXPECT_EQ(Lines().back(), " => ChangeStrucLevel command, no selection type selected");

    borovian->Breaches = 2;
    aster->Breaches = 0;
    // Unlike levels, breaches have no floor at this point: 2 - 5 = -3 and 0 - 5 = -5.
    EXPECT_EQ(Act("ChangeFortBreach = -5"), 0);
    EXPECT_EQ(borovian->Breaches, -3);
    EXPECT_EQ(aster->Breaches, -5);
    EXPECT_EQ(Act("ChangeFortBreach = -100"), 1);
    EXPECT_EQ(Act("ChangeFortBreach = 2147483647"), 0);
    EXPECT_EQ(aster->Breaches, 2147483647 - 5);
    // The count stands at 2147483642, so adding 10 would pass the largest 32-bit value. It is held
    // at 2147483647 and doesn't wrap to a negative number.
    EXPECT_EQ(Act("ChangeFortBreach = 10"), 0);
    EXPECT_EQ(aster->Breaches, 2147483647);

    // SINGLEFAC spares Borovia's fort; the selection ends on the owner's
    // record of the last structure looked at.
    EXPECT_EQ(Act("RemoveStructure = ByDefUID 1;ALL;SINGLEFAC"), 0);
    ASSERT_EQ(Forts(Sturmfeld), std::vector<TStructure*>{borovian});
    EXPECT_EQ(Engine->SelectedRegion->UID, Sturmfeld);
    EXPECT_NE(Lines().back().find("will be removed"), std::string::npos);
    // RANDOM takes exactly one of the two forts.
    aster = BuildAsterFort(Sturmfeld, 1);
    ASSERT_EQ(Forts(Sturmfeld).size(), 2u);
    EXPECT_EQ(Act("RemoveStructure = ByKind 1;RANDOM;ANYFAC"), 0);
    // Which fort goes is left to chance, so only the number is checked, and neither fort pointer
    // is used from here on.
    EXPECT_EQ(Forts(Sturmfeld).size(), 1u);
    Engine->SelectedFaction = nullptr;
    // SINGLEFAC depends on the selected faction, so it is refused without one.
    EXPECT_EQ(Act("RemoveStructure = ByKind 1;ALL;SINGLEFAC"), 1);
    EXPECT_EQ(Lines().back(), " => RemoveStructure command, no faction selected");
    // The selector has to be spelled in full: "Kind" is not taken for "ByKind".
    EXPECT_EQ(Act("RemoveStructure = Kind 1;ALL;ANYFAC"), 1);
    EXPECT_EQ(Lines().back(), " => RemoveStructure command, no selection type selected");
    EXPECT_EQ(Forts(Sturmfeld).size(), 1u);
}

TEST_F(ScriptMapActionsTest, CustomNamesAreAddedForTheFamily) {
    Engine->SelectedFaction = Aster;
    // The faction may already have custom names, so the test compares with this count and not with
    // a fixed number.
    const int32_t before = Aster->StrucCustNames.GetCount();
    // The first value is the family and the rest are names: three values give two new names, the 2
    // at the start of the report line.
    EXPECT_EQ(Act("SetStructureCustomNames = 102;Fort Alpha;Fort Beta"), 0);
    EXPECT_EQ(Aster->StrucCustNames.GetCount(), before + 2);
    EXPECT_EQ(Lines(), std::vector<std::string>{Values({"2", " Structure Custom Names Set for ", Aster->GetName(),
                                                        " for the family ", "102"})});
    // A family without any name is one error and adds nothing.
    EXPECT_EQ(Act("SetStructureCustomNames = 102"), 1);
    EXPECT_EQ(Aster->StrucCustNames.GetCount(), before + 2);
}
