// The bundled module's structures, factions, rulers, AI agents, ethnic groups,
// religions, faction attributes and overrides load without a fault and hold
// the world the module describes.
#include "DbTest.h"

#include "database/UAIAgentDef.h"
#include "database/UEthnicReligion.h"
#include "database/UFacAttribDef.h"
#include "database/UFactionDef.h"
#include "database/UMerchandise.h"
#include "database/URulerDef.h"
#include "database/UStrucDef.h"

#include <gtest/gtest.h>

namespace {

const std::string Module = TestSupport::SourceDir() + "/modules/MOX";

class BundledPoliticsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TFileParser::MakeAliases(Module + "/Aliases", UFileParser::AliasMarker);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSocialMode = SavedSocialMode;
        USettings::rulDiplomacyMode = SavedDiplomacyMode;
        UMerchandise::AssetMercIndex = SavedMercIndex;
        DbTest::TearDown();
    }
    void ExpectNoFault() const {
        for (const auto& line : Log()) {
            EXPECT_EQ(line.find("[Error    ]"), std::string::npos) << line;
            EXPECT_EQ(line.find("[Critical ]"), std::string::npos) << line;
        }
    }

private:
    int32_t SavedSocialMode = USettings::rulSocialMode;
    int32_t SavedDiplomacyMode = USettings::rulDiplomacyMode;
    std::array<int32_t, UMerchandise::AssetTagCount> SavedMercIndex = UMerchandise::AssetMercIndex;
};

} // namespace

TEST_F(BundledPoliticsTest, Structures) {
    // Exactly one city, so the city check passes in the social modes too.
    USettings::rulSocialMode = 2;
    TMerchandises merchandises(Module + "/GameData/Merchandises");
    TStrucDefs defs(Module + "/GameData/Structures");
    ExpectNoFault();
    ASSERT_EQ(defs.Count(), 11);
    for (int32_t uid = 0; uid < defs.Count(); ++uid)
        EXPECT_EQ(defs.Get(uid)->UID, uid);
    EXPECT_EQ(defs.GetCity()->Name, "City");
    EXPECT_EQ(defs.GetCity()->MaxLevel, 10);
    EXPECT_EQ(defs.GetSpecOpStruc(3)->Name, "Fort");
    EXPECT_EQ(defs.GetSpecOpStruc(4)->Name, "Depot");
    EXPECT_EQ(defs.GetFirstDepot()->Name, "Depot");
    EXPECT_TRUE(defs.Get(3)->IsHarbor);
    EXPECT_EQ(defs.GetByAttribute("*Railroad1*")->Name, "Rail Station");
    EXPECT_TRUE(defs.Get(7)->IsCityScape);
    EXPECT_EQ(defs.GetByAttribute("*Is_Canal*")->Name, "Canal");
    // The trading post of the tribal lands wins the people over and barters.
    EXPECT_EQ(defs.Get(9)->Name, "Trading Post");
    EXPECT_EQ(defs.Get(9)->ColCPChgTurn, 20);
    EXPECT_EQ(defs.Get(9)->ColCPChgCap, 50);
    EXPECT_EQ(defs.Get(9)->ColTradePost, 30);
    // Harbour works raise the harbour once built and leave nothing behind.
    EXPECT_EQ(defs.Get(10)->Name, "Harbour Works");
    EXPECT_EQ(defs.Get(10)->GetAttributeText("*LevelUp*", 1), "*NavalRepair*");
    EXPECT_FALSE(defs.Get(10)->HasAttribute("*NavalRepair*"));
    // Production sites may stand several to a region and be captured.
    for (int32_t uid : {4, 5}) {
        EXPECT_EQ(defs.Get(uid)->Kind, skProdSite);
        EXPECT_FALSE(defs.Get(uid)->IsExclusive);
        EXPECT_TRUE(defs.Get(uid)->PillagerCanCapture);
    }
    // Every good a structure makes or takes is a merchandise of the module.
    for (int32_t uid = 0; uid < defs.Count(); ++uid) {
        TDoubleList made, taken;
        defs.Get(uid)->GetProductionList(made);
        defs.Get(uid)->GetWantList(taken);
        for (const TDoubleList* list : {&made, &taken})
            for (int32_t i = 0; i < list->GetCount(); ++i) {
                const int32_t merc = list->Keys.GetValue(i);
                EXPECT_TRUE(merc >= 0 && merc < merchandises.Count()) << defs.Get(uid)->Name << " " << merc;
            }
    }
    // The "Inp_" keys are what a structure works up, the "Out_" keys what it
    // yields: the ironworks turn money and coal into steel, the farms
    // livestock into grain and more livestock.
    const auto names = [&merchandises](const TDoubleList& list) {
        std::string text;
        for (int32_t i = 0; i < list.GetCount(); ++i) text += merchandises.Get(list.Keys.GetValue(i))->Name + " ";
        return text;
    };
    TDoubleList list;
    defs.Get(4)->GetProductionList(list);
    EXPECT_EQ(names(list), "Money Coal ");
    defs.Get(4)->GetWantList(list);
    EXPECT_EQ(names(list), "Steel ");
    defs.Get(5)->GetProductionList(list);
    EXPECT_EQ(names(list), "Livestock ");
    defs.Get(5)->GetWantList(list);
    EXPECT_EQ(names(list), "Grain Livestock ");
    EXPECT_TRUE(UFileParser::AliasNameHoldsBlanks);
}

TEST_F(BundledPoliticsTest, Factions) {
    TFactionDefs defs(Module + "/GameData/Factions");
    ExpectNoFault();
    std::string tags;
    for (int32_t uid = 0; uid < defs.Count(); ++uid)
        tags += defs.Get(uid)->FactionTag + " ";
    EXPECT_EQ(tags, "AAA BBB CCC KLD CMN REB NON ");
    EXPECT_EQ(defs.CommonFactionDef, defs.GetByTag("CMN"));
    EXPECT_EQ(defs.GetByFileID("BOR", false), defs.GetByTag("BBB"));
    EXPECT_EQ(defs.GetByFileID("BOR", true), nullptr);
    EXPECT_EQ(defs.GetByTag("KLD")->Kind, 3); // tribal
    EXPECT_TRUE(defs.GetByTag("AAA")->IsMajor);
    EXPECT_FALSE(defs.GetByTag("CCC")->IsMajor);
    EXPECT_EQ(defs.GetByTag("AAA")->GetGHQCount(), 2);
    EXPECT_EQ(defs.GetByTag("AAA")->Color, 0xFFA04628u); // $ColorAAA
}

TEST_F(BundledPoliticsTest, RulersAreReadUnderAnAdvancedDiplomacyMode) {
    // The module plays mode 1, where no ruler is read; its rulers serve the
    // advanced modes.
    USettings::rulDiplomacyMode = 2;
    TFactionDefs factions(Module + "/GameData/Factions");
    TRulerDefList rulers(Module + "/GameData/Rulers102", nullptr);
    ExpectNoFault();
    ASSERT_EQ(rulers.Count(), 8);
    // Each major has an inactive successor, Borovia an active candidate for
    // its consulate; the generic holders of empty offices are active.
    struct Expected {
        const char* Tag;
        int32_t Count, Active;
    } const expected[] = {{"AAA", 3, 2}, {"BBB", 3, 2}, {"CCC", 1, 1}, {"KLD", 1, 1}};
    for (const Expected& e : expected) {
        int32_t count = 0, active = 0;
        for (int32_t i = 0; i < rulers.Count(); ++i) {
            if (rulers.Get(i)->FactionTag != e.Tag) continue;
            ++count;
            active += rulers.Get(i)->IsActive;
        }
        EXPECT_EQ(count, e.Count) << e.Tag;
        EXPECT_EQ(active, e.Active) << e.Tag;
    }
    for (const char* generic : {"*GenericRulerMajor*", "*GenericRulerMinor*", "*GenericRulerTribal*", "*GenericPMVMajor*"}) {
        int32_t holders = 0;
        for (int32_t i = 0; i < rulers.Count(); ++i) holders += rulers.Get(i)->HasAttribute(generic) ? 1 : 0;
        EXPECT_GE(holders, 1) << generic;
    }
    for (int32_t i = 0; i < rulers.Count(); ++i) {
        EXPECT_NE(factions.GetByTag(rulers.Get(i)->FactionTag), nullptr);
        EXPECT_LE(rulers.Get(i)->GetImperialism(), 9);
    }
}

TEST_F(BundledPoliticsTest, AIAgentsEthnicGroupsReligionsAndAttributes) {
    TAIAgentDefs agents(Module + "/GameData/AI");
    TEthnics ethnics(Module + "/GameData/Ethnics");
    TReligions religions(Module + "/GameData/Religions");
    TFacAttribDefs attributes(Module + "/GameData/FacAttribs", nullptr);
    TFacAttribsOverrides overrides(Module + "/GameData/FacAttOverride", nullptr);
    ExpectNoFault();
    EXPECT_GE(agents.Count(), 3);
    for (int32_t i = 1; i < agents.Count(); ++i)
        EXPECT_EQ(agents.Get(i)->KindClass, 0);
    EXPECT_EQ(ethnics.Count(), 2);
    EXPECT_EQ(religions.Count(), 2);
    EXPECT_NE(ethnics.Get(1)->Color, 0u);
    // The organisation levels of the nations' kinds and a government that
    // elects its ruler.
    for (int32_t level : {1, 2, 3})
        EXPECT_NE(attributes.GetByKindAndSubType(120, level), nullptr) << level;
    ASSERT_NE(attributes.GetByKindAndSubType(30, 3), nullptr);
    EXPECT_GT(attributes.GetByKindAndSubType(30, 3)->ElectionRuler, 0);
    ASSERT_EQ(overrides.Count(), 1);
    EXPECT_NE(attributes.GetByKindAndSubType(overrides.Get(0)->Kind, overrides.Get(0)->Value), nullptr);
}
