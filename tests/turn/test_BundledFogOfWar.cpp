// The bundled module under the fog of war: the theater table its Aster
// general gives, which Borovian stacks Aster sees, and what Aster's turn file
// and the host file hold of them.
#include "turn/BundledScenarioTest.h"

#include "turn/UHost.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class BundledFogOfWarTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        SavedFoW = USettings::FoWActivated;
        USettings::FoWActivated = true;
    }
    void TearDown() override {
        USettings::FoWActivated = SavedFoW;
        BundledScenarioTest::TearDown();
    }
    // The stacks the faction's block holds when written into the turn file
    // of the recipient (-1: the host file).
    static std::vector<std::string> WrittenStacks(TGameSim& game, TFaction* faction, int32_t recipient) {
        std::vector<std::string> lines;
        {
            const THost::TTurnFileView view(*game.Host(),
                                            recipient == -1 ? nullptr : game.Factions()->GetFactionByUID(recipient, false));
            EXPECT_TRUE(faction->Serialize(&lines));
        }
        std::vector<std::string> names;
        for (int32_t g = 0; g < faction->Count(); ++g) {
            const std::string name = faction->GetGroup(g)->GetName();
            if (std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(name) != std::string::npos; }))
                names.push_back(name);
        }
        return names;
    }
    bool SavedFoW = false;
};

} // namespace

TEST_F(BundledFogOfWarTest, AstersTurnFileLeavesOutTheBorovianStacksItCannotSee) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* bbb = game.GetFactionByTag("BBB");
        // The load refills the theater table: General Harrow's scouting
        // counts in the western theater for the categories 0 and 2.
        ASSERT_EQ(aaa->TheaterLeaderBonuses.Count(), 3);
        const std::vector<std::vector<int32_t>> table{{1, 0, 1, 0, 0, 0, 0}, std::vector<int32_t>(7, 0),
                                                      std::vector<int32_t>(7, 0)};
        for (int32_t t = 0; t < 3; ++t)
            for (int32_t s = 0; s < 7; ++s) EXPECT_EQ(aaa->TheaterLeaderBonuses.GetValue(t, s), table[size_t(t)][size_t(s)]);
        // Under the advanced diplomacy Cadmea shares no intelligence with
        // Aster (no treaty grants it), so the Frontier Corps in Sturmfeld,
        // seen through Cadmea's eyes before, is hidden like the others; only
        // the squadron in Portvane Roads stands outside every trade area.
        struct Case {
            const char* Stack;
            int32_t Hide, Detection;
            bool Seen;
        };
        std::vector<Case> cases{{"Northern Army", 1, 0, false},
                                {"Frontier Corps", 1, 0, false},
                                {"Colonel's Column", 1, 0, false},
                                {"Portvane Squadron", 2, 0, false}};
        // In 1855 a Borovian squadron lies in the Narrows, under the eyes of
        // the Aster ships and shore at Saltmouth.
        const bool late = name.find("1855") != std::string::npos;
        if (late) cases.push_back({"Narrows Squadron", 1, 1, true});
        // In 1855 Aster's besiegers stand before the Frontier Corps' fort and
        // its coast squadron shares Portvane Roads with the Portvane Squadron.
        if (late) {
            cases[1] = {"Frontier Corps", 1, 3, true};
            cases[3] = {"Portvane Squadron", 2, 4, true};
            // Aster's colonists hold Ravenmoor, next to the Column's Drossel.
            cases[2] = {"Colonel's Column", 1, 1, true};
        }
        for (const Case& c : cases) {
            TGroup* group = Stack(bbb, c.Stack);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->GetHideValue(-1), c.Hide) << c.Stack;
            EXPECT_EQ(game.RegionCmns()->GetDetectionLevel(group->StartSubSpace, aaa, group->GetKind()), c.Detection)
                << c.Stack;
            EXPECT_EQ(group->IsSeenBy(aaa, -1), c.Seen) << c.Stack;
            EXPECT_EQ(group->IsSeenBy(aaa, -1, TGroup::MarginForm), c.Detection - c.Hide) << c.Stack;
        }
        std::vector<std::string> all{"Northern Army", "Frontier Corps", "Colonel's Column", "Portvane Squadron"};
        std::vector<std::string> seen{"Northern Army", "Frontier Corps", "Colonel's Column"};
        // The Narrows squadron lies off the strait in 1855; in 1850 the
        // raiders stand in Aster's Highmoor, in plain sight.
        const std::string last = late ? "Narrows Squadron" : "Borovian Raiders";
        all.push_back(last);
        seen.push_back(last);
        // In 1850 the balloon section dug in behind the raiders is in plain sight too.
        if (!late) {
            all.push_back("Observation Section");
            seen.push_back("Observation Section");
        }
        // The 1855 war also brings Borovia's cruisers into Saltmouth, a
        // garrison into Portvane, merchantmen into the Western Approaches and
        // a squadron into the Outer Ocean, where Aster's patrol sails, and
        // foragers into Highmoor. Aster's file then holds them all.
        if (late) {
            for (const char* stack : {"Raiding Cruisers", "Portvane Garrison", "Borovian Merchantmen", "Ocean Squadron",
                                      "Borovian Foragers"})
                all.push_back(stack);
            seen = all;
        }
        // Borovia's landwehr in Halvard, placed last by the set-up script, is
        // written like the land stacks of the first lines.
        all.push_back("Halvard Landwehr");
        seen.push_back("Halvard Landwehr");
        EXPECT_EQ(WrittenStacks(game, bbb, aaa->UID), seen);
        EXPECT_EQ(WrittenStacks(game, bbb, -1), all);
        EXPECT_EQ(WrittenStacks(game, bbb, bbb->UID), all);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}
