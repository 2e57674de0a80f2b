// Unit types: the keys of a unit file, the area checks, compositions,
// families and names, the UID check that ends the program, and the queries
// the game asks of a unit type.
#include "ModelTest.h"

#include "database/UArea.h"
#include "database/UUnitDef.h"
#include "platform/UPlatApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

class UnitDefTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Areas 0 to 3.
        for (int32_t uid = 0; uid < 4; ++uid) {
            auto area = std::make_unique<TArea>();
            area->UID = uid;
            Areas.Add(std::move(area));
        }
        UArea::Areas = &Areas;
        Model(0, "Name = Harrow\r\nFamily = 0\r\nLeaderRank = 1\r\nPortrait = Ldr_Harrow.png\r\nMoney = 50\r\n");
        Model(1, "Name = Line\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 1\r\nPortrait = Inf_Line.png\r\nMoney = 10\r\n"
                 "Conscript = 2\r\nDay = 30\r\n");
        Model(2, "Name = Wagons\r\nFamily = 72\r\nPortrait = Sup_Wagons.png\r\nMoney = 5\r\nDay = 40\r\n");
        Model(3, "Name = Gunboat\r\nFamily = 97\r\nMove Type = 8\r\nPortrait = Nav_Gunboat.png\r\n");
        Model(4, "Name = Staff\r\nFamily = 11\r\nPortrait = HQ_Army.png\r\n");
        Model(5, "Name = Battery\r\nFamily = 63\r\nIsSupport = 0\r\nPortrait = Plain.png\r\n");
        Model(6, "Name = Frigate\r\nFamily = 93\r\nMove Type = 9\r\n");
        Model(7, "Name = Militia\r\nFamily = 42\r\nIsSupport = 0\r\n");
        Model(8, "Name = Nobody\r\n");
        LoadModels();
        ClearLog();
    }
    void TearDown() override {
        UArea::Areas = nullptr;
        UPlatApp::SetHaltHandler(nullptr);
        ModelTest::TearDown();
    }
    std::string Unit(int uid, const std::string& lines) const {
        char name[32];
        std::snprintf(name, sizeof name, "u%03d.uni", uid);
        return Dir.Write(std::string("Units/") + name, "UID = " + std::to_string(uid) + "\r\n" + lines);
    }
    // Unit types 0, 1, 2 ... of the given lines.
    TListUnitDefs& Units(const std::vector<std::string>& units) {
        for (size_t i = 0; i < units.size(); ++i) Unit(int(i), units[i]);
        return Load();
    }
    TListUnitDefs& Load() {
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        return *UnitDefs;
    }
    static std::string Summary(int n, int m) {
        return Line(0, {"TListUnitDefs.Create ", std::to_string(n), " UnitDef loaded, out of ", std::to_string(m),
                        " UnitDef files in", "#", "ms"});
    }
    static std::vector<std::pair<int32_t, int32_t>> Pairs(const TDoubleList& list) {
        std::vector<std::pair<int32_t, int32_t>> pairs;
        for (int32_t i = 0; i < list.GetCount(); ++i) pairs.emplace_back(list.Keys.GetValue(i), list.Values.GetValue(i));
        return pairs;
    }

    TAreas Areas;
    std::unique_ptr<TListUnitDefs> UnitDefs;
};

} // namespace

TEST_F(UnitDefTest, AUnitOfOneModelTypeGetsTheDefaults) {
    TListUnitDefs& units = Units({"Name = Brigade\r\nModelType0 = 1|12\r\n"});
    const TUnitDef& u = *units.Get(0);
    EXPECT_EQ(u.Name, "Brigade");
    EXPECT_EQ(Pairs(u.Composition), (std::vector<std::pair<int32_t, int32_t>>{{1, 12}}));
    EXPECT_EQ(u.Families.GetCount(), 0);
    for (int32_t TUnitDef::*field : {&TUnitDef::ForcePool, &TUnitDef::AutoRaise, &TUnitDef::Area, &TUnitDef::AltArea,
                                     &TUnitDef::HomeArea, &TUnitDef::TechAutoUpg, &TUnitDef::TrainAutoUpg,
                                     &TUnitDef::TechUpgAlt, &TUnitDef::MaxElements})
        EXPECT_EQ(u.*field, -1);
    EXPECT_EQ(u.CmdCost, 1);
    EXPECT_EQ(u.Pillage, 0);
    EXPECT_EQ(u.RaiseRule, 0);
    EXPECT_EQ(u.BuildWeight, 0);
    EXPECT_EQ(u.AIColAffinity, 100);
    EXPECT_EQ(u.Color, 0xFFFFFFFFu);
    EXPECT_EQ(u.OverrideTag, "");
    EXPECT_FALSE(u.DoubleLength);
    EXPECT_EQ(UntimedLog(), std::vector<std::string>{Summary(1, 1)});
}

TEST_F(UnitDefTest, KeysAndTheirValuesThatAreNoNumbers) {
    TListUnitDefs& units = Units(
        {"Name = Full\r\nShortName = F\r\nText = All keys\r\nSymbolID = Sym\r\nBitmap = u.bmp\r\nForcePool = 6\r\n"
         "PoolGeneration = 1|2\r\nNationTag = ENG \r\nColor = 1|2|3|4\r\nArmyNames = A|B\r\nCmdCost = 2\r\n"
         "Pillage = 1\r\nTechAutoUpg = 1\r\nTrainAutoUpg = 0\r\nTechUpgAlt = 1\r\nBuildWeight = 30\r\n"
         "AIColAffinity = 40\r\nDoubleLength = 1\r\nAttributes = *RPLWhenBuilt*\r\nBuildAttributes = Port\r\n"
         "HomeArea = 2\r\nRaiseRule = 2\r\nModelType0 = 1|1\r\n",
         "Name = Faulty\r\nForcePool = x\r\nCmdCost = x\r\nPillage = x\r\nAIColAffinity = x\r\nDoubleLength = yes\r\n"
         "TechAutoUpg = x\r\nTrainAutoUpg = $Nothing\r\nRaiseRule = 2\r\nBuildRule = x\r\nOverrideTag = FRA\r\n"
         "ModelType0 = 1|1\r\n",
         "Name = Rules\r\nRaiseRule = 2\r\nBuildRule = 3\r\nModelType0 = 1|1\r\n",
         "Name = NoRule\r\nModelType0 = 1|1\r\n"});
    const TUnitDef& full = *units.Get(0);
    EXPECT_EQ(full.ShortName, "F");
    EXPECT_EQ(full.Text, "All keys");
    EXPECT_EQ(full.SymbolID, "Sym");
    EXPECT_EQ(full.Bitmap, "u.bmp");
    EXPECT_EQ(full.ForcePool, 6);
    EXPECT_EQ(full.PoolGeneration, "1|2");
    EXPECT_EQ(full.NationTag, "ENG");
    EXPECT_EQ(full.OverrideTag, "ENG"); // the nation's tag when not given
    EXPECT_EQ(full.Color, 0x04030201u);
    EXPECT_EQ(full.ArmyNames, "A|B");
    EXPECT_EQ(full.CmdCost, 2);
    EXPECT_EQ(full.Pillage, 1);
    EXPECT_EQ(full.TechAutoUpg, 1);
    EXPECT_EQ(full.TrainAutoUpg, 0);
    EXPECT_EQ(full.TechUpgAlt, 1);
    EXPECT_EQ(full.BuildWeight, 30);
    EXPECT_EQ(full.AIColAffinity, 40);
    EXPECT_TRUE(full.DoubleLength);
    EXPECT_EQ(full.HomeArea, 2);
    EXPECT_EQ(full.RaiseRule, 2);
    EXPECT_TRUE(full.HasAttribute("*RPLWhenBuilt*"));
    EXPECT_FALSE(full.HasAttribute("*rplwhenbuilt*")); // case counts
    EXPECT_EQ(full.BuildAttributes, "Port");

    const TUnitDef& faulty = *units.Get(1);
    EXPECT_EQ(faulty.ForcePool, INT32_MIN);
    EXPECT_EQ(faulty.CmdCost, 1);
    EXPECT_EQ(faulty.Pillage, 0);
    EXPECT_EQ(faulty.AIColAffinity, 0);
    EXPECT_FALSE(faulty.DoubleLength);
    EXPECT_EQ(faulty.TechAutoUpg, INT32_MIN);
    EXPECT_EQ(faulty.TrainAutoUpg, INT32_MIN);
    EXPECT_EQ(faulty.RaiseRule, INT32_MIN); // "BuildRule" wins, not a number
    EXPECT_EQ(faulty.OverrideTag, "FRA");
    EXPECT_EQ(units.Get(2)->RaiseRule, 3);
    EXPECT_EQ(units.Get(3)->RaiseRule, 0); // nothing of the file before
    EXPECT_EQ(UntimedLog(), (std::vector<std::string>{Line(2, {"Unit Definitions", "1", "Faulty",
                                                               "TrainAutoUpg alias is incorrect"}),
                                                      Summary(4, 4)}));
}

TEST_F(UnitDefTest, AreasAreFilledAndChecked) {
    struct Case {
        const char* Lines;
        int32_t Area, AltArea;
        const char* Logged;
    };
    const Case cases[] = {
        {"Area = 3\r\n", 3, 3, nullptr},
        {"AltArea = 2\r\n", 2, 2, nullptr},
        {"Area = 1\r\nAltArea = 2\r\n", 1, 2, nullptr},
        {"", -1, -1, nullptr},
        {"Area = -1\r\n", -1, -1, nullptr},
        {"AutoRaise = 2\r\n", 0, 0, "has an autoraise rule but no area defined. Corrected to Area 0"},
        {"AutoRaise = 2\r\nAltArea = 1\r\n", 1, 1, nullptr},
        {"Area = 4\r\n", 0, 0, "This unit has an invalid area. Corrected to Area 0"},
        {"Area = -2\r\nAltArea = 3\r\n", 0, 3, "This unit has an invalid area. Corrected to Area 0"},
        {"Area = $Nowhere\r\n", 0, 0, "This unit has an invalid area. Corrected to Area 0"},
    };
    std::vector<std::string> units;
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string name = "U";
        name.append(std::to_string(i));
        units.push_back(std::string("Name = ").append(name).append("\r\n").append(cases[i].Lines).append(
            "ModelType0 = 1|1\r\n"));
        if (cases[i].Logged)
            expected.push_back(Line(2, {"TListUnitDefs.Create", "This unit", std::to_string(i), name, cases[i].Logged}));
    }
    TListUnitDefs& defs = Units(units);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Lines);
        EXPECT_EQ(defs.Get(int32_t(i))->Area, cases[i].Area);
        EXPECT_EQ(defs.Get(int32_t(i))->AltArea, cases[i].AltArea);
    }
    expected.push_back(Summary(int(std::size(cases)), int(std::size(cases))));
    EXPECT_EQ(UntimedLog(), expected);
}

TEST_F(UnitDefTest, CompositionsFamiliesAndNames) {
    TListUnitDefs& units =
        Units({"Name = Mixed\r\nModelType0 = 1\r\nModelType1 = 2|3\r\nModelType3 = 5|1\r\nFamilyType0 = 23|4\r\n"
               "FamilyType1 = 72\r\nFamilyType2 = 23|2\r\nCustomNames = Ann| |Bea\r\n",
               "Name = Groups\r\nModelType0 = 1|1\r\nCustomNames = 3|Ann| Bea \xA7" "5|Cid\r\n",
               "Name = KeyOnly\r\nModelType0 = 1|1\r\nCustomNames = 3\xA7" "5|Cid\r\n"});
    const TUnitDef& mixed = *units.Get(0);
    EXPECT_EQ(Pairs(mixed.Composition), (std::vector<std::pair<int32_t, int32_t>>{{2, 3}}));
    EXPECT_EQ(Pairs(mixed.Families), (std::vector<std::pair<int32_t, int32_t>>{{23, 4}, {23, 2}}));
    EXPECT_TRUE(mixed.HasFamily(23));
    EXPECT_FALSE(mixed.HasFamily(72));
    EXPECT_EQ(mixed.GetFamilyCount(23), 6);
    EXPECT_EQ(mixed.GetFamilyTotal(), 6);
    const auto names = [](const TUnitDef& u) {
        std::vector<std::pair<int32_t, std::string>> list;
        for (int32_t i = 0; i < u.CustomNames.GetCount(); ++i)
            list.emplace_back(u.CustomNames.Keys.GetValue(i), u.CustomNames.Texts.Get(i));
        return list;
    };
    using TNames = std::vector<std::pair<int32_t, std::string>>;
    EXPECT_EQ(names(mixed), (TNames{{-1, "Ann"}, {-1, ""}, {-1, "Bea"}}));
    EXPECT_EQ(names(*units.Get(1)), (TNames{{3, "Ann"}, {3, "Bea"}, {5, "Cid"}}));
    EXPECT_EQ(names(*units.Get(2)), (TNames{{5, "Cid"}}));
    EXPECT_EQ(UntimedLog(),
              (std::vector<std::string>{
                  Line(2, {"While loading unit definition: ", "0", "No Specified number of models"}),
                  Line(2, {"TDoubleList.AddEltFromString", "Invalid string", "1", "UD: 0 Mixed"}),
                  Line(2, {"While loading unit definition: ", "0", "No Specified number of families"}),
                  Line(2, {"TDoubleList.AddEltFromString", "Invalid string", "72", "UD: 0 Mixed"}),
                  Line(2, {"While loading unit definition: ", "2", "Error when reading CustomNames string, check format"}),
                  Summary(3, 3)}));
}

TEST_F(UnitDefTest, AGapInTheUIDsEndsTheProgram) {
    Unit(0, "Name = Zero\r\n");
    Unit(1, "Name = One\r\n");
    Unit(3, "Name = Three\r\n");
    Unit(4, "Name = Four\r\n");
    const std::string word = Dir.Write("Units/x.uni", "UID = five\r\n");
    TListUnitDefs& units = Load();
    EXPECT_TRUE(UPlatApp::TerminateRequested());
    EXPECT_EQ(UntimedLog(),
              (std::vector<std::string>{
                  Line(3, {"TListUnitDefs.Create", "UnitDef UID is not a numeric in file", word}), Summary(4, 5),
                  Line(3, {"UnitDefs.CheckDatas", "The entry", "3", "Three", "has an erroneous UID"}),
                  Line(3, {"UnitDefs.CheckDatas", "The entry", "4", "Four", "has an erroneous UID"}),
                  Line(3, {"UnitDefs.LoadFromFile", "Error(s) while checking datas, the application will now terminate."})}));
    ClearLog();
    EXPECT_EQ(units.Get(4), nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(
                         3, {"TListUnitDefs.Get", "ListUnitDefs Index out of range (Index/MaxIndex):", "4", "3"})});
}

TEST_F(UnitDefTest, WithoutTheAreasTheProgramEndsAtOnce) {
    UArea::Areas = nullptr;
    Unit(0, "Name = Lost\r\nModelType0 = 1|1\r\n");
    int32_t exitCode = 0;
    UPlatApp::SetHaltHandler([&exitCode](int code) {
        exitCode = code;
        throw TestSupport::THaltRequested{code};
    });
    Load();
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(UProfiler::LogStopOnCritical);
    const std::vector<std::string> log = UntimedLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], Line(3, {"While loading unit definition: ", "0", "an exception was raised."}));
}

TEST_F(UnitDefTest, CompositionQueries) {
    TListUnitDefs& units = Units({"Name = Brigade\r\nModelType0 = 1|4\r\nModelType1 = 2|1\r\nModelType2 = 1|2\r\n",
                                  "Name = Train\r\nModelType0 = 2|2\r\n", "Name = Empty\r\n",
                                  "Name = Ghost\r\nModelType0 = 9|2\r\nModelType1 = 1|1\r\n"});
    const TUnitDef& brigade = *units.Get(0);
    EXPECT_EQ(brigade.GetFirstModel(), Models->Get(1));
    EXPECT_EQ(brigade.GetSecondModel(), Models->Get(2));
    EXPECT_EQ(units.Get(1)->GetSecondModel(), Models->Get(2)); // one entry: the first
    EXPECT_TRUE(brigade.HasModel(2));
    EXPECT_FALSE(brigade.HasModel(3));
    EXPECT_EQ(brigade.GetModelShortfall(1, 6), 2); // the first entry of the model counts
    EXPECT_EQ(brigade.GetModelShortfall(3, 6), 6);
    EXPECT_EQ(brigade.GetElementCount(), 7);
    EXPECT_TRUE(brigade.HasCombatModel());
    EXPECT_TRUE(units.Get(1)->IsSupportOnly());
    // Each entry's number times the model's value, rounded: 4 x 1.02125 and
    // 2 x 1.02125 for the line, 0 for the wagons.
    EXPECT_EQ(brigade.CalcCombatValue(), 4 + 0 + 2);
    TAssetRec cost;
    EXPECT_EQ(brigade.GetCost(25, cost), 81); // (6 x 10 + 5) x 125 %, rounded
    EXPECT_EQ(cost[astConscripts], 12);
    EXPECT_EQ(cost[astDays], 6 * 30 + 40);

    // Models the database does not hold count as none.
    const TUnitDef& ghost = *units.Get(3);
    ClearLog();
    EXPECT_EQ(ghost.GetElementCount(), 3);
    EXPECT_EQ(ghost.GetCost(0, cost), 10);
    EXPECT_EQ(ghost.GetFirstModel(), nullptr);
    EXPECT_EQ(ghost.GetModelKind(), 0);
    EXPECT_EQ(ghost.GetUnitClass(), -1);

    // An empty composition has no model, and says so.
    ClearLog();
    TUnitDef& empty = *units.Get(2);
    EXPECT_EQ(empty.GetFirstModel(), nullptr);
    EXPECT_EQ(empty.GetSecondModel(), nullptr);
    EXPECT_EQ(empty.GetModelKind(), 0);
    EXPECT_EQ(empty.GetModelSubKind(), 0);
    EXPECT_EQ(empty.GetUnitClass(), -1);
    EXPECT_EQ(empty.GetTypeName(), "Army");
    EXPECT_EQ(empty.GetCost(10, cost), 0);
    EXPECT_FALSE(empty.HasCombatModel());
    const std::string noModels =
        "has no models registered, check if alias parsing was done correctly for the models of this unit.";
    const std::string first = Line(2, {"TUnitDef.GetFirstModel", "2", "Empty", noModels});
    EXPECT_EQ(Log(), (std::vector<std::string>{first, Line(2, {"TUnitDef.GetSecondModel", "2", "Empty", noModels}),
                                               first, first, first, first}));
}

TEST_F(UnitDefTest, PictureNamesAndClasses) {
    struct Case {
        const char* Composition;
        const char* Suffix;
        const char* TypeName;
        int32_t Class;
    };
    const Case cases[] = {
        // The model with the most elements, listed twice or not; the
        // smaller UID among equals.
        {"ModelType0 = 5|4\r\nModelType1 = 1|6\r\nModelType2 = 5|4\r\n", "Plain.png", "ArmyPlain.png", 4},
        {"ModelType0 = 7|4\r\nModelType1 = 1|6\r\nModelType2 = 7|2\r\n", "_Line.png", "Army_Line.png", 2},
        // Leaders, and headquarters of support models, from the first model.
        {"ModelType0 = 0|1\r\nModelType1 = 1|4\r\n", "_Harrow.png", "Army_Harrow.png", 5},
        {"ModelType0 = 4|1\r\nModelType1 = 2|3\r\n", "_Army.png", "Army_Army.png", 5},
        {"ModelType0 = 4|1\r\nModelType1 = 1|3\r\n", "_Line.png", "Army_Line.png", 5},
        // Ships: coastal and blue water.
        {"ModelType0 = 3|2\r\n", "_Gunboat.png", "Fleet_Gunboat.png", 6},
        {"ModelType0 = 6|2\r\n", "InvalidBitmap.bmp", "FleetInvalidBitmap.bmp", 7},
        {"ModelType0 = 8|1\r\n", "InvalidBitmap.bmp", "ArmyInvalidBitmap.bmp", -1},
        {"ModelType0 = 2|1\r\n", "_Wagons.png", "Army_Wagons.png", 5},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(std::string("Name = U\r\n") + c.Composition);
    TListUnitDefs& units = Units(lines);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Composition);
        TUnitDef& u = *units.Get(int32_t(i));
        EXPECT_EQ(u.GetPictureSuffix(), cases[i].Suffix);
        EXPECT_EQ(u.GetTypeName(), cases[i].TypeName);
        EXPECT_EQ(u.GetUnitName(), std::string("Unit") + cases[i].Suffix);
        EXPECT_EQ(u.GetUnitClass(), cases[i].Class);
    }
    EXPECT_EQ(units.Get(5)->GetModelKind(), 2);
    EXPECT_EQ(units.Get(5)->GetModelSubKind(), 2);
}

TEST_F(UnitDefTest, PlacesTakenAndSingleModelTypes) {
    TListUnitDefs& units = Units({"Name = A\r\nModelType0 = 1|3\r\n", "Name = B\r\nModelType0 = 3|2\r\nDoubleLength = 1\r\n",
                                  "Name = C\r\nModelType0 = 1|1\r\n", "Name = D\r\nModelType0 = 1|1\r\nModelType1 = 2|1\r\n"});
    TDoubleList list;
    for (int32_t type : {0, 1, 2}) list.Add(type, 1);
    struct Case {
        int32_t Start, Places, Fitting;
    };
    for (const Case& c : {Case{0, 2, 1}, Case{0, 3, 2}, Case{0, 4, 3}, Case{0, 9, 3}, Case{1, 1, 0}, Case{1, 2, 1},
                          Case{2, 1, 1}, Case{3, 5, 0}})
        EXPECT_EQ(units.CountFitting(list, c.Start, c.Places), c.Fitting) << c.Start << " " << c.Places;
    EXPECT_EQ(units.CountFitting(TDoubleList(), 0, 5), 0);

    EXPECT_EQ(units.FindSingleModelDef(1), units.Get(2)); // from the last to the first
    EXPECT_EQ(units.FindSingleModelDef(3), units.Get(1));
    EXPECT_EQ(units.FindSingleModelDef(2), nullptr);
}

TEST_F(UnitDefTest, SingleModelTypesFollowTheDatabaseAsItChanges) {
    TListUnitDefs& units = Units({"Name = A\r\nModelType0 = 1|3\r\n", "Name = B\r\nModelType0 = 3|2\r\n",
                                  "Name = C\r\nModelType0 = 1|1\r\n", "Name = D\r\nModelType0 = 1|1\r\nModelType1 = 2|1\r\n",
                                  "Name = E\r\nModelType0 = 3|1\r\n"});
    // The unit types looked at one by one, from the last to the first.
    const auto oneByOne = [&units](int32_t model) -> TUnitDef* {
        for (int32_t i = units.Count() - 1; i >= 0; --i) {
            TUnitDef* def = units.Item(i);
            if (def->Composition.GetCount() == 1 && def->Composition.Keys.GetValue(0) == model) return def;
        }
        return nullptr;
    };
    const auto expectSame = [&](const char* when) {
        for (int32_t model = -1; model <= 6; ++model)
            EXPECT_EQ(units.FindSingleModelDef(model), oneByOne(model)) << when << ", model " << model;
    };
    expectSame("loaded");
    EXPECT_EQ(units.FindSingleModelDef(3), units.Get(4));

    units.Get(4)->Composition.Add(5, 1);         // the type found for model 3 now has two entries
    units.Get(2)->Composition.Keys.Put(0, "01"); // another text of the same model
    expectSame("compositions edited");
    EXPECT_EQ(units.FindSingleModelDef(3), units.Get(1));

    auto added = std::make_unique<TUnitDef>();
    added->UID = 5;
    added->Composition.Add(6, 2);
    units.Add(std::move(added));
    expectSame("a unit type added");
    EXPECT_EQ(units.FindSingleModelDef(6), units.Get(5));

    TStringList lines;
    units.Serialize(lines);
    units.Unserialize(lines);
    expectSame("read from the cache lines");

    units.Clear();
    expectSame("emptied");
}
