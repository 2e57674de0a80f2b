// Settings family: movement, weather, colonial and diplomacy.
// Its globals, its reading steps and its rows of the key table, in the order
// in which the loader looks them up.
#include "settings/USettingsKeys.h"

namespace USettings {

int32_t cohMoveCoeffHarsh;
int32_t atrMoveCoeffHarsh;
int32_t cohMoveCoeffVHarsh;
int32_t atrMoveCoeffVHarsh;
int32_t cohMoveCoeffMilContr;
int32_t atrMoveCoeffMilContr;
int32_t cohScorchedEarthMod;
int32_t atrScorchedEarthMod;
int32_t atrHarshWeaMod;
int32_t cohHarshWeaMod;
int32_t atrVHarshWeaMod;
int32_t cohVHarshWeaMod;
int32_t atrCityScapeMod;
int32_t cohCityScapeMod;
int32_t atrPillagedMod;
int32_t cohPillagedMod;
int32_t atrLoyaltyMod;
int32_t cohLoyaltyMod;
int32_t colSOIValDefault;
int32_t colSOIValCoeffNoProt;
int32_t colSOIValCoeffProt;
int32_t colMinCPCapitalProtec;
int32_t colMinCPOtherProtec;
int32_t colMinCPCapitalColo;
int32_t colMinCPOtherColo;
int32_t colMinCPCapitalDomi;
int32_t colMinCPOtherDomi;
int32_t colCPFractionKeepProt;
int32_t colCPFractionKeepCol;
int32_t colCPFractionKeepDom;
int32_t colCPFracSpeedDecayProt;
int32_t colCPFracSpeedDecayCol;
int32_t colCPFracSpeedDecayDom;
int32_t colProtMoneyCostsPer100H;
int32_t colProtMoneyCostsPerRgnH;
int32_t colColMoneyCostsPer100H;
int32_t colColMoneyCostsPerRgnH;
int32_t colDomMoneyCostsPer100H;
int32_t colDomMoneyCostsPerRgnH;
int32_t colVPGainFromColCoeff;
int32_t dipWSCoeffCapitalAlone;
int32_t dipWSCoeffCapital;
int32_t dipWSDeJure;
int32_t dipWSNational;
int32_t dipWSClaimed;
int32_t dipWSMinWorth;
int32_t dipWSMaxWorth;
int32_t dipWSGainFromWar;
int32_t dipCrisisPercHRelNeg;
int32_t dipCrisisMinChance;
int32_t dipCrisisRelNo;
int32_t dipCrisisTwMinors;
int32_t dipCrisisTwDisorg;
int32_t dipCrisisNumGeneric;
int32_t iceMinDelayBeforeStart;
int32_t iceAvgCapitalStart;
int32_t cohLocalAreaBonus;
int32_t movFleetInstantRedeployDist;
int32_t movArmyInstantRedeployDist;
int32_t omwRunnerEngagementPtsCoeff;
int32_t omwMerchantEngagementPtsCoeff;
int32_t omwRunnerMoneyCoeff;
int32_t omwRunnerWSUCoeff;
int32_t omwNavChanceToEngagePower;
int32_t omwNavChangeToEvadeCoeff;
int32_t omwCohesionLossOnExchange;
int32_t omwMaxUnitsRatio;
int32_t omwMinEvadeForRunner;
int32_t omwMinEvadeForRaider;
int32_t weaLandHarshDmgH;
int32_t weaLandVHarshDmgH;
int32_t weaNavHarshDmgH;
int32_t weaNavVHarshDmgH;
int32_t weaAirHarshDmgH;
int32_t weaAirVHarshDmgH;
int32_t terPercCostRealTrack;
int32_t terPercCostRealRoad;
int32_t terPercCostRealMajorRoad;
int32_t terPercCostClearTrack;
int32_t terPercCostClearRoad;
int32_t terPercCostClearMajorRoad;
int32_t terLeaderCostOther;
int32_t terLeaderCostWild;
int32_t terNewRoadCalc;
int32_t terPercCostPercUseClear;
std::string& Winterized = WeatherResistance1;
std::string& Tropicalized = WeatherResistance2;
std::string& Desert_Trained = WeatherResistance3;
std::string WeatherResistance1;
std::string WeatherResistance2;
std::string WeatherResistance3;
bool weaAdvancedTerrains;
bool weaUniqueDiceRoll;
bool AltWeatherCalc;

namespace {

using R = TSettingRow;

// clang-format off
constexpr TSettingRow Rows[] = {
    // ---- Movement, weather, colonial and diplomacy
    R::Int("cohMoveCoeffHarsh", 100, cohMoveCoeffHarsh),
    R::Int("atrMoveCoeffHarsh", 100, atrMoveCoeffHarsh),
    R::Int("cohMoveCoeffVHarsh", 200, cohMoveCoeffVHarsh),
    R::Int("atrMoveCoeffVHarsh", 200, atrMoveCoeffVHarsh),
    R::Int("cohMoveCoeffMilContr", 50, cohMoveCoeffMilContr),
    R::Int("atrMoveCoeffMilContr", 50, atrMoveCoeffMilContr),
    R::Int("cohScorchedEarthMod", 32, cohScorchedEarthMod),
    R::Int("atrScorchedEarthMod", 32, atrScorchedEarthMod),
    R::Int("atrHarshWeaMod", 80, atrHarshWeaMod),
    R::Int("cohHarshWeaMod", 80, cohHarshWeaMod),
    R::Int("atrVHarshWeaMod", 160, atrVHarshWeaMod),
    R::Int("cohVHarshWeaMod", 160, cohVHarshWeaMod),
    R::Int("atrCityScapeMod", -144, atrCityScapeMod),
    R::Int("cohCityScapeMod", -144, cohCityScapeMod),
    R::Int("atrPillagedMod", 64, atrPillagedMod),
    R::Int("cohPillagedMod", 64, cohPillagedMod),
    R::Int("atrLoyaltyMod", -64, atrLoyaltyMod),
    R::Int("cohLoyaltyMod", -64, cohLoyaltyMod),
    R::Int("colSOIValDefault", -5, colSOIValDefault),
    R::Int("colSOIValCoeffNoProt", 35, colSOIValCoeffNoProt),
    R::Int("colSOIValCoeffProt", 70, colSOIValCoeffProt),
    R::Int("colMinCPCapitalProtec", 50, colMinCPCapitalProtec),
    R::Int("colMinCPOtherProtec", 24, colMinCPOtherProtec),
    R::Int("colMinCPCapitalColo", 75, colMinCPCapitalColo),
    R::Int("colMinCPOtherColo", 40, colMinCPOtherColo),
    R::Int("colMinCPCapitalDomi", 95, colMinCPCapitalDomi),
    R::Int("colMinCPOtherDomi", 60, colMinCPOtherDomi),
    R::Int("colCPFractionKeepProt", 50, colCPFractionKeepProt),
    R::Int("colCPFractionKeepCol", 30, colCPFractionKeepCol),
    R::Int("colCPFractionKeepDom", 0, colCPFractionKeepDom),
    R::Int("colCPFracSpeedDecayProt", -1, colCPFracSpeedDecayProt),
    R::Int("colCPFracSpeedDecayCol", -2, colCPFracSpeedDecayCol),
    R::Int("colCPFracSpeedDecayDom", -4, colCPFracSpeedDecayDom),
    R::Int("colProtMoneyCostsPer100H", 5, colProtMoneyCostsPer100H),
    R::Int("colProtMoneyCostsPerRgnH", 10, colProtMoneyCostsPerRgnH),
    R::Int("colColMoneyCostsPer100H", 10, colColMoneyCostsPer100H),
    R::Int("colColMoneyCostsPerRgnH", 7, colColMoneyCostsPerRgnH),
    R::Int("colDomMoneyCostsPer100H", 10, colDomMoneyCostsPer100H),
    R::Int("colDomMoneyCostsPerRgnH", 15, colDomMoneyCostsPerRgnH),
    R::Int("colVPGainFromColCoeff", 3, colVPGainFromColCoeff),
    R::Int("dipWSCoeffCapitalAlone", 300, dipWSCoeffCapitalAlone),
    R::Int("dipWSCoeffCapital", 1000, dipWSCoeffCapital),
    R::Int("dipWSDeJure", 200, dipWSDeJure),
    R::Int("dipWSNational", 200, dipWSNational),
    R::Int("dipWSClaimed", 140, dipWSClaimed),
    R::Int("dipWSMinWorth", 5, dipWSMinWorth),
    R::Int("dipWSMaxWorth", 250, dipWSMaxWorth),
    R::Int("dipWSGainFromWar", 25, dipWSGainFromWar),
    R::Int("dipCrisisPercHRelNeg", 10, dipCrisisPercHRelNeg),
    R::Int("dipCrisisMinChance", 5, dipCrisisMinChance),
    R::Int("dipCrisisRelNo", 25, dipCrisisRelNo),
    R::Int("dipCrisisTwMinors", 40, dipCrisisTwMinors),
    R::Int("dipCrisisTwDisorg", 60, dipCrisisTwDisorg),
    R::Int("dipCrisisNumGeneric", 6, dipCrisisNumGeneric),
    R::Int("iceMinDelayBeforeStart", 72, iceMinDelayBeforeStart),
    R::Int("iceAvgCapitalStart", 2000, iceAvgCapitalStart),
    R::Int("cohLocalAreaBonus", 10, cohLocalAreaBonus),
    R::Int("movFleetInstantRedeployDist", 2, movFleetInstantRedeployDist),
    R::Int("movArmyInstantRedeployDist", 3, movArmyInstantRedeployDist),
    R::Int("omwRunnerEngagementPtsCoeff", 5, omwRunnerEngagementPtsCoeff),
    R::Int("omwMerchantEngagementPtsCoeff", 5, omwMerchantEngagementPtsCoeff),
    R::Int("omwRunnerMoneyCoeff", 0, omwRunnerMoneyCoeff),
    R::Int("omwRunnerWSUCoeff", 0, omwRunnerWSUCoeff),
    R::Int("omwNavChanceToEngagePower", 60, omwNavChanceToEngagePower),
    R::Int("omwNavChangeToEvadeCoeff", 200, omwNavChangeToEvadeCoeff),
    R::Int("omwCohesionLossOnExchange", 20, omwCohesionLossOnExchange),
    R::Int("omwMaxUnitsRatio", 250, omwMaxUnitsRatio),
    R::Int("omwMinEvadeForRunner", 4, omwMinEvadeForRunner),
    R::Int("omwMinEvadeForRaider", 4, omwMinEvadeForRaider),
    R::Int("weaLandHarshDmgH", 65, weaLandHarshDmgH),
    R::Int("weaLandVHarshDmgH", 160, weaLandVHarshDmgH),
    R::Int("weaNavHarshDmgH", 20, weaNavHarshDmgH),
    R::Int("weaNavVHarshDmgH", 55, weaNavVHarshDmgH),
    R::Int("weaAirHarshDmgH", 0, weaAirHarshDmgH),
    R::Int("weaAirVHarshDmgH", 10, weaAirVHarshDmgH),
    R::Int("terPercCostRealTrack", 50, terPercCostRealTrack),
    R::Int("terPercCostRealRoad", 33, terPercCostRealRoad),
    R::Int("terPercCostRealMajorRoad", 20, terPercCostRealMajorRoad),
    R::Int("terPercCostClearTrack", 150, terPercCostClearTrack),
    R::Int("terPercCostClearRoad", 100, terPercCostClearRoad),
    R::Int("terPercCostClearMajorRoad", 66, terPercCostClearMajorRoad),
    R::Int("terLeaderCostOther", 2, terLeaderCostOther),
    R::Int("terLeaderCostWild", 3, terLeaderCostWild),
    R::Int("terNewRoadCalc", 0, terNewRoadCalc),
    R::Int("terPercCostPercUseClear", 50, terPercCostPercUseClear),
    // Plain and numbered names of one global: the numbered row comes later and
    // so wins within a file.
    R::Text("Winterized", "", WeatherResistance1),
    R::Text("Tropicalized", "", WeatherResistance2),
    R::Text("Desert_Trained", "", WeatherResistance3),
    R::Text("WeatherResistance1", "", WeatherResistance1),
    R::Text("WeatherResistance2", "", WeatherResistance2),
    R::Text("WeatherResistance3", "", WeatherResistance3),
    R::Flag("weaAdvancedTerrains", false, weaAdvancedTerrains),
    R::Flag("weaUniqueDiceRoll", false, weaUniqueDiceRoll),
    R::Flag("AltWeatherCalc", false, AltWeatherCalc),
};
// clang-format on

const TDefaultsAtStart DefaultsAtStart(Rows); // after this file's globals

} // namespace

std::span<const TSettingRow> MovementKeys() {
    return Rows;
}

} // namespace USettings
