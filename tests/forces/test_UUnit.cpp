// Units: creation and its refusals, filling from the unit type, capacity,
// binding to a stack, the "{Unit}" block (layout, round trip, short blocks,
// brace names, model fall-backs, faults) and the queries of names, merge
// entries, leaders, families and command cost.
#include "forces/ForcesTest.h"

#include "core/UProfiler.h"
#include "database/UModels.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

namespace {

// The helpers compose unit blocks by hand and read back what the writer gives, so a test can
// compare whole vectors of lines instead of single fields.
class UnitTest : public ForcesTest {
protected:
    // A failed Serialize is recorded without ending the test, so the caller still gets whatever
    // lines were written and its own comparison shows how far the writer came.
    static std::vector<std::string> Written(TUnit& unit) {
        std::vector<std::string> lines;
        EXPECT_TRUE(unit.Serialize(&lines));
        return lines;
    }
    // A block of the integer and text lines with the elements' lines.
    static std::vector<std::string> Block(const std::vector<std::string>& fields,
                                          const std::vector<std::string>& elements = {}) {
        // The fields go in as given, with no check against the full layout of 22 integers and 12
        // texts. Tests rely on this to build short blocks.
        std::vector<std::string> lines = {"{Unit}"};
        lines.insert(lines.end(), fields.begin(), fields.end());
        lines.insert(lines.end(), elements.begin(), elements.end());
        lines.push_back("{/Unit}");
        return lines;
    }
    // A short element of UID, model and one empty text. Its values stand four spaces deep while
    // the writer indents them by two, so reading must not depend on the depth.
    static std::vector<std::string> Element(int32_t uid, int32_t model) {
        return {"  {SubUnit}", "    " + std::to_string(uid), "    " + std::to_string(model), "    NULL",
                "  {/SubUnit}"};
    }
};

TEST_F(UnitTest, ARecordThatCannotBeUsedGivesNoUnit) {
    USettings::FullDebug = true;
    struct Case {
        int32_t Faction, Type, Region;
        const char* Message;
    };
    // The first case has both a bad faction and a bad region, yet expects one line about the
    // faction: creation stops at the first refusal, and the faction is tested before the region.
    for (const Case& c : {Case{-1, Brigade, -1, "Initialization failure on unit creation, Faction data"},
                          Case{5, -1, 7, "Initialization failure on unit creation, UnitType data"},
                          Case{5, Brigade, -1, "Initialization failure on unit creation, StartSubSpace data"}}) {
        // The log is compared as a whole, so the line of the previous case has to go first.
        ClearLog();
        TUnitStruc rec = UnitRec(c.Type);
        rec.FactionUID = c.Faction;
        rec.StartSubSpace = c.Region;
        EXPECT_FALSE(TUnit::Create(rec)) << c.Message;
        EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TUnit.Create", c.Message})});
    }
}

TEST_F(UnitTest, FillingFromTheUnitTypeCreatesTheCompositionAndTheActivation) {
    const std::unique_ptr<TUnit> brigade = FilledUnit(Brigade, "1st Brigade");
    // An assertion that ends the test, because the loop below dereferences the elements 0 to 2.
    ASSERT_EQ(brigade->Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(brigade->GetSubUnit(i)->Name, "Line Infantry");
        EXPECT_EQ(brigade->GetSubUnit(i)->GetUnitUID(), brigade->UID);
        EXPECT_EQ(brigade->GetSubUnit(i)->GetUnit(), brigade.get());
    }
    EXPECT_EQ(brigade->Activated, 1); // no leader
    EXPECT_EQ(brigade->InternalName, "1st Brigade");
    EXPECT_EQ(brigade->MoveTarget, -1);
    EXPECT_EQ(brigade->Supplied, 1);

    // A leader of strategic 3 is not activated; one of 5 is.
    EXPECT_EQ(FilledUnit(Corps)->Activated, 0);
    EXPECT_EQ(FilledUnit(LoneGeneral)->Activated, 1);

    // At most two elements; a lone element without leader takes the unit's name.
    std::unique_ptr<TUnit> two = TUnit::Create(UnitRec(Brigade));
    // The first argument limits how many elements are made: 2 of the brigade's 3 here, 1 of the
    // train's 2 below. The value -1, used for the veterans, sets no limit.
    EXPECT_TRUE(two->CreateSubUnitsFromDef(2, -1, 0, -1));
    EXPECT_EQ(two->Count(), 2);
    std::unique_ptr<TUnit> one = TUnit::Create(UnitRec(Train, "Baggage"));
    EXPECT_TRUE(one->CreateSubUnitsFromDef(1, 50, 0, -1));
    ASSERT_EQ(one->Count(), 1);
    EXPECT_EQ(one->GetSubUnit(0)->Name, "Baggage");
    EXPECT_EQ(one->GetSubUnit(0)->Hits, 2);

    // Experience levels: level 1 of rate 10 costs 10 points.
    std::unique_ptr<TUnit> veterans = TUnit::Create(UnitRec(Brigade));
    EXPECT_TRUE(veterans->CreateSubUnitsFromDef(-1, -1, 2, -1));
    // Level 2 takes 30 points in total, so the second level costs 20 more than the first.
    // GetExperienceLevel must turn the same 30 points back into level 2.
    EXPECT_EQ(veterans->GetSubUnit(0)->Experience, 30);
    EXPECT_EQ(veterans->GetSubUnit(0)->GetExperienceLevel(), 2);
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitTest, TheCapacityOfTheUnitTypeRefusesFurtherElements) {
    // The limit belongs to the unit type and is set below the brigade's usual three elements
    // before the unit is created.
    UnitDefs->Get(Brigade)->MaxElements = 2;
    std::unique_ptr<TUnit> unit = TUnit::Create(UnitRec(Brigade));
    // Five elements are asked for and two fit. A request cut down by the capacity still counts as
    // a success, so a caller has to look at Count to learn how many were made.
    EXPECT_TRUE(unit->CreateSubUnits(LineInf, 5, "", -1, -1));
    EXPECT_EQ(unit->Count(), 2);
    std::unique_ptr<TUnit> other = FilledUnit(Train);
    EXPECT_FALSE(unit->AddSubUnit(other->GetSubUnit(0)));
    // The refusal must come before the element leaves its old unit; otherwise it would end up
    // belonging to neither.
    EXPECT_EQ(other->Count(), 2);
    // Without a limit the element moves over.
    std::unique_ptr<TUnit> open = FilledUnit(Corps);
    // The pointer is taken before the move, as the index in the old unit means nothing afterwards.
    // The same object changes hands: the corps already holds elements 0 to 2, so it arrives at
    // index 3, with unit UID and unit pointer both switched.
    TSubUnit* moved = other->GetSubUnit(1);
    EXPECT_TRUE(open->AddSubUnit(moved));
    EXPECT_EQ(other->Count(), 1);
    EXPECT_EQ(open->GetSubUnit(3), moved);
    EXPECT_EQ(moved->GetUnitUID(), open->UID);
    EXPECT_EQ(moved->GetUnit(), open.get());

    // Model 9 is unknown, and this is reported although the unit is full as well. The log then
    // holds this one line, which also shows that the two capacity cases above wrote nothing.
    EXPECT_FALSE(unit->CreateSubUnits(9, 1, "", -1, -1));
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(2, {"TGroup.CreateSubUnits", "SubUnit Def is unknown, SubUnit creation ignored"})});
}

TEST_F(UnitTest, BindingToAStack) {
    USettings::FullDebug = true;
    // Room for two units, so that the third one below meets a full stack.
    Stack.MaxUnits = 2;
    // The stack takes the unit over and a plain pointer remains for the checks. Binding sets the
    // parent pointer, the parent UID 900 and the region 7 together.
    TUnit* first = InStack(FilledUnit(Brigade, "First"));
    EXPECT_EQ(first->GetParentGroup(), &Stack);
    EXPECT_EQ(first->ParentGroupUID, 900);
    EXPECT_EQ(first->cfGetCurrSubSpace(), 7);
    EXPECT_FALSE(first->HasMoved());

    TGroup other;
    other.UID = 901;
    // A unit has one parent at a time. Binding it to a second group is refused and leaves the
    // first link as it was, so changing stacks needs Unbind first, as at the end of this test.
    EXPECT_FALSE(first->Bind(&other));
    EXPECT_EQ(first->GetParentGroup(), &Stack);
    const std::string uid = std::to_string(first->UID);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(
                         2, {"TUnit.Bind", "Unit (UID,Name)", uid, "First", "is still attached to a group, use Unbind first"})});

    InStack(FilledUnit(Brigade, "Second"));
    ClearLog();
    // This unit stays with the test and calls Bind directly, so the capacity check inside Bind
    // itself is the one that answers.
    std::unique_ptr<TUnit> third = FilledUnit(Brigade, "Third");
    EXPECT_FALSE(third->Bind(&Stack));
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TUnit.Bind", "Unit (UID,Name)", std::to_string(third->UID),
                                                       "Third", "Group is full, should have been checked by group first"})});

    // Unbind clears the pointer and the UID together. A second call finds no parent and returns
    // false, and after that another group can accept the unit.
    EXPECT_TRUE(first->Unbind());
    EXPECT_EQ(first->GetParentGroup(), nullptr);
    EXPECT_EQ(first->ParentGroupUID, -1);
    EXPECT_FALSE(first->Unbind());
    EXPECT_TRUE(first->Bind(&other));
}

TEST_F(UnitTest, TheBlockLayoutAndItsRoundTrip) {
    std::unique_ptr<TUnit> corps = FilledUnit(Corps, "2nd Corps");
    TUnit* unit = InStack(std::move(corps));
    // The fields get the distinct values 41 to 55 in the order of the list, so two swapped columns
    // in the block would show. FormationLevel becomes 41 and Reserved22 becomes 55.
    int32_t v = 40;
    for (int32_t* field : {&unit->FormationLevel, &unit->DaysSpent, &unit->Busy, &unit->MoveTarget,
                           &unit->HideOverride, &unit->Fixed, &unit->BesiegedIn, &unit->PrivFormation,
                           &unit->LeaderOrderRegion, &unit->PrevTarget, &unit->PrevDaysSpent, &unit->AwaitingPayment,
                           &unit->BoundStructure, &unit->Reserved21, &unit->Reserved22})
        *field = ++v;
    unit->ShortNameText = "2C";
    unit->MergeHistory = "Alpha|1|Col. A|11 12&";
    unit->GHQName = "First Army {North}"; // a brace inside a text is no tag line
    unit->PowerText = "#CbtPower#17#CbtPower#"; // refreshed by the writer
    const std::vector<std::string> lines = Written(*unit);
    const std::string power = "#CbtPower#" + std::to_string(unit->CalcPower()) + "#CbtPower#";
    // One start tag, 22 integers, 12 texts, three elements of 28 lines each with their tags, and
    // the end tag make 120 lines. The test ends here on a mismatch, since the next line steps 35
    // lines into the vector.
    ASSERT_EQ(lines.size(), 1u + 22 + 12 + 3 * 28 + 1);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 35);
    // An empty text is written as NULL and not left out. Texts are known by their position, so a
    // missing line would shift all that follow it.
    EXPECT_EQ(head, (std::vector<std::string>{
                        "{Unit}", std::to_string(unit->UID), "3", "41", "7", "0", "900", "5", "42", "1", "43", "44",
                        "45", "46", "47", "48", "49", "50", "51", "52", "53", "54", "55", "2nd Corps", "2C", "NULL",
                        "2nd Corps", "NULL", "Alpha|1|Col. A|11 12&", "NULL", "NULL", "First Army {North}", "NULL",
                        power, "NULL"}));
    EXPECT_EQ(lines[35], "  {SubUnit}");
    EXPECT_EQ(lines[36], "  " + std::to_string(unit->GetSubUnit(0)->UID));
    EXPECT_EQ(lines[36 + 26], "  {/SubUnit}");
    EXPECT_EQ(lines.back(), "{/Unit}");

    const std::unique_ptr<TUnit> back = TUnit::CreateFromText(lines);
    ASSERT_TRUE(back);
    // Writing the loaded unit again covers each written field at once. It also shows that the
    // parent UID 900 survives loading, although the pointer checked below is still null.
    EXPECT_EQ(Written(*back), lines);
    ASSERT_EQ(back->Count(), 3);
    EXPECT_EQ(back->GetSubUnit(2)->GetUnit(), back.get());
    EXPECT_EQ(back->GetSubUnit(2)->GetFactionUID(), 5);
    EXPECT_EQ(back->GetParentGroup(), nullptr); // resolved by the stack after loading
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitTest, AShortBlockTakesItsTextsFromTheLineAfterItsIntegers) {
    std::vector<std::string> fields;
    // Twenty of the 22 integers, each equal to its position except the UID and the type.
    // AwaitingPayment must therefore read 19 and BoundStructure 20, while the absent Reserved21
    // stays 0.
    for (int32_t k = 1; k <= 20; ++k) fields.push_back(std::to_string(k == 1 ? 3000001 : k == 2 ? Brigade : k));
    for (const char* text : {"Old {Guard}", "OG", "NULL", "Internal"}) fields.push_back(text);
    const std::unique_ptr<TUnit> unit = TUnit::CreateFromText(Block(fields, Element(3000002, LineInf)));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->UID, 3000001);
    EXPECT_EQ(unit->AwaitingPayment, 19);
    EXPECT_EQ(unit->BoundStructure, 20);
    EXPECT_EQ(unit->Reserved21, 0);
    EXPECT_EQ(unit->Name, "Old {Guard}");
    EXPECT_EQ(unit->ShortNameText, "OG");
    EXPECT_EQ(unit->InternalName, "Internal");
    EXPECT_EQ(unit->Reserved5Text, ""); // the element's tag line ended the texts
    ASSERT_EQ(unit->Count(), 1);
    EXPECT_EQ(unit->GetSubUnit(0)->UID, 3000002);
    // Loading must push the UID counter past the UIDs it reads, those of elements included.
    // Otherwise a unit created later could get a number that is already in use.
    EXPECT_GT(TUnit::Create(UnitRec(Brigade))->UID, 3000002);
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitTest, AnElementOfAnUnknownModelTakesModelZeroAfterALeaderElseThePreviousModel) {
    std::vector<std::string> fields = {"3100001", std::to_string(Corps)};
    std::vector<std::string> elements;
    // Model 99 has no element before it and becomes General. Model -5 follows the leader Brigadier
    // and becomes General too, as a leader is not repeated. Model 40 follows Wagons and becomes
    // Wagons.
    for (const auto& [uid, model] : std::vector<std::pair<int32_t, int32_t>>{
             {3100002, 99}, {3100003, Brigadier}, {3100004, -5}, {3100005, Wagons}, {3100006, 40}})
        for (const std::string& line : Element(uid, model)) elements.push_back(line);
    const std::unique_ptr<TUnit> unit = TUnit::CreateFromText(Block(fields, elements));
    ASSERT_TRUE(unit);
    std::vector<int32_t> models;
    for (int32_t i = 0; i < unit->Count(); ++i) models.push_back(unit->GetSubUnit(i)->ModelUID);
    EXPECT_EQ(models, (std::vector<int32_t>{General, Brigadier, General, Wagons, Wagons}));
}

TEST_F(UnitTest, AnUnknownFamilyBecomesTwentyThreeUnderFullDebug) {
    USettings::FullDebug = true;
    // This is the shared model, not a copy held by an element. Loading a unit therefore corrects
    // the family in the model table itself, for whoever reads that model next.
    TModel* wagons = UModels::Models->Get(Wagons);
    wagons->Family = 77;
    const std::vector<std::string> lines = Block({"3300001", std::to_string(Train)}, Element(3300002, Wagons));
    ASSERT_TRUE(TUnit::CreateFromText(lines));
    EXPECT_EQ(wagons->Family, 23);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find("the subunit has an unknown family of"), std::string::npos);
}

TEST_F(UnitTest, FaultyBlocksAndOverloads) {
    struct Case {
        std::vector<std::string> Lines;
        int Severity;
        std::vector<std::string> Message;
    };
    // The number of lines is checked before the tags: the single line {Unit} is reported as too
    // short and not as a wrong end tag. The other two cases each have one wrong tag.
    const std::vector<Case> cases = {
        {{"{Unit}"}, 1, {"Too few entries", "1"}},
        {{"{SubUnit}", "{/Unit}"}, 1, {"Wrong start tag, found:", "{SubUnit}", "expected:", "{Unit}"}},
        {{"{Unit}", "5", "{/Group}"}, 1, {"Wrong end tag, found:", "{/Group}", "expected:", "{/Unit}"}},
    };
    for (const Case& c : cases) {
        ClearLog();
        EXPECT_FALSE(TUnit::CreateFromText(c.Lines));
        // The UID is 0 and the name empty because these faults are found before any field has been
        // read.
        std::vector<std::string> values = {"TUnit.UnSerialize", "Unit (UID, Name):", "0", ""};
        values.insert(values.end(), c.Message.begin(), c.Message.end());
        EXPECT_EQ(Log(), std::vector<std::string>{Line(c.Severity, values)});
    }
    // A loaded unit above its capacity stays as read, with a warning.
    ClearLog();
    // The same limit that makes AddSubUnit refuse an element does not stop loading. The two
    // elements of the block stay in the unit, and the warning names the capacity 1 and the count
    // 2.
    UnitDefs->Get(Brigade)->MaxElements = 1;
    std::vector<std::string> elements = Element(3200002, LineInf);
    for (const std::string& line : Element(3200003, LineInf)) elements.push_back(line);
    const std::unique_ptr<TUnit> unit =
        TUnit::CreateFromText(Block({"3200001", std::to_string(Brigade), "0", "7", "0", "-1", "5", "0", "1", "0",
                                     "-1", "0", "0", "-1", "0", "-1", "-1", "0", "0", "-1", "0", "0", "Packed"},
                                    elements));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->Count(), 2);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(1, {"TUnit.UnSerialize", "Unit (UID, Name):", "3200001", "Packed",
                                                       "this unit is being overloaded, nominal capacity :", "1",
                                                       "current", "2"})});
}

TEST_F(UnitTest, MergeEntries) {
    std::unique_ptr<TUnit> unit = FilledUnit(Brigade);
    // Each entry ends with an ampersand and holds name, number, commander and UIDs, divided by
    // bars. The blanks around Alpha and Col. A must be trimmed, and the last ampersand must not
    // open a third entry.
    unit->MergeHistory = "Alpha |1| Col. A|11 12&Beta|x|Maj. B|13&";
    EXPECT_EQ(unit->GetMergeCount(), 2);
    std::string name = "n", uids = "u", commander = "c";
    EXPECT_EQ(unit->GetMergeEntry(0, name, uids, commander), 1);
    EXPECT_EQ(name + "/" + uids + "/" + commander, "Alpha/11 12/Col. A");
    // The number of the second entry is the letter x, so the result is -1, yet its three texts are
    // filled in. The result -1 alone does not tell a missing entry from a bad number.
    EXPECT_EQ(unit->GetMergeEntry(1, name, uids, commander), -1);
    EXPECT_EQ(name + "/" + uids + "/" + commander, "Beta/13/Maj. B");
    // The name is set to a marker again, so that the check at the end proves that an index out of
    // range leaves the caller's strings untouched.
    name = "n";
    EXPECT_EQ(unit->GetMergeEntry(2, name, uids, commander), -1);
    EXPECT_EQ(unit->GetMergeEntry(-1, name, uids, commander), -1);
    EXPECT_EQ(name, "n");
}

TEST_F(UnitTest, LeadersFamiliesAndCommandCost) {
    struct Case {
        int32_t Type;
        bool LoneLeader, SupportOnly;
        int32_t MainFamily, SubType, LeaderModel, CmdCost;
    };
    // The brigade without a leader costs 2, the corps led by a Brigadier 1. The two support units
    // without a leader cost 1 as well, so a missing leader does not raise the cost there.
    for (const Case& c : {Case{LoneGeneral, true, true, 0, 0, General, 1}, Case{Brigade, false, false, 23, 0, -1, 2},
                          Case{Train, false, true, 72, 5, -1, 1}, Case{Corps, false, false, 23, 0, Brigadier, 1},
                          Case{ArmyHQ, false, true, 11, 5, -1, 1}}) {
        std::unique_ptr<TUnit> unit = FilledUnit(c.Type);
        EXPECT_EQ(unit->IsLoneLeader(), c.LoneLeader) << c.Type;
        EXPECT_EQ(unit->IsSupportOnly(), c.SupportOnly) << c.Type;
        EXPECT_EQ(unit->HasCombatElement(), !c.SupportOnly) << c.Type;
        EXPECT_EQ(unit->GetMainFamily(), c.MainFamily) << c.Type;
        EXPECT_EQ(unit->GetSubType(), c.SubType) << c.Type;
        // A unit without a leader returns null, which is mapped to -1 to compare it with the
        // table.
        EXPECT_EQ(unit->GetLeader() ? unit->GetLeader()->ModelUID : -1, c.LeaderModel) << c.Type;
        EXPECT_EQ(unit->GetCmdCost(), c.CmdCost) << c.Type;
    }
    // A division with a merge history costs ldrCommandCostCombiUnit.
    std::unique_ptr<TUnit> division = FilledUnit(Corps);
    // Formation level 1 makes the unit a division, but the cost stays at 1. It takes the merge
    // entry added below to raise it to 4.
    division->FormationLevel = 1;
    EXPECT_TRUE(division->IsDivision());
    EXPECT_EQ(division->GetCmdCost(), 1);
    division->MergeHistory = "Alpha|1|Col. A|11&";
    EXPECT_EQ(division->GetCmdCost(), 4);
    EXPECT_EQ(FilledUnit(Brigade)->GetModelSubKind(), 0);
    // An empty unit is support only.
    EXPECT_TRUE(TUnit::Create(UnitRec(Brigade))->IsSupportOnly());
}

TEST_F(UnitTest, DisplayNames) {
    // A lone leader gives its name to its element.
    std::unique_ptr<TUnit> general = FilledUnit(LoneGeneral, "Harrow's Staff");
    EXPECT_EQ(general->GetName(), "Harrow's Staff");
    EXPECT_EQ(general->GetSubUnit(0)->Name, "Harrow's Staff");
    // A headquarters with its designation, or whose name says HQ, keeps it.
    std::unique_ptr<TUnit> hq = FilledUnit(ArmyHQ, "First Army HQ");
    EXPECT_EQ(hq->GetName(), "First Army HQ");
    // The name loses its HQ here, so from now on the designation in GHQName is what lets the
    // headquarters keep its name.
    hq->SetStoredName("First Army");
    hq->GHQName = "GHQ";
    EXPECT_EQ(hq->GetName(), "First Army");
    // A merged division without headquarters shows its commander's name.
    std::unique_ptr<TUnit> division = FilledUnit(Corps, "2nd Corps");
    division->FormationLevel = 1;
    division->MergeHistory = "Alpha|1|Col. A|11&";
    division->CommanderText = "Olt's Division";
    EXPECT_EQ(division->GetName(), "Olt's Division");
    EXPECT_EQ(division->LdrFormationName, "Olt's Division");
    // With no short name of its own, the merged division uses the commander's name up to the
    // apostrophe: Olt's Division gives Olt.
    EXPECT_EQ(division->GetShortName(), "Olt");
    EXPECT_EQ(FilledUnit(Brigade)->GetShortName(), "Line Bde");
}

TEST_F(UnitTest, TheParentStackIsFoundAmongTheFactionsStacks) {
    USettings::FullDebug = true;
    auto owned = std::make_unique<TGroup>();
    owned->UID = 950;
    owned->FactionUID = 5;
    // The plain pointer is taken before the move, which leaves the owning pointer empty.
    TGroup* stack = owned.get();
    World.Factions()->Get(0)->AddGroup(std::move(owned));
    TUnitStruc rec = UnitRec(Brigade, "Found");
    // The record carries just the UID, and the unit has to find the stack itself. The stack must
    // have joined the faction by then, or the search for 950 would find nothing.
    rec.ParentGroupUID = 950;
    std::unique_ptr<TUnit> unit = TUnit::Create(rec);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->GetParentGroup(), stack);
    EXPECT_TRUE(Log().empty());

    // A UID that matches no stack is still stored, while the pointer to the former stack is
    // dropped. Code that needs the stack has to test the pointer and not the UID.
    unit->SetParentGroupUID(951);
    EXPECT_EQ(unit->GetParentGroup(), nullptr);
    EXPECT_EQ(unit->ParentGroupUID, 951);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TUnit.SetParentGroupUID", "Unit (UID, Name):",
                                                       std::to_string(unit->UID), "Found", "Group not found"})});
}

} // namespace
