// The bundled module's faction modifiers, map hazards and region decisions
// load cleanly under a world root, and every text they show is in the
// module's localisation file.
#include "DbTest.h"

#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "database/UArea.h"
#include "database/UDoodad.h"
#include "database/UFactionMod.h"
#include "database/UMapAleaDef.h"
#include "database/URegionDefs.h"
#include "database/URgnDecisionDef.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "platform/UPlatApp.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const std::string Module = TestSupport::SourceDir() + "/modules/MOX";
// The byte that separates the lines of a description. Joining it as a string of its own matters:
// written inside a literal, "\xA7" followed by "Effects" or "Building" would take the E or B as a
// further hex digit.
const std::string S = "\xA7";

// Loads what the decisions refer to (localised strings, terrains, areas, structures, doodads,
// regions) and points the globals at it. Each test then loads its own definitions as a local
// object, which is gone before TearDown clears those globals.
class BundledDecisionsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TFileParser::MakeAliases(Module + "/Aliases", UFileParser::AliasMarker);
        // The mask has to be set before LoadLocalStrings, which takes no argument.
        UGlobVar::LocalStringsMask = Module + "/Settings/LocalStrings*.csv";
        ULocalize::LoadLocalStrings();
        // What the start-up has made before the world root.
        UTerrainDef::SelectWeatherTags(false);
        UGlobVar::GameDataFolder = Module + "/GameData";
        Terrains = std::make_unique<TTerrainDefs>(Module + "/GameData/Terrains");
        UTerrainDef::TerrainDefs = Terrains.get();
        Areas = std::make_unique<TAreas>(Module + "/GameData/Areas.ini", Module + "/GameData/AreasExtInfos.ini");
        UArea::Areas = Areas.get();
        Structures = std::make_unique<TStrucDefs>(Module + "/GameData/Structures");
        UStrucDef::StrucDefs = Structures.get();
        Doodads = std::make_unique<TDoodadDefs>(Module + "/GameData/Doodads");
        UDoodad::DoodadDefs = Doodads.get();
        Regions = std::make_unique<TRegionDefs>(Module + "/GameData/Regions");
        URegionDefs::RegionDefs = Regions.get();
        // Drops whatever the loads above logged, so that ExpectNoFault judges only what the test
        // itself loads and asks for.
        ClearLog();
    }
    void TearDown() override {
        URegionDefs::RegionDefs = nullptr;
        // Released before the other globals are cleared, so the region definitions never outlive
        // the objects those globals point to.
        Regions.reset();
        UDoodad::DoodadDefs = nullptr;
        UStrucDef::StrucDefs = nullptr;
        UArea::Areas = nullptr;
        UTerrainDef::TerrainDefs = nullptr;
        UTerrainDef::SelectWeatherTags(true);
        UGlobVar::GameDataFolder = SavedGameData;
        UGlobVar::LocalStringsMask = SavedMask;
        ULocalize::FreeLocalStrings();
        DbTest::TearDown();
    }
    // Reads the whole log since the last ClearLog, so a later call covers the earlier steps again.
    // A requested termination counts as a fault even when no error line was logged.
    void ExpectNoFault() const {
        for (const auto& line : Log()) {
            EXPECT_EQ(line.find("[Error    ]"), std::string::npos) << line;
            EXPECT_EQ(line.find("[Critical ]"), std::string::npos) << line;
        }
        EXPECT_FALSE(UPlatApp::TerminateRequested());
    }
    // A text the player sees names no key that the localisation lacks.
    static void ExpectLocalised(const std::string& text) {
        // An empty text would pass the search for keys below, so it is refused first.
        EXPECT_FALSE(text.empty());
        // These are plain substring searches that heed case: a shown text with a "$" or with "evt"
        // inside a word fails too, even if it was localised.
        for (const char* key : {"strRGD", "strFM", "strMA", "evt", "$"})
            EXPECT_EQ(text.find(key), std::string::npos) << text;
    }

    // The faction modifiers and decisions are given its address, so it has to outlive them; as a
    // fixture member it does.
    TGameSim World;
    std::unique_ptr<TTerrainDefs> Terrains;
    std::unique_ptr<TAreas> Areas;
    std::unique_ptr<TStrucDefs> Structures;
    std::unique_ptr<TDoodadDefs> Doodads;
    std::unique_ptr<TRegionDefs> Regions;

private:
    std::string SavedGameData = UGlobVar::GameDataFolder;
    std::string SavedMask = UGlobVar::LocalStringsMask;
};

} // namespace

TEST_F(BundledDecisionsTest, FactionModifiers) {
    TFactionMods mods(Module + "/GameData/FacMods", &World);
    ExpectNoFault();
    // Fatal, because the entries 0 to 3 are dereferenced below. More entries than that are
    // allowed.
    ASSERT_GE(mods.Count(), 4);
    for (int32_t uid = 0; uid < mods.Count(); ++uid) {
        SCOPED_TRACE(uid);
        // UIDs must run from 0 without gaps, in step with the index that Get takes.
        EXPECT_EQ(mods.Get(uid)->UID, uid);
        std::string text;
        mods.Get(uid)->GetDescription(text);
        ExpectLocalised(text);
    }
    std::string text;
    mods.Get(0)->GetDescription(text);
    // The unit scope is repeated after every effect. Cohesion on the move and in defence each
    // appear twice, once as a flat 5 or 10 and once as a percentage, so both forms must stay
    // separate lines.
    const std::string units = " (Units: Elite infantry, Line infantry)";
    EXPECT_EQ(text, S + "Effects:" + S + "Build time -10 %" + units + S + "Starting experience 1" + units + S +
                        "Strength 10 %" + units + S + "Cohesion on the move 5" + units + S +
                        "Cohesion in defence 10" + units + S + "Cohesion on the move 5 %" + units + S +
                        "Cohesion in defence 10 %" + units + S);
    // The text still holds the description of entry 0; the comparison below passes only if the
    // call replaces it instead of appending.
    mods.Get(1)->GetDescription(text);
    EXPECT_EQ(text, S + "Effects:" + S + "Building time -15 % (Structures: Fort, Fortifications)" + S +
                        "Building cost -10 % (Structures: Fort, Fortifications)" + S);
    // A whole-faction bundle, and one without pairs.
    EXPECT_EQ(mods.Get(2)->Scope.Count(), 0);
    // Without pairs the description is a single sentence, with neither the "Effects:" heading nor
    // separators.
    mods.Get(3)->GetDescription(text);
    EXPECT_EQ(text, "No effect on the nation's figures.");
}

TEST_F(BundledDecisionsTest, MapHazards) {
    TMapAleaDefs hazards(Module + "/GameData/MapAleas");
    ExpectNoFault();
    ASSERT_GE(hazards.Count(), 2);
    for (int32_t uid = 0; uid < hazards.Count(); ++uid) {
        SCOPED_TRACE(uid);
        const TMapAleaDef& h = *hazards.Get(uid);
        EXPECT_EQ(h.UID, uid);
        EXPECT_GT(h.TurnProba, 0);
        EXPECT_GT(h.RegionProba, 0);
        // These fields hold localisation keys, not finished texts, so they are looked up before
        // the check. An empty key is not skipped here, unlike in the region decisions: each hazard
        // needs all three texts.
        for (const std::string* key : {&h.Region_Tooltip, &h.Effect_AreaDesc, &h.Effect_UnitDesc})
            ExpectLocalised(ULocalize::Localize(*key));
    }
    EXPECT_EQ(hazards.Get(0)->Name, "Marsh Fever");
    EXPECT_EQ(hazards.Get(0)->Attributes, ""); // "NULL"
    EXPECT_EQ(hazards.Get(1)->Name, "Winter Gales");
    EXPECT_TRUE(hazards.Get(1)->Effect_CanKill);
}

TEST_F(BundledDecisionsTest, RegionDecisions) {
    TRgnDecisionDefs decisions(Module + "/GameData/RgnDecisions", &World);
    ExpectNoFault();
    ASSERT_GE(decisions.Count(), 4);
    for (int32_t uid = 0; uid < decisions.Count(); ++uid) {
        SCOPED_TRACE(uid);
        const TRgnDecisionDef& d = *decisions.Get(uid);
        EXPECT_EQ(d.UID, uid);
        ExpectLocalised(d.GetDescription());
        // These texts are optional. Empty keys are passed over, since ExpectLocalised would fail
        // on an empty text.
        for (const std::string* key : {&d.Effect_Str_Initiate, &d.Effect_Str_Success, &d.Effect_Str_ResDiscover,
                                       &d.Effect_Str_CPChange, &d.Effect_Str_StartStructure, &d.Effect_Str_Ongoing})
            if (!key->empty()) ExpectLocalised(ULocalize::Localize(*key));
    }
    ExpectNoFault(); // the descriptions' look-ups of structures, regions and areas included

    // One prospecting decision, in the Kaldu lands.
    EXPECT_EQ(decisions.GetFirstByAttribute("*Prospector*"), 0);
    const std::string prospect = decisions.Get(0)->GetDescription();
    // The separators on both sides pin the whole line, so a longer list of areas would not match.
    EXPECT_NE(prospect.find(S + "Only in Kaldu Tribal Lands" + S), std::string::npos) << prospect;
    EXPECT_NE(prospect.find(S + "Only where no resource is known " + S), std::string::npos) << prospect;
    // One that needs a structure of industry and builds a rail station.
    const TRgnDecisionDef& rail = *decisions.Get(1);
    // The decision names its structure by attribute, not by UID. Resolving it through the loaded
    // structures shows that the attribute leads to a real definition.
    EXPECT_EQ(Structures->GetByAttribute(rail.NeedThisStrucAttribAny)->Name, "Ironworks");
    EXPECT_NE(rail.GetDescription().find("Builds: Rail Station" + S), std::string::npos) << rail.GetDescription();
    // One with costs and gains, collected when it ends.
    EXPECT_EQ(decisions.Get(2)->GetDescription(),
              "Cost: @20 Crowns" + S + S + "Effects:" + S + "Loyalty -10 in the region" + S +
                  "(own and allied regions)" + S + "Revolt risk 5 (at least 0)" + S + "Gain: @100 Crowns, @5 War supplies" +
                  S + "Gain in percent of the base: @10 Crowns" + S + S + "Conditions:" + S +
                  "Takes 3 turn(s), with effects when it ends" + S + "Only in our own regions" + S +
                  "Not in a pillaged region" + S + "Loyalty from 30 to 100" + S + "A city of level 1 or more" + S);
    // One whose effect is an event script, in the capital of Aster.
    const TRgnDecisionDef& rally = *decisions.Get(3);
    EXPECT_NE(rally.GetDescription().find("Event: Volunteers rally to the colours" + S), std::string::npos);
    EXPECT_NE(rally.GetDescription().find("Only in Westhaven" + S), std::string::npos);
    // The description names the region and the field holds its UID; checking both ensures that the
    // text and the condition mean the same place.
    EXPECT_EQ(Regions->Get(rally.MustBeThisRgnUID)->Name, "Westhaven");
}
