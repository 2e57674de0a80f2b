// Settings family: game rule switches.
// Its globals, its reading steps and its rows of the key table, in the order
// in which the loader looks them up.
#include "settings/USettingsKeys.h"

namespace USettings {

bool FoWActivated;
bool RetreatRule;
int32_t DelayedCommit;
int32_t Redeployment;
int32_t& RandomGenerals = rulRandomGenerals;
int32_t& ForeignEntry = rulForeignEntry;
int32_t OMBHandling;
bool& RemoveDivHQ = rulCombi;
int32_t HardAttrition;
bool CountrySideSupply;
int32_t rulUIExtForcePool;
int32_t rulUIExtStrucPool;
int32_t rulUIExtSOI;
int32_t rulUIExtClaims;
int32_t eptEngagementPtsStrat;
int32_t eptEngagementPtsObj;
int32_t eptEngagementPtsCaptObj;
int32_t eptEngagementPtsOMBW;
int32_t& ActivationLevel = rulActivationLevel;
int32_t rulerElectionFrequencyRuler;
int32_t rulerElectionFrequencyCabinet;
int32_t rulerElectionPreAdvise;
int32_t rulerReplacementDelay;
int32_t rulerNoChangeValue;
int32_t rulerMinValue;
int32_t rulerMaxValue;
int32_t rulerChangeUnitToForcePool;
int32_t rulerChangeCohesionRegain;
int32_t rulerChangeStrucCosts;
int32_t rulerChangeStrucsOutput;
int32_t rulerChangeStrucsFP;
int32_t rulerChangeDiplomatGain;
int32_t rulerChangeVPAccrualGain;
bool rulReadFromScen;
bool rulNewTrench;
bool rulCohesion;
int32_t rulSupply;
bool rulBlockade;
int32_t rulNationalMorale;
bool rulCaptureWSU;
bool rulPrisoners;
int32_t rulOpReserve;
int32_t rulRandomGenerals;
int32_t rulForeignEntry;
bool rulExtFortFiring;
bool rulRiverMove;
bool rulRailMove;
bool rulWindGauge;
bool rulROE;
bool rulRiverFreeTrpstSup;
int32_t rulAutoGarrison;
bool rulCombi;
bool rulAutoInterceptLand;
bool rulAutoInterceptNav;
bool rulAutoInterceptAir;
bool rulHasSteamShips;
bool rulSimpleLoyalty;
int32_t rulActivationLevel;
int32_t rulEngagementPts;
bool rulRegionalBuild;
int32_t rulEconomyMode;
int32_t rulCommerceMode;
int32_t rulColonialMode;
int32_t rulDiplomacyMode;
int32_t rulSocialMode;
int32_t rulPoliticalMode;
int32_t rulExploration;
bool rulResearches;
bool rulPrestige;
bool rulGenericPromotions;
bool rulNoTurnFileForAI;
bool rulNoOrderFileForAI;
int32_t rulSupplyFrequency;
int32_t rulStratRedeploy;
std::string rulProductionIndexes;
int32_t rulCommandChain;
bool rulStraitBlockOn;
bool rulAllowStaticFire;
int32_t rulBreachForAssault;
bool rulShipsUseRepl;
bool rulCrossNationGHQ;
bool rulMoraleUsedSplProd;
int32_t rulAirRules;
int32_t rulPowerUsage;
bool rulSupplyDecay;
bool rulPowerUsageIsCoal;
bool rulDirectionalLinkON;
int32_t rulUnitMaintainance;
int32_t rulRecoverHit;
bool rulRgnDevMoveSpeed;
int32_t twkMilitancyResetTo;
int32_t vicVPGainFromObjCoeff;

namespace {

using R = TSettingRow;

// clang-format off
constexpr TSettingRow Rows[] = {
    // ---- Game rules
    R::Flag("FoWActivated", true, FoWActivated),
    R::Flag("RetreatRule", true, RetreatRule),
    R::Int("DelayedCommit", 1, DelayedCommit),
    R::Int("Redeployment", 1, Redeployment),
    R::Int("RandomGenerals", 0, rulRandomGenerals),
    R::Int("ForeignEntry", 1, rulForeignEntry),
    R::Int("OMBHandling", 0, OMBHandling),
    R::Flag("RemoveDivHQ", true, rulCombi),
    R::Int("HardAttrition", 0, HardAttrition),
    R::Flag("CountrySideSupply", true, CountrySideSupply),
    R::Int("rulUIExtForcePool", 0, rulUIExtForcePool),
    R::Int("rulUIExtStrucPool", 0, rulUIExtStrucPool),
    R::Int("rulUIExtSOI", 0, rulUIExtSOI),
    R::Int("rulUIExtClaims", 0, rulUIExtClaims),
    R::Int("eptEngagementPtsStrat", 100, eptEngagementPtsStrat),
    R::Int("eptEngagementPtsObj", 1, eptEngagementPtsObj),
    R::Int("eptEngagementPtsCaptObj", 100, eptEngagementPtsCaptObj),
    R::Int("eptEngagementPtsOMBW", 100, eptEngagementPtsOMBW),
    R::IntOrUndef("ActivationLevel", 2, rulActivationLevel),
    R::Int("rulerElectionFrequencyRuler", 96, rulerElectionFrequencyRuler),
    R::Int("rulerElectionFrequencyCabinet", 48, rulerElectionFrequencyCabinet),
    R::Int("rulerElectionPreAdvise", 2, rulerElectionPreAdvise),
    R::Int("rulerReplacementDelay", 2, rulerReplacementDelay),
    R::IntOrUndef("rulerNoChangeValue", 5, rulerNoChangeValue),
    R::IntOrUndef("rulerMinValue", 1, rulerMinValue),
    R::IntOrUndef("rulerMaxValue", 9, rulerMaxValue),
    R::IntOrUndef("rulerChangeUnitToForcePool", 5, rulerChangeUnitToForcePool),
    R::IntOrUndef("rulerChangeCohesionRegain", 5, rulerChangeCohesionRegain),
    R::IntOrUndef("rulerChangeStrucCosts", 5, rulerChangeStrucCosts),
    R::IntOrUndef("rulerChangeStrucsOutput", 5, rulerChangeStrucsOutput),
    R::IntOrUndef("rulerChangeStrucsFP", 5, rulerChangeStrucsFP),
    R::IntOrUndef("rulerChangeDiplomatGain", 5, rulerChangeDiplomatGain),
    R::IntOrUndef("rulerChangeVPAccrualGain", 5, rulerChangeVPAccrualGain),
    R::Flag("rulReadFromScen", false, rulReadFromScen),
    R::Flag("rulNewTrench", false, rulNewTrench),
    R::Flag("rulCohesion", true, rulCohesion),
    R::IntOrUndef("rulSupply", 1, rulSupply),
    R::Flag("rulBlockade", false, rulBlockade),
    R::IntOrUndef("rulNationalMorale", 1, rulNationalMorale),
    R::Flag("rulCaptureWSU", false, rulCaptureWSU),
    R::Flag("rulPrisoners", true, rulPrisoners),
    R::IntOrUndef("rulOpReserve", 0, rulOpReserve),
    R::IntOrUndef("rulRandomGenerals", 0, rulRandomGenerals),
    R::IntOrUndef("rulForeignEntry", 1, rulForeignEntry),
    R::Flag("rulExtFortFiring", false, rulExtFortFiring),
    R::Flag("rulRiverMove", false, rulRiverMove),
    R::Flag("rulRailMove", false, rulRailMove),
    R::Flag("rulWindGauge", true, rulWindGauge),
    R::Flag("rulROE", true, rulROE),
    R::Flag("rulRiverFreeTrpstSup", true, rulRiverFreeTrpstSup),
    R::IntOrUndef("rulAutoGarrison", 1, rulAutoGarrison),
    R::Flag("rulCombi", true, rulCombi),
    R::Flag("rulAutoInterceptLand", false, rulAutoInterceptLand),
    R::Flag("rulAutoInterceptNav", true, rulAutoInterceptNav),
    R::Flag("rulAutoInterceptAir", false, rulAutoInterceptAir),
    R::Flag("rulHasSteamShips", false, rulHasSteamShips),
    R::Flag("rulSimpleLoyalty", true, rulSimpleLoyalty),
    R::IntOrUndef("rulActivationLevel", 2, rulActivationLevel),
    R::IntOrUndef("rulEngagementPts", 1, rulEngagementPts),
    R::Flag("rulRegionalBuild", false, rulRegionalBuild),
    R::IntOrUndef("rulEconomyMode", 0, rulEconomyMode),
    R::IntOrUndef("rulCommerceMode", 0, rulCommerceMode),
    R::IntOrUndef("rulColonialMode", 0, rulColonialMode),
    R::IntOrUndef("rulDiplomacyMode", 0, rulDiplomacyMode),
    R::IntOrUndef("rulSocialMode", 0, rulSocialMode),
    R::IntOrUndef("rulPoliticalMode", 0, rulPoliticalMode),
    R::IntOrUndef("rulExploration", 0, rulExploration),
    R::Flag("rulResearches", false, rulResearches),
    R::Flag("rulPrestige", false, rulPrestige),
    R::Flag("rulGenericPromotions", true, rulGenericPromotions),
    R::Flag("rulNoTurnFileForAI", false, rulNoTurnFileForAI),
    R::Flag("rulNoOrderFileForAI", false, rulNoOrderFileForAI),
    R::IntOrUndef("rulSupplyFrequency", 1, rulSupplyFrequency),
    R::IntOrUndef("rulStratRedeploy", 1, rulStratRedeploy),
    R::Text("rulProductionIndexes", "", rulProductionIndexes),
    R::IntOrUndef("rulCommandChain", 0, rulCommandChain),
    R::Flag("rulStraitBlockOn", false, rulStraitBlockOn),
    R::Flag("rulAllowStaticFire", false, rulAllowStaticFire),
    R::IntOrUndef("rulBreachForAssault", 0, rulBreachForAssault),
    R::Flag("rulShipsUseRepl", false, rulShipsUseRepl),
    R::Flag("rulCrossNationGHQ", false, rulCrossNationGHQ),
    R::Flag("rulMoraleUsedSplProd", true, rulMoraleUsedSplProd),
    R::IntOrUndef("rulAirRules", 0, rulAirRules),
    R::IntOrUndef("rulPowerUsage", 0, rulPowerUsage),
    R::Flag("rulSupplyDecay", false, rulSupplyDecay),
    R::Flag("rulPowerUsageIsCoal", true, rulPowerUsageIsCoal),
    R::Flag("rulDirectionalLinkON", true, rulDirectionalLinkON),
    R::IntOrUndef("rulUnitMaintainance", 0, rulUnitMaintainance),
    R::IntOrUndef("rulRecoverHit", 1, rulRecoverHit),
    R::Flag("rulRgnDevMoveSpeed", false, rulRgnDevMoveSpeed),
    R::IntOrUndef("twkMilitancyResetTo", -1, twkMilitancyResetTo),
    R::Int("vicVPGainFromObjCoeff", 100, vicVPGainFromObjCoeff),
};
// clang-format on

const TDefaultsAtStart DefaultsAtStart(Rows); // after this file's globals

} // namespace

std::span<const TSettingRow> RuleKeys() {
    return Rows;
}

} // namespace USettings
