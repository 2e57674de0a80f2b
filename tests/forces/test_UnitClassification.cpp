// What a unit is and how it is called: its common family and family groups,
// the symbol picture chosen from its most numerous model, its display name
// (native, captured and headquarters forms) and the sub-type check of its
// models.
#include "forces/ForcesTest.h"

#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "database/UFactionDef.h"
#include "database/UModels.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

namespace {

// Beside the shared models and types: skirmishers (family 22), guns
// (family 52), light infantry (family 34) and line infantry with a
// portrait; unit types 5 Aster Foot (AAA), 6 Borovian Foot (BBB) and 7
// Kaldish Foot (KLD). Faction 5 plays Aster: native AAA, second tags AAA|BBB.
class UnitClassificationTest : public ForcesTest {
protected:
    enum MoreModels { Skirm = 7, Guns = 8, LightInf = 9 };
    enum MoreTypes { AsterFoot = 5, BorovFoot = 6, KaldFoot = 7 };

    void SetUp() override {
        ForcesTest::SetUp();
        Model(LineInf, "Name = Line Infantry\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 12\r\n"
                       "Portrait = Inf_Line.png\r\n");
        Model(Skirm, "Name = Skirmishers\r\nFamily = 22\r\nIsSupport = 0\r\nHits = 8\r\nPortrait = Skirm.png\r\n");
        Model(Guns, "Name = Guns\r\nFamily = 52\r\nIsSupport = 0\r\nHits = 4\r\n");
        Model(LightInf, "Name = Light Infantry\r\nFamily = 34\r\nIsSupport = 0\r\nHits = 8\r\n");
        LoadModels();
        Unit(AsterFoot, "Name = Aster Foot\r\nNationTag = AAA\r\nModelType0 = 1|2\r\n");
        Unit(BorovFoot, "Name = Borovian Foot\r\nNationTag = BBB\r\nModelType0 = 1|2\r\n");
        Unit(KaldFoot, "Name = Kaldish Foot\r\nNationTag = KLD\r\nModelType0 = 1|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Aster\r\nFactionTag = AAA\r\nNativeTag = AAA\r\n"
                                     "CoopTag = AAA|BBB\r\nLargeCombiName = Iron Corps|Storm Corps\r\n");
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        World.Factions()->Get(0)->DefIndex = 0;
        Dir.Write("Settings/LocalStrings_a.csv", "GAMESTRINGS\r\nstrCapturedAppend;\xA4 (captured)\r\n"
                                                 "strHQUnitNameAppend;\xA4 HQ\r\n");
        SavedMask = UGlobVar::LocalStringsMask;
        UGlobVar::LocalStringsMask = Dir.Path() + "/Settings/LocalStrings*.csv";
        ULocalize::LoadLocalStrings();
        ClearLog();
    }
    void TearDown() override {
        ULocalize::FreeLocalStrings();
        UGlobVar::LocalStringsMask = SavedMask;
        UFactionDef::FactionDefs = nullptr;
        ForcesTest::TearDown();
    }

    // A unit of the type holding the models' elements in the given order.
    std::unique_ptr<TUnit> UnitOf(int32_t type, const std::string& name, std::initializer_list<int32_t> models) {
        std::unique_ptr<TUnit> unit = TUnit::Create(UnitRec(type, name));
        EXPECT_NE(unit, nullptr);
        for (int32_t model : models) EXPECT_NE(unit->CreateSubUnits(model, 1, "", -1, -1), nullptr);
        return unit;
    }

    std::unique_ptr<TFactionDefs> FactionDefs;
    std::string SavedMask;
};

TEST_F(UnitClassificationTest, CommonFamilyAndFamilyGroups) {
    struct Case {
        std::initializer_list<int32_t> Models;
        int32_t Common;
        bool GroupA;
    } const cases[] = {
        {{LineInf, Skirm}, 23, false},       // 22 beside 23 is tolerated
        {{Skirm, LineInf}, 199, false},      // but not 23 after 22
        {{General}, 0, false},               // a lone leader
        {{General, LineInf, LineInf}, 23, false}, // the commander is left out
        {{Guns}, 52, false},                 // the one-outsider rule needs more than one element
        {{LightInf, Guns}, 199, true},       // one outsider beside the group
        {{LightInf, Guns, Guns}, 199, false}, // two outsiders
        {{Wagons, Wagons}, 72, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TUnit> unit = UnitOf(Brigade, "Unit", c.Models);
        SCOPED_TRACE(::testing::PrintToString(std::vector<int32_t>(c.Models)));
        EXPECT_EQ(unit->GetCommonFamily(), c.Common);
        EXPECT_EQ(unit->IsFamilyGroupA(), c.GroupA);
        EXPECT_EQ(unit->IsSupplyUnit(), c.Common == 72);
    }
}

TEST_F(UnitClassificationTest, SymbolSuffixComesFromTheMostNumerousModel) {
    // Two line infantry (model 1) and two skirmishers (model 7): the lower UID wins the tie.
    std::unique_ptr<TUnit> tied = UnitOf(Brigade, "Tied", {Skirm, LineInf, Skirm, LineInf});
    EXPECT_EQ(tied->GetSymbolSuffix(), "_Line.png");
    EXPECT_EQ(tied->GetSymbolImage(), "Unit_Line.png");
    EXPECT_EQ(tied->GetTypeName(), "Army_Line.png");
    // More skirmishers: their Portrait, whole since it holds no "_".
    std::unique_ptr<TUnit> skirmishers = UnitOf(Brigade, "Skirmishers", {LineInf, Skirm, Skirm});
    EXPECT_EQ(skirmishers->GetSymbolSuffix(), "Skirm.png");
    // An empty unit has no suffix.
    std::unique_ptr<TUnit> empty = UnitOf(Brigade, "Empty", {});
    EXPECT_EQ(empty->GetSymbolSuffix(), "");
}

TEST_F(UnitClassificationTest, DisplayNames) {
    struct Case {
        int32_t Type;
        std::initializer_list<int32_t> Models;
        const char* Stored;
        const char* Shown;
    } const cases[] = {
        {ArmyHQ, {Staff}, "Northern HQ", "Northern HQ"},      // a GHQ element without designation
        {ArmyHQ, {Staff}, "QG du Nord", "QG du Nord"},
        {ArmyHQ, {Staff}, "Northern Army", "Northern Army HQ"},
        {AsterFoot, {LineInf}, "1st Foot", "1st Foot"},       // native
        {BorovFoot, {LineInf}, "2nd Foot", "Borovian Foot (captured)"}, // only in the second tags
        {KaldFoot, {LineInf}, "3rd Foot", "3rd Foot"},        // in neither
    };
    for (const Case& c : cases) {
        std::unique_ptr<TUnit> unit = UnitOf(c.Type, c.Stored, c.Models);
        EXPECT_EQ(unit->GetName(), c.Shown) << c.Stored;
    }
    // A GHQ-designated headquarters keeps its stored name.
    std::unique_ptr<TUnit> ghq = UnitOf(ArmyHQ, "Northern Army", {Staff});
    ghq->GHQName = "First Army";
    EXPECT_EQ(ghq->GetName(), "Northern Army");
}

TEST_F(UnitClassificationTest, ASubTypeAboveSixIsCritical) {
    USettings::FullDebug = true;
    std::unique_ptr<TUnit> unit = UnitOf(Brigade, "Odd Brigade", {LineInf, Skirm});
    UModels::Models->Get(LineInf)->ModelSubType = 7;
    EXPECT_EQ(unit->GetSubType(), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TUnit.GetSubType", "Erroneous sub-unit subtype in unit",
                                                       "Odd Brigade", "SubUnit", unit->GetSubUnit(0)->GetName(),
                                                       "Value:", "7"})});
    // Sub-types within range: the lowest among the elements that are not pure leaders.
    UModels::Models->Get(LineInf)->ModelSubType = 3;
    UModels::Models->Get(Skirm)->ModelSubType = 1;
    UModels::Models->Get(General)->ModelSubType = 0;
    std::unique_ptr<TUnit> led = UnitOf(Brigade, "Led", {General, LineInf, Skirm});
    EXPECT_EQ(led->GetSubType(), 1);
}

TEST_F(UnitClassificationTest, TheSubTypeIsTheLowestOfTheTroopsAndLogsAnOddOneMetBeforeAZero) {
    USettings::FullDebug = true;
    // The sub-types of LineInf, Skirm and General (a pure leader), the
    // elements in order, the sub-type found and whether the odd one is logged.
    struct TCase {
        int32_t Line, Skirmish, Leader;
        std::initializer_list<int32_t> Elements;
        int32_t Expected;
        bool Logged;
    };
    const TCase cases[] = {
        {0, 9, 0, {LineInf, Skirm}, 0, false},         // a troop of sub-type 0 comes first
        {4, 9, 0, {General, LineInf, Skirm}, 0, true},  // the leader's 0 does not count
        {4, 9, 0, {Skirm, LineInf}, 0, true},          // the odd one first
        {5, 2, 0, {General, LineInf, Skirm}, 2, false}, // the lowest troop sub-type
        {-1, 3, 1, {LineInf, General, Skirm}, 3, false}, // below 0 is no sub-type
        {-1, -1, 1, {General, LineInf}, 0, false},      // none: 0
        {6, 6, 6, {LineInf, Skirm}, 6, false},
    };
    for (const TCase& c : cases) {
        UModels::Models->Get(LineInf)->ModelSubType = c.Line;
        UModels::Models->Get(Skirm)->ModelSubType = c.Skirmish;
        UModels::Models->Get(General)->ModelSubType = c.Leader;
        std::unique_ptr<TUnit> unit = UnitOf(Brigade, "Mixed", c.Elements);
        ClearLog();
        EXPECT_EQ(unit->GetSubType(), c.Expected) << c.Line << " " << c.Skirmish << " " << c.Leader;
        EXPECT_EQ(unit->GetCachedSubType(), c.Expected);
        EXPECT_EQ(Log().size(), c.Logged ? 1u : 0u) << c.Line << " " << c.Skirmish << " " << c.Leader;
    }
}

TEST_F(UnitClassificationTest, MergedDivisionsTakeAFreeFormationName) {
    TFaction* aster = World.Factions()->Get(0);
    std::string name = "old";
    aster->GetCombiUnitName(2, name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TFaction.GetCombiUnitName", "This combination kind", "2",
                                                       "is not handled yet."})});
    // A merged division without headquarters and without commander text
    // takes the first large-combination name no unit of the faction bears.
    TGroupStruc rec;
    UGroup::InitGroupStruc(rec);
    rec.StartGameSpace = rec.EndGameSpace = UGameSim::MAINMAP;
    rec.StartSubSpace = rec.EndSubSpace = 7;
    rec.FactionUID = 5;
    std::unique_ptr<TGroup> owned = TGroup::Create(rec, 0);
    TGroup* group = owned.get();
    ASSERT_TRUE(aster->AddGroup(std::move(owned)));
    std::unique_ptr<TUnit> iron = UnitOf(AsterFoot, "Iron Corps", {LineInf});
    ASSERT_TRUE(group->AddUnit(iron, 0));
    std::unique_ptr<TUnit> merged = UnitOf(AsterFoot, "1st Foot", {LineInf, LineInf});
    merged->MergeHistory = "2nd Foot|5||12&";
    merged->FormationLevel = 1;
    EXPECT_EQ(merged->GetName(), "Storm Corps");
    EXPECT_EQ(merged->LdrFormationName, "Storm Corps");
    // Its commander's name when no unit bears it yet.
    std::unique_ptr<TUnit> led = UnitOf(AsterFoot, "3rd Foot", {LineInf, LineInf});
    led->MergeHistory = "4th Foot|5||13&";
    led->FormationLevel = 1;
    led->CommanderText = "Harrow's Corps";
    EXPECT_EQ(led->GetName(), "Harrow's Corps");
    EXPECT_TRUE(aster->IsNativeTagIn("AAA"));
    EXPECT_FALSE(aster->IsNativeTagIn(""));
    EXPECT_TRUE(aster->IsCoopTagIn("BBB"));
}

} // namespace
