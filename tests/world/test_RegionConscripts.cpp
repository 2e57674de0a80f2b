// The conscripts a faction's region yields, with the bonus of the best
// recruiting commander standing there.
#include "world/StackWorldTest.h"

#include "database/UStrucDef.h"
#include "world/UStructures.h"

namespace {

// Loads three leader types whose recruiting abilities differ, plus a city definition, and checks
// how many conscripts region 3 yields under each. SetUp writes the definitions as files and points
// the global tables at what is loaded from them. The test then runs its cases one after another on
// the same world. Each case makes a new region record with a city, may place a commander's stack,
// refreshes the region common and reads the production.
class RegionConscriptsTest : public StackWorldTest {
protected:
    enum Leaders { Recruiter = 7, Governor = 8, Drillmaster = 9 };
    // These are unit type UIDs, while the enum above holds model UIDs. The ranges overlap: 7 is
    // both the Recruiter model and the LoneDrillmaster unit.
    enum LeaderTypes { LoneRecruiter = 5, LoneGovernor = 6, LoneDrillmaster = 7 };

    void SetUp() override {
        StackWorldTest::SetUp();
        // Recruiting abilities (kind 6, bonus in Param0, needed city level in
        // Param1): a commander's without and with a city level, and one that
        // only works for a whole stack.
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Recruiter\r\nKind = 6\r\nAppliance = LEADER\r\nParam0 = 4\r\n");
        Dir.Write("Abilities/a4.abi",
                  "UID = 4\r\nName = Governor\r\nKind = 6\r\nAppliance = LEADER\r\nParam0 = 4\r\nParam1 = 2\r\n");
        Dir.Write("Abilities/a5.abi", "UID = 5\r\nName = Drill\r\nKind = 6\r\nAppliance = GROUP\r\nParam0 = 4\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        // Shared by all three models, so that the leaders differ only in name and ability.
        const std::string leader = "Family = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\nHits = 1\r\nCohesion = 100\r\n";
        Model(Recruiter, "Name = Colonel Marr\r\n" + leader + "Ability0 = 3\r\n");
        Model(Governor, "Name = Governor Sale\r\n" + leader + "Ability0 = 4\r\n");
        Model(Drillmaster, "Name = Major Kell\r\n" + leader + "Ability0 = 5\r\n");
        LoadModels();
        // The first number of ModelType0 is the model's UID, repeated here as text: a change to
        // the Leaders enum must be made in these strings too.
        Unit(LoneRecruiter, "Name = Recruiter\r\nModelType0 = 7|1\r\n");
        Unit(LoneGovernor, "Name = Governor\r\nModelType0 = 8|1\r\n");
        Unit(LoneDrillmaster, "Name = Drillmaster\r\nModelType0 = 9|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = City\r\nKind = 2\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        USettings::rulSimpleLoyalty = false;
        USettings::rulMoraleUsedSplProd = false;
        USettings::ldrMaxStackCmdPenalty = 0;
        ClearLog();
    }
    // The global pointer is cleared before the definitions it refers to are freed at the end.
    void TearDown() override {
        UStrucDef::StrucDefs = nullptr;
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        USettings::rulMoraleUsedSplProd = SavedMorale;
        USettings::ldrMaxStackCmdPenalty = SavedPenalty;
        StackWorldTest::TearDown();
        StrucDefs.reset();
    }

    std::unique_ptr<TStrucDefs> StrucDefs;

private:
    // Initialised when the fixture is constructed, before SetUp changes the settings, so these
    // hold the values to put back.
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
    bool SavedMorale = USettings::rulMoraleUsedSplProd;
    int32_t SavedPenalty = USettings::ldrMaxStackCmdPenalty;
};

TEST_F(RegionConscriptsTest, CommanderBonusNeedsHisCityWhenHisAbilityAsksForOne) {
    // A leaderType of -1 places no stack. The expected 14 is the base production of 10 plus the
    // ability's 4; a bonus that does not apply leaves 10.
    struct Case {
        const char* name;
        int32_t leaderType, cityLevel;
        bool inside;
        int32_t conscripts;
        bool error;
    };
    const Case cases[] = {
        {"no commander", -1, 2, true, 10, false},
        {"bonus without city level", LoneRecruiter, 1, false, 14, false},
        {"city level 2 reached, inside", LoneGovernor, 2, true, 14, false},
        {"city level 2 reached, outside", LoneGovernor, 2, false, 10, false},
        {"city level 1, inside", LoneGovernor, 1, true, 10, false},
        {"no commander ability", LoneDrillmaster, 2, true, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, Fetch would return the previous case's record, with its city still in it.
        if (TRegion* old = Human->GetRegions().Fetch(3, false)) Human->GetRegions().RemoveRegion(old);
        TRegion* record = Human->GetRegions().Fetch(3, true);
        record->SetControl(100);
        record->SetLoyalty(50);
        TStructureStruc city;
        UStructures::InitStructureStruc(0, Human->UID, city);
        city.Name = "Harwick";
        city.Level = c.cityLevel;
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), city);
        ASSERT_TRUE(record->AddStructure(structure));
        if (c.leaderType >= 0) {
            TGroup* group = StackOf(Human, 3, {c.leaderType, Brigade});
            group->InCity = c.inside ? 1 : 0;
            group->Update(3);
        }
        World.RegionCmns()->Update(3, 16);
        World.RegionCmns()->Get(3)->SetConsProd(10);
        // Drops whatever the preparation logged, so that the comparison below sees the production
        // call's lines alone.
        ClearLog();
        TAssetRec rec;
        record->GetAssetsProduction(false, rec);
        EXPECT_EQ(rec[astConscripts], c.conscripts);
        if (c.error)
            EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TRegion.GetAssetsProduction",
                                                               "While checking leader value: erroneous logic",
                                                               "Major Kell"})});
        else
            EXPECT_EQ(Log(), std::vector<std::string>{});
        // Runs from the end because killing a group shortens the list. A commander left standing
        // would carry his bonus into the next case.
        for (int32_t i = Human->Count() - 1; i >= 0; --i) {
            TGroup* group = Human->Get(i);
            Human->KillGroup(group, false);
        }
    }
}

} // namespace
