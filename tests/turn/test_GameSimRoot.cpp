// The world root of the whole game: what it owns, the system UIDs of its
// display objects, the cursor stack, the processing tip and the check of the
// areas at creation.
#include "database/BundledMapTest.h"

#include "affairs/UDiplomacy.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UThreadTimer.h"
#include "database/UAbiDef.h"
#include "database/UStrucDef.h"
#include "platform/UPlatApp.h"
#include "shell/UTooltips.h"
#include "turn/UGameSim.h"
#include "ui/UZulComponentManager.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>

namespace {

// The bundled module's map, abilities and structures, with the folders of
// the databases the world root reads pointed at the module.
class GameSimRootTest : public BundledMapFixture {
protected:
    // The folders have to point at the module before the databases and the world root are made.
    // Each old value is pushed in the order of Folders(), and TearDown counts on that order. The
    // entry with an empty name leaves its folder at the data directory itself, trailing slash
    // included.
    void SetUp() override {
        BundledMapFixture::SetUp();
        const std::string data = BundledModule + "/GameData/";
        for (auto& [folder, name] : Folders()) {
            Saved.push_back(*folder);
            *folder = data + name;
        }
        Abilities = std::make_unique<TAbiDefs>(data + "Abilities");
        // The global holds a plain pointer; the fixture's unique_ptr stays the owner.
        UAbiDef::AbiDefs = Abilities.get();
        Structures = std::make_unique<TStrucDefs>(data + "Structures");
        UStrucDef::StrucDefs = Structures.get();
    }
    // Undoes SetUp in reverse. The global pointers go to null before their databases are freed, so
    // that neither points at a dead object in between. BackgroundHosting is reset here because the
    // test that uses it ends with it switched on.
    void TearDown() override {
        UGameSim::BackgroundHosting = false;
        UStrucDef::StrucDefs = nullptr;
        Structures.reset();
        UAbiDef::AbiDefs = nullptr;
        Abilities.reset();
        size_t i = 0;
        // Values go back by position: the entry at index i gets Saved[i], which works only as long
        // as Folders() returns the same order on both calls.
        for (auto& entry : Folders()) *entry.first = Saved[i++];
        BundledMapFixture::TearDown();
    }
    // The one list that SetUp and TearDown share: a pointer to each folder global with the
    // module's subfolder for it. A folder added here is both redirected and restored.
    static std::vector<std::pair<std::string*, std::string>> Folders() {
        using namespace UGlobVar;
        return {{&MerchandisesFolder, "Merchandises"}, {&ModelsFolder, "Models"},
                {&UnitsFolder, "Units"},               {&EthnicsFolder, "Ethnics"},
                {&ReligionsFolder, "Religions"},       {&RulersFolder, "Rulers102"},
                {&MapAleasFolder, "MapAleas"},         {&AIAgentsFolder, "AI"},
                {&FacModsFolder, "FacMods"},           {&FacAttribsFolder, "FacAttribs"},
                {&FacAttOverrideFolder, "FacAttOverride"}, {&RgnDecisionsFolder, "RgnDecisions"},
                {&EconomyDataFolder, ""}};
    }
    // Keeps the error and critical lines of the log and drops the rest, so a test can demand an
    // empty result although loading a whole module may log lines of lower levels.
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        for (const std::string& line : Log())
            if (line.find("[Error    ]") != std::string::npos || line.find("[Critical ]") != std::string::npos)
                faults.push_back(line);
        return faults;
    }

    std::unique_ptr<TAbiDefs> Abilities;
    std::unique_ptr<TStrucDefs> Structures;
    // Former folder values, parallel to the list of Folders().
    std::vector<std::string> Saved;
};

// Sums the sizes of the groups, not the UIDs in them: groups of 3, 0 and 2 entries give 5.
int32_t Total(const std::vector<std::vector<int32_t>>& groups) {
    int32_t total = 0;
    for (const auto& group : groups) total += int32_t(group.size());
    return total;
}

} // namespace

// Creates the world in an inner block, so that its destructor has run before the last three
// checks. They cover what only freeing can show: the globals are null again and no fault was
// logged on the way down.
TEST_F(GameSimRootTest, TheBundledWorldIsMadeWholeAndFreedClean) {
    // The system UIDs as a program starts them: tests run before this one
    // in the same process may have drawn any number.
    UGlobProc::SystemUIDCounter = UGlobProc::FirstSystemUID;
    {
        TGameSim world(TGameSim::CreateWorld);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        EXPECT_EQ(UGameSim::MAINMAP, 50001);
        ASSERT_NE(world.RefreshTimer(), nullptr);
        EXPECT_FALSE(world.RefreshTimer()->Enabled());
        EXPECT_EQ(world.RefreshTimer()->Interval(), USettings::MPCheckDelay);
        // The parts have unrelated types, so they are cast to one pointer type to fit into a
        // single list.
        for (const void* owned :
             {(const void*)world.ScriptEngine(), (const void*)world.ParticleEngine(0),
              (const void*)world.ParticleEngine(1), (const void*)world.ZulLanes(), (const void*)world.ResearchDefs(),
              (const void*)world.DiplomacyDefs(), (const void*)world.AgendaDefs(), (const void*)world.DiploObjects(),
              (const void*)world.AirModule(), (const void*)world.ColonialModule(), (const void*)world.Diplomacy(),
              (const void*)world.RegionCmns(), (const void*)world.EcoModule(), (const void*)world.Weather(),
              (const void*)world.TreatyMatrix(), (const void*)world.EventStates(), (const void*)world.MapAleas()})
            EXPECT_NE(owned, nullptr);
        EXPECT_TRUE(world.DiploObjects()->GetLookup());
        EXPECT_NE(UTooltips::Tooltips, nullptr);
        EXPECT_NE(UZulComponentManager::ZulComponentManager, nullptr);
        EXPECT_FALSE(world.GameLoaded);
        EXPECT_EQ(world.GameFileMode, 0);
        EXPECT_EQ(world.DefaultImageName, "NothingBitmap.bmp");
        EXPECT_EQ(world.MessageCategory, 8);
        // Expects one empty string per region of the map.
        EXPECT_EQ(world.PendingDecisions, std::vector<std::string>(size_t(Map->Count())));

        // One template per structure definition, in definition order, each
        // with a system UID of its own.
        const TStructures* templates = world.StrucTemplates();
        ASSERT_NE(templates, nullptr);
        ASSERT_EQ(templates->Count(), Structures->Count());
        // Without this check an empty list of definitions would let the loop below pass without
        // testing anything.
        ASSERT_GT(templates->Count(), 0);
        // Collects the template UIDs first and then takes the display objects' UIDs, so a number
        // shared between the two kinds is caught as well.
        std::set<int32_t> uids;
        for (int32_t i = 0; i < templates->Count(); ++i) {
            const TStructure& s = *templates->Get(i);
            EXPECT_EQ(s.DefUID, i);
            EXPECT_EQ(s.FactionUID, 0);
            EXPECT_EQ(s.Level, 1);
            EXPECT_EQ(s.Name, Structures->Get(i)->Name);
            // System UIDs lie in a half-open range: FirstSystemUID belongs to it, FirstGameUID
            // does not.
            EXPECT_TRUE(s.UID >= UGlobProc::FirstSystemUID && s.UID < UGlobProc::FirstGameUID) << s.UID;
            uids.insert(s.UID);
        }
        // The display objects' UIDs: every group at its count (the settings
        // at their defaults), drawn one after the other.
        const auto& groups = world.SysObjectUIDs();
        EXPECT_EQ(Total(groups), 2076);
        for (const auto& group : groups)
            for (int32_t uid : group) EXPECT_TRUE(uids.insert(uid).second) << uid;
        // The file list draws no UIDs of its own: its first entry carries the first number of
        // group 5.
        EXPECT_EQ(world.FileList[0].UID, groups[5][0]);
        EXPECT_EQ(world.FileList[127].Color, USettings::colFileList);

        // The theaters know their neighbours, both ways; other areas none.
        for (int32_t a = 0; a < Areas->Count(); ++a) {
            const TArea& area = *Areas->Get(a);
            if (!area.IsTheater()) {
                EXPECT_TRUE(area.AdjacentAreas.empty()) << area.Name;
                continue;
            }
            EXPECT_FALSE(area.AdjacentAreas.empty()) << area.Name;
            for (const TArea* next : area.AdjacentAreas) {
                EXPECT_TRUE(next->IsTheater());
                // Searches by address, so the neighbour's list must hold this very area object. As
                // the outer loop visits each theater, a link from X to Y is checked against Y's
                // list, and one from Y to X against X's.
                EXPECT_NE(std::find(next->AdjacentAreas.begin(), next->AdjacentAreas.end(), &area),
                          next->AdjacentAreas.end());
            }
        }
    }
    EXPECT_EQ(UTooltips::Tooltips, nullptr);
    EXPECT_EQ(UZulComponentManager::ZulComponentManager, nullptr);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// Makes the same world twice, first normally and then for background hosting, and compares how far
// each creation moves the system UID counter. Each world dies at the end of its pass.
TEST_F(GameSimRootTest, BackgroundHostingDrawsNoSystemUIDsAndBuildsNoTemplates) {
    int32_t drawn[2] = {0, 0};
    int32_t bound = 0;
    for (bool background : {false, true}) {
        UGameSim::BackgroundHosting = background;
        const int32_t before = UGlobProc::SystemUIDCounter;
        TGameSim world(TGameSim::CreateWorld);
        // The bool serves as index: 0 holds the normal count, 1 the background count.
        drawn[background] = UGlobProc::SystemUIDCounter - before;
        if (!background) {
            // What a normal world draws beyond a background one: a UID per display object and one
            // per structure template.
            bound = Total(world.SysObjectUIDs()) + world.StrucTemplates()->Count();
            continue;
        }
        EXPECT_TRUE(world.SysObjectUIDs().empty());
        EXPECT_EQ(world.StrucTemplates(), nullptr);
        EXPECT_EQ(world.FileList[0].UID, -1);
    }
    // Compares the difference and not the plain counts, because creation may draw other system
    // UIDs in both modes. If both drew 5 more, the 5 would cancel out.
    EXPECT_EQ(drawn[0] - drawn[1], bound);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(GameSimRootTest, AnAreaListingARegionBeyondTheMapIsLoggedAndKept) {
    auto area = std::make_unique<TArea>();
    // The count before the insertion is the index the new area gets at the end of the list.
    area->UID = Areas->Count();
    area->Name = "Lost Lands";
    area->Hierarchy = 0;
    // Region 0 exists; Map->Count() is one past the last index and -1 lies before the first. So
    // two of the three values are unknown, and the log gets two lines in the order of the values.
    for (int32_t region : {0, Map->Count(), -1}) area->AddValue(region);
    // Taken before the move below, which leaves the unique_ptr empty; the list owns the area from
    // then on.
    TArea* lost = area.get();
    Areas->Add(std::move(area));
    {
        TGameSim world(TGameSim::CreateWorld);
    }
    const std::vector<std::string> expected = {
        Line(2, {"TGameSim.Create", "The Area", "Lost Lands", "reference an unknown region:", std::to_string(Map->Count()),
                 "please check if the region file is OK"}),
        Line(2, {"TGameSim.Create", "The Area", "Lost Lands", "reference an unknown region:", "-1",
                 "please check if the region file is OK"})};
    EXPECT_EQ(Faults(), expected);
    // Creation reports the unknown regions but does not remove them: all three values are still
    // there after the world is gone.
    EXPECT_EQ(lost->Count(), 3);
}

// ---- Cursor stack and processing tip (a world root of fields only) ----------------------

namespace {

class GameSimServicesTest : public ::testing::Test {
protected:
    // The cursor shape and the list of tips belong to the whole process, so later tests would see
    // the changes made here.
    void TearDown() override {
        UPlatApp::SetCursorShape(SavedShape);
        ULocalize::Tips = SavedTips;
    }
    // Member initializers run when the fixture is constructed, before the test body can change
    // either value.
    int SavedShape = UPlatApp::GetCursorShape();
    std::vector<std::string> SavedTips = ULocalize::Tips;
    TGameSim World;
};

// Platform numbers of the shapes, in which the world's crDefault shows as 0 and its crHourGlass as
// 1.
constexpr int PlatformArrow = 0, PlatformHourGlass = 1;

} // namespace

TEST_F(GameSimServicesTest, TheCursorStackRestoresWhatWasShown) {
    UPlatApp::SetCursorShape(PlatformArrow);
    World.PopCursor(false); // nothing pushed: nothing changes
    World.PopCursor(true);
    EXPECT_EQ(UPlatApp::GetCursorShape(), PlatformArrow);

    World.PushCursor(TGameSim::crHourGlass);
    EXPECT_EQ(UPlatApp::GetCursorShape(), PlatformHourGlass);
    World.PushCursor(TGameSim::crHourGlass);
    // Two pushes less one pop leave a count of 1, and the hourglass of the first push is showing
    // again.
    World.PopCursor(false);
    EXPECT_EQ(UPlatApp::GetCursorShape(), PlatformHourGlass);
    EXPECT_EQ(World.CursorStack.Count(), 1);
    World.PushCursor(TGameSim::crHourGlass);
    World.PushCursor(TGameSim::crDefault);
    EXPECT_EQ(UPlatApp::GetCursorShape(), PlatformArrow);
    // With true the whole stack is undone at once. Three entries are open here; a single pop would
    // bring back the hourglass, while the full one ends at the arrow shown before the first push.
    World.PopCursor(true);
    EXPECT_EQ(UPlatApp::GetCursorShape(), PlatformArrow);
    EXPECT_EQ(World.CursorStack.Count(), 0);
}

TEST_F(GameSimServicesTest, EveryUsableTipIsShownOnceBeforeAnyComesBack) {
    // Three usable tips: the fifth is past the first empty one.
    ULocalize::Tips = {"Rivers slow armies.", "Ports feed fleets.", "Forts resist sieges.", "", "Never shown."};
    // A fixed seed makes the picks repeatable. The checks compare sets and counts, so they don't
    // depend on which tip comes first.
    UGlobProc::RandSeed(5);
    std::set<std::string> firstRound;
    // Three calls for three usable tips: the set can reach all three only if no call repeats a
    // tip.
    for (int call = 0; call < 3; ++call) {
        World.SetProcessingTip("", " \xA7\xA7", true);
        firstRound.insert(World.CurrentTip);
        EXPECT_EQ(World.ProcessingText, World.CurrentTip + " \xA7\xA7");
    }
    EXPECT_EQ(firstRound, (std::set<std::string>{"Rivers slow armies.", "Ports feed fleets.", "Forts resist sieges."}));
    World.SetProcessingTip("AI: ", "", true);
    // The fourth call finds the round used up and starts a new one, so the record of shown tips
    // holds just the tip picked now.
    EXPECT_EQ(World.TipsShown.Count(), 1);
    EXPECT_EQ(firstRound.count(World.CurrentTip), 1u);
    // Without a pick the tip stays.
    const std::string tip = World.CurrentTip;
    World.SetProcessingTip("<", ">", false);
    EXPECT_EQ(World.ProcessingText, "<" + tip + ">");

    // No usable tip: only the prefix and the suffix.
    ULocalize::Tips = {"", "Unreachable"};
    // Emptied so that the tip left from the calls above cannot get into the text.
    World.CurrentTip.clear();
    World.SetProcessingTip("Processing", "", true);
    EXPECT_EQ(World.ProcessingText, "Processing");
}
