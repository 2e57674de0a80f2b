// The AI faction guide's "#Aifg#" record: a new faction's text, reading it
// back, fields that keep the present values, short tuning fields, and the
// landing operations' region lists on a map of three regions.
#include "world/WorldTest.h"

#include "ai/UAIFactionGuide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AIFactionGuideTest : public WorldTest {
protected:
    static std::vector<int32_t> UIDs(const TList<TRegion>& list) {
        std::vector<int32_t> uids;
        for (int32_t i = 0; i < list.Count(); ++i)
            uids.push_back(list.Get(i)->UID);
        return uids;
    }
};

const std::string NewGuide = "#Aifg#0&NULL&NULL&NULL&#Aifg#NULL#Aifg#NULL#Aifg#50|50#Aifg#NULL#Aifg#|1|10|6|"
                             "10|300|100|300|5|3|75|2|4|5|8|"
                             "150|10|25|2|5|5|2|125|66|50|6|11|16|16|11|3|5|150|100|250|75|100|75|7|8|90|60|"
                             "1|#Aifg#NULL#Aifg#NULL#Aifg#"
                             "NULL#Aifg#";

// Every field filled: landing regions, lists, weights, 42 tuning values,
// both biases and an agents' text.
const std::string Filled =
    "#Aifg#4&0|2|&1|&NULL&#Aifg#3|120|#Aifg#2|80|#Aifg#70|30#Aifg#5|40|#Aifg#|1|2|3|4|5|6|7|8|9|10|11|12|13|"
    "14|15|"
    "16|17|18|19|20|21|22|23|24|25|26|27|28|29|30|31|32|33|34|35|36|37|38|39|40|41|42|#Aifg#90|BBB|#Aifg#"
    "110|BBB *Peace*|#Aifg#AG1&AG2#Aifg#";

} // namespace

TEST_F(AIFactionGuideTest, ANewFactionsGuideWritesItsStartValues) {
    ASSERT_NE(A->AIGuide, nullptr);
    EXPECT_EQ(A->AIGuide->Faction, A);
    EXPECT_EQ(A->AIGuide->LandingOps->Faction, A);
    EXPECT_EQ(A->AIGuide->Serialize(), NewGuide);
}

TEST_F(AIFactionGuideTest, RecordsReadAndWriteBackUnchanged) {
    for (const std::string& text : {NewGuide, Filled}) {
        TAIFactionGuide guide(A);
        guide.UnSerialize(text);
        EXPECT_EQ(guide.Serialize(), text);
    }
    TAIFactionGuide guide(A);
    guide.UnSerialize(Filled);
    EXPECT_EQ(guide.LandingOps->OpsValue, 4);
    EXPECT_EQ(UIDs(guide.LandingOps->PlannedLandings), std::vector<int32_t>({0, 2}));
    EXPECT_EQ(UIDs(guide.LandingOps->OtherLandings), std::vector<int32_t>({1}));
    EXPECT_EQ(guide.LandingOps->PlannedLandings.Get(1), A->GetRegions().Fetch(2, false));
    EXPECT_EQ(std::vector<int32_t>({guide.LandBuild, guide.NavBuild, guide.aiLRV_RegionBaseVal,
                                    guide.aiLRV_VPValue, guide.aiLRV_PrevalMaxReducPerc, guide.aiLRV_TrackVal,
                                    guide.aiCLR_LocalDistance, guide.aiCLR_WinterQuarters}),
              std::vector<int32_t>({70, 30, 1, 10, 24, 25, 30, 42}));
    EXPECT_EQ(guide.TheaterAggro.GetValue(3), 120);
    EXPECT_EQ(guide.LocalInterest.GetValue(2), 80);
    EXPECT_EQ(guide.TheaterPrev.GetValue(5), 40);
    EXPECT_EQ(guide.DiploItemBias.Texts.Get(0), "BBB *Peace*");
    EXPECT_EQ(guide.AgentsText, "AG1&AG2");
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(AIFactionGuideTest, EmptyLaterFieldsKeepThePresentValues) {
    TAIFactionGuide guide(A);
    guide.UnSerialize(Filled);
    // The landing operations and the first two lists are always read again.
    guide.UnSerialize(
        "#Aifg#NULL#Aifg#NULL#Aifg#NULL#Aifg#NULL#Aifg# #Aifg##Aifg#NULL#Aifg#NULL#Aifg#NULL#Aifg#");
    std::string expected = Filled;
    expected.replace(0, expected.find("#Aifg#70|30"), "#Aifg#0&NULL&NULL&NULL&#Aifg#NULL#Aifg#NULL");
    EXPECT_EQ(guide.Serialize(), expected);
}

TEST_F(AIFactionGuideTest, MissingOrBadTuningValuesReadZero) {
    std::string thirty = "|";
    for (int i = 1; i <= 30; ++i)
        thirty += std::to_string(i) + "|";
    TAIFactionGuide guide(A);
    guide.UnSerialize("#Aifg#0&NULL&NULL&NULL&#Aifg#NULL#Aifg#NULL#Aifg#x|50#Aifg#NULL#Aifg#" + thirty +
                      "#Aifg#NULL#Aifg#NULL#Aifg#NULL#Aifg#");
    EXPECT_EQ(guide.LandBuild, 0);
    EXPECT_EQ(guide.NavBuild, 50);
    EXPECT_EQ(guide.aiCLR_LocalDistance, 30);
    EXPECT_EQ(guide.aiCLR_StdDistance, 0);
    EXPECT_EQ(guide.aiCLR_WinterQuarters, 0);
}

TEST_F(AIFactionGuideTest, LandingOperationsKeepValidRegionsSortedByUID) {
    const struct {
        const char* Text;
        int32_t OpsValue;
        std::vector<int32_t> Planned, Other, Spare;
    } cases[] = {
        {"5&2|1|3|-1|&NULL&2|&", 5, {1, 2}, {}, {2}},
        {"5&1|&NULL&", 0, {}, {}, {}},         // three fields
        {"5&1|&NULL&NULL&0|&", 0, {}, {}, {}}, // five fields
        {"x&0|0|&NULL&NULL&", 0, {0}, {}, {}},
        {"1&x|NULL|&NULL&NULL&", 1, {0}, {}, {}}, // no number reads region 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TAILandingOps ops(B);
        ops.OpsValue = 9;
        ops.UnSerialize(c.Text);
        EXPECT_EQ(ops.OpsValue, c.OpsValue);
        EXPECT_EQ(UIDs(ops.PlannedLandings), c.Planned);
        EXPECT_EQ(UIDs(ops.OtherLandings), c.Other);
        EXPECT_EQ(UIDs(ops.SpareLandings), c.Spare);
    }
    // The faction's records were made for the regions listed.
    EXPECT_NE(B->GetRegions().Fetch(1, false), nullptr);
}
