// The localised names of codes and the text of an asset record. Each fixed
// text entry holds its own key here, so a result names the entries it used.
#include "core/UFileParser.h"
#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

using namespace ULocalize;

namespace {

class CodeNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        USettings::ResetToDefaults();
        TFileParser::Release();
        for (const auto& entry : ULocalTexts::FixedTexts())
            *entry.Text = entry.Key;
    }
    void TearDown() override {
        USettings::ResetToDefaults();
        TFileParser::Release();
        ULocalTexts::ClearAll();
    }
};

TEST_F(CodeNamesTest, EachCodeHasItsText) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {GetUnitTypeName(0), "strRegularType"},
        {GetUnitTypeName(6), "strShipType"},
        {GetUnitTypeName(7), "strUnknown"},
        {GetMoveTypeName(0), "strMoveSkirm"},
        {GetMoveTypeName(11), "strMoveLitHorse"},
        {GetMoveTypeName(13), "strTracked"},
        {GetMoveTypeName(-1), "strUnknown"},
        {GetPostureName(1), "strPostureAgressive"},
        {GetPostureName(4), "strUnknown"},
        {GetROEName(true, 0), "strROEOff1"},
        {GetROEName(true, 2), "strROEOff3"},
        {GetROEName(true, 7), "strROEOff4"},
        {GetROEName(false, -1), "strROEDef4"},
        {GetROEName(false, 1), "strROEDef2"},
        {GetCivLevelName(3), "strCivLevelCivRoad"},
        {GetCivLevelName(4), "strUnknown"},
        {GetColonialTypeName(-3), "strColTypeUnknown"},
        {GetColonialTypeName(2), "strColTypeColony"},
        {GetColonialTypeName(6), "strColTypeNational"},
        {GetColonialTypeName(7), "strUnknown"},
        {GetNetworkName(5), "strMajorRoad"},
        {GetNetworkName(131), "strRailRoadDestroy"},
        {GetNetworkName(132), "strDRailRoadDestroy"},
        {GetNetworkName(6), "strUnknown"},
        {GetUnitFamilyName(0), "strFamLeader"},
        {GetUnitFamilyName(41), "strMiliciaType"}, // the first code of a group: the unit type
        {GetUnitFamilyName(91), "strShipType"},
        {GetUnitFamilyName(13), "strUnknown"},
        {GetUnitFamilyName(111), "strUnknown"},
        {GetUnitFamilyName(198), "strIsNavLdr"},
        {GetUnitFamilyName(12000), "strFamAllAir"},
        {GetStructFamilyName(7), "strStructFamTobbaco"},
        {GetStructFamilyName(18), "strUnknown"},
        {GetStructFamilyName(64), "strStructFamCannedFood"},
        {GetStructFamilyName(110), "strStructFamAcedemy"},
        {GetStructFamilyName(115), "strStructFamNavalAcademy"},
        {GetUnitFilterName(501), "strFilLand"},
        {GetUnitFilterName(509), "strFilFixed"},
        {GetUnitFilterName(500), "strUnknown"},
        {GetOwnerKindName(0), "strUnknown"},
        {GetRemainingDaysText(0), "strIsActive"},
        {GetRemainingDaysText(1), "1 strDay strRemain"},
        {GetRemainingDaysText(5), "5 strDays strRemain"},
        {GetRemainingDaysText(-2), "-2 strDays strRemain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, c.expected);
}

TEST_F(CodeNamesTest, CodesNamedByKeyShowTheAliasOrTheKey) {
    TFileParser::AddAlias("strabiApplySelf", "Self");
    TFileParser::AddAlias("strAvailPlentyful", "Plentiful");
    EXPECT_EQ(GetAbiApplyName(0), "Self");
    EXPECT_EQ(GetAbiApplyName(7), "strabiApplyStackIfHQ");
    EXPECT_EQ(GetAbiApplyName(4), "strUnknown");
    EXPECT_EQ(GetDiploRequestStatusName(6), "strDiploTreatyInEffect");
    EXPECT_EQ(GetDiploRequestStatusName(1), "strUnknown");
    EXPECT_EQ(GetAvailabilityName(6), "Plentiful");
    EXPECT_EQ(GetAvailabilityName(7), "strUnknown");
}

TEST_F(CodeNamesTest, ColonialStatusInTheOrderOfTheLanguage) {
    struct Case {
        int32_t language;
        int32_t status;
        std::string text;
    };
    const Case cases[] = {
        {0, 2, "Status: Aland strColTypeColony"},
        {1, 2, "Status: strColTypeColony Alandic"},
        {2, 3, "Status: strColTypeVassal Aland"},
        {3, 9, "Status: Aland strUnknown"},
    };
    for (const auto& c : cases) {
        USettings::Language = c.language;
        EXPECT_EQ(FormatColonialStatus("Status", c.status, "Alandic", "Aland"), c.text) << c.language;
    }
}

TEST_F(CodeNamesTest, AssetRecordInWords) {
    TAssetRec rec;
    EXPECT_EQ(AssetRecToText(rec, false), "");
    rec[astDays] = 30;
    rec[astSpare2] = 4;
    EXPECT_EQ(AssetRecToText(rec, true), ""); // amounts that are never written

    rec[astMoney] = 1;
    rec[astSteel] = 3;
    rec[astPriceVar] = 5;
    EXPECT_EQ(AssetRecToText(rec, false), "1 strMoney, 3 strSteels, 5 % strPriceVar");
    EXPECT_EQ(AssetRecToText(rec, true), "@1 strMoney, @3 strSteels, @5 % strPriceVar");

    TAssetRec all;
    for (int32_t i = 0; i < AssetCount; ++i)
        all[i] = i == astCoal ? 1 : -2;
    EXPECT_EQ(AssetRecToText(all, false),
              "-2 strMoneys, -2 strCapitals, -2 strOfficers, -2 strConscripts, -2 strWSUs, -2 strSteels, 1 "
              "strCoal, "
              "-2 strGoods, -2 strMinerals, -2 strRares, -2 strOils, -2 strSuppliesAsset, -2 strAmmosAsset, "
              "-2 strPowersAsset, -2 strMorale, -2 strVicPoints, -2 % strPriceVar, -2 strRiverPool, -2 "
              "strRailPool, "
              "-2 strDiplomats, -2 strEngagementPts");
}

} // namespace
