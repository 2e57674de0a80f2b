// Ability definitions: the keys of an "abi" file, the look-ups by UID and
// family, and the tests the rule code asks of an ability.
#include "DbTest.h"

#include "database/UAbiDef.h"
#include "database/UArea.h"

#include <gtest/gtest.h>

namespace {

// Fixture that writes ability files into an "Abilities" folder of the test directory and reads
// them back through TAbiDefs. The files must be written before Load, since the constructor is what
// reads the folder; the tests then compare the definitions and the log lines.
class AbiDefTest : public DbTest {
protected:
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("Abilities/" + name, content);
    }
    // The UID goes into the file name, the UID key and the Name, so a second call with the same
    // UID writes to the same file name. The text in more follows the Kind line unchanged and has
    // to bring its own line ends.
    std::string Ability(int uid, const std::string& kind, const std::string& more = "") const {
        return Write("a" + std::to_string(uid) + ".abi", "UID = " + std::to_string(uid) +
                                                             "\r\nName = Ability" + std::to_string(uid) +
                                                             "\r\nKind = " + kind + "\r\n" + more);
    }
    std::unique_ptr<TAbiDefs> Load() { return std::make_unique<TAbiDefs>(Dir.File("Abilities")); }
    // n is the number of definitions kept and m the number of files read, so a skipped file shows
    // only as a gap between the two.
    std::string Summary(int n, int m) const {
        return Line(0, {"TAbiDefs.Create ", std::to_string(n), " Abilities loaded, out of ",
                        std::to_string(m), " abilities files."});
    }
};

} // namespace

TEST_F(AbiDefTest, KeysAndTheirDefaults) {
    Ability(0, "4",
            "Level = 3\r\nProgRate = 5\r\nMaxUse = 2\r\nAppliance = LEADER\r\nFamily = 12\r\nText = Charges "
            "home\r\n"
            "ImageID = Charge.bmp\r\nColor = 10|20|30|40\r\nParam0 = 11\r\nParam29 = 29\r\nParam5 = five\r\n"
            "Param6 =\r\nStrParam0 = Bridging\r\nStrParam6 = Six\r\nListParams2 = 4|5\r\nArea = 2\r\n"
            "Effectivity = 3\r\n");
    Ability(1, "5");
    auto defs = Load();
    ASSERT_EQ(defs->Count(), 2);
    const TAbiDef& full = *defs->Get(0);
    EXPECT_EQ(full.Level, 3);
    EXPECT_EQ(full.ProgRate, 5);
    EXPECT_EQ(full.MaxUse, 2);
    EXPECT_EQ(full.Appliance, 3);
    EXPECT_EQ(full.Family, 12);
    EXPECT_EQ(full.Text, "Charges home");
    EXPECT_EQ(full.ImageID, "Charge.bmp");
    // The first value lands in the lowest byte: 10, 20, 30 and 40 are 0x0A, 0x14, 0x1E and 0x28,
    // which gives 0x281E140A.
    EXPECT_EQ(full.Color, 0x281E140Au);
    EXPECT_EQ(full.GetParam(0), 11);
    EXPECT_EQ(full.GetParam(29), 29);
    EXPECT_EQ(full.GetParam(5), INT32_MIN); // present but not an integer
    EXPECT_EQ(full.GetParam(6), 0);         // empty: the default stays
    // The last two slots are not filled by ParamN keys: slot 30 holds Effectivity (3 here) and
    // slot 31 holds Area (2 here).
    EXPECT_EQ(full.GetParam(30), 3);
    EXPECT_EQ(full.GetParam(31), 2);
    EXPECT_EQ(full.StrParams[0], "Bridging");
    EXPECT_TRUE(full.HasStrParam6());
    EXPECT_EQ(full.GetStrParam6(), "Six");
    EXPECT_FALSE(full.HasStrParam7());
    // ToFieldText puts a bar after each value, the last one included, so "4|5" comes back as
    // "4|5|".
    EXPECT_EQ(full.ListParams[2].ToFieldText(), "4|5|");

    // This file holds only UID, Name and Kind, so what follows are the defaults. Level starts at 1
    // while the other numbers start at 0.
    const TAbiDef& bare = *defs->Get(1);
    EXPECT_EQ(bare.Level, 1);
    EXPECT_EQ(bare.ProgRate, 0);
    EXPECT_EQ(bare.MaxUse, 0);
    EXPECT_EQ(bare.Appliance, 0);
    EXPECT_EQ(bare.Family, 0);
    EXPECT_EQ(bare.ImageID, "NothingBitmap.bmp");
    EXPECT_EQ(bare.Color, 0xFFFFFFFFu);
    EXPECT_EQ(bare.GetParam(7), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(2, 2)});
}

TEST_F(AbiDefTest, FamilyAboveTheTableIsLoggedAndSetToTheLast) {
    Ability(0, "1", "Family = 150\r\n");
    auto defs = Load();
    // The family table runs from 0 to 99, so 150 is cut to 99 and the ability is still loaded and
    // counted.
    EXPECT_EQ(defs->Get(0)->Family, 99);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TAbiDefs.Create",
                                  "Family number to high, set to the maximum: Ability UID/Name, Maximun:",
                                  "0", "Ability0", "99"}),
                         Summary(1, 1)}));
}

// An empty Kind and a word are both refused, as is a UID that is a word. The three files are left
// out of the list but still counted as files, hence "1 out of 4". Write returns the full path
// because the log lines quote it.
TEST_F(AbiDefTest, KindThatIsNoIntegerOrUIDThatIsNoIntegerSkipsTheFile) {
    const std::string noKind = Ability(0, "");
    const std::string wordKind = Ability(1, "Charge");
    const std::string noUID = Write("x.abi", "UID = one\r\nKind = 1\r\n");
    Ability(2, "1");
    auto defs = Load();
    ASSERT_EQ(defs->Count(), 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TAbiDefs.Create", "Ability type is not a numeric in file", noKind}),
                         Line(3, {"TAbiDefs.Create", "Ability type is not a numeric in file", wordKind}),
                         Line(3, {"TAbiDefs.Create", "Ability UID is not a numeric in file", noUID}),
                         Summary(1, 4)}));
}

TEST_F(AbiDefTest, ParameterSlotsOfKindZeroEffectivityAndArea) {
    struct Case {
        const char* Kind;
        const char* Lines;
        int32_t Slot7, Slot8, Slot30, Slot31;
    };
    // With Kind 0, slots 7 and 8 default to -1 instead of 0, and a given Param7 still wins. Slot
    // 30 ignores Param30 and takes only Effectivity, with 0 for a word. Slot 31 is -999 when Area
    // is absent but -1 when Area is present and not an integer.
    const Case cases[] = {
        {"0", "", -1, -1, 0, -999},
        {"0", "Param7 = 4\r\n", 4, -1, 0, -999},
        {"3", "", 0, 0, 0, -999},
        {"3", "Param30 = 9\r\n", 0, 0, 0, -999},
        {"3", "Param30 = 9\r\nEffectivity = 3\r\n", 0, 0, 3, -999},
        {"3", "Effectivity = high\r\nArea = none\r\n", 0, 0, 0, -1},
        {"3", "Area = 4\r\n", 0, 0, 0, 4},
    };
    // The row number serves as the UID, so the UIDs run from 0 without a gap and Get(i) returns
    // the ability of row i.
    for (size_t i = 0; i < std::size(cases); ++i)
        Ability(int(i), cases[i].Kind, cases[i].Lines);
    auto defs = Load();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Lines);
        const TAbiDef& def = *defs->Get(int32_t(i));
        EXPECT_EQ(def.GetParam(7), cases[i].Slot7);
        EXPECT_EQ(def.GetParam(8), cases[i].Slot8);
        EXPECT_EQ(def.GetParam(30), cases[i].Slot30);
        EXPECT_EQ(def.GetParam(31), cases[i].Slot31);
    }
    // Parameter numbers are clamped into the slots.
    EXPECT_EQ(defs->Get(6)->GetParam(40), 4);
    // -2 is raised to slot 0, just as 40 above is lowered to slot 31, where row 6 keeps its Area
    // of 4.
    EXPECT_EQ(defs->Get(1)->GetParam(-2), defs->Get(1)->GetParam(0));
}

TEST_F(AbiDefTest, ApplianceCodes) {
    struct Case {
        const char* Kind;
        const char* Lines;
        int32_t Appliance, GetAppliance;
    };
    // The words are matched in either case, and "self" and an unknown word both give 0. Kind 2
    // turns UNIT into 2 in the field itself, while kinds 23 and 19 leave the field alone and
    // change only the result of GetAppliance. For kind 19 the parameters are asked in order:
    // Param2 gives 5, then Param4 gives 6, then Param5 gives 7, and with none of them set the
    // field is returned.
    const Case cases[] = {
        {"1", "Appliance = group\r\n", 2, 2},
        {"1", "Appliance = Unit\r\n", 1, 1},
        {"1", "Appliance = leader\r\n", 3, 3},
        {"1", "Appliance = self\r\n", 0, 0},
        {"1", "Appliance = army\r\n", 0, 0},
        {"2", "Appliance = UNIT\r\n", 2, 2},
        {"23", "Appliance = UNIT\r\n", 1, 5},
        {"19", "Appliance = LEADER\r\nParam2 = 1\r\nParam4 = 1\r\n", 3, 5},
        {"19", "Appliance = LEADER\r\nParam4 = 1\r\nParam5 = 1\r\n", 3, 6},
        {"19", "Appliance = LEADER\r\nParam5 = 1\r\n", 3, 7},
        {"19", "Appliance = LEADER\r\n", 3, 3},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        Ability(int(i), cases[i].Kind, cases[i].Lines);
    auto defs = Load();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].Kind) + " " + cases[i].Lines);
        EXPECT_EQ(defs->Get(int32_t(i))->Appliance, cases[i].Appliance);
        EXPECT_EQ(defs->Get(int32_t(i))->GetAppliance(), cases[i].GetAppliance);
    }
}

TEST_F(AbiDefTest, GetChecksTheUIDItFinds) {
    // UID 2 is left out on purpose. Get uses the UID as an index: index 2 holds the ability with
    // UID 3, so the check fails and nullptr comes back, and index 3 is past the three entries. A
    // negative UID throws and leaves no log line.
    for (int uid : {0, 1, 3})
        Ability(uid, "1");
    auto defs = Load();
    ClearLog();
    EXPECT_EQ(defs->Get(1)->UID, 1);
    EXPECT_EQ(defs->Get(2), nullptr);
    EXPECT_EQ(defs->Get(3), nullptr);
    EXPECT_THROW(defs->Get(-1), EListError);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Line(3, {"TAbiDefs.Get",
                           "Data container for abilities definitions has some discrepancies, for UID", "2"}),
                  Line(3, {"TAbiDefs.Get", "Ability UID", "3", "too high"})}));
}

TEST_F(AbiDefTest, ListParamTests) {
    Ability(0, "1", "ListParams0 = 5|-999\r\nListParams1 = 7\r\n");
    Ability(1, "1", "ListParams0 = 5|6\r\nListParams3 = 8|9\r\n");
    auto defs = Load();
    const TAbiDef& any = *defs->Get(0);
    const TAbiDef& some = *defs->Get(1);
    // Only 5 is listed by itself; 6 and 42 pass because -999 in the list stands for every value.
    for (int32_t v : {5, 6, 42})
        EXPECT_TRUE(any.IsInListParams(v));
    EXPECT_TRUE(some.IsInListParams(6));
    EXPECT_FALSE(some.IsInListParams(42));
    EXPECT_TRUE(any.IsInListParams1(7));
    EXPECT_FALSE(any.IsInListParams1(8));
    EXPECT_TRUE(any.IsInListParams2(123)); // empty: every value
    EXPECT_TRUE(some.IsInListParams3(9));
    EXPECT_FALSE(some.IsInListParams3(5));
}

TEST_F(AbiDefTest, IsInAreaAsksTheGlobalAreas) {
    Ability(0, "1");
    Ability(1, "1", "Area = 1\r\n");
    Ability(2, "1", "Area = x\r\n");
    auto defs = Load();
    auto areas = std::make_unique<TAreas>();
    for (const char* regions : {"1|2", "3|4"}) {
        auto area = std::make_unique<TArea>();
        area->ReadFrmStr(regions, true);
        areas->Add(std::move(area));
    }
    // IsInArea reads this global pointer, which does not own the areas. Area 1 lists regions 3 and
    // 4, so region 4 is inside and region 1, listed by area 0, is not. Slot values -999 and -1
    // both mean no limit, which is why region 99 passes for abilities 0 and 2.
    UArea::Areas = areas.get();
    EXPECT_TRUE(defs->Get(0)->IsInArea(99));
    EXPECT_TRUE(defs->Get(2)->IsInArea(99));
    EXPECT_TRUE(defs->Get(1)->IsInArea(4));
    EXPECT_FALSE(defs->Get(1)->IsInArea(1));
    // The areas die with this test, so the global pointer must be cleared or later tests would
    // read freed memory.
    UArea::Areas = nullptr;
}

TEST_F(AbiDefTest, FamilyTable) {
    auto defs = Load();
    ClearLog();
    // The table keeps the addresses it is given, so the models must outlive their use in it.
    // Indexes 0 and 99 are its two ends; 100 is refused with a log line, while -1 is refused
    // silently, both on setting and on getting.
    TAbiModel first, last;
    defs->SetFamily(0, &first);
    defs->SetFamily(99, &last);
    defs->SetFamily(100, &first);
    defs->SetFamily(-1, &first);
    EXPECT_EQ(defs->GetFamily(0), &first);
    EXPECT_EQ(defs->GetFamily(99), &last);
    EXPECT_EQ(defs->GetFamily(-1), nullptr);
    EXPECT_EQ(defs->GetFamily(100), nullptr);
    defs->ClearFamilies();
    EXPECT_EQ(defs->GetFamily(0), nullptr);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(3, {"TAbiDefs.SetFamily", "Family Index", "100", "too high"}),
                                        Line(3, {"TAbiDefs.GetFamily", "Family Index", "100", "too high"})}));
}

TEST(AbiModel, CopyFromCopiesTheFiveFields) {
    TAbiDef def;
    TAbiModel source, copy;
    source.AbilityUID = 4;
    source.Def = &def;
    source.Level = 2;
    source.MaxUse = 3;
    source.ProgRate = 9;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.AbilityUID, 4);
    // The pointer is copied, not the definition: both models refer to the same TAbiDef afterwards.
    EXPECT_EQ(copy.Def, &def);
    EXPECT_EQ(copy.Level, 2);
    EXPECT_EQ(copy.MaxUse, 3);
    EXPECT_EQ(copy.ProgRate, 9);
}
