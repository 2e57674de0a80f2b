// Apply's commits on the units it makes (GHQ stack, HQ stack, recombination)
// and its structure steps (harbours replaced, conflicts refused, exclusive
// structures of two factions), on the script tests' small game: Borea (BBB,
// UID 5, with three GHQ entries) and Avalon (AAA, UID 6).
#include "script/ScriptRunTest.h"

#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "world/StructureFiles.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScriptApplyTest : public ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        Dir.Write("Factions/f0.fac",
                  "UID = 0\r\nName = Borea\r\nFactionTag = BBB\r\nFactionFileID = BOR\r\n"
                  "NativeTag = BBB|KLD\r\n"
                  "GHQInfos = BBB|First Army|I|1|BBB|Second Army|II|2|KLD|Third Army|III|3\r\n");
        Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = Defs.get();
        Avalon = Game->Factions()->Get(1);
        Engine->SelectedFaction = Borea;
        Engine->SetSelectedRegion(Borea->GetRegions().Fetch(2, true));
    }
    void TearDown() override {
        USettings::rulCommandChain = Saved.CommandChain;
        USettings::ldrOutOfChainCmdCoeff = Saved.OutOfChain;
        USettings::rulCombi = Saved.Combi;
        UStrucDef::StrucDefs = nullptr;
        ScriptRunTest::TearDown();
    }
    // The report lines holding the text.
    size_t Count(const std::string& text) const {
        size_t found = 0;
        for (const std::string& line : Engine->Report)
            found += line.find(text) != std::string::npos;
        return found;
    }
    std::string Last() const { return Engine->Report.empty() ? std::string() : Engine->Report.back(); }
    // Apply of a unit of the type with the commit into the selected stack.
    int32_t ApplyUnit(int32_t type, int32_t commit, const std::string& param) {
        Engine->CreateUnit({});
        Engine->SetType({std::to_string(type)});
        Engine->SetCommit({std::to_string(commit)});
        Engine->GMEParam({param});
        return Engine->Apply({});
    }
    // Apply of a structure of the definition for the faction in the region.
    int32_t ApplyStruc(TFaction* faction, int32_t region, int32_t type, const std::string& name) {
        Engine->SelectedFaction = faction;
        Engine->SetSelectedRegion(faction->GetRegions().Fetch(region, true));
        Engine->CreateStruc({});
        Engine->SetType({std::to_string(type)});
        Engine->SetName({name});
        return Engine->Apply({});
    }

    TFaction* Avalon = nullptr;

private:
    struct {
        int32_t CommandChain = USettings::rulCommandChain, OutOfChain = USettings::ldrOutOfChainCmdCoeff;
        bool Combi = USettings::rulCombi;
    } Saved;
};

TEST_F(ScriptApplyTest, AGHQCommitReportsTheFirstCheckThatFails) {
    // "%" in an error stands for the created unit's name.
    struct TCase {
        int32_t Chain, OutOfChain;
        int32_t Unit; // in the stack before the Apply; -1 none
        int32_t Created;
        std::string Param, Error;
        bool WithDef = true;
    };
    const std::vector<TCase> cases = {
        {2, 50, -1, Brigade, "First Army", "not enough units declared for GHQGroup subcommand"},
        {2, 50, Brigade, LoneGeneral, "First Army",
         "First or second unit must have a GHQ, for GHQGroup subcommand"},
        {0, 50, Brigade, Brigade, "First Army",
         "First or Second unit must be a Leader, for GHQGroup subcommand"},
        {0, 50, Corps, Brigade, "First Army", "leader is of too low rank, for GHQGroup subcommand"},
        {0, 50, ArmyHQ, LoneGeneral, "First Army", "Unreferenced FactionDef, for GHQGroup subcommand", false},
        // The free list is rebuilt only off the default out-of-chain coefficient.
        {0, 100, ArmyHQ, LoneGeneral, "Nowhere", "No free GHQ for unit % for GHQGroup subcommand"},
        // The general's nation (none) has no entry.
        {0, 50, ArmyHQ, LoneGeneral, "Nowhere",
         "Search failed, No valid free GHQ for unit % for GHQGroup subcommand"},
        // Every check passes, but a stack without a staff cannot be a GHQ.
        {0, 50, Brigade, LoneGeneral, "First Army",
         "One or more error(s) occured when creating the GHQ, for GHQGroup subcommand"},
        // Under the default chain the general's unit takes the designation
        // and loses it again at once (it holds no staff): no GHQ either.
        {0, 50, ArmyHQ, LoneGeneral, "First Army",
         "One or more error(s) occured when creating the GHQ, for GHQGroup subcommand"},
    };
    for (const TCase& c : cases) {
        USettings::rulCommandChain = c.Chain;
        USettings::ldrOutOfChainCmdCoeff = c.OutOfChain;
        Engine->SelectedGroup = c.Unit < 0 ? StackOf(Borea, 2, {}) : StackOf(Borea, 2, {c.Unit});
        Borea->DefIndex = c.WithDef ? 0 : -1;
        EXPECT_EQ(ApplyUnit(c.Created, 1, c.Param), 1) << c.Error;
        Borea->DefIndex = 0;
        std::string error = c.Error;
        if (const size_t at = error.find('%'); at != std::string::npos)
            error.replace(at, 1, Engine->SelectedUnit->GetName());
        EXPECT_EQ(Last(), "Line 0:  => ApplyCreateUnit command, " + error);
        EXPECT_EQ(Count("Fetching closest valid free GHQ info."), c.Param == "Nowhere" ? 1u : 0u) << c.Error;
        EXPECT_EQ(Engine->HQStack, nullptr);
        EXPECT_EQ(Engine->ObjectCommit, 0);
        Engine->Report.clear();
    }
}

TEST_F(ScriptApplyTest, AGHQCommitTakesTheEntryOfItsDesignationAndHQStacksAttachToIt) {
    USettings::ldrOutOfChainCmdCoeff = 50;
    // Before any GHQ stack: an HQ commit finds none; without a leader or
    // with a rank-1 leader it is refused first.
    Engine->SelectedGroup = StackOf(Borea, 3, {Brigade});
    EXPECT_EQ(ApplyUnit(LoneGeneral, 2, ""), 1);
    EXPECT_EQ(Last(),
              "Line 0:  => ApplyCreateUnit command, Error when creating the HQ, for HQGroup subcommand: No "
              "GHQ found");
    Engine->SelectedGroup = StackOf(Borea, 3, {});
    EXPECT_EQ(ApplyUnit(Brigade, 2, ""), 1);
    EXPECT_EQ(Last(), "Line 0:  => ApplyCreateUnit command, no leader declared, for HQGroup subcommand");
    EXPECT_EQ(ApplyUnit(Corps, 2, ""), 1);
    EXPECT_EQ(Last(),
              "Line 0:  => ApplyCreateUnit command, leader is of too low rank, for HQGroup subcommand");

    // The designation is matched without regard to case or accents. Under
    // the strict chain the staff absorbs the general's new unit: the
    // selection moves to the staff.
    USettings::rulCommandChain = 2;
    TGroup* ghq = StackOf(Borea, 2, {ArmyHQ});
    Engine->SelectedGroup = ghq;
    EXPECT_EQ(ApplyUnit(LoneGeneral, 1,
                        "s\xE9"
                        "cond ARMY"),
              0);
    ASSERT_EQ(ghq->Count(), 1);
    EXPECT_EQ(Engine->SelectedUnit, ghq->GetUnit(0));
    EXPECT_TRUE(ghq->IsGHQStack());
    EXPECT_EQ(ghq->GetGHQDesignation(), "Second Army");
    EXPECT_EQ(Engine->HQStack, ghq);
    EXPECT_EQ(Last(), "Line 0:  ApplyCreateUnit command, GHQStack Status " + std::to_string(ghq->UID) + " " +
                          ghq->GetName() + " R2");

    TGroup* hq = StackOf(Borea, 3, {Brigade});
    Engine->SelectedGroup = hq;
    EXPECT_EQ(ApplyUnit(LoneGeneral, 2, ""), 0);
    EXPECT_EQ(hq->GetParentGHQStack(), ghq);
    EXPECT_EQ(Last(), "Line 0:  ApplyCreateUnit command, HQStack Status " + std::to_string(hq->UID) + " " +
                          hq->GetName() + " R3 subordinated to Second Army");
    // The GHQ stack itself cannot become an HQ stack.
    Engine->SelectedGroup = ghq;
    EXPECT_EQ(ApplyUnit(LoneGeneral, 2, ""), 1);
    EXPECT_EQ(
        Last(),
        "Line 0:  => ApplyCreateUnit command, Error when creating the HQ, for HQGroup subcommand: Can't "
        "be HQ Stack");
}

TEST_F(ScriptApplyTest, ALedRecombinationOfMoreThanTwoUnitsBecomesAPrivilegedFormation) {
    // Three units: the leader's unit first; two: the leader's unit last.
    struct TCase {
        bool Combi;
        std::string Units, Commander;
        int32_t Level;
        std::string FormationName;
    };
    const std::vector<TCase> cases = {
        {true, "3", "Harrow's Column", 3, "Harrow's Column"},
        {true, "3", "", 3, ""},
        {false, "3", "Harrow's Column", 0, ""},
        {true, "2", "Harrow's Column", 0, ""},
    };
    for (const TCase& c : cases) {
        USettings::rulCombi = c.Combi;
        const bool three = c.Units == "3";
        TGroup* group =
            three ? StackOf(Borea, 2, {LoneGeneral, Brigade}) : StackOf(Borea, 2, {Brigade, LoneGeneral});
        TUnit* target = group->GetUnit(three ? 0 : 1);
        target->CommanderText = c.Commander;
        Engine->SelectedGroup = group;
        EXPECT_EQ(ApplyUnit(Brigade, 3, c.Units), 0);
        EXPECT_EQ(Engine->ObjectGMEParam, "-2147483648");
        ASSERT_EQ(group->Count(), three ? 1 : 2);
        EXPECT_EQ(target->Count(), three ? 7 : 4);
        EXPECT_EQ(target->FormationLevel, c.Level) << c.Combi << c.Units << c.Commander;
        EXPECT_EQ(target->PrivFormation, c.Level == 3 ? 1 : 0);
        EXPECT_EQ(target->LdrFormationName, c.FormationName);
    }
    // A parameter that is not a number recombines nothing.
    Engine->SelectedGroup = StackOf(Borea, 2, {Brigade});
    EXPECT_EQ(ApplyUnit(Brigade, 3, "two"), 1);
    EXPECT_EQ(Last(), "Line 0:  => ApplyCreateUnit command, not enough units declared or possible for the "
                      "recombination: 0");
}

TEST_F(ScriptApplyTest, InATutorialScenarioANewUnitCarriesTheCommandMark) {
    // A corps under a brigadier of strategic 3 is not activated by its creation.
    for (const bool tutorial : {false, true}) {
        Game->TutorialScenario = tutorial;
        Engine->SelectedGroup = StackOf(Borea, 2, {});
        EXPECT_EQ(ApplyUnit(Corps, 0, ""), 0);
        EXPECT_EQ(Engine->SelectedUnit->Activated, tutorial ? 1 : 0);
    }
    Game->TutorialScenario = false;
}

TEST_F(ScriptApplyTest, StructuresReplaceHarboursAndRefuseConflictsAndReportTwoExclusiveOwners) {
    auto defs = LoadStructureDefs(Dir, {"Name = Port\r\nKind = 0\r\n", "Name = Fort\r\nKind = 1\r\n",
                                        "Name = Keep\r\nKind = 1\r\n",
                                        "Name = Mill\r\nKind = 4\r\nIsExclusive = 0\r\n"});
    TRegionCmn* common = Game->RegionCmns()->Get(4);
    // A second harbour takes the place of the first.
    EXPECT_EQ(ApplyStruc(Avalon, 4, 0, "Old Port"), 0);
    EXPECT_EQ(ApplyStruc(Borea, 4, 0, "New Port"), 0);
    EXPECT_EQ(Count("[WARNING] ApplyCreateStruc command An harbor is already there, owner: " +
                    Avalon->GetName() + " keeping harbor for faction 6 fixing issue."),
              1u);
    EXPECT_EQ(Avalon->GetRegions().Fetch(4, false)->GetStructures().Count(), 0);
    ASSERT_EQ(common->Structures.Count(), 1);
    EXPECT_EQ(common->Structures.Get(0)->Name, "New Port");
    EXPECT_EQ(Engine->ObjectLevel, 0);

    // Two forts of one owner: the region's later structures are refused.
    EXPECT_EQ(ApplyStruc(Avalon, 3, 1, "Fort"), 0);
    EXPECT_EQ(ApplyStruc(Avalon, 3, 2, "Keep"), 0);
    EXPECT_EQ(ApplyStruc(Borea, 3, 3, "Mill"), 1);
    EXPECT_EQ(Last(),
              "Line 0:  => ApplyCreateStruc command A structure of type 3 Mill is already there for faction "
              "(UID): 6");
    EXPECT_EQ(Borea->GetRegions().Fetch(3, false)->GetStructures().Count(), 0);

    // An exclusive structure beside another faction's: created, and the error.
    EXPECT_EQ(ApplyStruc(Avalon, 5, 1, "Fort"), 0);
    Engine->Report.clear();
    EXPECT_EQ(ApplyStruc(Borea, 5, 0, "Quay"), 1);
    // The walk goes in faction order: Borea's harbour comes first.
    EXPECT_EQ(
        Last(),
        "Line 0:  => ApplyCreateStruc command 2 factions have exclusive structures Latest addition Fort "
        "UID of Owner 6 Conflicting with (UID of Owner) 5 Check also between the Setup tab and the "
        "primary controler in the Cities Tab");
    EXPECT_EQ(Game->RegionCmns()->Get(5)->Structures.Count(), 2);
    EXPECT_EQ(Count("created in region"), 1u);
}

} // namespace
