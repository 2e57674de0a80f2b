// The script actions on a region's population: the stored total and the
// classes, people added or removed in a region or an area with their
// shares, classes converted, religious and ethnic shares, resource sites
// and the known ones; and the refusals.
#include "script/RegionActionTest.h"

#include "database/UArea.h"

namespace {

// Keywords act on the region picked with Select, and Common gives the population data of a region
// by its UID. Results are checked on that data and on the report, mostly through its last line.
class ScriptPopulationTest : public RegionActionTest {
protected:
    void SetUp() override {
        RegionActionTest::SetUp();
        // A setting shared by all code, so it is put back to 2 before each test; the test of
        // ChgPopulation switches it to 0 on the way.
        USettings::rulSocialMode = 2;
        // Area 2: two land regions and the sea.
        for (int32_t region : {4, 5, Sea}) Areas.Get(2)->AddValue(region);
    }
    // Gives a list as "key|value|" for each entry in turn, and "NULL" when it is empty.
    static std::string Pairs(const TDoubleList& list) { return list.Serialize(); }
};

TEST_F(ScriptPopulationTest, TheTotalAndTheClassesAreSetAndChanged) {
    // A negative total is stored as 0, but the report repeats the -5 that was asked for.
    EXPECT_EQ(Act("SetPopTotalRaw = -5"), 0);
    EXPECT_EQ(Common(1).GetPopulationValue(), 0);
    EXPECT_EQ(LastLine(), LineOf({"SetPopTotalRaw", "R1", "Set to", -5}));
    // No total yet: the percentage forms refuse, SetUpperPercRaw without "=>".
    EXPECT_EQ(Act("SetWorkersPercRaw = 30"), 1);
    EXPECT_EQ(LastLine(), LineOf({"=> SetPopWorkersPerc command, Population total is not set (still at 0)."}));
    EXPECT_EQ(Act("SetUpperPercRaw = 30"), 1);
    EXPECT_EQ(LastLine(), LineOf({"SetPopUpperPerc command, Population total is not set (still at 0)."}));
    // 150 % of a stored 400 (the classes' sum is not asked for).
    Common(1).SetPopulation(400);
    // Percentages above 100 are allowed: 400 x 150 / 100 = 600, more than the total itself.
    EXPECT_EQ(Act("SetMiddlePercRaw = 150"), 0);
    EXPECT_EQ(Common(1).MiddleClass, 600);
    EXPECT_EQ(LastLine(), LineOf({"SetPopMiddlePerc", "R1", " count set to", 600}));
    // 25 % of 10 is 2.5: the even neighbour.
    Common(1).SetPopulation(10);
    EXPECT_EQ(Act("SetServilesPercRaw = 25"), 0);
    EXPECT_EQ(Common(1).Serviles, 2);
    // The product is held: no wrap to a negative count.
    Common(1).SetPopulation(2000000000);
    // 2000000000 x 2000 / 100 would be 40000000000, far beyond 32 bits, so the count stops at the
    // highest int32_t value.
    EXPECT_EQ(Act("SetAristosPercRaw = 2000"), 0);
    EXPECT_EQ(Common(1).Aristocrats, 2147483647);
    Common(1).Peasants = 300;
    // 300 - 500 would be -200 and is held at 0. The other end is held as well: the Aristocrats,
    // already at the highest value, stay there when 5 are added.
    EXPECT_EQ(Act("ChgPopPeasants = -500"), 0);
    EXPECT_EQ(Common(1).Peasants, 0);
    EXPECT_EQ(LastLine(), LineOf({"ChgPopPeasants:", "R1", "new count: ", 0}));
    EXPECT_EQ(Act("ChgPopAristos = 5"), 0);
    EXPECT_EQ(Common(1).Aristocrats, 2147483647);
    // A sea region: a notice for the total and the changes, an error for a percentage.
    Select(Sea);
    EXPECT_EQ(Act("SetPopTotalRaw = 500"), 0);
    EXPECT_EQ(Common(Sea).GetPopulationValue(), 500);
    // The total of 500 was set just before, so this refusal can only come from the region being
    // sea and not from a missing total.
    EXPECT_EQ(Act("SetPeasantsPercRaw = 10"), 1);
    EXPECT_EQ(LastLine(), LineOf({"=> SetPopPeasantsPerc command, not a land region."}));
    EXPECT_EQ(Common(Sea).Peasants, 0);
    Engine->SelectedRegion = nullptr;
    EXPECT_EQ(Act("SetAristosPercRaw = 10"), 1);
    EXPECT_EQ(LastLine(), LineOf({"=> SetPopAristosPerc command, no region selected"}));
}

TEST_F(ScriptPopulationTest, ChgPopulationAddsAndRemovesPeopleInARegionOrAnArea) {
    Common(1).Peasants = 1000;
    Common(1).Workers = 500;
    // More people are taken than the 1500 present. Both classes end at 0 and neither goes
    // negative.
    EXPECT_EQ(Act("ChgPopulation = -2000;-1;-1"), 0);
    EXPECT_EQ(Common(1).GetPopulation(), 0);
    EXPECT_EQ(Common(1).Peasants + Common(1).Workers, 0);
    EXPECT_EQ(LastLine(), LineOf({"ChgPopulation:", 1, "R1", "has now 0 population."}));
    // An area: its land regions, the sea passed over without a line.
    Common(4).Peasants = 200;
    Common(5).Workers = 300;
    // Marks the end of the report, so that Since returns just the lines of the next command.
    const size_t before = Engine->Report.size();
    // Each land region of area 2 gets the full 100, not a part of it: 200 + 100 = 300 in R4 and
    // 300 + 100 = 400 in R5.
    EXPECT_EQ(Act("ChgPopulation = 100;0;-1;2"), 0);
    EXPECT_EQ(Since(before), (std::vector<std::string>{
                                 LineOf({"ChgPopulation:", "R4", "new population: ", 300}),
                                 LineOf({"ChgPopulation:", "R5", "new population: ", 400}),
                             }));
    // No area of that UID: the selected region, and nothing in the main log.
    ClearLog();
    Common(1).Peasants = 100;
    // Areas.Count() is the first UID past the end of the list. The 10 people go to region 1, which
    // is still selected: 100 + 10 = 110.
    EXPECT_EQ(Act("ChgPopulation = 10;-1;-1;" + std::to_string(Areas.Count())), 0);
    EXPECT_EQ(Common(1).Peasants, 110);
    EXPECT_TRUE(Log().empty());
    // Nobody is added to an empty region, but the shares grow by
    // 100 x 100 / (0 + 100).
    Select(2);
    // The second value is the ethnic group and the third the religion, so 3 ends up in Ethnics and
    // 2 in Religions.
    EXPECT_EQ(Act("ChgPopulation = 100;3;2"), 0);
    EXPECT_EQ(Common(2).GetPopulation(), 0);
    EXPECT_EQ(Pairs(Common(2).Religions), "2|100|");
    EXPECT_EQ(Pairs(Common(2).Ethnics), "3|100|");
    // Under the plain social mode the classes change, the stored total stays.
    USettings::rulSocialMode = 0;
    Select(3);
    // Total and class start equal at 50, so the later 70 against 50 shows which of the two the
    // command wrote. Peasants are the one class filled here and take all 20.
    Common(3).SetPopulation(50);
    Common(3).Peasants = 50;
    EXPECT_EQ(Act("ChgPopulation = 20;-1;-1"), 0);
    EXPECT_EQ(Common(3).Peasants, 70);
    EXPECT_EQ(Common(3).GetPopulationValue(), 50);
}

TEST_F(ScriptPopulationTest, ChgPopulationRefusals) {
    struct Case {
        const char* Line;
        int32_t Errors;
        const char* LastLine;
    };
    // An alias that is not resolved, such as $ethX, fails as a non-integer. The 2 that ends the
    // last message is the number of values given.
    const Case cases[] = {
        {"ChgPopulation = 0;1;2", 1,
         "=> ChgPopulation command Amount or EthnicUID or ReligionUID is not an integer (wrong alias used) or "
         "Amount equals 0."},
        {"ChgPopulation = 10;$ethX;2", 1,
         "=> ChgPopulation command Amount or EthnicUID or ReligionUID is not an integer (wrong alias used) or "
         "Amount equals 0."},
        {"ChgPopulation = 10;1;2;$areaX", 1, "=> ChgPopulation command AreaUID is not an integer"},
        {"ChgPopulation = 10;1", 1,
         "=> ChgPopulation command, erroneous number of params, Syntax is: ChgPopulation = Amount; EthnicUID; "
         "ReligionUID [;AreaUID] 2"},
    };
    // Gives the region people to lose or gain, so that a refusal that still changed something
    // would show in the loop.
    Common(1).Peasants = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_EQ(LastLine(), LineOf({c.LastLine}));
        EXPECT_EQ(Common(1).Peasants, 100);
    }
    // Four values need no selection, unless the area names none.
    Engine->SelectedRegion = nullptr;
    // The fourth value is an integer but names no area, so the command falls back on the selected
    // region, and there is none.
    EXPECT_EQ(Act("ChgPopulation = 10;1;2;-1"), 1);
    EXPECT_EQ(LastLine(), LineOf({"=> ChgPopulation command, no region selected"}));
    EXPECT_EQ(Act("ChgPopulation = 10;1;2"), 1);
}

TEST_F(ScriptPopulationTest, ConvertSocClassMovesAPercentageOfOneClass) {
    struct Case {
        const char* Line;
        int32_t Errors, Serviles, Aristocrats;
    };
    // Every row starts from 200 Serviles. 10 % moves 20 and leaves 180; 250 % would be 500 and is
    // limited to the 200 there are. A percentage of 0 is an error.
    const Case cases[] = {
        {"ConvertSocClass = 0;5;10", 0, 180, 20},
        {"ConvertSocClass = 0;7;10", 0, 180, 0}, // no such class: the people leave
        {"ConvertSocClass = 0;5;250", 0, 0, 200},
        {"ConvertSocClass = 0;5;0", 1, 200, 0},
        {"ConvertSocClass = $clsX;1;10", 1, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Common(1).Serviles = 200;
        Common(1).Aristocrats = 0;
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_EQ(Common(1).Serviles, c.Serviles);
        EXPECT_EQ(Common(1).Aristocrats, c.Aristocrats);
    }
    // Reads the report of the last row, where the unresolved alias appears as -1; a row added
    // after it would break this check.
    EXPECT_EQ(LastLine(), LineOf({"=> ConvertSocClass command, one of the alias was not converted correctly.", -1, 1}));
    Common(1).Serviles = 200;
    EXPECT_EQ(Act("ConvertSocClass = 0;5;10"), 0);
    EXPECT_EQ(LastLine(), LineOf({"ConvertSocClass:", Borea->GetName(), 1, "R1", " changed", "Src Pop Class", 0,
                              "Dst Pop Class", 5, "Conversion Perc", 10}));
    // ALL: the controlled national regions, the selection unmoved.
    TFaction* avalon = Game->Factions()->Get(1);
    Hold(Borea, 3, 100);
    Hold(avalon, 2, 100);
    Rebuild();
    Borea->NationalRgns.Clear();
    // Both regions are national to Borea and have 100 Peasants, but region 2 is held by the other
    // faction. Only region 3 converts its 50 %, and region 1 stays selected.
    for (int32_t region : {3, 2}) {
        Borea->NationalRgns.AddValue(region);
        Common(region).Peasants = 100;
    }
    EXPECT_EQ(Act("ConvertSocClass = 1;2;50;ALL"), 0);
    EXPECT_EQ(Common(3).Workers, 50);
    EXPECT_EQ(Common(2).Workers, 0);
    EXPECT_EQ(Engine->SelectedRegion->UID, 1);
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Act("ConvertSocClass = 1;2;50"), 1);
    EXPECT_EQ(LastLine(), LineOf({"=> ConvertSocClass command, no faction selected"}));
}

TEST_F(ScriptPopulationTest, SharesChangeWithoutRescaling) {
    Common(1).Ethnics.Add(0, 80);
    Common(1).Ethnics.Add(1, 20);
    // 80 - 30 = 50 and 20 + 15 = 35: the shares now add up to 85 and are left so. The last line is
    // about the last pair only.
    EXPECT_EQ(Act("ChgPopEthnics = 0;-30;1;15"), 0);
    EXPECT_EQ(Pairs(Common(1).Ethnics), "0|50|1|35|");
    EXPECT_EQ(LastLine(), LineOf({"ChgPopEthnics", "R1", "Ethnic of alias", 1, "changed by:", 15, "%"}));
    // 35 - 100 falls below 0, and the entry is removed instead of being kept at 0.
    EXPECT_EQ(Act("ChgPopEthnics = 1;-100"), 0);
    EXPECT_EQ(Pairs(Common(1).Ethnics), "0|50|");
    Select(Sea);
    // At sea the share is changed all the same, with no error. The notice stands one line before
    // the last, followed by the usual line on the change.
    EXPECT_EQ(Act("ChgPopReligions = 2;10"), 0);
    EXPECT_EQ(Pairs(Common(Sea).Religions), "2|10|");
    EXPECT_EQ(Engine->Report[Engine->Report.size() - 2], LineOf({"ChgPopReligions command, not a land region."}));
    struct Case {
        const char* Line;
        const char* LastLine;
    };
    Select(1);
    const Case refusals[] = {
        {"ChgPopReligions", "=> ChgPopReligions: Syntax is ChgPopReligions = [;<ReligionAlias|Value>] .."},
        {"ChgPopEthnics = 1;2;3", "=> ChgPopEthnics, Specify a list of paired values: EthnicAlias|Value"},
        {"ChgResSites = 1", "=> ChgResSites, Specify a list of paired values: Res_SiteAlias|Value"},
        {"DiscoverResSites = 18;1;5", "=> DiscoverResSites, Specify a list of paired values: Res_SiteAlias|Value"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), 1);
        EXPECT_EQ(LastLine(), LineOf({c.LastLine}));
    }
    EXPECT_EQ(Pairs(Common(Sea).Religions), "2|10|");
    EXPECT_EQ(Pairs(Common(1).Ethnics), "0|50|");
    Engine->SelectedRegion = nullptr;
    // Two errors come from one line here, and the one about the region is the last.
    EXPECT_EQ(Act("DiscoverResSites"), 2);
    EXPECT_EQ(LastLine(), LineOf({"=> DiscoverResSites command, no region selected"}));
}

TEST_F(ScriptPopulationTest, KnownSitesNeverExceedTheSites) {
    ClearLog();
    EXPECT_EQ(Act("ChgResSites = 18;3"), 0);
    // No merchandise 18 in this game: no name, and nothing in the main log.
    EXPECT_EQ(LastLine(), LineOf({"ChgResSites", "R1", "Resource Site", "", "changed by:", 3}));
    // Five are asked for but region 1 has three sites, so three become known.
    EXPECT_EQ(Act("DiscoverResSites = 18;5"), 0);
    EXPECT_EQ(Pairs(Common(1).DiscoveredResources), "18|3|");
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Act("ChgResSites = 1;2"), 0);
    EXPECT_EQ(LastLine(), LineOf({"ChgResSites", "R1", "Resource Site", "VP", "changed by:", 2}));
    // This value clears the whole list of known sites; the sites themselves stay, as the next call
    // finds them again.
    EXPECT_EQ(Act("DiscoverResSites = -999"), 0);
    EXPECT_EQ(Pairs(Common(1).DiscoveredResources), "NULL");
    EXPECT_EQ(LastLine(), LineOf({"DiscoverResSites", "R1", "All Resources Sites unknown."}));
    // A single value of 1 makes all sites known, 3 of resource 18 and 2 of resource 1. So one
    // value is valid here, while ChgResSites refuses it.
    EXPECT_EQ(Act("DiscoverResSites = 1"), 0);
    EXPECT_EQ(Pairs(Common(1).DiscoveredResources), "18|3|1|2|");
    // 3 - 5 is below 0, so the entry goes and resource 1 is untouched. The report gives the -5
    // asked for, not the 3 really lost.
    EXPECT_EQ(Act("DiscoverResSites = 18;-5"), 0);
    EXPECT_EQ(Pairs(Common(1).DiscoveredResources), "1|2|");
    EXPECT_EQ(LastLine(), LineOf({"DiscoverResSites", "R1", "# of known Resource Site", "", "changed by:", -5}));
}

} // namespace
