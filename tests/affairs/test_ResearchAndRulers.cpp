// Research definitions as read from their files, the progress and effects of
// a faction's research items, and rulers assigned to positions.
#include "database/DbTest.h"
#include "turn/ResearchWorldTest.h"

#include "affairs/UResearch.h"
#include "affairs/UResearchDef.h"
#include "affairs/URulers.h"
#include "database/UMerchandise.h"
#include "database/URulerDef.h"
#include "core/ZUProcUtils.h"

#include <tuple>

#include <gtest/gtest.h>

namespace {

class ResearchDefsTest : public DbTest {
protected:
    // The base fixture goes first. The rule has to be on before a test calls Load, because with
    // rulResearches off the constructor reads no file at all, as the last definitions test checks.
    void SetUp() override {
        DbTest::SetUp();
        USettings::rulResearches = true;
    }
    void TearDown() override {
        USettings::rulResearches = SavedResearches;
        // AssetMercIndex is static and one test maps money and capital in it. Filling it with -1
        // keeps that mapping from reaching later tests.
        UMerchandise::AssetMercIndex.fill(-1);
        DbTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) const { Dir.Write("Research/" + name, text); }
    // Reading happens inside the constructor, so every file must be written and every setting made
    // before this call.
    std::unique_ptr<TResearchDefs> Load() { return std::make_unique<TResearchDefs>(nullptr, Dir.File("Research")); }
    // The loader puts the file's path into its messages, so expected log lines are built from this
    // same spelling.
    std::string Path(const std::string& name) const { return Dir.File("Research/" + name); }
    // The log without the summary line, which ends with the loading time.
    std::vector<std::string> Faults() const {
        std::vector<std::string> lines;
        // The remaining lines keep their order, so comparing the whole vector catches an
        // unexpected message or a changed order as well as a missing one.
        for (const auto& line : Log())
            if (line.find(" Research loaded from ") == std::string::npos) lines.push_back(line);
        return lines;
    }

private:
    // The initializer runs when the fixture is constructed, before SetUp changes the setting, so
    // this holds the value to put back.
    bool SavedResearches = USettings::rulResearches;
};

// The seven relation keys, each at 0|0.
const std::string Relations =
    "ModByFriendlyFaction = 0|0\r\nModByCooperativeFaction = 0|0\r\nModByFriendlyMonopol = 0|0\r\n"
    "ModByHostileFactionOnly = 0|0\r\nModByHostileMonopol = 0|0\r\nModByNeutralMonopol = 0|0\r\n"
    "ModByNeutralFaction = 0|0\r\n";

// Matches a complete line, not a part of one. It serves tests whose log may hold other lines too,
// where Faults would be too strict.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

// One file mixes well-formed keys, malformed ones and missing ones. It shows that a bad line costs
// only its own value: the definition is still made and the other keys are read.
TEST_F(ResearchDefsTest, EveryKeyIsReadIntoTheDefinition) {
    // BoostCost names its assets by these indices. With money at 0 and capital at 1, "0 500|1 20"
    // gives 500 money and 20 capital.
    UMerchandise::AssetMercIndex[UMerchandise::mercMoney] = 0;
    UMerchandise::AssetMercIndex[UMerchandise::mercCapital] = 1;
    Write("a.res",
          "UID = 0\r\nKind = 1\r\nName = Rifles\r\nShortName = R\r\nCategory = 2\r\nMinDate = 1850/01/01\r\n"
          "FactionKindMustBe = 1|2\r\nFactionTagMustNotBe = AAA|bbb\r\nRIMustMaster = 3|-1|5\r\nBasePerc = 10\r\n"
          "Progressive = 1\r\nMinPerc = 5\r\nMaxPerc = 80\r\nBaseProg = 300\r\nMinProg = 500\r\n"
          "ModByFriendlyFaction = 200|300\r\nModByNeutralFaction = 100\r\n"
          "ModByFacAttribute1 = 10|0|100|200|300\r\nModByFacAttribute2 = 20|5|10|15\r\n"
          "ModByFacAttribute3 = 40|1|2|3\r\nModByEducation = -5\r\n"
          "ModBySocialClass1 = 2|100\r\nModBySocialClass2 = 3|x\r\nModBySocialClass3 = 4|7\r\n"
          "ModByEthnic1 = 1|10\r\nModByEthnic3 = 2|20\r\n"
          "ModByStrucLevel1 = *Academy*|50|300|2\r\nModByMaxStruc1 = *Academy*|100\r\n"
          "ModBySUFamilyNb1 = 92|50\r\nModBySUAttrNb1 = *Assault*|20\r\nModBySUAttribCbt1 = *Assault*|5\r\n"
          "ModBySUFamilyCbt1 = 23|10\r\nAutoGiveDate = 1855/06/01\r\nBoostBonus = 1000\r\n"
          "BoostCost = 0 500|1 20|4 9|7\r\nTriggers = evRifles\r\nTemplateFile = Tech.txt\r\nFacModAdd = 0|2\r\n");
    const auto defs = Load();
    // An assertion and not an expectation, because the next line dereferences the first
    // definition.
    ASSERT_EQ(defs->Count(), 1);
    const TResearchDef& def = *defs->Get(0);
    EXPECT_EQ(defs->Caption, "Research Definitions");
    EXPECT_EQ(def.Name, "Rifles");
    EXPECT_EQ(def.Category, 2);
    EXPECT_EQ(def.MinDate, "1850/01/01");
    // The file has no MaxDate. The key falls back to a date later than any other and no message is
    // logged for it.
    EXPECT_EQ(def.MaxDate, "9999/00/00");
    EXPECT_EQ(def.AutoGiveDate, "1855/06/01");
    // Lists are written back with a bar after the last entry too, so "1|2" becomes "1|2|".
    EXPECT_EQ(def.FactionKindMustBe.ToFieldText(), "1|2|");
    EXPECT_EQ(def.FactionKindMustNotBe.Count(), 0);
    // The file has "bbb" in second place, so the lookup ignores case and returns the position
    // counted from 0.
    EXPECT_EQ(def.FactionTagMustNotBe.IndexOf("BBB"), 1);
    // The -1 between 3 and 5 is dropped, not kept as an entry. This is how a file can state that
    // there is no prerequisite.
    EXPECT_EQ(def.RIMustMaster.ToFieldText(), "3|5|");
    EXPECT_EQ(def.GetPrerequisites()->ToFieldText(), "3|5|");
    EXPECT_TRUE(def.Progressive);
    EXPECT_EQ(def.MaxPerc, 80);
    EXPECT_EQ(def.ModByFriendlyFaction.Value, 200);
    EXPECT_EQ(def.ModByFriendlyFaction.MaxValue, 300);
    EXPECT_EQ(def.ModByNeutralFaction.Value, 0); // one field: not read
    // Tech levels 0..3 and Trade 0..2 set; a Social line of four values sets nothing.
    EXPECT_EQ(def.ModByFacAttribute.getModFatTech(3), 300);
    EXPECT_EQ(def.ModByFacAttribute.getModFatTrade(2), 15);
    // Trade has values for levels 0 to 2 only. A level above or below that range reads 0 instead
    // of failing.
    EXPECT_EQ(def.ModByFacAttribute.getModFatTrade(3), 0);
    EXPECT_EQ(def.ModByFacAttribute.getModFatTrade(-1), 0);
    EXPECT_EQ(def.ModByFacAttribute.getModFatSocial(0), 0);
    EXPECT_EQ(def.ModByFacAttribute.getModFatGovernment(1), 0);
    // The file gives -5, yet the modifier ends at 0, and no message about it is among the expected
    // lines.
    EXPECT_EQ(def.ModByEducation, 0);
    // The bad line is skipped, the numbering goes on; a gap stops it.
    EXPECT_EQ(def.ModBySocialClass.Serialize(), "2|100|4|7|");
    EXPECT_EQ(def.ModByEthnic.GetCount(), 1);
    // The pattern keeps its asterisks, and the numbers after it go to parallel lists at the same
    // index: 300 is the second number of "*Academy*|50|300|2".
    EXPECT_EQ(def.ModByStrucLevel.Strings.Get(0), "*Academy*");
    EXPECT_EQ(def.ModByStrucLevel.Ints2.GetValue(0), 300);
    EXPECT_EQ(def.ModByMaxStruc.Texts.Get(0), "*Academy*");
    EXPECT_EQ(def.ModByMaxStruc.Keys.GetValue(0), 100);
    // Here the argument is the family number itself, the first field of "92|50", whereas
    // Keys.GetValue(0) on the next line asks by position.
    EXPECT_EQ(def.ModBySUFamilyNb.GetValue(92), 50);
    EXPECT_EQ(def.ModBySUAttrNb.Keys.GetValue(0), 20);
    EXPECT_EQ(def.ModBySUFamilyCbt.GetValue(23), 10);
    EXPECT_EQ(def.BoostCost[astMoney], 500);
    EXPECT_EQ(def.BoostCost[astCapital], 20);
    // The pair "4 9" leaves steel at 0. The lone 7 after it has no partner and causes the last of
    // the expected messages, while the pairs before it still count.
    EXPECT_EQ(def.BoostCost[astSteel], 0);
    EXPECT_EQ(def.Triggers, "evRifles");
    EXPECT_EQ(def.FacModAdd.ToFieldText(), "0|2|");
    const std::string file = Path("a.res");
    // A relation key with one field, ModByNeutralFaction, is reported in the same words as the
    // five that are missing altogether. ModByFriendlyFaction has both fields and is not reported.
    // The order is the one in which the loader logs, which differs from the order of the keys in
    // the file.
    const std::vector<std::string> expected = {
        Line(0, {"TResearchDefs.LoadFromFile", "Incorrect number of parameters (ModByCooperativeFaction) in file", file}),
        Line(0, {"TResearchDefs.LoadFromFile", "Incorrect number of parameters (ModByFriendlyMonopol) in file", file}),
        Line(0, {"TResearchDefs.LoadFromFile", "Incorrect number of parameters (ModByHostileFactionOnly) in file", file}),
        Line(0, {"TResearchDefs.LoadFromFile", "Incorrect number of parameters (ModByHostileMonopol) in file", file}),
        Line(0, {"TResearchDefs.LoadFromFile", "Incorrect number of parameters (ModByNeutralMonopol) in file", file}),
        Line(0, {"TResearchDefs.LoadFromFile", "Incorrect number of parameters (ModByNeutralFaction) in file", file}),
        Line(0, {"TResearchDefs.LoadFromFile", "Incorrect number of parameters for ModByFacAttribute (fatSocial) in file",
                 file}),
        Line(0, {"TResearchDefs.LoadFromFile", "ModBySocialClass: non-numerical parameter in file", file}),
        Line(0, {"TResearchDefs.LoadFromFile", "BoostCost: Incorrect number of parameters, must be paired: Asset Value ",
                 file}),
    };
    EXPECT_EQ(Faults(), expected);
}

TEST_F(ResearchDefsTest, BadValuesAreLoggedAndKeepTheirMarkers) {
    // Relations is appended so that the seven relation keys are present and add no messages to
    // those under test. Kind is left out on purpose.
    Write("a.res", "UID = 0\r\nName = Abc\r\nMinDate = 2000/1/1\r\nRIMustMaster = 3||5\r\nCategory = abc\r\n" +
                       Relations);
    const auto defs = Load();
    ASSERT_EQ(defs->Count(), 1);
    const TResearchDef& def = *defs->Get(0);
    EXPECT_EQ(def.Kind, ZUProcUtils::NoValue);
    EXPECT_EQ(def.Name, "Abc");
    // "2000/1/1" has 8 characters where 10 are expected, so the date is left empty instead of
    // being stored as it stands.
    EXPECT_EQ(def.MinDate, "");
    // A category that is no number gets the NoValue marker, but unlike the missing Kind it adds no
    // line to the log below.
    EXPECT_EQ(def.Category, ZUProcUtils::NoValue);
    // The empty field between the two bars counts as an entry, unlike a -1, which is dropped.
    EXPECT_EQ(def.RIMustMaster.Count(), 3);
    EXPECT_EQ(def.RIMustMaster.GetValue(2), ZUProcUtils::NoValue);
    const std::string file = Path("a.res");
    const std::vector<std::string> expected = {
        Line(0, {"TResearchDefs.LoadFromFile", "Incorrect Value for database object (Kind) in file", file}),
        Line(0, {"TResearchDefs.LoadFromFile", "Incorrect entry for database object (Name): Length < 3", file}),
        Line(0, {"TResearchDefs.LoadFromFile", "MinDate: Wrong date length (expected 10)", "2000/1/1", file}),
        Line(0, {"TResearchDefs.LoadFromFile", "RIMustMaster: non-numerical parameter found (Alias correct?). File",
                 file}),
    };
    EXPECT_EQ(Faults(), expected);
}

// Covers how the list is ordered and searched when the files come in another order than their
// UIDs, one UID is used twice and one number, 2, is left out.
TEST_F(ResearchDefsTest, UIDsAreSortedCheckedAndLookedUp) {
    // The file names do not follow the UIDs: c.res holds 3, and d.res repeats the 1 of b.res.
    for (const auto& [name, uid, prerequisites] :
         std::vector<std::tuple<std::string, int, std::string>>{
             {"c.res", 3, "0|1"}, {"a.res", 0, "-1"}, {"b.res", 1, "0"}, {"d.res", 1, "-1"}})
        Write(name, "UID = " + std::to_string(uid) + "\r\nKind = 0\r\nName = Research" + std::to_string(uid) +
                        "\r\nRIMustMaster = " + prerequisites + "\r\n" + Relations);
    USettings::FullDebug = true;
    const auto defs = Load();
    ASSERT_EQ(defs->Count(), 3); // the second UID 1 is discarded
    // The list is sorted by UID, not by file name, so UID 3 from c.res stands last, at index 2.
    EXPECT_EQ(defs->Last()->UID, 3);
    // With UID 2 absent, UID 3 is at index 2. Fetch must therefore search by UID and cannot use
    // the number as an index.
    EXPECT_EQ(defs->Fetch(3)->Name, "Research3");
    EXPECT_EQ(defs->GetDefinition(0)->UID, 0);
    // Dependents are the reverse of RIMustMaster: research 1 lists 0 and research 3 lists 0 and 1,
    // so both depend on 0.
    EXPECT_EQ(defs->Get(0)->GetDependents()->ToFieldText(), "1|3|");
    EXPECT_EQ(defs->Fetch(7), nullptr);
    // The log is taken after Fetch(7), because that failed lookup writes one of the two lines
    // looked for. The other comes from loading and names index 2, the first place where index and
    // UID differ (UID 3).
    std::vector<std::string> lines = Log();
    EXPECT_TRUE(HasLine(
        lines, Line(3, {"TResearchDefs.LoadFromFile",
                        "Research definitions structure has some discrepancies, make sure that 1 - the UID are "
                        "numbered in sequence, 2 - Start from zero",
                        "Index", "2"})));
    EXPECT_TRUE(HasLine(lines, Line(3, {"TResearchDefs.Get", "Research Index out of range (Index/MaxIndex):",
                                                 "7", "2"})));
}

TEST_F(ResearchDefsTest, WithTheRuleOffNothingIsRead) {
    // Undoes what SetUp switched on. The file itself is well formed, so the rule alone accounts
    // for the empty list.
    USettings::rulResearches = false;
    Write("a.res", "UID = 0\r\nKind = 0\r\nName = Research0\r\n" + Relations);
    const auto defs = Load();
    EXPECT_EQ(defs->Count(), 0);
    // The caption stays empty and not even the summary line is logged, so loading stops before
    // doing anything visible.
    EXPECT_EQ(defs->Caption, "");
    EXPECT_TRUE(Log().empty());
}

// ---- Items ------------------------------------------------------------------------------------

namespace {

class ResearchItemTest : public ResearchWorldTest {};

} // namespace

// Separates the two kinds of limit: SetProgressCapped respects the MinPerc and MaxPerc of the
// definition, while AddProgress and SetProgress only hold progress within 0 to 100.
TEST_F(ResearchItemTest, ProgressSettersKeepTheirBounds) {
    WriteDef(0, "MinPerc = 10\r\nMaxPerc = 80\r\n");
    LoadDefs();
    TResearchItem* item = Give(F(0), 0, 50);
    const struct {
        int32_t From, Value, To;
    } capped[] = {{50, 95, 80}, {85, 10, 85}, {0, 5, 10}};
    // With limits 10 and 80, a value of 95 stops at 80 and a value of 5 is lifted to 10. Progress
    // that already stands at 85, above the maximum, is not pulled down.
    for (const auto& c : capped) {
        // The field is written directly, because a start of 85 must get past the cap being tested.
        item->Progress = c.From;
        item->SetProgressCapped(c.Value);
        EXPECT_EQ(item->Progress, c.To) << c.From << " " << c.Value;
    }
    // 20 - 30 = -10 ends at 0, below MinPerc, and 90 + 30 = 120 ends at 100, above MaxPerc.
    item->Progress = 20;
    item->AddProgress(-30);
    EXPECT_EQ(item->Progress, 0);
    item->Progress = 90;
    item->AddProgress(30);
    EXPECT_EQ(item->Progress, 100);
    item->SetProgress(140);
    EXPECT_EQ(item->Progress, 100);
    EXPECT_TRUE(F(0)->Research->IsMastered(0));
    // The faction holds no item with UID 1 yet. The question is answered with false and needs no
    // check beforehand.
    EXPECT_FALSE(F(0)->Research->IsMastered(1));
    Give(F(0), 1, 0);
    // Having the item is enough to know a research, even at progress 0. Mastering it takes 100.
    EXPECT_TRUE(F(0)->Research->IsKnown(1));
    EXPECT_FALSE(F(0)->Research->IsMastered(1));
}

TEST_F(ResearchItemTest, EffectsChangeTheModifierGroupsOnlyWhenTheDefinitionHasSome) {
    WriteDef(0, "FacModAdd = 1|2\r\nFacModRem = 3\r\n");
    WriteDef(1, "");
    LoadDefs();
    // Group 3 is given first so that FacModRem has something to take away. Without it, the result
    // "1|2|" would not prove any removal.
    F(0)->FM_AddModifierGroup(3, true);
    Give(F(0), 0, 100)->ApplyEffects(false);
    EXPECT_EQ(F(0)->FM_GetModifierGroups().ToFieldText(), "1|2|");
    // The change reaches the computed modifier values as well, not just the list of groups.
    EXPECT_EQ(F(0)->FM_GetFacModValue(11, -1), 20);
    EXPECT_FALSE(Traces("Faction Modifiers updated from ResearchItem:").empty());
    EXPECT_NE(Give(F(0), 0, 0)->GetFacModAddText(), "");

    // Group 4 stands for what the faction had before. Definition 1 neither adds nor removes
    // groups, so it must survive untouched.
    F(1)->FM_AddModifierGroup(4, true);
    // Blanks the trace text, since the first half of the test left the very line that must be
    // absent below.
    Dir.Write("host.txt", "");
    Give(F(1), 1, 100)->ApplyEffects(true);
    EXPECT_EQ(F(1)->FM_GetModifierGroups().ToFieldText(), "4|");
    EXPECT_TRUE(Traces("Faction Modifiers updated").empty());
}

TEST_F(ResearchItemTest, GivenResearchIgnoresRequirementsAndLeavesMasteredItemsAlone) {
    WriteDef(0, "BasePerc = 25\r\nFacModAdd = 6\r\n");
    LoadDefs();
    Game->GameFileMode = 1;
    // An amount of -1 means the BasePerc of the definition, here 25. The later calls add their own
    // amount: 25 + 50 = 75, then 75 + 50 stops at 100.
    F(0)->GiveResearch(0, false, true, -1);
    EXPECT_EQ(ProgressOf(F(0), 0), 25);
    F(0)->GiveResearch(0, true, true, 50);
    EXPECT_EQ(ProgressOf(F(0), 0), 75);
    F(0)->GiveResearch(0, true, true, 50);
    EXPECT_EQ(ProgressOf(F(0), 0), 100);
    // Reaching 100 through GiveResearch also applies the effects, so FacModAdd's group 6 arrives
    // without a separate call to ApplyEffects.
    EXPECT_TRUE(F(0)->FM_GetModifierGroups().Contains(6, false));
    F(0)->GiveResearch(0, false, true, 10);
    EXPECT_EQ(ProgressOf(F(0), 0), 100);
    // The four calls so far leave exactly two events, in this order. The list is collected before
    // the call with an unknown UID.
    std::vector<int32_t> subTypes;
    for (int32_t i = 0; i < F(0)->GetGameEvents().Count(); ++i) subTypes.push_back(F(0)->GetGameEvents().Get(i)->SubType);
    EXPECT_EQ(subTypes, (std::vector<int32_t>{196, 142}));
    // A UID no definition has gives nothing.
    F(0)->GiveResearch(9, false, true, 100);
    EXPECT_FALSE(F(0)->Research->IsKnown(9));
}

// ---- Rulers -----------------------------------------------------------------------------------

namespace {

class RulerAssignTest : public ResearchWorldTest {
protected:
    // The order matters: the ruler files and the folder setting must be in place before the game
    // is made, because making it reads them.
    void SetUp() override {
        ResearchWorldTest::SetUp();
        USettings::rulDiplomacyMode = 2;
        // Ruler 0 brings groups 1 and 2, ruler 1 group 3, ruler 2 none.
        const char* const groups[] = {"1|2", "3", ""};
        for (int32_t uid = 0; uid < 3; ++uid)
            Dir.Write("Rulers102/r" + std::to_string(uid) + ".rul",
                      "UID = " + std::to_string(uid) + "\r\nFactionTag = BBB\r\nName = Ruler" + std::to_string(uid) +
                          "\r\nImperialism = 12\r\nDiplomacy = 4\r\nAdministration = 5\r\nSeniority = 0\r\n"
                          "Position = 0\r\nIsActive = 1\r\nFacModAdd = " + groups[uid] + "\r\n");
        UGlobVar::RulersFolder = Dir.File("Rulers102");
        // The rulers are read with the world.
        MakeGameWithFactions();
    }
    // RulersFolder is global. It is cleared so that later tests do not read rulers from this
    // fixture's directory.
    void TearDown() override {
        UGlobVar::RulersFolder.clear();
        ResearchWorldTest::TearDown();
    }
    // Makes a new game and points each of its factions back to it.
    void MakeGameWithFactions() {
        NewGame();
        for (int32_t i = 0; i < Game->Factions()->Count(); ++i) Game->Factions()->Get(i)->World = Game.get();
    }
    TRulerList& Rulers() { return *F(0)->Rulers; }
};

} // namespace

TEST_F(RulerAssignTest, AssigningAndReplacingRulersMovesTheirModifierGroups) {
    // Confirms that all three files were read. Otherwise the assignments below would fail for
    // reasons unrelated to them.
    ASSERT_EQ(Game->RulerDefs()->Count(), 3);
    EXPECT_EQ(Rulers().GetByPosition(1), nullptr);

    TRulerItem* head = Rulers().AssignRuler(0, 0, true, false);
    EXPECT_EQ(head->Name, "Ruler0");
    // The file gives 12, and the assigned ruler ends up with 9.
    EXPECT_EQ(head->Imperialism, 9);
    EXPECT_EQ(head->Position, 0);
    EXPECT_EQ(F(0)->FM_GetModifierGroups().ToFieldText(), "1|2|");

    // A second head without replacing: both stay, the older head's groups
    // are applied again.
    F(0)->FM_RemModifierGroup(2, true);
    TRulerItem* second = Rulers().AssignRuler(2, 0, true, false);
    EXPECT_EQ(Rulers().Count(), 2);
    // Two rulers now hold position 0, and the lookup returns the one assigned first.
    EXPECT_EQ(Rulers().GetByPosition(0), head);
    // Ruler 2 brings no groups and group 2 had just been removed by hand, so its return can only
    // come from the older head being applied again.
    EXPECT_EQ(F(0)->FM_GetModifierGroups().ToFieldText(), "1|2|");
    EXPECT_TRUE(Rulers().HasRuler(2));
    EXPECT_EQ(Rulers().Fetch(2), second);

    // The cabinet: applied nowhere, but replacing it takes its groups away.
    Rulers().AssignRuler(1, 1, true, false);
    EXPECT_EQ(F(0)->FM_GetModifierGroups().ToFieldText(), "1|2|");
    // Group 3 was not given by the assignment to position 1, so it is added by hand to make its
    // removal visible.
    F(0)->FM_AddModifierGroup(3, false);
    // The last argument asks for replacement: ruler 1 leaves the list and its group 3 leaves the
    // faction, while the head's groups 1 and 2 stay.
    Rulers().AssignRuler(2, 1, true, true);
    EXPECT_EQ(F(0)->FM_GetModifierGroups().ToFieldText(), "1|2|");
    EXPECT_FALSE(Rulers().HasRuler(1));
    EXPECT_EQ(Rulers().GetByPosition(1)->UID, 2);
    EXPECT_FALSE(Traces("Removing Faction Modifier Groups from Ruler:").empty());
    EXPECT_FALSE(Traces("Added all special FMGs for this ruler").empty());
}
