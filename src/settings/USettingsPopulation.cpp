// Settings family: population and development; supply, economy and production.
// Its globals, its reading steps and its rows of the key table, in the order
// in which the loader looks them up.
#include "settings/USettingsKeys.h"

namespace USettings {

int32_t civDefaultLevel;
int32_t devLvlPointsPerPopH;
int32_t devLvlPointsPerCity;
int32_t devLvlPointsPerHarbor;
int32_t devLvlPillageModifier;
int32_t devLvlMinStyleVar0;
int32_t devLvlMinStyleVar1;
int32_t devLvlMinStyleVar2;
int32_t devLvlMaxStyleVar0;
int32_t devLvlMaxStyleVar1;
int32_t devLvlMaxStyleVar2;
int32_t devLvlRailroadsMin;
int32_t devLvlVariationPerCheck;
int32_t devLvlForTracks;
int32_t devLvlForRoads;
int32_t devLvlCleared;
int32_t devLvlDeveloped;
int32_t devLvlCivilized;
int32_t devLvlSpeedWild;
int32_t devLvlSpeedCleared;
int32_t devLvlSpeedDeveloped;
int32_t devLvlSpeedCivilized;
int32_t natMinPercNational;
int32_t natMinPercClaimed;
int32_t natMinPercEthClaimed;
int32_t stcCityPopGrowth;
int32_t stcCityPopShrink;
int32_t stcHarborModPop;
int32_t stcPopDynamicFreq;
int32_t stcPopMiliContFreq;
int32_t popConscriptChanceCost;
int32_t popGR_BasePerc;
int32_t popGR_LoyaltyModPer10;
int32_t popGR_EducationModPer10;
int32_t popGR_ContentmentModPer10;
int32_t popGR_DevelopmentModPer10;
int32_t popGR_PillageMod;
int32_t popSocMob_MidToUpCoeff;
int32_t popSocMob_UpCityLvlMod;
int32_t popSocMob_UpHarborLvlMod;
int32_t popSocMob_UpCapCityCoeff;
int32_t popTaxesContFrequency;
std::string popDefaultTagLoyalty;
int32_t PopBhvRubberBandThres;
int32_t PopBhv_ProdEnthusiast;
int32_t PopBhv_ProdContent;
int32_t PopBhv_ProdNormal;
int32_t PopBhv_ProdDemonstration;
int32_t PopBhv_ProdStrikeLight;
int32_t PopBhv_ProdStrikeSevere;
int32_t PopBhv_ProdRiotLight;
int32_t PopBhv_ProdRiotSevere;
int32_t PopBhv_ProdRevoltLight;
int32_t PopBhv_ProdRevoltSevere;
int32_t PopBhv_StockDestRiotLight;
int32_t PopBhv_StockDestRiotSevere;
int32_t PopBhv_StockDestRevoltLight;
int32_t PopBhv_StockDestRevoltSevere;
int32_t PopBhV_RevoldDiceSidesLight;
int32_t PopBhV_RevoldDiceSidesSev;
int32_t PopBhv_MilitModRevoltH;
int32_t PopMartialLawAppliedHigh;
int32_t PopMartialLawAppliedMed;
int32_t PopMartialLawAppliedLow;
int32_t PopBhv_PolicePtForBhvMod;
int32_t popAdvRevoltBaseChanceH;
int32_t popAdvRevoltModRelPosH;
int32_t popAdvRevoltModRelNegH;
int32_t popAdvRevoltModCbtSupprH;
int32_t popAdvRevoltReinforcePerc;
int32_t popAdvRevoltCoeffActive;
int32_t popAdvRevoltMinLoyalty;
int32_t popAdvRevoltMaxDistanceHeur;
int32_t popAdvRevoltCoeffForCenter;
int32_t popAdvRevoltCoeffAdjCenter;
int32_t popRebelsJoinChance;
int32_t popTribalRecFreq;
int32_t popTribalRecBaseChance;
int32_t popRecruitNationalBasePerc;
int32_t popRecruitNonNatBasePerc;
int32_t popRecruitColonialBasePerc;
int32_t loyChangeByMartialLaw;
int32_t popLoyaltyStratControl;
int32_t stcCityMaxLevel;

int32_t aseCapCoeffMoney;
int32_t aseTurnIndexProd;
bool aseConscriptInDB;
bool aseWSUorSteelInDB;
int32_t bldMinLoyaltyBuildUnit;
int32_t bldMinControlBuildUnit;
int32_t bldStrucLevelPowerH;
int32_t comTransportFeeValueH;
int32_t comInternalMarketMaxPen;
int32_t comTariffPenNegateH;
int32_t ecoAmmoConversion;
int32_t ecoMoneyConversion;
int32_t ecoSupplyConversion;
int32_t supLowLoyaltyThresold;
int32_t supLowLoyaltyCoeff;
int32_t supPillagedMod;
int32_t aseProdCoefLocked;
int32_t supSSLLandBase;
int32_t supSSLNavBase;
int32_t supSSLPerDevH;
int32_t supSSLPerColH;
int32_t supSSLNatSelf;
int32_t supSSLIfNatNotEnemy;
int32_t supSSLPerStrucWantH;
int32_t supSSLModHarsh;
int32_t supSSLModVHarsh;
int32_t supSSLModPillaged;
int32_t supSSLPerPopH;
int32_t supSSLMinimum;
int32_t supBaseDecayPerc;
int32_t supIncDecayPerc;
int32_t supMinDecayPerc;
int32_t supMaxDecayPerc;
int32_t resBaseChanceOff;
int32_t resBaseChanceDef;
int32_t resCostPerDay;
int32_t resCohCostPerDay;
int32_t resModAdjGHQ;
int32_t resModIsGHQ;
int32_t resModLeaderStrat;
int32_t resControlChunkMod;
int32_t resProspectorGain;
int32_t resProspectorXPForPerc;
int32_t supNbIter;
int32_t supMaxDistanceInDays;
int32_t trsProdCoeffNone;
int32_t trsProdCoeffTrack;
int32_t trsProdCoeffRoad;
int32_t trsProdCoeffRailRoad;
int32_t trsProdCoeffDRailRoad;
int32_t trsProdCoeffMajorRoad;
int32_t milMilitaryUnitUpkeepGobalCoeffH;
int32_t milMilitaryUnitUpkeepMaxAttrition;
int32_t milConscriptBasePeaceProduction;
int32_t milMilitaryUnitUpkeepFrequency;
int32_t milConscriptBaseLimitedWarProduction;
int32_t milConscriptBaseFullWarProduction;
int32_t milConscriptBasePeaceDecay;
int32_t milConscriptBaseLimitedWarDecay;
int32_t milConscriptBaseFullWarDecay;
int32_t milOfficerBasePeaceProduction;
int32_t milOfficerBaseLimitedWarProduction;
int32_t milOfficerBaseFullWarProduction;
int32_t milOfficerBasePeaceDecay;
int32_t milOfficerBaseLimitedWarDecay;
int32_t milOfficerBaseFullWarDecay;
int32_t milPercUnitUpkeep;
int32_t milTrenchReductionUpkeep;
int32_t milNavalUnitBuildCohesionRecovery;
int32_t milUnsuppliedNavalMovementPercHuman;
int32_t milUnsuppliedNavalMovementPercAI;

std::vector<int32_t> CityPop;
int32_t PopBehaviorMatrix[21][10];
int32_t PopNeedsGoodsMatrix[6][3][6];
int32_t PopContentTaxMatrix[6][3][6];

namespace {

using R = TSettingRow;

// "CityPop1" to "CityPop<stcCityMaxLevel>". The table gets its size from the
// first key found and keeps it: a level beyond it is skipped.
void ReadCityPop(const std::string& file, int32_t& loaded) {
    const int32_t top = stcCityMaxLevel;
    std::string value;
    for (int64_t level = 1; level <= top; ++level) {
        if (!FindValue(file, "CityPop" + std::to_string(level), value)) continue;
        if (CityPop.empty()) CityPop.assign(size_t(top) + 1, 0);
        if (size_t(level) >= CityPop.size()) continue;
        CityPop[size_t(level)] = PlainInt(value);
        ++loaded;
    }
}

void ResetCityPop() {
    CityPop.clear();
}

// Keys stem0 .. stem<count - 1>, each exactly `width` fields that fill one
// entry of `width` integers; a value of another field count is skipped. These
// keys are not counted.
void ReadFixedRows(const std::string& file, const char* stem, int32_t count, int32_t width,
                   int32_t* entries) {
    std::string value;
    for (int32_t i = 0; i < count; ++i) {
        if (!FindValue(file, stem + std::to_string(i), value)) continue;
        if (FieldCount(value) != width) continue;
        for (int32_t f = 0; f < width; ++f)
            entries[i * width + f] = IntField(value, f + 1, 0);
    }
}

void ReadPopBehaviorMatrix(const std::string& file, int32_t&) {
    ReadFixedRows(file, "PopBehaviorMatrix", 21, 10, &PopBehaviorMatrix[0][0]);
}

void ResetPopBehaviorMatrix() {
    for (auto& row : PopBehaviorMatrix)
        for (auto& cell : row)
            cell = 0;
}

// Field r * 6 + c + 1 of the value is entry [r][c].
void ReadPopNeedsGoodsMatrix(const std::string& file, int32_t&) {
    ReadFixedRows(file, "PopNeedsGoodsMatrix", 6, 18, &PopNeedsGoodsMatrix[0][0][0]);
}

void ResetPopNeedsGoodsMatrix() {
    for (auto& matrix : PopNeedsGoodsMatrix)
        for (auto& row : matrix)
            for (auto& cell : row)
                cell = 0;
}

void ReadPopContentTaxMatrix(const std::string& file, int32_t&) {
    ReadFixedRows(file, "PopContentTaxMatrix", 6, 18, &PopContentTaxMatrix[0][0][0]);
}

void ResetPopContentTaxMatrix() {
    for (auto& matrix : PopContentTaxMatrix)
        for (auto& row : matrix)
            for (auto& cell : row)
                cell = 0;
}

// clang-format off
constexpr TSettingRow Rows[] = {
    // ---- Population and development
    R::Int("civDefaultLevel", 2, civDefaultLevel),
    R::Int("devLvlPointsPerPopH", 20, devLvlPointsPerPopH),
    R::Int("devLvlPointsPerCity", 10, devLvlPointsPerCity),
    R::Int("devLvlPointsPerHarbor", 5, devLvlPointsPerHarbor),
    R::Int("devLvlPillageModifier", -25, devLvlPillageModifier),
    R::Int("devLvlMinStyleVar0", 0, devLvlMinStyleVar0),
    R::Int("devLvlMinStyleVar1", 10, devLvlMinStyleVar1),
    R::Int("devLvlMinStyleVar2", 20, devLvlMinStyleVar2),
    R::Int("devLvlMaxStyleVar0", 50, devLvlMaxStyleVar0),
    R::Int("devLvlMaxStyleVar1", 90, devLvlMaxStyleVar1),
    R::Int("devLvlMaxStyleVar2", 100, devLvlMaxStyleVar2),
    R::Int("devLvlRailroadsMin", 50, devLvlRailroadsMin),
    R::Int("devLvlVariationPerCheck", 1, devLvlVariationPerCheck),
    R::Int("devLvlForTracks", 35, devLvlForTracks),
    R::Int("devLvlForRoads", 75, devLvlForRoads),
    R::Int("devLvlCleared", 26, devLvlCleared),
    R::Int("devLvlDeveloped", 51, devLvlDeveloped),
    R::Int("devLvlCivilized", 76, devLvlCivilized),
    R::Int("devLvlSpeedWild", 66, devLvlSpeedWild),
    R::Int("devLvlSpeedCleared", 75, devLvlSpeedCleared),
    R::Int("devLvlSpeedDeveloped", 90, devLvlSpeedDeveloped),
    R::Int("devLvlSpeedCivilized", 100, devLvlSpeedCivilized),
    R::Int("natMinPercNational", 50, natMinPercNational),
    R::Int("natMinPercClaimed", 25, natMinPercClaimed),
    R::Int("natMinPercEthClaimed", 25, natMinPercEthClaimed),
    R::Int("stcCityPopGrowth", 20, stcCityPopGrowth),
    R::Int("stcCityPopShrink", 30, stcCityPopShrink),
    R::Int("stcHarborModPop", 3, stcHarborModPop),
    R::Int("stcPopDynamicFreq", 12, stcPopDynamicFreq),
    R::Int("stcPopMiliContFreq", 4, stcPopMiliContFreq),
    R::Int("popConscriptChanceCost", 20, popConscriptChanceCost),
    R::Int("popGR_BasePerc", 100, popGR_BasePerc),
    R::Int("popGR_LoyaltyModPer10", -3, popGR_LoyaltyModPer10),
    R::Int("popGR_EducationModPer10", 10, popGR_EducationModPer10),
    R::Int("popGR_ContentmentModPer10", -3, popGR_ContentmentModPer10),
    R::Int("popGR_DevelopmentModPer10", -5, popGR_DevelopmentModPer10),
    R::Int("popGR_PillageMod", -500, popGR_PillageMod),
    R::Int("popSocMob_MidToUpCoeff", 50, popSocMob_MidToUpCoeff),
    R::Int("popSocMob_UpCityLvlMod", -4, popSocMob_UpCityLvlMod),
    R::Int("popSocMob_UpHarborLvlMod", -7, popSocMob_UpHarborLvlMod),
    R::Int("popSocMob_UpCapCityCoeff", 200, popSocMob_UpCapCityCoeff),
    R::Int("popTaxesContFrequency", 4, popTaxesContFrequency),
    R::Text("popDefaultTagLoyalty", "REB", popDefaultTagLoyalty),
    R::Int("PopBhvRubberBandThres", 3, PopBhvRubberBandThres),
    R::Int("PopBhv_ProdEnthusiast", 150, PopBhv_ProdEnthusiast),
    R::Int("PopBhv_ProdContent", 125, PopBhv_ProdContent),
    R::Int("PopBhv_ProdNormal", 100, PopBhv_ProdNormal),
    R::Int("PopBhv_ProdDemonstration", 90, PopBhv_ProdDemonstration),
    R::Int("PopBhv_ProdStrikeLight", 50, PopBhv_ProdStrikeLight),
    R::Int("PopBhv_ProdStrikeSevere", 0, PopBhv_ProdStrikeSevere),
    R::Int("PopBhv_ProdRiotLight", 0, PopBhv_ProdRiotLight),
    R::Int("PopBhv_ProdRiotSevere", 0, PopBhv_ProdRiotSevere),
    R::Int("PopBhv_ProdRevoltLight", 0, PopBhv_ProdRevoltLight),
    R::Int("PopBhv_ProdRevoltSevere", 0, PopBhv_ProdRevoltSevere),
    R::Int("PopBhv_StockDestRiotLight", 10, PopBhv_StockDestRiotLight),
    R::Int("PopBhv_StockDestRiotSevere", 20, PopBhv_StockDestRiotSevere),
    R::Int("PopBhv_StockDestRevoltLight", 35, PopBhv_StockDestRevoltLight),
    R::Int("PopBhv_StockDestRevoltSevere", 50, PopBhv_StockDestRevoltSevere),
    R::Int("PopBhV_RevoldDiceSidesLight", 100, PopBhV_RevoldDiceSidesLight),
    R::Int("PopBhV_RevoldDiceSidesSev", 200, PopBhV_RevoldDiceSidesSev),
    R::Int("PopBhv_MilitModRevoltH", -100, PopBhv_MilitModRevoltH),
    R::Int("PopMartialLawAppliedHigh", 50, PopMartialLawAppliedHigh),
    R::Int("PopMartialLawAppliedMed", 30, PopMartialLawAppliedMed),
    R::Int("PopMartialLawAppliedLow", 10, PopMartialLawAppliedLow),
    R::Int("PopBhv_PolicePtForBhvMod", 25, PopBhv_PolicePtForBhvMod),
    R::Int("popAdvRevoltBaseChanceH", 50, popAdvRevoltBaseChanceH),
    R::Int("popAdvRevoltModRelPosH", -5, popAdvRevoltModRelPosH),
    R::Int("popAdvRevoltModRelNegH", 5, popAdvRevoltModRelNegH),
    R::Int("popAdvRevoltModCbtSupprH", -10, popAdvRevoltModCbtSupprH),
    R::Int("popAdvRevoltReinforcePerc", 10, popAdvRevoltReinforcePerc),
    R::Int("popAdvRevoltCoeffActive", 150, popAdvRevoltCoeffActive),
    R::Int("popAdvRevoltMinLoyalty", 0, popAdvRevoltMinLoyalty),
    R::Int("popAdvRevoltMaxDistanceHeur", 6, popAdvRevoltMaxDistanceHeur),
    R::Int("popAdvRevoltCoeffForCenter", 4, popAdvRevoltCoeffForCenter),
    R::Int("popAdvRevoltCoeffAdjCenter", 2, popAdvRevoltCoeffAdjCenter),
    R::Int("popRebelsJoinChance", 5, popRebelsJoinChance),
    R::Int("popTribalRecFreq", 12, popTribalRecFreq),
    R::Int("popTribalRecBaseChance", 10, popTribalRecBaseChance),
    R::Int("popRecruitNationalBasePerc", 80, popRecruitNationalBasePerc),
    R::Int("popRecruitNonNatBasePerc", 20, popRecruitNonNatBasePerc),
    R::Int("popRecruitColonialBasePerc", 15, popRecruitColonialBasePerc),
    R::IntElse("loyChangeByMartialLaw", 1, 1, loyChangeByMartialLaw),
    R::IntElse("popLoyaltyStratControl", 51, 51, popLoyaltyStratControl),
    // The CityPop keys use stcCityMaxLevel as the files before this one left it.
    R::StepAt("CityPop", ReadCityPop, ResetCityPop),
    R::StepAt("PopBehaviorMatrix", ReadPopBehaviorMatrix, ResetPopBehaviorMatrix),
    R::StepAt("PopNeedsGoodsMatrix", ReadPopNeedsGoodsMatrix, ResetPopNeedsGoodsMatrix),
    R::StepAt("PopContentTaxMatrix", ReadPopContentTaxMatrix, ResetPopContentTaxMatrix),
    R::Int("stcCityMaxLevel", 10, stcCityMaxLevel),

    // ---- Supply, economy and production
    R::Int("aseCapCoeffMoney", 10, aseCapCoeffMoney),
    R::Int("aseTurnIndexProd", -1, aseTurnIndexProd),
    R::Flag("aseConscriptInDB", true, aseConscriptInDB),
    R::Flag("aseWSUorSteelInDB", true, aseWSUorSteelInDB),
    R::Int("bldMinLoyaltyBuildUnit", 25, bldMinLoyaltyBuildUnit),
    R::Int("bldMinControlBuildUnit", 50, bldMinControlBuildUnit),
    R::Int("bldStrucLevelPowerH", 70, bldStrucLevelPowerH),
    R::Int("comTransportFeeValueH", 100, comTransportFeeValueH),
    R::Int("comInternalMarketMaxPen", 50, comInternalMarketMaxPen),
    R::Int("comTariffPenNegateH", -50, comTariffPenNegateH),
    R::Int("ecoAmmoConversion", 10, ecoAmmoConversion),
    R::Int("ecoMoneyConversion", 6, ecoMoneyConversion),
    R::Int("ecoSupplyConversion", 10, ecoSupplyConversion),
    R::Int("supLowLoyaltyThresold", 49, supLowLoyaltyThresold),
    R::Int("supLowLoyaltyCoeff", 50, supLowLoyaltyCoeff),
    R::Int("supPillagedMod", 33, supPillagedMod),
    R::Int("aseProdCoefLocked", 50, aseProdCoefLocked),
    R::Int("supSSLLandBase", 5, supSSLLandBase),
    R::Int("supSSLNavBase", 5000, supSSLNavBase),
    R::Int("supSSLPerDevH", 300, supSSLPerDevH),
    R::Int("supSSLPerColH", 150, supSSLPerColH),
    R::Int("supSSLNatSelf", 5000, supSSLNatSelf),
    R::Int("supSSLIfNatNotEnemy", 500, supSSLIfNatNotEnemy),
    R::Int("supSSLPerStrucWantH", 500, supSSLPerStrucWantH),
    R::Int("supSSLModHarsh", -20, supSSLModHarsh),
    R::Int("supSSLModVHarsh", -40, supSSLModVHarsh),
    R::Int("supSSLModPillaged", -40, supSSLModPillaged),
    R::Int("supSSLPerPopH", 100, supSSLPerPopH),
    R::Int("supSSLMinimum", 5, supSSLMinimum),
    R::Int("supBaseDecayPerc", 20, supBaseDecayPerc),
    R::Int("supIncDecayPerc", 5, supIncDecayPerc),
    R::Int("supMinDecayPerc", 0, supMinDecayPerc),
    R::Int("supMaxDecayPerc", 90, supMaxDecayPerc),
    R::Int("resBaseChanceOff", 100, resBaseChanceOff),
    R::Int("resBaseChanceDef", 90, resBaseChanceDef),
    R::Int("resCostPerDay", 10, resCostPerDay),
    R::Int("resCohCostPerDay", -1, resCohCostPerDay),
    R::Int("resModAdjGHQ", 10, resModAdjGHQ),
    R::Int("resModIsGHQ", 25, resModIsGHQ),
    R::Int("resModLeaderStrat", 5, resModLeaderStrat),
    R::Int("resControlChunkMod", 5, resControlChunkMod),
    R::Int("resProspectorGain", 10, resProspectorGain),
    R::Int("resProspectorXPForPerc", 5, resProspectorXPForPerc),
    R::Int("supNbIter", 2, supNbIter),
    R::Int("supMaxDistanceInDays", 20, supMaxDistanceInDays),
    R::Int("trsProdCoeffNone", 15, trsProdCoeffNone),
    R::Int("trsProdCoeffTrack", 25, trsProdCoeffTrack),
    R::Int("trsProdCoeffRoad", 30, trsProdCoeffRoad),
    R::Int("trsProdCoeffRailRoad", 50, trsProdCoeffRailRoad),
    R::Int("trsProdCoeffDRailRoad", 60, trsProdCoeffDRailRoad),
    R::Int("trsProdCoeffMajorRoad", 35, trsProdCoeffMajorRoad),
    R::Int("milMilitaryUnitUpkeepGobalCoeffH", 20, milMilitaryUnitUpkeepGobalCoeffH),
    R::Int("milMilitaryUnitUpkeepMaxAttrition", 25, milMilitaryUnitUpkeepMaxAttrition),
    R::Int("milConscriptBasePeaceProduction", 150, milConscriptBasePeaceProduction),
    R::Int("milMilitaryUnitUpkeepFrequency", 1, milMilitaryUnitUpkeepFrequency),
    R::Int("milConscriptBaseLimitedWarProduction", 250, milConscriptBaseLimitedWarProduction),
    R::Int("milConscriptBaseFullWarProduction", 350, milConscriptBaseFullWarProduction),
    R::Int("milConscriptBasePeaceDecay", 100, milConscriptBasePeaceDecay),
    R::Int("milConscriptBaseLimitedWarDecay", 200, milConscriptBaseLimitedWarDecay),
    R::Int("milConscriptBaseFullWarDecay", 300, milConscriptBaseFullWarDecay),
    R::Int("milOfficerBasePeaceProduction", 40, milOfficerBasePeaceProduction),
    R::Int("milOfficerBaseLimitedWarProduction", 60, milOfficerBaseLimitedWarProduction),
    R::Int("milOfficerBaseFullWarProduction", 80, milOfficerBaseFullWarProduction),
    R::Int("milOfficerBasePeaceDecay", 200, milOfficerBasePeaceDecay),
    R::Int("milOfficerBaseLimitedWarDecay", 400, milOfficerBaseLimitedWarDecay),
    R::Int("milOfficerBaseFullWarDecay", 500, milOfficerBaseFullWarDecay),
    R::Int("milPercUnitUpkeep", 1, milPercUnitUpkeep),
    R::Int("milTrenchReductionUpkeep", 10, milTrenchReductionUpkeep),
    R::Int("milNavalUnitBuildCohesionRecovery", 10, milNavalUnitBuildCohesionRecovery),
    R::Int("milUnsuppliedNavalMovementPercHuman", 20, milUnsuppliedNavalMovementPercHuman),
    R::Int("milUnsuppliedNavalMovementPercAI", 33, milUnsuppliedNavalMovementPercAI),
};
// clang-format on

const TDefaultsAtStart DefaultsAtStart(Rows); // after this file's globals

} // namespace

std::span<const TSettingRow> PopulationKeys() {
    return Rows;
}

} // namespace USettings
