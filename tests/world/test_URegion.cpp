// A faction's region records and their block, and the structures with their
// creation, duplicate rule, finders and blocks.
#include "world/WorldTest.h"

#include "shell/UParticleEngine.h"

#include <gtest/gtest.h>

namespace {

using RegionTest = WorldTest;

} // namespace

// Fetch takes a region UID and a flag that lets it create the record. With the flag off, a miss
// returns null and leaves the list as it was; with it on, a second call for the same UID must give
// back the first record, not a copy.
TEST_F(RegionTest, FetchCreatesOnlyWhenAskedAndOnce) {
    TListRegions& list = A->GetRegions();
    EXPECT_EQ(list.Fetch(1, false), nullptr);
    EXPECT_EQ(list.Count(), 0);
    TRegion* made = list.Fetch(1, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(list.Fetch(1, true), made);
    EXPECT_EQ(list.Count(), 1);
    // The name comes from the region's definition, while colonial status and local supply start at
    // -1, so 0 must not be read as unset for them.
    EXPECT_EQ(made->Name, "Ridge");
    EXPECT_EQ(made->GetControl(), 0);
    EXPECT_EQ(made->ColonialStatus, -1);
    EXPECT_EQ(made->LocalSupply, -1);
    EXPECT_EQ(made->GetFaction(), A);
    // Records stay sorted by UID for the bisection.
    list.Fetch(0, true);
    EXPECT_EQ(list.Get(0)->UID, 0);
    // Record 0 has just gone in ahead of record 1. The pointer must still match, because callers
    // keep the result of an earlier Fetch across later insertions.
    EXPECT_EQ(list.Fetch(1, false), made);
    EXPECT_TRUE(Log().empty());

    // A region without definition: the map's line, then the caught failure.
    USettings::FullDebug = true;
    EXPECT_EQ(list.Fetch(7, true), nullptr);
    // Still the records 0 and 1: the failed creation of 7 left no half-made entry behind.
    EXPECT_EQ(list.Count(), 2);
    const std::vector<std::string> log = Log();
    // Two lines are expected, and index 0 is the one the map writes itself; the text is compared
    // for the list's own line at index 1.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], Line(3, {"TListRegions.Fetch", "Exception caught:", "No region definition of UID 7"}));
}

// Attaching a stack touches two places, the faction's region record and the region common, and
// detaching must clear both. The group is a local whose address both of them hold, so it is
// detached before the test body ends.
TEST_F(RegionTest, StacksAttachOnceAndAreFoundByFactionAndUID) {
    USettings::FullDebug = true;
    TRegion* record = A->GetRegions().Fetch(1, true);
    TGroup group;
    group.UID = 41;
    group.SetName("First Army");
    group.FactionUID = A->UID;
    group.StartSubSpace = 1;
    record->AttachGroup(&group, false);
    // The last argument decides whether a repeat is reported. With false the second attach is
    // silent, with true the third one logs, and in both cases the group stays listed once.
    record->AttachGroup(&group, false);
    EXPECT_TRUE(Log().empty());
    record->AttachGroup(&group, true);
    EXPECT_EQ(record->GetGroups().Count(), 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TRegion.AttachGroup",
                                                        "Group reference already found in region (UID/Name)", "1",
                                                        "Ridge", "Group (UID/Name)", "41", "First Army"})}));
    // The region common took the stack in.
    EXPECT_EQ(Commons->Get(1)->GetGroupByUID(A->UID, 41), &group);
    ClearLog();
    EXPECT_EQ(record->GetGroupByUID(A->UID, 41), &group);
    // The UID alone is not enough for a match: group 41 is present but belongs to A, so asking for
    // it under B gives null and a log line naming the faction that was asked for.
    EXPECT_EQ(record->GetGroupByUID(B->UID, 41), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TRegion.GetGroupByUID",
                                                        "Wrong faction reference in region (UID):", "1",
                                                        "Faction (UID):", std::to_string(B->UID),
                                                        "Group (UID/Name):", "41", "First Army"})}));
    record->DetachGroup(&group, true);
    EXPECT_EQ(record->GetGroups().Count(), 0);
    EXPECT_EQ(Commons->Get(1)->Groups.Count(), 0);
}

// Writes a fully filled record, compares the block line by line, reads it back into B's list, and
// then feeds the reader short, out-of-range and broken blocks.
TEST_F(RegionTest, RegionBlockExactLinesRoundTripAndFaults) {
    TRegion* record = A->GetRegions().Fetch(2, true);
    record->SetControl(60);
    record->SetLoyalty(35);
    record->SetAirRecoMod(2);
    record->AIValue = 9;
    record->SetEntrenchPts(180);
    record->SetEntrenchPtsStruct(40);
    record->ColonialPenetration = 45;
    record->ColonialStatus = 2;
    ASSERT_TRUE(Build(A, 2, 3));
    // The structure gets its UID when it is built, so the expected text takes it from the record
    // instead of a fixed number.
    const int32_t harbour = record->GetHarbor()->UID;
    for (bool simple : {false, true}) {
        USettings::rulSimpleLoyalty = simple;
        // The vector starts with a leftover line to show that Serialize replaces the contents and
        // does not append to them.
        std::vector<std::string> lines = {"old"};
        ASSERT_TRUE(record->Serialize(&lines));
        std::vector<std::string> expected = {"{Region}",
                                             "  UID              = 2",
                                             "  Control          = 60",
                                             "  AirRecoMod       = 2",
                                             "  WasBesieged      = 0",
                                             "  AIValue          = 9"};
        // Under simple loyalty the record writes no loyalty line, so the lines after it move up by
        // one. The reader has to allow for that, or the entrenchment values checked below would
        // come from the wrong lines.
        if (!simple) expected.push_back("  Loyalty          = 35");
        expected.push_back("  EntrenchPts      = 180");
        expected.push_back("  EntrenchPtsStruct  = 40");
        expected.push_back("  ColPen           = 45");
        expected.push_back("  ColStatus        = 2");
        // The structure list is nested in the region block, so its lines get two more spaces of
        // indent. The fields inside a structure have no keys and are known by position alone,
        // which makes their order part of the format.
        for (const std::string& line : std::vector<std::string>{"{StrucList}", "2", "  {Structure}", "  " + std::to_string(harbour), "  3", "  1", "  0",
              "  " + std::to_string(A->UID), "  0", "  0", "  1", "  0", "  0", "  0", "  0", "  Works", "  ",
              "  {/Structure}", "{/StrucList}"})
            expected.push_back("  " + line);
        expected.push_back("{/Region}");
        EXPECT_EQ(lines, expected) << simple;

        std::unique_ptr<TRegion> read = TRegion::CreateFromBlock(lines, &B->GetRegions());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->UID, 2);
        EXPECT_EQ(read->Name, "Coast");
        EXPECT_EQ(read->GetControl(), 60);
        EXPECT_EQ(read->AIValue, 9);
        EXPECT_EQ(read->GetEntrenchPts(), 180);
        EXPECT_EQ(read->GetEntrenchPtsStruct(), 40);
        EXPECT_EQ(read->ColonialPenetration, 45);
        EXPECT_EQ(read->ColonialStatus, 2);
        ASSERT_EQ(read->GetStructures().Count(), 1);
        EXPECT_EQ(read->GetStructures().Get(0)->UID, harbour);
    }
    // The loop ended with simple loyalty on. It has to be off here, since the blocks below carry a
    // loyalty line.
    USettings::rulSimpleLoyalty = false;
    ClearLog();
    TRegion* other = B->GetRegions().Fetch(0, true);
    // These values differ from the start values on purpose: the checks after the read then prove
    // that missing lines reset the fields instead of leaving the old contents.
    other->SetEntrenchPts(7);
    other->SetEntrenchPtsStruct(3);
    other->ColonialPenetration = 30;
    other->ColonialStatus = 3;
    const std::vector<std::string> odd = {"{Region}", "UID = 0", "Control = 150", "AirRecoMod = -5",
                                          "WasBesieged = 1", "Loyalty = 40", "{/Region}"};
    ASSERT_TRUE(other->UnSerialize(&odd));
    // Control is cut to its upper limit, 150 to 100, and the air reconnaissance value is raised to
    // its lower limit, -5 to 0.
    EXPECT_EQ(other->GetControl(), 100);
    EXPECT_EQ(other->GetAirRecoMod(), 0);
    EXPECT_EQ(other->AIValue, 0); // line 6 carries another key
    EXPECT_EQ(other->GetLoyalty(), 0); // and line 7 is the closing tag
    // A block written without the entrenchment pools gives 0 and 0.
    EXPECT_EQ(other->GetEntrenchPts(), 0);
    EXPECT_EQ(other->GetEntrenchPtsStruct(), 0);
    // Nor the colonial lines: the start values, penetration 0 and status -1.
    EXPECT_EQ(other->ColonialPenetration, 0);
    EXPECT_EQ(other->ColonialStatus, -1);
    // Values out of range are brought into it.
    const std::vector<std::string> colonial = {"{Region}", "UID = 0", "Control = 150", "AirRecoMod = 0",
                                               "WasBesieged = 0", "AIValue = 0", "Loyalty = 0",
                                               "ColPen = 140", "ColStatus = -9", "{/Region}"};
    ASSERT_TRUE(other->UnSerialize(&colonial));
    // The upper limit for penetration is 101, not 100, so 140 becomes 101. Status is limited below
    // at -3, so -9 becomes -3.
    EXPECT_EQ(other->ColonialPenetration, 101);
    EXPECT_EQ(other->ColonialStatus, -3);
    struct TCase {
        std::vector<std::string> Lines;
        std::string Message;
    };
    // A lone start tag is reported as too few entries, with its count of 1, and not as a wrong end
    // tag, so the length is checked before the end tag. The two-line blocks get past that check
    // and fail on one tag each.
    const std::vector<TCase> cases = {
        {{"{Region}"}, Line(1, {"TRegion.UnSerialize", "Region (UID):", "0", "Too few entries", "1"})},
        {{"{Regio}", "{/Region}"},
         Line(1, {"TRegion.UnSerialize", "Region (UID):", "0", "Wrong start tag, found:", "{Regio}", "expected:",
                  "{Region}"})},
        {{"{Region}", "UID = 0"},
         Line(1, {"TRegion.UnSerialize", "Region (UID):", "0", "Wrong end tag, found:", "UID = 0", "expected:",
                  "{/Region}"})},
    };
    for (const TCase& c : cases) {
        ClearLog();
        EXPECT_FALSE(other->UnSerialize(&c.Lines));
        EXPECT_EQ(Log(), std::vector<std::string>{c.Message});
        // The 100 comes from the last good read. A refused block must leave the record's control
        // as it was.
        EXPECT_EQ(other->GetControl(), 100);
    }
}

// Covers what makes a record count as empty and where its loyalty comes from. Under simple loyalty
// the figure is taken from the region common and seen from the faction's side.
TEST_F(RegionTest, EmptinessAndSimpleLoyalty) {
    USettings::rulSimpleLoyalty = true;
    World->LoyaltyRule = true;
    TRegion* record = A->GetRegions().Fetch(0, true);
    A->LoyaltySide = 0;
    EXPECT_TRUE(record->IsEmpty()); // the common loyalty is -1
    Commons->Get(0)->SetLoyalty(70);
    // Side 0 gets the common loyalty as it stands, 70, and side 1 gets the remainder, 100 - 70 =
    // 30. Other sides, here 2 and -1, get 0.
    const std::vector<std::pair<int32_t, int32_t>> sides = {{0, 70}, {1, 30}, {2, 0}, {-1, 0}};
    for (const auto& [side, loyalty] : sides) {
        A->LoyaltySide = side;
        EXPECT_EQ(record->GetLoyalty(), loyalty) << side;
    }
    World->LoyaltyRule = false;
    // The side is still -1 from the loop, which gave 0 a moment ago. With the world's loyalty rule
    // off, the side no longer matters and the answer is 100.
    EXPECT_EQ(record->GetLoyalty(), 100);
    USettings::rulSimpleLoyalty = false;
    EXPECT_TRUE(record->IsEmpty());
    // The decision is stored with the faction under key 0, the UID of this record, and not in the
    // record itself. IsEmpty therefore has to look at the faction's queue too.
    A->QueuedDecisions.Add(0, "4&12");
    EXPECT_FALSE(record->IsEmpty());
    // The queue is emptied so that the structure built next is the sole reason for the record not
    // being empty.
    A->QueuedDecisions.Clear();
    ASSERT_TRUE(Build(A, 0, 5));
    EXPECT_FALSE(record->IsEmpty());
    ClearLog();
    // Called directly while simple loyalty is off. The result is ignored; what counts is the
    // warning in the log.
    record->GetSimpleLoyalty();
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(
                         2, {"TRegion.GetSimpleLoyalty", "Simple loyalty should only be called if the rule is active"})}));
}

// Create builds a structure from a filled record, with the list giving the region it is meant for.
// It works out the remaining days, limits the level, picks a name and checks the input.
TEST_F(RegionTest, StructureCreationDaysAndChecks) {
    TStructures list(1);
    struct TCase {
        bool NotStarted;
        int32_t Completion, DaysLeft;
    };
    // The days left follow the share still to be built, with 10 days for the whole: at 40 percent
    // that is 10 * 60 / 100 = 6, and at 100 percent 0. NotStarted overrides the completion, so the
    // first case gives 10 despite its 100.
    for (const TCase& c : {TCase{true, 100, 10}, TCase{false, 40, 6}, TCase{false, 100, 0}}) {
        TStructureStruc rec;
        UStructures::InitStructureStruc(0, A->UID, rec);
        rec.NotStarted = c.NotStarted;
        rec.Completion = c.Completion;
        // Above the highest level on purpose: the created structure must come out at 10.
        rec.Level = 20;
        std::unique_ptr<TStructure> s = TStructure::Create(&list, rec);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->DaysLeft, c.DaysLeft) << c.Completion;
        EXPECT_EQ(s->Level, 10);
        EXPECT_EQ(s->Name, "City"); // the faction has no custom names
        EXPECT_EQ(s->Faction, A);
        EXPECT_GE(s->UID, 0);
    }
    A->StrucCustNames.Add(0, "Avalonia");
    A->StrucCustNames.Add(0, "Camelot");
    ASSERT_TRUE(Build(A, 0, 0)); // named "Works" on purpose
    // Avalonia is now in use in region 0, while the list passed to Create is for region 1 and
    // empty. Getting Camelot shows that the search for used names goes beyond the target list.
    A->GetRegions().Fetch(0, false)->GetStructures().Get(0)->Name = "Avalonia";
    TStructureStruc rec;
    UStructures::InitStructureStruc(0, A->UID, rec);
    EXPECT_EQ(TStructure::Create(&list, rec)->Name, "Camelot");

    // Failed checks: reported to the creator, nothing made.
    USettings::FullDebug = true;
    struct TFault {
        int32_t UID, FactionUID;
        std::string Name;
        std::string Message;
    };
    // The first row names a faction that does not exist; the second has a valid faction but a UID
    // of -7. They fail at different checks and are logged at different levels, 2 and 3.
    const std::vector<TFault> faults = {
        {-2, 999, "_genName", Line(2, {"TStructure.Create", "Faction not found, for UID", "999"})},
        {-7, A->UID, "Keep", Line(3, {"TStructure.Create", "Initialization failure on structure creation, UID data"})},
    };
    for (const TFault& f : faults) {
        ClearLog();
        UStructures::InitStructureStruc(1, f.FactionUID, rec);
        // Set after the init call, which fills the record afresh on each pass, so that the faulty
        // values are the ones Create sees.
        rec.UID = f.UID;
        rec.Name = f.Name;
        EXPECT_EQ(TStructure::Create(&list, rec), nullptr);
        EXPECT_EQ(Log(), std::vector<std::string>{f.Message});
    }
    // Successful calls did not add anything either. Create hands the structure to the caller, and
    // putting it into a list is a separate step.
    EXPECT_EQ(list.Count(), 0);
}

// Structures are added in rising order of rank, so the main structure changes from depot to city
// to fort. The same region then serves for the duplicate rule and the attribute finders.
TEST_F(RegionTest, DuplicateRuleAndFinders) {
    TRegion* record = A->GetRegions().Fetch(1, true);
    EXPECT_TRUE(Build(A, 1, 2)); // depot
    EXPECT_EQ(record->GetStructures().GetMainStructure()->DefUID, 2);
    EXPECT_TRUE(Build(A, 1, 0)); // city
    EXPECT_EQ(record->GetStructures().GetMainStructure()->DefUID, 0);
    EXPECT_TRUE(Build(A, 1, 1)); // fort
    // The duplicate rule goes by definition, not by type: a second fort is accepted because its
    // definition is 6 and not 1.
    EXPECT_TRUE(Build(A, 1, 6)); // another fort definition
    EXPECT_TRUE(Build(A, 1, 4));
    EXPECT_TRUE(Build(A, 1, 4)); // CanDuplicate
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(Build(A, 1, 1));
    // One of the two builds must fail, and the count of 7 tells which. Definitions 2, 0, 1, 6, 4
    // and 4 make six, so the first 5 went in and the second was refused.
    EXPECT_FALSE(Build(A, 1, 5) && Build(A, 1, 5));
    EXPECT_EQ(record->GetStructures().Count(), 7);
    const std::string refused = Line(2, {"TStructure.AddStruc", "A structure of kind", "1",
                                         "is already in the region of UID", "1", "and don't accept duplicates."});
    // Looks at the first line alone, because the refused second build of definition 5 came later.
    EXPECT_EQ(Log().front(), refused);
    const TStructures& list = record->GetStructures();
    EXPECT_EQ(list.GetMainStructure()->DefUID, 1);
    EXPECT_EQ(list.GetMaxAttributeValue("*industry*", false), 4);
    EXPECT_EQ(list.GetMaxAttributeValue("*Smoke*", false), 1);
    std::vector<TStructure*> found;
    // Patterns joined by || match if either one does. The call returns a single structure and also
    // puts the matches, two here, into the vector.
    EXPECT_EQ(list.GetStrucsWithAnyAttribute("*Smoke*||*Industry*", found, false), list.Get(4));
    EXPECT_EQ(found.size(), 2u);
    TStructures empty(-1);
    // No match gives the smallest 32-bit integer, not 0, so callers must test for it before doing
    // arithmetic with the result.
    EXPECT_EQ(empty.GetMaxAttributeValue("*Smoke*", false), INT32_MIN);
    EXPECT_EQ(empty.GetMainStructure(), nullptr);
    // The region common sees the faction's structures.
    EXPECT_EQ(Commons->Get(1)->Structures.Count(), 7);
    // The argument 1 is the region's UID, while the 1 compared with is the fort's definition.
    EXPECT_EQ(Commons->GetMainStructure(1)->DefUID, 1);
    // A list owns an engine made with no owner and no limit, the same one
    // each time it is asked for.
    TParticleEngine* engine = list.GetParticles();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->Owner, nullptr);
    EXPECT_EQ(engine->VisibleLimit, -1);
    EXPECT_EQ(list.GetParticles(), engine);
}

TEST_F(RegionTest, TheStructureLabelIsTheFirstCustomNameOfCityFortAndDepotKeptPerFont) {
    TRegion* record = A->GetRegions().Fetch(1, true);
    const auto add = [&](int32_t def, const std::string& name) {
        std::unique_ptr<TStructure> s = Make(def, A, &record->GetStructures(), name);
        ASSERT_TRUE(record->AddStructure(s));
    };
    // Starts at -1 so that the 0 checked below is known to have been written by the call.
    int32_t width = -1;
    EXPECT_EQ(record->GetStructureLabel("Serif", width), "");
    EXPECT_EQ(width, 0); // no such font loaded
    add(2, "Depot");       // the definition's own name: not a label
    add(1, "Castle Rock"); // a fort of its own name
    // Kept while the font stays the same.
    EXPECT_EQ(record->GetStructureLabel("Serif", width), "");
    // The earlier empty label was kept for Serif. Asking for another font forces a new search,
    // which now finds the fort.
    EXPECT_EQ(record->GetStructureLabel("Sans", width), "Castle Rock");
    add(0, "Ashford");
    // The city is already there, but the font has not changed, so the kept label is returned.
    // Adding a structure does not discard it.
    EXPECT_EQ(record->GetStructureLabel("Sans", width), "Castle Rock");
    // Serif had an empty label at first and now gets a new one, so just the label of the last font
    // is kept, not one for each font.
    EXPECT_EQ(record->GetStructureLabel("Serif", width), "Ashford"); // the city before the fort
    EXPECT_TRUE(Log().empty());
}

// Reads structure blocks of different lengths, then whole lists. Fields missing from a short block
// take start values, and a refused entry does not make the list reader fail.
TEST_F(RegionTest, StructureBlockShortFormsAndListReader) {
    TStructures list(2);
    struct TCase {
        std::vector<std::string> Lines;
        std::string Name, Text2;
        int32_t Working, UpgradeRequest;
    };
    // The first two blocks lack the five values that the third has before its name, and so give
    // Working 1 and UpgradeRequest 0. A text of NULL reads as empty. In the third, outer spaces
    // are cut but the braces inside the name stay, so they are not taken for a tag.
    const std::vector<TCase> cases = {
        {{"{Structure}", "1500", "1", "2", "0", std::to_string(A->UID), "0", "1", "Old Keep", "NULL",
          "{/Structure}"},
         "Old Keep", "", 1, 0},
        {{"{Structure}", "1501", "1", "2", "0", std::to_string(A->UID), "0", "1", "{/Structure}"}, "", "", 1, 0},
        {{"{Structure}", "1502", "1", "2", "0", std::to_string(A->UID), "0", "1", "0", "3", "0", "2", "0",
          " Fort {North} ", "x", "{/Structure}"},
         "Fort {North}", "x", 0, 2},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TStructure> s = TStructure::CreateFromText(&list, c.Lines);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Name, c.Name);
        EXPECT_EQ(s->Text2, c.Text2);
        EXPECT_EQ(s->Level, 2);
        EXPECT_EQ(s->Working, c.Working);
        EXPECT_EQ(s->UpgradeRequest, c.UpgradeRequest);
        EXPECT_EQ(s->Faction, A);
    }
    // A list block holding a duplicate: the second is refused and freed.
    USettings::FullDebug = true;
    const std::vector<std::string> block = {
        "{StrucList}", "2",
        "  {Structure}", "  1600", "  1", "  1", "  {/Structure}",
        "  {Structure}", "  1601", "  1", "  1", "  {/Structure}",
        "{/StrucList}"};
    ClearLog();
    // The read succeeds although one entry is refused, so the result can hold fewer structures
    // than the number at the head of the block, here 1 instead of 2.
    ASSERT_TRUE(list.UnSerialize(&block));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0)->UID, 1600);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TStructure.AddStruc", "A structure of kind", "1",
                                                        "is already in the region of UID", "2",
                                                        "and don't accept duplicates."})}));
    // An unclosed record runs to the next closing line, and the record that
    // opens inside it is read too (refused here as a second of its kind).
    TStructures unclosed(2);
    const std::vector<std::string> nested = {"{StrucList}", "2",  "{Structure}", "1610", "1", "1", "{Structure}",
                                             "1611",        "1",  "1",           "{/Structure}", "{/StrucList}"};
    ClearLog();
    ASSERT_TRUE(unclosed.UnSerialize(&nested));
    ASSERT_EQ(unclosed.Count(), 1);
    EXPECT_EQ(unclosed.Get(0)->UID, 1610);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TStructure.AddStruc", "A structure of kind", "1",
                                                        "is already in the region of UID", "2",
                                                        "and don't accept duplicates."})}));
    std::unique_ptr<TStructure> copy = TStructure::CreateCopy(*list.Get(0));
    // A copy gets a UID of its own instead of the source's 1600. It must also lie above 1601, a
    // UID that was read from a block but whose structure was refused.
    EXPECT_GT(copy->UID, 1601);
    EXPECT_EQ(copy->DefUID, 1);
}
