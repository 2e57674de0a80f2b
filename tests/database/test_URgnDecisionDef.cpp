// Region decision definitions: every key with its conversion, the defaults,
// the description, the tutorial rule, the pictures and sounds, the look-ups
// by kind and attribute, and what the script trigger hands the engine.
#include "DbTest.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "database/UFactionDef.h"
#include "database/UMediaCatalog.h"
#include "database/URgnDecisionDef.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "shell/UMediaLibrarian.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

// The description keys with the number of values each takes.
const std::map<std::string, int> DescriptionKeys = {
    {"AssetsCostHeader", 0}, {"AssetsCostRelative", 0}, {"EffectsHeader", 0}, {"LoyAreaCost", 1},
    {"LoyRegionCost", 1}, {"MCAreaCost", 1}, {"MCRegionCost", 1}, {"SpecialChangeOwn", 0},
    {"SpecialChangeEnemy", 0}, {"SpecialChangeEveryone", 0}, {"Structure", 1}, {"Explore", 0}, {"Pillage", 0},
    {"Prospect", 1}, {"CPChange", 2}, {"Revolt", 1}, {"RevoltBaseChange", 2}, {"DevChange", 1},
    {"TransportChange", 1}, {"PopSameRepartitionChange", 1}, {"PopAlterRepartitionChange", 1},
    {"ColStatusChange", 1}, {"ColStatusOtherChange", 1}, {"CrisisTrigger", 1}, {"TriggerScript", 1},
    {"AssetsHeader", 0}, {"AssetsRelative", 0}, {"MCAreaChange", 1}, {"MCRegionChange", 1},
    {"LoyAreaChange", 1}, {"LoyRegionChange", 1}, {"ConstraintsHeader", 0}, {"Duration", 1}, {"Postponed", 1},
    {"Continuous", 1}, {"DecayRate", 1}, {"Abortable", 0}, {"RemoveFP", 0}, {"OwnerKind", 1},
    {"ConstraintFamily", 1}, {"ConstraintFamilyAdj", 1}, {"ConstraintAttrib", 2}, {"ConstraintAttribAdj", 2},
    {"ConstraintHeadRegion", 0}, {"ConstraintCapital", 0}, {"ConstraintColonialCapital", 0},
    {"ConstraintOwnRegion", 0}, {"ConstraintNotOwnRegion", 0}, {"ConstraintRevolt", 0}, {"AllowNotLand", 0},
    {"ConstraintWater", 0}, {"ConstraintNotPillage", 0}, {"ConstraintOwnRGDAttrib", 1},
    {"ConstraintOtherRGDAttrib", 1}, {"ConstraintOwnNotRGDAttrib", 1}, {"ConstraintOtherNotRGDAttrib", 1},
    {"ConstraintNeedThisStrucAttribAny", 1}, {"ConstraintColStatus", 2}, {"ConstraintOthColStatus", 1},
    {"ConstraintSpecificRegion", 1}, {"ConstraintSpecificArea", 1}, {"ConstraintMC", 2},
    {"ConstraintLoyalty", 2}, {"ConstraintCP", 2}, {"ConstraintDev", 2}, {"ConstraintTransport", 2},
    {"ConstraintMinCity", 1}, {"ConstraintMaxCity", 1}, {"ConstraintAvgCP", 1}, {"ConstraintTerrain", 0},
    {"ConstraintNoUnknownRes", 1}};

// The description of an all-default decision: the two headers and the
// one-shot duration line.
const std::string DefaultDescription = "\xA7[EffectsHeader]\xA7[ConstraintsHeader][Continuous 1]";

// A picture library that knows a fixed set of names.
class TFixedCatalog : public TMediaCatalog {
public:
    std::set<std::string> Names;
    bool KnowsPicture(const std::string& name) override { return Names.count(name) > 0; }
};

class RgnDecisionTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ClearLog();
    }
    void TearDown() override {
        UGameSim::GameSim = nullptr;
        UMediaCatalog::Catalog = nullptr;
        for (auto& [text, saved] : SavedTexts)
            *text = saved;
        DbTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("RgnDecisions/" + name, content);
    }
    // Writes one decision file per text, UIDs 0, 1 ... in order, and loads them.
    TRgnDecisionDefs& Load(const std::vector<std::string>& bodies) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            std::string name = std::to_string(1000 + i).substr(1) + ".rgd"; // listing order is UID order
            Write(name, "UID = " + std::to_string(i) + "\r\nName = Decision" + std::to_string(i) + "\r\n" + bodies[i]);
        }
        Defs = std::make_unique<TRgnDecisionDefs>(Dir.File("RgnDecisions"), &World);
        return *Defs;
    }
    // Every description key shows its short name and values: "[MaxCity 5]".
    void DefineTexts() {
        for (const auto& [key, values] : DescriptionKeys) {
            std::string text = "[" + key;
            for (int i = 0; i < values; ++i)
                text += " \xA4";
            TFileParser::AddAlias("strRGD" + key, text + "]");
        }
        SetText(ULocalTexts::strUnknown, "Unknown");
        SetText(ULocalTexts::strMoney, "Crown");
        SetText(ULocalTexts::strMoneys, "Crowns");
        SetText(ULocalTexts::strSteel, "Steel");
        SetText(ULocalTexts::strSteels, "Steel");
        SetText(ULocalTexts::strColTypeWild, "Wild");
        SetText(ULocalTexts::strColTypeUnclaimed, "Unclaimed");
        SetText(ULocalTexts::strColTypeColony, "Colony of");
        SetText(ULocalTexts::strNoNetwork, "No roads");
        SetText(ULocalTexts::strRoad, "Roads");
    }
    void SetText(std::string& text, const std::string& value) {
        SavedTexts.emplace_back(&text, text);
        text = value;
    }

    TGameSim World;
    std::unique_ptr<TRgnDecisionDefs> Defs;

private:
    std::vector<std::pair<std::string*, std::string>> SavedTexts;
};

} // namespace

TEST_F(RgnDecisionTest, AFileWithOnlyUIDAndNameTakesTheDefaults) {
    const TRgnDecisionDef& d = *Load({""}).Get(0);
    EXPECT_EQ(d.Name, "Decision0");
    EXPECT_EQ(d.Kind, -1);
    EXPECT_EQ(d.SubType, INT32_MIN);
    EXPECT_EQ(d.ShortName, "");
    EXPECT_TRUE(d.MustBeLand);
    EXPECT_TRUE(d.Effect_IsOneShot);
    EXPECT_EQ(d.Duration, 1);
    EXPECT_EQ(d.BaseSuccess, 100);
    EXPECT_EQ(d.MustHaveNumQualify, 1);
    EXPECT_EQ(d.MaxCP, 101);
    EXPECT_EQ(d.CityMaxLevel, 999);
    EXPECT_EQ(d.MinMustHaveThisColAreaSelf, -6);
    EXPECT_EQ(d.MaxMustHaveThisColAreaSelf, 7);
    EXPECT_EQ(d.ExcludeThisColAreaStatusOther, 7);
    EXPECT_EQ(d.MustBeThisTerrain, -1);
    EXPECT_EQ(d.Effect_StartStructure, -1);
    EXPECT_EQ(d.Effect_CPCap, 100);
    EXPECT_EQ(d.Effect_TrsptLevelCap, 4);
    EXPECT_EQ(d.Effect_EduCap, 100);
    // No costs and no gains.
    const TAssetRec none;
    EXPECT_EQ(d.InputAbs, none);
    EXPECT_EQ(d.InputRel, none);
    EXPECT_EQ(d.OutputAbs, none);
    EXPECT_EQ(d.OutputRel, none);
    EXPECT_EQ(d.SpecialInputCost_Loyalty, 0);
    EXPECT_EQ(d.SpecialOutputGain_Control, 0);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(0, {"TRgnDecisionDefs.LoadFromFile ", "1",
                                                       " Region Decisions loaded, from ", "1",
                                                       " Decisions files."})});
}

TEST_F(RgnDecisionTest, EveryKeyIsRead) {
    using D = TRgnDecisionDef;
    const std::vector<std::pair<const char*, std::string D::*>> texts = {
        {"ShortName", &D::ShortName},
        {"Text", &D::Text},
        {"ImageMap", &D::ImageMap},
        {"ImagePanel", &D::ImagePanel},
        {"Attributes", &D::Attributes},
        {"SoundsPlayed", &D::SoundsPlayed},
        {"MustHaveInThisSUAttrib", &D::MustHaveInThisSUAttrib},
        {"MustHaveAdjThisSUAttrib", &D::MustHaveAdjThisSUAttrib},
        {"MustHaveInThisSUFamily", &D::MustHaveInThisSUFamily},
        {"MustHaveAdjThisSUFamily", &D::MustHaveAdjThisSUFamily},
        {"NeedThisAttribSelf", &D::NeedThisAttribSelf},
        {"NeedThisAttribOther", &D::NeedThisAttribOther},
        {"ExcludeThisAttribSelf", &D::ExcludeThisAttribSelf},
        {"ExcludeThisAttribOther", &D::ExcludeThisAttribOther},
        {"NeedThisStrucAttribAny", &D::NeedThisStrucAttribAny},
        {"Effect_ScriptFileName", &D::Effect_ScriptFileName},
        {"Effect_ScriptName", &D::Effect_ScriptName},
        {"Effect_Str_CPChange", &D::Effect_Str_CPChange},
        {"Effect_Str_RevealUnknown", &D::Effect_Str_RevealUnknown},
        {"Effect_Str_RevoltTrigger", &D::Effect_Str_RevoltTrigger},
        {"Effect_Str_ResDiscover", &D::Effect_Str_ResDiscover},
        {"Effect_Str_DevLevelChg", &D::Effect_Str_DevLevelChg},
        {"Effect_Str_TrsptLevelChg", &D::Effect_Str_TrsptLevelChg},
        {"Effect_Str_LocalPopChg", &D::Effect_Str_LocalPopChg},
        {"Effect_Str_PopAsNatChg", &D::Effect_Str_PopAsNatChg},
        {"Effect_Str_StartStructure", &D::Effect_Str_StartStructure},
        {"Effect_Str_RiseOwnStatus", &D::Effect_Str_RiseOwnStatus},
        {"Effect_Str_LowerOthStatus", &D::Effect_Str_LowerOthStatus},
        {"Effect_Str_Crisis", &D::Effect_Str_Crisis},
        {"Effect_Str_Initiate", &D::Effect_Str_Initiate},
        {"Effect_Str_Success", &D::Effect_Str_Success},
        {"Effect_Str_Ongoing", &D::Effect_Str_Ongoing}};
    const std::vector<std::pair<const char*, int32_t D::*>> integers = {
        {"Kind", &D::Kind},
        {"SubType", &D::SubType},
        {"BaseSuccess", &D::BaseSuccess},
        {"Duration", &D::Duration},
        {"MustHaveNumQualify", &D::MustHaveNumQualify},
        {"MinControl", &D::MinControl},
        {"MaxControl", &D::MaxControl},
        {"MinLoyalty", &D::MinLoyalty},
        {"MaxLoyalty", &D::MaxLoyalty},
        {"MinCP", &D::MinCP},
        {"MaxCP", &D::MaxCP},
        {"DevLevelMin", &D::DevLevelMin},
        {"DevLevelCap", &D::DevLevelCap},
        {"TrsptLevelMin", &D::TrsptLevelMin},
        {"TrsptLevelMax", &D::TrsptLevelMax},
        {"CityMaxLevel", &D::CityMaxLevel},
        {"CityMinLevel", &D::CityMinLevel},
        {"AvgCPColonialArea", &D::AvgCPColonialArea},
        {"OwnerMustBeThisKind", &D::OwnerMustBeThisKind},
        {"MinMustHaveThisColAreaSelf", &D::MinMustHaveThisColAreaSelf},
        {"MaxMustHaveThisColAreaSelf", &D::MaxMustHaveThisColAreaSelf},
        {"ExcludeThisColAreaStatusOther", &D::ExcludeThisColAreaStatusOther},
        {"MustBeThisRgnUID", &D::MustBeThisRgnUID},
        {"MustBeThisAreaUID", &D::MustBeThisAreaUID},
        {"MustBeThisTerrain", &D::MustBeThisTerrain},
        {"SpecialInputCost_Loyalty", &D::SpecialInputCost_Loyalty},
        {"SpecialInputCost_Control", &D::SpecialInputCost_Control},
        {"SpecialInputCost_OwnKind", &D::SpecialInputCost_OwnKind},
        {"BaseDecay", &D::BaseDecay},
        {"Effect_CPChange", &D::Effect_CPChange},
        {"Effect_CPCap", &D::Effect_CPCap},
        {"Effect_ResDiscoverChance", &D::Effect_ResDiscoverChance},
        {"Effect_RevoltTriggerChance", &D::Effect_RevoltTriggerChance},
        {"Effect_RevoltRiskMod", &D::Effect_RevoltRiskMod},
        {"Effect_RevoltRiskModMin", &D::Effect_RevoltRiskModMin},
        {"Effect_DevLevelMod", &D::Effect_DevLevelMod},
        {"Effect_TrsptLevelMod", &D::Effect_TrsptLevelMod},
        {"Effect_TrsptLevelCap", &D::Effect_TrsptLevelCap},
        {"Effect_ChangeLocalPop", &D::Effect_ChangeLocalPop},
        {"Effect_ChangePopAsNat", &D::Effect_ChangePopAsNat},
        {"Effect_StartStructure", &D::Effect_StartStructure},
        {"Effect_RiseOwnColStatusTo", &D::Effect_RiseOwnColStatusTo},
        {"Effect_LowerOthColStatusTo", &D::Effect_LowerOthColStatusTo},
        {"Effect_Crisis", &D::Effect_Crisis},
        {"Effect_EduMod", &D::Effect_EduMod},
        {"Effect_EduCap", &D::Effect_EduCap},
        {"RelBaseFlatValue", &D::RelBaseFlatValue},
        {"SpecialOutputGain_Loyalty", &D::SpecialOutputGain_Loyalty},
        {"SpecialOutputGain_Control", &D::SpecialOutputGain_Control},
        {"SpecialOutputGain_OwnKind", &D::SpecialOutputGain_OwnKind}};
    const std::vector<std::pair<const char*, bool D::*>> flags = {
        {"MustBeHeadOfMidHierarchy", &D::MustBeHeadOfMidHierarchy},
        {"MustBeHeadOfHighHierarchy", &D::MustBeHeadOfHighHierarchy},
        {"MustBeCapital", &D::MustBeCapital},
        {"MustBeColCapital", &D::MustBeColCapital},
        {"MustBeOwnedRegion", &D::MustBeOwnedRegion},
        {"MustNotBeOwnedRegion", &D::MustNotBeOwnedRegion},
        {"MustBeWater", &D::MustBeWater},
        {"MustNotBePillaged", &D::MustNotBePillaged},
        {"MustBeUnderRevolt", &D::MustBeUnderRevolt},
        {"SpecialInputCost_OnArea", &D::SpecialInputCost_OnArea},
        {"CanAbortPostRequest", &D::CanAbortPostRequest},
        {"Effect_PostponeEnd", &D::Effect_PostponeEnd},
        {"Effect_RemoveFromFP", &D::Effect_RemoveFromFP},
        {"Effect_RevealUnknownRgn", &D::Effect_RevealUnknownRgn},
        {"Effect_Pillage", &D::Effect_Pillage},
        {"RelBaseOwnRgnCityLevel", &D::RelBaseOwnRgnCityLevel},
        {"RelBaseOwnAreaCityLevel", &D::RelBaseOwnAreaCityLevel},
        {"RelBaseUseLoyCoeff", &D::RelBaseUseLoyCoeff},
        {"SpecialOutputGain_OnArea", &D::SpecialOutputGain_OnArea}};
    const char* const assetNames[] = {"Money",     "Capital", "Steel",  "Coal",     "Mfg",       "Minerals",
                                      "Rare",      "Oil",     "Inflation", "Diplomat", "Morale", "VP",
                                      "Conscript", "Officer", "WarSupply", "EngagementPts", "ForeignEntry"};
    const int32_t assetFields[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21, 22};
    const char* const families[] = {"Inp_Abs_", "Inp_Rel_", "Out_Abs_", "Out_Rel_"};

    // Every key with a value of its own (texts: the key's name; integers:
    // 1, 2, 3 ... in table order; flags: 1; the two default-true flags: 0).
    std::string body;
    for (const auto& [key, field] : texts)
        body += std::string(key) + " = v" + key + "\r\n";
    for (size_t i = 0; i < integers.size(); ++i)
        body += std::string(integers[i].first) + " = " + std::to_string(i + 1) + "\r\n";
    for (const auto& [key, field] : flags)
        body += std::string(key) + " = 1\r\n";
    body += "MustBeLand = 0\r\nEffect_IsOneShot = 0\r\n";
    for (int f = 0; f < 4; ++f)
        for (int a = 0; a < 17; ++a)
            body += families[f] + std::string(assetNames[a]) + " = " + std::to_string(100 * (f + 1) + a) + "\r\n";
    const TRgnDecisionDef& d = *Load({body}).Get(0);

    for (const auto& [key, field] : texts)
        EXPECT_EQ(d.*field, std::string("v") + key) << key;
    for (size_t i = 0; i < integers.size(); ++i)
        EXPECT_EQ(d.*(integers[i].second), int32_t(i + 1)) << integers[i].first;
    for (const auto& [key, field] : flags)
        EXPECT_TRUE(d.*field) << key;
    EXPECT_FALSE(d.MustBeLand);
    EXPECT_FALSE(d.Effect_IsOneShot);
    const TAssetRec* records[] = {&d.InputAbs, &d.InputRel, &d.OutputAbs, &d.OutputRel};
    for (int f = 0; f < 4; ++f) {
        TAssetRec expected;
        for (int a = 0; a < 17; ++a)
            expected[assetFields[a]] = 100 * (f + 1) + a;
        EXPECT_EQ(*records[f], expected) << families[f];
    }
}

TEST_F(RgnDecisionTest, ConversionsOfBoundedAndBadValues) {
    using D = TRgnDecisionDef;
    struct Case {
        const char* Lines;
        std::function<int64_t(const D&)> Get;
        int64_t Expected;
    };
    const Case cases[] = {
        {"Duration = 0", [](const D& d) { return d.Duration; }, 1},
        {"Duration = -3", [](const D& d) { return d.Duration; }, 1},
        {"Duration = long", [](const D& d) { return d.Duration; }, 1},
        {"MustHaveNumQualify = 0", [](const D& d) { return d.MustHaveNumQualify; }, 1},
        {"Effect_ResDiscoverChance = 250", [](const D& d) { return d.Effect_ResDiscoverChance; }, 100},
        {"Effect_RevoltTriggerChance = 101", [](const D& d) { return d.Effect_RevoltTriggerChance; }, 100},
        {"BaseSuccess = sure", [](const D& d) { return d.BaseSuccess; }, 100},
        {"MaxCP = lots", [](const D& d) { return d.MaxCP; }, 101},
        {"Kind = x", [](const D& d) { return d.Kind; }, -1},
        {"SubType = ", [](const D& d) { return d.SubType; }, INT32_MIN},
        // Flags: the integer 1 alone is true.
        {"MustBeCapital = 2", [](const D& d) { return d.MustBeCapital; }, 0},
        {"MustBeCapital = yes", [](const D& d) { return d.MustBeCapital; }, 0},
        {"MustBeUnderRevolt = 1", [](const D& d) { return d.MustBeUnderRevolt; }, 1},
        {"MustBeLand = 2", [](const D& d) { return d.MustBeLand; }, 0},
        // Asset values: a present value that is no integer, empty included.
        {"Inp_Abs_Money = many", [](const D& d) { return d.InputAbs[astMoney]; }, INT32_MIN},
        {"Out_Rel_Coal = ", [](const D& d) { return d.OutputRel[astCoal]; }, INT32_MIN},
        {"SpecialInputCost_Loyalty = x", [](const D& d) { return d.SpecialInputCost_Loyalty; }, INT32_MIN},
        {"RelBaseFlatValue = ", [](const D& d) { return d.RelBaseFlatValue; }, INT32_MIN},
        // Victory points under their older name when the file lacks "VP".
        {"Inp_Abs_Prestige = 4", [](const D& d) { return d.InputAbs[astVP]; }, 4},
        {"Out_Rel_VP = 2\r\nOut_Rel_Prestige = 4", [](const D& d) { return d.OutputRel[astVP]; }, 2},
        {"Out_Abs_VP = \r\nOut_Abs_Prestige = 4", [](const D& d) { return d.OutputAbs[astVP]; }, INT32_MIN},
    };
    std::vector<std::string> bodies;
    for (const Case& c : cases)
        bodies.push_back(std::string(c.Lines) + "\r\n");
    const TRgnDecisionDefs& defs = Load(bodies);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].Get(*defs.Get(int32_t(i))), cases[i].Expected) << cases[i].Lines;
    // Nothing of this is logged.
    const std::string n = std::to_string(std::size(cases));
    EXPECT_EQ(Log(), std::vector<std::string>{Line(0, {"TRgnDecisionDefs.LoadFromFile ", n,
                                                       " Region Decisions loaded, from ", n, " Decisions files."})});
}

TEST_F(RgnDecisionTest, DescriptionOfSingleFeatures) {
    DefineTexts();
    TFileParser::AddAlias("evtRally", "Rally the militia");
    const std::string s = "\xA7";
    const std::string effects = s + "[EffectsHeader]";
    const std::string constraints = s + "[ConstraintsHeader][Continuous 1]";
    struct Case {
        const char* Lines;
        std::string Expected;
    };
    const Case cases[] = {
        {"", DefaultDescription},
        {"CityMaxLevel = 999\r\nCityMinLevel = 0", DefaultDescription},
        {"CityMaxLevel = 5", DefaultDescription + "[ConstraintMaxCity 5]"},
        {"CityMinLevel = 2", DefaultDescription + "[ConstraintMinCity 2]"},
        {"MustNotBeOwnedRegion = 1", DefaultDescription + "[ConstraintNotOwnRegion]"},
        {"MustBeHeadOfMidHierarchy = 1\r\nMustBeHeadOfHighHierarchy = 1", DefaultDescription + "[ConstraintHeadRegion]"},
        {"MustBeLand = 0\r\nMustBeWater = 1", DefaultDescription + "[AllowNotLand][ConstraintWater]"},
        {"Inp_Rel_Money = 10", "[AssetsCostRelative]@10 Crowns" + s + DefaultDescription},
        {"Inp_Abs_Steel = 1\r\nOut_Abs_Money = 1",
         "[AssetsCostHeader]@1 Steel" + s + effects + "[AssetsHeader]@1 Crown" + s + constraints},
        {"Effect_IsOneShot = 0\r\nDuration = 3", effects + s + "[ConstraintsHeader][Duration 3]"},
        {"Effect_PostponeEnd = 1\r\nDuration = 2", effects + s + "[ConstraintsHeader][Postponed 2]"},
        {"SpecialInputCost_Loyalty = 10\r\nSpecialInputCost_OwnKind = 1",
         effects + "[LoyRegionCost 10][SpecialChangeEnemy]" + constraints},
        {"SpecialOutputGain_Control = 5\r\nSpecialOutputGain_OnArea = 1\r\nSpecialOutputGain_OwnKind = 3",
         effects + "[MCAreaChange 5]" + constraints},
        {"Effect_ScriptFileName = Rally.sct\r\nEffect_ScriptName = evtRally",
         effects + "[TriggerScript Rally the militia]" + constraints},
        {"Effect_ScriptName = evtRally", DefaultDescription},
        {"MaxCP = 100", DefaultDescription},
        {"MaxCP = 99", DefaultDescription + "[ConstraintCP 0 99]"},
        {"MinMustHaveThisColAreaSelf = -1", DefaultDescription + "[ConstraintColStatus Unclaimed Unknown]"},
        {"TrsptLevelMax = 2", DefaultDescription + "[ConstraintTransport No roads Roads]"},
        {"MustBeThisTerrain = 3", DefaultDescription + "[ConstraintTerrain]"},
        // A prospecting decision: the unknown-resource line names no region
        // without a terrain requirement, nor when no map is loaded.
        {"Attributes = *Prospector*", DefaultDescription + "[ConstraintNoUnknownRes ]"},
        {"Attributes = *Prospector*\r\nMustBeThisTerrain = 0",
         DefaultDescription + "[ConstraintTerrain][ConstraintNoUnknownRes ]"},
        {"Attributes = *prospector*", DefaultDescription},
    };
    std::vector<std::string> bodies;
    for (const Case& c : cases)
        bodies.push_back(std::string(c.Lines) + "\r\n");
    const TRgnDecisionDefs& defs = Load(bodies);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(defs.Get(int32_t(i))->GetDescription(), cases[i].Expected) << cases[i].Lines;
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

TEST_F(RgnDecisionTest, DescriptionInTheOrderOfItsSections) {
    DefineTexts();
    TFileParser::AddAlias("evtRally", "Rally");
    const std::string body =
        "Inp_Abs_Money = 5\r\nInp_Rel_Steel = 2\r\nSpecialInputCost_Loyalty = 3\r\nSpecialInputCost_Control = 4\r\n"
        "SpecialInputCost_OnArea = 1\r\nSpecialInputCost_OwnKind = 2\r\nEffect_StartStructure = 1\r\n"
        "Effect_RevealUnknownRgn = 1\r\nEffect_Pillage = 1\r\nEffect_ResDiscoverChance = 30\r\n"
        "Effect_CPChange = 10\r\nEffect_CPCap = 60\r\nEffect_RevoltTriggerChance = 7\r\nEffect_RevoltRiskMod = -2\r\n"
        "Effect_RevoltRiskModMin = -9\r\nEffect_DevLevelMod = 1\r\nEffect_TrsptLevelMod = 1\r\n"
        "Effect_ChangeLocalPop = 100\r\nEffect_ChangePopAsNat = 50\r\nEffect_RiseOwnColStatusTo = 2\r\n"
        "Effect_LowerOthColStatusTo = -2\r\nEffect_Crisis = 3\r\nEffect_ScriptFileName = a.sct\r\n"
        "Effect_ScriptName = evtRally\r\nOut_Abs_Money = 2\r\nOut_Rel_Money = 1\r\nSpecialOutputGain_Control = 6\r\n"
        "SpecialOutputGain_OwnKind = 0\r\nSpecialOutputGain_Loyalty = 8\r\nBaseDecay = 5\r\n"
        "CanAbortPostRequest = 1\r\nEffect_RemoveFromFP = 1\r\nOwnerMustBeThisKind = 1\r\n"
        "MustHaveInThisSUFamily = 23\r\nMustHaveAdjThisSUFamily = 52\r\nMustHaveInThisSUAttrib = *Scout*\r\n"
        "MustHaveAdjThisSUAttrib = *Guide*\r\nMustHaveNumQualify = 2\r\nMustBeCapital = 1\r\nMustBeColCapital = 1\r\n"
        "MustBeOwnedRegion = 1\r\nMustBeUnderRevolt = 1\r\nMustNotBePillaged = 1\r\nNeedThisAttribSelf = *A*\r\n"
        "NeedThisAttribOther = *B*\r\nExcludeThisAttribSelf = *C*\r\nExcludeThisAttribOther = *D*\r\n"
        "NeedThisStrucAttribAny = *E*\r\nMaxMustHaveThisColAreaSelf = 2\r\nExcludeThisColAreaStatusOther = 2\r\n"
        "MustBeThisRgnUID = 4\r\nMustBeThisAreaUID = 5\r\nMinControl = 10\r\nMinLoyalty = 20\r\nMaxLoyalty = 90\r\n"
        "MinCP = 1\r\nDevLevelMin = 2\r\nTrsptLevelMin = 0\r\nCityMinLevel = 1\r\nCityMaxLevel = 4\r\n"
        "AvgCPColonialArea = 15\r\nMustBeThisTerrain = 9\r\nAttributes = *Prospector*\r\n";
    const TRgnDecisionDef& d = *Load({body}).Get(0);
    const std::string s = "\xA7";
    // No structure, map or areas are loaded: their names are unknown.
    EXPECT_EQ(d.GetDescription(),
              "[AssetsCostHeader]@5 Crowns" + s + "[AssetsCostRelative]@2 Steel" + s + s + "[EffectsHeader]" +
                  "[LoyAreaCost 3][SpecialChangeEveryone][MCAreaCost 4][SpecialChangeEveryone]" +
                  "[Structure Unknown][Explore][Pillage][Prospect 30][CPChange 10 60][Revolt 7]" +
                  "[RevoltBaseChange -2 -9][DevChange 1][TransportChange 1][PopSameRepartitionChange 100]" +
                  "[PopAlterRepartitionChange 50][ColStatusChange Colony of][ColStatusOtherChange Wild]" +
                  "[CrisisTrigger 3][TriggerScript Rally]" + "[AssetsHeader]@2 Crowns" + s +
                  "[AssetsRelative]@1 Crown" + s + "[MCRegionChange 6][SpecialChangeOwn][LoyRegionChange 8]" +
                  "[SpecialChangeOwn]" + s + "[ConstraintsHeader][Continuous 1][DecayRate 5][Abortable][RemoveFP]" +
                  "[OwnerKind Unknown][ConstraintFamily 2][ConstraintFamilyAdj 2][ConstraintAttrib 2 *Scout*]" +
                  "[ConstraintAttribAdj 2 *Guide*][ConstraintCapital][ConstraintColonialCapital]" +
                  "[ConstraintOwnRegion][ConstraintRevolt][ConstraintNotPillage][ConstraintOwnRGDAttrib *A*]" +
                  "[ConstraintOtherRGDAttrib *B*][ConstraintOwnNotRGDAttrib *C*][ConstraintOtherNotRGDAttrib *D*]" +
                  "[ConstraintNeedThisStrucAttribAny *E*][ConstraintColStatus Unknown Colony of]" +
                  "[ConstraintOthColStatus Colony of][ConstraintSpecificRegion Unknown]" +
                  "[ConstraintSpecificArea Unknown][ConstraintMC 10 100][ConstraintLoyalty 20 90]" +
                  "[ConstraintCP 1 101][ConstraintDev 2 100][ConstraintMinCity 1][ConstraintMaxCity 4]" +
                  "[ConstraintAvgCP 15][ConstraintTerrain][ConstraintNoUnknownRes ]");
}

TEST_F(RgnDecisionTest, ATutorialMakesEveryDecisionSureAndShort) {
    DefineTexts();
    const TRgnDecisionDefs& defs = Load({"BaseSuccess = 40\r\nDuration = 6\r\nEffect_IsOneShot = 0\r\n", ""});
    const TRgnDecisionDef& d = *defs.Get(0);
    EXPECT_EQ(d.GetBaseSuccess(), 40);
    EXPECT_EQ(d.GetDuration(), 6);
    UGameSim::GameSim = &World;
    EXPECT_EQ(d.GetDuration(), 6);
    World.TutorialScenario = true;
    EXPECT_EQ(d.GetBaseSuccess(), 100);
    EXPECT_EQ(d.GetDuration(), 1);
    EXPECT_EQ(d.GetDescription(), "\xA7[EffectsHeader]\xA7[ConstraintsHeader][Duration 1]");
    EXPECT_EQ(defs.Get(1)->GetDescription(), DefaultDescription);
}

TEST_F(RgnDecisionTest, RandomSound) {
    const TRgnDecisionDefs& defs =
        Load({"", "SoundsPlayed = Drums.wav\r\n", "SoundsPlayed = Drums.wav|Bugle.wav|Cheer.wav\r\n"});
    std::string sound = "before";
    defs.Get(0)->GetRandomSound(sound);
    EXPECT_EQ(sound, "before");
    defs.Get(1)->GetRandomSound(sound);
    EXPECT_EQ(sound, "Drums.wav");
    // Roll k of 3 gives field k.
    const char* const fields[] = {"Drums.wav", "Bugle.wav", "Cheer.wav"};
    std::set<std::string> heard;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        UGlobProc::RandSeed(seed);
        const int32_t roll = UGlobProc::Dice(3);
        UGlobProc::RandSeed(seed);
        defs.Get(2)->GetRandomSound(sound);
        EXPECT_EQ(sound, fields[roll - 1]);
        heard.insert(sound);
    }
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(RgnDecisionTest, LargePanelPictureWhenTheLibraryHasIt) {
    const TRgnDecisionDefs& defs =
        Load({"ImagePanel = Prospect.v2.png\r\n", "ImagePanel = Survey.png\r\n", "ImagePanel = Rally\r\n"});
    EXPECT_EQ(defs.Get(0)->GetImagePanel(), "Prospect.v2.png");
    // Without a picture library no picture is known.
    EXPECT_EQ(defs.Get(0)->GetLargeImagePanel(), "NothingBitmap");
    TFixedCatalog catalog;
    catalog.Names = {"LG_Prospect.v2", "LG_Rally"};
    UMediaCatalog::Catalog = &catalog;
    EXPECT_EQ(defs.Get(0)->GetLargeImagePanel(), "LG_Prospect.v2");
    EXPECT_EQ(defs.Get(1)->GetLargeImagePanel(), "NothingBitmap");
    EXPECT_EQ(defs.Get(2)->GetLargeImagePanel(), "LG_Rally");
}

TEST_F(RgnDecisionTest, TheMediaLibrarianAnswersQuietly) {
    Dir.Write("Graphics/Panels/LG_Survey.png", "not read");
    const TRgnDecisionDefs& defs = Load({"ImagePanel = Survey.png\r\n", "ImagePanel = Unknown.png\r\n"});
    {
        TMediaLibrarian librarian(Dir.File("Graphics"));
        ClearLog();
        EXPECT_EQ(defs.Get(0)->GetLargeImagePanel(), "LG_Survey");
        EXPECT_EQ(defs.Get(1)->GetLargeImagePanel(), "NothingBitmap");
        EXPECT_EQ(Log(), std::vector<std::string>{}); // an unknown picture is not reported
    }
    EXPECT_EQ(UMediaCatalog::Catalog, nullptr);
    EXPECT_EQ(defs.Get(0)->GetLargeImagePanel(), "NothingBitmap");
}

TEST_F(RgnDecisionTest, LookUpsByKindAndAttribute) {
    const TRgnDecisionDefs& defs = Load({"Kind = 2\r\nAttributes = *Settle*\r\n", "Kind = 1\r\n",
                                         "Kind = 2\r\nAttributes = *Prospector*|*Settle*\r\n"});
    TIntList list;
    list.AddValue(99);
    defs.GetListByKind(2, &list);
    EXPECT_EQ(list.ToFieldText(), "0|2|");
    defs.GetListByKind(5, &list);
    EXPECT_EQ(list.Count(), 0);
    defs.GetListByKind(1, nullptr); // nothing to fill
    struct Case {
        const char* Text;
        int32_t Index;
    };
    const Case cases[] = {{"*Settle*", 0}, {"*Prospector*", 2}, {"Prospect", 2}, {"*settle*", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(defs.GetFirstByAttribute(c.Text), c.Index) << c.Text;
}

TEST_F(RgnDecisionTest, WhatTheScriptTriggerHandsTheEngine) {
    const TRgnDecisionDef& d = *Load({"Effect_ScriptFileName = Rally.sct\r\nEffect_ScriptName = evtRally\r\n"}).Get(0);
    Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Avalon\r\nFactionTag = AAA\r\n");
    TFactionDefs factionDefs(Dir.File("Factions"));
    UFactionDef::FactionDefs = &factionDefs;
    TGameSim world;
    const std::unique_ptr<TFaction> made = TFaction::Create(world.Factions(), 0);
    const TFaction& faction = *made;
    TStringList tags, values;
    tags.Add("old");
    TRgnDecisionDef::GetScriptTags(faction, tags, values);
    ASSERT_EQ(tags.Count(), 2);
    ASSERT_EQ(values.Count(), 2);
    EXPECT_EQ(tags.Get(0) + " " + tags.Get(1), "*FacTag* XXX");
    EXPECT_EQ(values.Get(0) + " " + values.Get(1), "AAA AAA");
    EXPECT_EQ(d.GetScriptReportName(faction), UGlobVar::ResSctReportFile + "/AAA_Decision0");
    UFactionDef::FactionDefs = nullptr;
}
