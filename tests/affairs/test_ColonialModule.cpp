// The colonial module's areas: reading "ColonialAreas.ini", the area of a
// region and its capital, the capital's colonial standing, raising the
// penetration over an area, and the revolt-risk arrays.
#include "world/ColonialWorldTest.h"

#include "settings/USettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ColonialModuleTest = ColonialWorldTest;

std::vector<int32_t> AreaUIDs(const TColonialModule& module) {
    std::vector<int32_t> uids;
    for (int32_t i = 0; i < module.Count(); ++i)
        uids.push_back(module.Get(i)->UID);
    return uids;
}

TEST_F(ColonialModuleTest, AMissingFileGivesNoAreas) {
    const TColonialModule& module = LoadModule("");
    EXPECT_EQ(module.Count(), 0);
    EXPECT_EQ(module.GetAreaOfRegion(3), nullptr);
    EXPECT_FALSE(module.IsAreaCapital(3));
    EXPECT_EQ(module.RevoltRisks, std::vector<int32_t>(8, 0));
    EXPECT_EQ(module.RevoltFactions, std::vector<TFaction*>(8, nullptr));
    EXPECT_TRUE(Log().empty());
}

TEST_F(ColonialModuleTest, EveryNonEmptyLineIsAnAreaLine) {
    const TColonialModule& module = LoadModule("2|3|ignored\r\n\r\n// comment\r\n9|1\r\n3|0\r\n");
    EXPECT_EQ(AreaUIDs(module), (std::vector<int32_t>{2, 0, 3}));
    EXPECT_EQ(module.Get(0)->Name, "Free Lands");
    EXPECT_EQ(module.Get(0)->Capital, 3);
    EXPECT_EQ(module.Areas.size(), 3u);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Line(2, {"TColonialModule.Create", "Unable to find the UID for Colonial Area of alias",
                           "// comment"}),
                  Line(2, {"TColonialModule.Create", "This colonial area", "0",
                           "don't have a proper capital identifier (Alias to 0).", "// comment"}),
                  Line(2, {"TColonialModule.Create", "This colonial area", "9",
                           "is not defined as an area, check that all Colonial Areas are correctly defined.",
                           "9|1"}),
                  Line(2, {"TColonialModule.Create", "This colonial area", "3",
                           "don't have a proper capital identifier (Alias to 0).", "3|0"}),
                  Line(2, {"TColonialModule.Create", "This colonial area", "3", "is trying to link region",
                           "4", "R4", "but the region was already linked."}),
              }));
    // Region 4 belongs to the later area; a region of no area has none.
    EXPECT_EQ(module.GetAreaOfRegion(3)->UID, 2);
    EXPECT_EQ(module.GetAreaOfRegion(4)->UID, 3);
    EXPECT_EQ(module.GetAreaOfRegion(7), nullptr);
    EXPECT_TRUE(module.IsAreaCapital(3));
    EXPECT_FALSE(module.IsAreaCapital(2));
    // A new module starts from unlinked regions.
    ClearLog();
    EXPECT_EQ(AreaUIDs(LoadModule("3|5\r\n")), (std::vector<int32_t>{3}));
    EXPECT_EQ(World.ColonialModule()->GetAreaOfRegion(3), nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ColonialModuleTest, TheCapitalsStandingAnswersForTheArea) {
    const TColonialArea& area = *LoadModule("2|3\r\n").Get(0);
    EXPECT_EQ(area.GetCapitalColonyStatus(), -2);
    EXPECT_EQ(area.GetCapitalColonizer(), nullptr);
    Presence(3, Computer, 1, 80);
    Presence(3, Human, 2, 30);
    Presence(2, Computer, 4, 90); // not the capital
    EXPECT_EQ(area.GetCapitalColonyStatus(), 2);
    EXPECT_EQ(area.GetCapitalColonizer(), Human);
}

TEST_F(ColonialModuleTest, TheHighestStatusAndItsLeadingColonizer) {
    TColonialModule& module = LoadModule("2|3\r\n");
    const TColonialArea& area = *module.Get(0);
    EXPECT_EQ(module.GetCapitalOfArea(2), 3);
    EXPECT_EQ(module.GetCapitalOfArea(5), -1);
    EXPECT_EQ(module.GetCapitalOfRegionArea(4), 3);
    EXPECT_EQ(module.GetCapitalOfRegionArea(7), -1);
    // No presence: status 0 everywhere counts as the highest, without colonizer.
    EXPECT_EQ(area.GetHighestColonyStatus(), 0);
    EXPECT_EQ(area.GetLeadingColonizer(Human), nullptr);
    Presence(2, Computer, 3, 80);
    Presence(3, Human, 1, 30);
    Presence(4, Human, 3, 60);
    EXPECT_EQ(area.GetHighestColonyStatus(), 3);
    EXPECT_EQ(area.GetLeadingColonizer(Human), Human);       // main colonizer of one such region
    EXPECT_EQ(area.GetLeadingColonizer(nullptr), Human);     // the last such region's
    EXPECT_EQ(area.GetLeadingColonizer(Computer), Computer); // its own region
    // The capital's sphere value times the three regions.
    EXPECT_EQ(area.GetSOIWeight(Human), USettings::colSOIValDefault * 3);
}

TEST_F(ColonialModuleTest, RaisingPenetrationOverTheArea) {
    const TColonialArea& area = *LoadModule("2|3\r\n").Get(0);
    struct Case {
        int32_t Amount, Cap;
        bool Force;
        int32_t Before, After;
    } const cases[] = {
        {15, 50, false, 40, 50},    // up to the cap
        {15, 50, false, 55, 55},    // already at or above the cap
        {15, 100, false, 90, 90},   // past 100 without force
        {15, 100, true, 90, 100},   // forced
        {-5, 100, false, 30, 25},   // a cut
        {-5, 100, false, 101, 101}, // a full penetration is never cut
    };
    for (const Case& c : cases) {
        for (int32_t region : {2, 3, 4})
            Human->GetRegions().Fetch(region, true)->ColonialPenetration = c.Before;
        area.RaiseColonialPoints(Human, c.Amount, c.Cap, 4, c.Force);
        for (int32_t region : {2, 3})
            EXPECT_EQ(Human->GetRegions().Fetch(region, false)->ColonialPenetration, c.After)
                << c.Amount << " " << c.Before;
        EXPECT_EQ(Human->GetRegions().Fetch(4, false)->ColonialPenetration, c.Before); // excluded
    }
    // Records are made where the faction had none.
    area.RaiseColonialPoints(Computer, 10, 50, -1, false);
    EXPECT_EQ(Computer->GetRegions().Fetch(4, false)->ColonialPenetration, 10);
}

} // namespace
