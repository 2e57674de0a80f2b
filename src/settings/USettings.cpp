#include "settings/USettings.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"

namespace USettings {

// ---- Globals (their defaults are in the key table) --------------------------

bool aiAllDumps;
bool AIActivated;
int32_t AIDetectBonus;
bool AIFullLib;
bool AIExtendTime;
int32_t& DiffLevel = AIDiffLevel;
int32_t AIDiffLevel;
bool AIDoTakeOver;
int32_t& ActivLevel = AIActiveLevel;
int32_t AIActiveLevel;
int32_t AIAgressivity;
bool AllAI;
bool aiFlushOnCalc;
bool aiRAR_ReconAndRaidActive;
bool aiRAR_ReconAndRaidActiveUnOrg;
int32_t aiGGF_LandGroupTimePen;
int32_t aiCTM_ThreatValInFow;
int32_t aiGGF_FitDiscardAtk;
int32_t aiGGF_FitDiscardDef;
int32_t aiMSG_CounterGroupMaxDistanceInPercTurn;
int32_t aiSAM_SeekDistance;
int32_t aiCMN_CbtPwrBigLine;
int32_t aiCMN_NavComboTransports;
int32_t aiASE_CscExpect;
int32_t aiASE_CscPeaceMod;
int32_t aiASE_WSUExpect;
int32_t aiASE_SteelExpect;
int32_t aiASE_WSUOrSteelPeaceCoeff;
int32_t aiASE_MoneyExpect;
int32_t aiASE_MoneyPeaceCoeff;
int32_t aiASE_VPExpect;
int32_t aiASE_VPTurn;
int32_t aiASE_MoraleStep;
int32_t aiAutoTurn;
int32_t aiAutoTurnStart;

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

int32_t treBaseTrenchCoeff;
int32_t treSupportTrenchCoeff;
int32_t trePctDecayClear;
int32_t trePctDecayMud;
int32_t trePctDecaySnow;
int32_t trePctDecayFrozen;
int32_t trePctDecayBlizzard;
int32_t bloAdjFriendlyFort;
int32_t bloAdjEnemyFort;
int32_t bloMinSUToBlockade;
int32_t bmbHitCoeffLand;
int32_t bmbHitCoeffNav;
int32_t bmbMaxHitsDoneByLand;
int32_t bmbMaxHitsDoneByNav;
int32_t bmbRange;
int32_t bmbOMBWarRange;
int32_t bloValueBySU_LinkCut;
int32_t bloMaxPerc_LinkCut;
bool bmbAllowSupportAnyCoastal;
bool bmbAllowFreeFireAnyCoastal;
int32_t cbtHitCoef;
int32_t cbtMinToHit;
int32_t cbtAsltCoef;
int32_t cbtNbRoundsPerDay;
int32_t cbtProtCoef;
int32_t cbtLeaderBonus;
int32_t cbtUnitLeaderBonus;
int32_t cbtSupportCoeffAutoRet;
int32_t cbtBasePercentAutoRet;
int32_t cbtCohBonusrAutoRetCoeff;
int32_t cbtChanceDumbHit;
int32_t cbtDamageDumbHit;
int32_t cbtChanceCriticalHit;
int32_t cbtDamageCriticalHit;
int32_t cbtTQModifierForAssault;
int32_t cbtMenPerConscriptPt;
int32_t cbtChargeDmgIncCoeff;
int32_t cbtCounterChargeDmgIncCoeff;
int32_t cbtChargeTQModTrench;
int32_t cbtChargePenCohChunk;
int32_t cbtDisruptTQModTrench;
int32_t cbtDisruptPenCohChunk;
int32_t cbtDisruptRemTrenchPerc;
int32_t cbtBoardingDiceSides;
int32_t cbtCohSpentFire;
int32_t cbtCohSpentATKAssault;
int32_t cbtCohSpentDEFAssault;
bool cbtSkipCavOnAssaultCity;
bool cbtSkipCavOnAssaultFortNB;
bool cbtSkipCavOnAssaultFortB;
int32_t cbtLdrRecovPreKillSiege;
int32_t cbtLdrRecovBaseRank1Perc;
int32_t cbtLdrRecovBaseRank2Perc;
int32_t cbtLdrRecovBaseRank3Perc;
int32_t cbtLdrRecovHRAOBonusPerc;
int32_t cbtLdrRecovMaximalPerc;
int32_t cbtLdrShortRedeployDist;
int32_t cbtLdrLongRedeployDist;
int32_t cbtLdrLockedByWoundDice;
int32_t fixHARuleChanceMC;
int32_t fixHARuleChancePartSupply;
int32_t fixHARuleChanceNoSupply;
int32_t ctlContested;
int32_t ctlAllowRetreat;
int32_t ctlNoBeachHead;
int32_t ctlRetreatAdjCity;
int32_t ctlRetreatAdjFort;
int32_t ctlRetreatAdjDepot;
int32_t ctlRetreatLandLink;
int32_t ctlRetreatPrevSubSpaceCoeffH;
int32_t cltRetPenaltyPerNmySU;
int32_t ctlChgControlCoeff;
int32_t areaOutsideHomeAbi;
int32_t areaOutsideHomeStr;
int32_t areaOutsideHomeOff;
int32_t areaOutsideHomeDef;
int32_t areaOutsideHomeTQ;
int32_t areaOutsideHomeMR;
int32_t cbtRetreatMax;
int32_t cbtRetreatBaseCoeff;
int32_t cbtRetreatCoeffChangeRnd;
int32_t cbtRetreatCoeffBaseSize;
int32_t cbtRetreatMoreSizeChunk;
int32_t cbtRetreatLessSizeChunk;
int32_t cbtRetreatMaxSizeMod;
int32_t cbtRetreatMinSizeMod;
int32_t cbtMaxDmgReducScreener;
int32_t cbtMaxDmgIncDisrupter;
int32_t cbtRoutCoeffDmg;
int32_t cbtPercDayBonusForRetreat;
int32_t sieValueForSiegeBonus;
int32_t sieOutcomeDiceRollSides;
int32_t sieWagonDepotProtectChance;
int32_t sieExtraModifier;
int32_t sieSurrenderModEndangered;
int32_t sieHitsUnitChunk;
int32_t sieDmgIncPercPerSU;
int32_t sieUnblockadedHarborProtect;
int32_t cbtMaxEntrenchLevel;
int32_t cbtMaxEntrenchNotArt;
int32_t bmbMinEntrenchLevel;

int32_t airPercMissionNbWeather1;
int32_t airPercMissionNbWeather2;
int32_t airPercMissionNbWeather3;
int32_t airPercMissionNbWeather4;
int32_t air2ndStatMinPerc;
int32_t air2ndNbMissionMinPerc;
int32_t air3rdStatMinPerc;
int32_t air3rdNbMissionMinPerc;
int32_t airReconFirstThreshold;
int32_t airReconModSecThreshold;
int32_t airSpotFirstThreshold;
int32_t airSpotSecThreshold;
int32_t airCombatRatioPrimary;
int32_t airCombatRatioSecondary;
int32_t airEscortSecondThreshold;
int32_t airEscortFirstThreshold;
int32_t airMissionPercBoost;
int32_t airCohCostPerMissionCost;
int32_t airCombatAceLevel;
int32_t airCombatModPerAceLevelH;
int32_t airCombatAceFumbleCoeff;
int32_t airCombatHealthPerHitH;
int32_t airCombatCohesionPerHitH;
int32_t airCombatCohesionDogfight;
int32_t airMaxCat;
int32_t airBaseRndCbtNb;
int32_t airRndCbtNbDiceAdd;
int32_t airCbtXsWorthPerc;
int32_t airCbtModHighInit;
int32_t airCbtEventPerRound;
int32_t airMaxSeekRangeAbs;
int32_t airTacBmbHitCoeff;
int32_t airTacBmbCohCoeff;
int32_t airTacBmbProtCoeff;
int32_t airTacBmbTrenchCoeff;
int32_t airTacBmbCohSpending;
int32_t combCostMoney;
int32_t combCostWSU;
int32_t combCostConsc;
int32_t ldrCommandMaximaRank1;
int32_t ldrCommandMaximaRank2;
int32_t ldrCommandMaximaRank3;
int32_t ldrCommandCap;
int32_t ldrGHQCommandModifier;
int32_t ldrCommandGHQBonusCoSLvl;
int32_t ldrCommandGHQBonusCoSVal;
int32_t ldrCommandCostCombiUnit;
int32_t ldrMaxNbCombiUnits;
int32_t ldrMaxStackCmdPenalty;
int32_t ldrOutOfChainCmdCoeff;
int32_t ldrGHQBonusMaxIter;
int32_t ldrGHQBonusRollBaseStrat;
int32_t ldrGHQBonusRollModStrat;
int32_t ldrGHQBonusRollBaseOff;
int32_t ldrGHQBonusRollModOff;
int32_t ldrGHQBonusRollBaseDef;
int32_t ldrGHQBonusRollModDef;
int32_t ldrGHQStackMinRange;
int32_t ldrGHQStackCoeffRange;
int32_t ldrGHQStackBonusRange;
int32_t ldrGHQStackActnMinRange;
int32_t ldrGHQStackActnCoeffRange;
int32_t ldrGHQStackActnBonusRange;
int32_t LdrSicknessThresold;
int32_t cmdLargeUnit;
int32_t cmdMediumUnit;
int32_t cmdSmallUnit;
int32_t expMaxLevel;
int32_t expProgCoeff;
int32_t expXpGainCoeff;
int32_t expXpGainCoeffLeaderKill;
int32_t expXpGainCoeffLeaderDie;
int32_t expXPGainWhenHittingH;
int32_t expChancePerXPLevelTrain;
int32_t expXPLevelUpgRetainPerc;
int32_t expReplChanceSpendTechUpg;
int32_t expAutoGainXPChance;
int32_t expAutoGainXPMaxLevel;
int32_t expGainPtsOffFire;
int32_t expGainPtsDefFire;
int32_t expGainPtsInit;
int32_t expGainPtsRange;
int32_t expGainPtsROF;
int32_t expGainPtsDisc;
int32_t expGainPtsAslt;
int32_t expGainPtsPolice;
int32_t expGainPtsPatrol;
int32_t expGainPtsEvade;
int32_t expGainPtsCoh;
int32_t expGainPtsDetect;
int32_t expGainPtsHide;
int32_t expGainPtsAirRec;
int32_t expGainPtsAirCbt;
int32_t expGainPtsAirBmb;
bool ldrDeathBySickness;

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

bool RegionsBorders;
int32_t TextLengthCoeff;
bool inoContestedRgnsFixSprite;
int32_t cbtReportModelsNb;
bool inoShowMusicNameWhenPlayed;
bool inoReplaceOverlayFour;
bool inoReplaceOverlaySeven;
int32_t inoBattleDelayCoeff;
int32_t InoCombatGauge;
bool inoAirModule;
bool inoOMBWarfare;
bool inoTopBarGUI;
bool inoTopBarGUIExtra;
bool inoNavBombard;
bool inoMultiChoiceGUI;
int32_t inoStructureExportStyle;
int32_t inoHasZulComponents;
bool inoNewMilitaryProdScreen;
int32_t inoOVLNumber;
bool inoWarmapStrat;
bool inoWarmapReqs;
bool inoEltsDisplayTableFormat;
bool inoUseNewEntryMenus;
bool inoUseNewMsgWindows;
bool inoUseNewWindowsCW;
int32_t ovlMaxFilterOpacity;
bool inoFactionAutocalcImgName;
int32_t inoMaxSubFactionFilterNumber;
int32_t inoDetailPanelTwoColumns;
int32_t inoModelDetailsStyle;
int32_t inoFactionMusics;
bool inoEnableMultiMode;
int32_t inoSupplyDividerSimpleMode;
bool inoSupplyFilterConcatened;
bool inoShowSimpleAssetsPieChart;
bool inoNewScoreWindow;
bool inoArmyOutlinerDefined;
int32_t inoArmyOutlinerStatus;
bool inoNewBattleSoundSystem;
int32_t inoNBSSPowerCoeffH;
int32_t inoNBSSRareChance;
int32_t inoCombatVoices;
int32_t inoNBSSBaseChance;
int32_t inoNBSSNewRoundMode;
int32_t inoBattleGaugeReplaceMode;
int32_t gxSplAssetsNumsMax;
int32_t inoBulletSUNbAndXPStyle;
bool inoMainFactionInBattleReport;
int32_t inoNewYesNoDialog;
std::string inoCredits0;
std::string inoCredits1;
std::string inoCredits2;
std::string inoCredits3;
std::string inoCredits4;
std::string inoCredits5;
std::string inoCredits6;
bool fntUse120DPI;
bool inoCanUse3DStuff;
bool inoShowForeignEntryOption;
int32_t aleaMinDelayBetweenSounds;
int32_t aleaMinDelayMouseOver;
bool ReplayCenterOnBattle;
bool inoCanUseReplay;
bool inoReplay;
bool LeaderOnTop;
bool RegroupArmies;
bool PauseAfterBattle;
int32_t ToolTipDelay;
int32_t ToolTipDelayInc;
int32_t FocusDelay;
int32_t BRSmallStep;
int32_t BREndStep;
int32_t BrigthnessLevel;
int32_t MapBrigthness;
int32_t ScrollAmount;
int32_t ScrollIncrease;
int32_t ScrollDelay;
int32_t ZoomIn;
int32_t ZoomOut;
int32_t BigDelta;
int32_t SmlDelta;
bool Verbosity_Tech;
bool Verbosity_Econ;
bool Verbosity_Supp;
bool Verbosity_Diplo;
bool Verbosity_Air;
bool Verbosity_Sounds;
bool Verbosity_AIAssets;

int32_t UIFilterEurope;
int32_t UIFilterAfrica;
int32_t UIFilterAsia;
int32_t UIFilterIndiaOceania;
int32_t UIFilterAmerica;
int32_t riCityscape;
int32_t riCountryscape;
int32_t riEnemyForce;
int32_t riHarbor;
int32_t riPillage;
int32_t riResource;
int32_t riMiniFlag;
int32_t riSiege;
int32_t riRail;
int32_t riAirfield;
int32_t riRD;
int32_t riBlockade;
int32_t riPopulation;
int32_t riMapAlea;
int32_t riWaypoint;
int32_t ledBookmarkNb;
int32_t ledForcesList;
int32_t ledReinforcements;
int32_t ledReplacements;
int32_t ledDrafts;
int32_t ledVarOptions;
int32_t ledFinancials;
int32_t ledEconomics;
int32_t ledLoyalties;
int32_t ledPolitics;
int32_t ledObjectives;
int32_t ledBackground;
int32_t ledHistory;
int32_t ledMilOptions;
int32_t ledGovernment;
int32_t ledMilitaryProd;
int32_t ledIndusCom;
int32_t ledResearch;
int32_t ledpopulation;
int32_t ledWarmap;
int32_t ledWMReqs;
int32_t ledColonial;
int32_t ledCommerce;
int32_t ledStructuresInfo;
int32_t ledGUIDiplomacy;
int32_t ledCrisisPlan;
int32_t ledCrisisReport;
int32_t ledGameOpt1;
int32_t ledGameOpt2;
int32_t ledGameOpt3;
int32_t ledGameOpt4;
int32_t ledGameOpt5;
int32_t ledGameOpt6;
int32_t ledGameOpt7;
int32_t ledGameOpt8;
int32_t ledGameOptVal1;
int32_t ledGameOptVal2;
int32_t ledGameOptVal3;
int32_t ledGameOptVal4;
int32_t ledGameOptVal5;
int32_t ledGameOptVal6;
int32_t ledGameOptVal7;
int32_t ledGameOptVal8;
uint32_t colBorderLand;
uint32_t colBorderSea;
uint32_t colBorderNeutral;
uint32_t colOverlayYes;
uint32_t colRegionContest;
uint32_t colControlLow;
uint32_t colControlMax;
uint32_t colFoW;
uint32_t colEventBlock;
uint32_t colPermaBlock;
uint32_t colPlain;
uint32_t colWood;
uint32_t colDesert;
uint32_t colMountain;
uint32_t colImpMount;
uint32_t colHill;
uint32_t colForest;
uint32_t colWoodHill;
uint32_t colWilderness;
uint32_t colRiver;
uint32_t colRiverFrz;
uint32_t colCoastal;
uint32_t colOcean;
uint32_t colOceanFrz;
uint32_t colSteppes;
uint32_t colAlpine;
uint32_t colBocage;
uint32_t colMoor;
uint32_t colPrairie;
uint32_t colSwamp;
uint32_t colMarsh;
uint32_t colTradeStLvl0;
uint32_t colTradeStLvl1;
uint32_t colTradeStLvl2;
uint32_t colTradeStLvl3;
uint32_t colTradeStLvl4;
uint32_t colOvlSupVLow;
uint32_t colOvlSupLow;
uint32_t colOvlSupAvg;
uint32_t colOvlSupHigh;
uint32_t colOvlSupVHigh;
uint32_t colToolTip;
uint32_t colToolTipNb;
uint32_t colTutorWinTitle;
uint32_t colTurn;
uint32_t colFileList;
int32_t colSplashFont_R;
int32_t colSplashFont_G;
int32_t colSplashFont_B;
uint32_t colSOIFilterColorVLow;
uint32_t colSOIFilterColorLow;
uint32_t colSOIFilterColorAvg;
uint32_t colSOIFilterColorAbAvg;
uint32_t colSOIFilterColorHigh;
uint32_t colSOIFilterColorVHigh;

int32_t sysBackupNum;
std::string MultiplayerLogin;
std::string MultiplayerPass;
bool EditorMode;
bool MapEditorMode;
bool StickDrop;
bool LoadSounds;
bool NoWinterBitmaps;
bool MapWrapAround;
bool Use3D;
bool UseZip;
bool FullDebug;
int32_t MemUsage;
int32_t Language;
int32_t ThirdLanguage;
int32_t MusicDelay;
bool MusicDelayFlag;
int32_t MusicDelayLong;
int32_t MusicDelaySmall;
int32_t HostScaleDelay;
bool CPUSleepMode;
bool CPUThrottling;
bool UseTexOnly;
bool TexAtStart;
bool LimitMapScn;
int32_t sysVSynch;
int32_t sysMultiSampling;
bool RenewSeed;
std::string Password;
std::string sysZipPassword;
bool SendByMail;
std::string LastPlayedGame;
std::string sysScriptForceTurn;
int32_t TextureLevel;
int32_t MultipleAliasCheck;
bool sysSimplePFCost;
bool sysAffinity;
int32_t sysMapCompressFactor;
bool sysIsPrototype;
bool sysMemoryUsage;
bool sysPerfCounterHosting;
bool sysNFS;
bool sysThreadedCalc;
bool DebugShowAllLanes;
int32_t sysGameSimWidth;
int32_t sysGameSimHeight;
int32_t sysGameSimBorder;
int32_t sysMapBackTexSize;
int32_t sysMenuBackTexSize;
int32_t sysMaxTexSize;
int32_t sysMapCoordinatesCoeff;
bool sysCachedModels;
bool sysErroneousZero;
bool sysSimpleUpdate;
std::string sysPatchURL;
std::string GameAcronym;
std::string GameVersion;
bool sysDeleteAILogs;
int32_t YearFirstTurn;
int32_t MPCheckDelay;

int32_t ino3DArmyShiftX;
int32_t ino3DArmyShiftY;
int32_t ino2DArmyShiftX;
int32_t ino2DArmyShiftY;
int32_t ino3DFleetShiftX;
int32_t ino3DFleetShiftY;
int32_t ino2DFleetShiftX;
int32_t ino2DFleetShiftY;
int32_t ino3DArmyDropShiftX;
int32_t ino3DArmyDropShiftY;
int32_t ino2DArmyDropShiftX;
int32_t ino2DArmyDropShiftY;
int32_t ino2DUnitDropShiftX;
int32_t ino2DUnitDropShiftY;
int32_t ino3DFleetDropShiftX;
int32_t ino3DFleetDropShiftY;
int32_t ino2DFleetDropShiftX;
int32_t ino2DFleetDropShiftY;
int32_t ino2DFleetHarborShiftX;
int32_t ino2DFleetHarborShiftY;
int32_t inoCSE_ZoomNoShow;
int32_t inoCSE_VertOffsetNameZoom40;
int32_t inoCSE_VertOffsetNameZoom60;
int32_t inoCSE_VertOffsetNameZoom80;
int32_t inoCSE_VertOffsetNameZoom100;
int32_t inoCSE_NameZoomLevelVSmall;
bool inoCSE_RecenterSprite;
int32_t inoCSE_MaxFortLevel;
int32_t inoCSE_MaxCSStyle;
int32_t inoCSE_MaxCityLvlSize1;
int32_t inoCSE_MaxCityLvlSize2;
int32_t inoCSE_MaxCityLvlSize3;
int32_t inoCSE_MaxCityLvlSize4;
bool inoCSE_HaveHarshStyleCS;
int32_t inoCSE_SupplyThresoldLow;
std::string inoCSE_ModDepotLow;
std::string inoCSE_ModDepotNorm;
bool inoCSE_ModDepotBoth;
int32_t inoCSE_CityStyleEncode;
int32_t inoCSE_CSFlagOffsetX;
int32_t inoCSE_CSFlagOffsetY;
int32_t inoCSE_GpIconNoShowZoom;
int32_t inoCSE_GPIconMaxVal;
int32_t inoCSE_GPLandIconOffsetX;
int32_t inoCSE_GPLandIconOffsetY;
int32_t inoCSE_GPNavIconOffsetX;
int32_t inoCSE_GPNavIconOffsetY;
int32_t inoCSE_PlateNameOffsX;
int32_t inoCSE_PlateNameOffsY;
int32_t inoCSE_PlateNameOffsAltX;
int32_t inoCSE_PlateNameOffsAltY;
std::string inoCSE_GenericCapitalImg;
std::string inoCSE_ObjReceiveImg;
std::string inoCSE_SmthNotReceiveImg;
int32_t inoCSE_UnitBulletNoShowZoom;
std::string inoCSE_UnitBulletsPlate;
bool inoCSE_UnitBulletsStacked;
int32_t inoCSE_UnitsPerBullets;
int32_t inoCSE_MaxBulletsNb;
int32_t inoCSE_UnitLandBulletsOffsX;
int32_t inoCSE_UnitLandBulletsOffsY;
int32_t inoCSE_UnitNavBulletsOffsX;
int32_t inoCSE_UnitNavBulletsOffsY;
int32_t inoCSE_StrucLevelOnPlateOffsX;
int32_t inoCSE_StrucNameOnPlateOffsX;
bool inoDoubleLengthRailMove;
bool inoDoubleLengthRiverMove;
int32_t inoMAP_Piechart1X;
int32_t inoMAP_Piechart1Y;
int32_t inoMAP_Piechart2X;
int32_t inoMAP_Piechart2Y;
int32_t inoMAP_Piechart3X;
int32_t inoMAP_Piechart3Y;
int32_t inoMAP_Piechart4X;
int32_t inoMAP_Piechart4Y;

int32_t AIAffinity[AIAffinityRows][AIAffinityColumns];
std::vector<int32_t> CityPop;
int32_t PopBehaviorMatrix[21][10];
int32_t PopNeedsGoodsMatrix[6][3][6];
int32_t PopContentTaxMatrix[6][3][6];
std::array<std::vector<int32_t>, 8> roeRetreatWill;
std::array<std::vector<int32_t>, 8> roeRetreatChance;
std::array<std::vector<int32_t>, 8> roeCombatCoeffOwn;
std::array<std::vector<int32_t>, 8> roeCombatCoeffOpp;
std::vector<int32_t> SpecOrder;

namespace {

using R = TSettingRow;

// The value of a key when the file names it: the first line of that key, cut
// at a "//" comment.
bool FindValue(const std::string& file, const std::string& key, std::string& value, bool cutComment = true) {
    if (!TFileParser::HasKey(file, key)) return false;
    value.clear();
    TFileParser::GetValue(file, key, "", cutComment, value);
    return true;
}

// Field i (from 1) of a "|" list as an integer, blanks ignored.
int32_t IntField(const std::string& value, int32_t i, int32_t def) {
    return ZUProcUtils::GetIntField(value, i, '|', def, 1);
}

int32_t FieldCount(const std::string& value) {
    return ZUProcUtils::CountFields(value, '|');
}

// A value converted "as an integer": a plain decimal integer, else 0.
int32_t PlainInt(const std::string& value) {
    return ZUProcUtils::SafeStrToInt(value, true, 0);
}

// ---- Reading steps ----------------------------------------------------------

// Rows "AIAffinity0", "AIAffinity1" ... up to the first row the file does not
// name. A row is pairs of fields, column then value; the first pair with an
// unreadable field ends the row with an error line (the pairs before it stay
// applied). A pair whose column lies outside the matrix is skipped.
void ReadAIAffinity(const std::string& file, int32_t& loaded) {
    std::string value;
    for (int32_t row = 0; row < AIAffinityRows - 1; ++row) {
        if (!FindValue(file, "AIAffinity" + std::to_string(row), value)) break;
        const int32_t pairs = FieldCount(value) / 2;
        for (int32_t j = 1; j <= pairs; ++j) {
            const int32_t column = IntField(value, 2 * j - 1, -1);
            const int32_t cell = IntField(value, 2 * j, -1);
            if (column == -1 || cell == -1) {
                UProfiler::WriteLog({"Settings",
                                     "Erroneous value or family alias while reading an AI Affinity",
                                     "Reading Affinity", row},
                                    2, true, false, 0);
                break;
            }
            if (column < 0 || column >= AIAffinityColumns) continue;
            AIAffinity[row][column] = cell;
        }
        ++loaded;
    }
}

void ResetAIAffinity() {
    for (auto& row : AIAffinity)
        for (auto& cell : row)
            cell = -1;
}

// Rows 0 to 7 of the four rules-of-engagement tables, row by row: each key
// found replaces its list by the value's fields.
void ReadRulesOfEngagement(const std::string& file, int32_t& loaded) {
    struct TFamily {
        const char* Stem;
        std::array<std::vector<int32_t>, 8>& Lists;
    };
    const TFamily families[] = {{"roeRetreatWill", roeRetreatWill},
                                {"roeRetreatChance", roeRetreatChance},
                                {"roeCombatCoeffOwn", roeCombatCoeffOwn},
                                {"roeCombatCoeffOpp", roeCombatCoeffOpp}};
    std::string value;
    for (size_t row = 0; row < 8; ++row) {
        for (const auto& family : families) {
            if (!FindValue(file, family.Stem + std::to_string(row), value)) continue;
            std::vector<int32_t> list(size_t(FieldCount(value)));
            for (size_t i = 0; i < list.size(); ++i)
                list[i] = IntField(value, int32_t(i) + 1, 0);
            family.Lists[row] = std::move(list);
            loaded += int32_t(family.Lists[row].size());
        }
    }
}

void ResetRulesOfEngagement() {
    for (auto* lists : {&roeRetreatWill, &roeRetreatChance, &roeCombatCoeffOwn, &roeCombatCoeffOpp})
        for (auto& list : *lists)
            list.clear();
}

// "SpecOrder0" to "SpecOrder34".
void ReadSpecOrders(const std::string& file, int32_t& loaded) {
    std::string value;
    for (size_t code = 0; code < 35; ++code) {
        if (!FindValue(file, "SpecOrder" + std::to_string(code), value)) continue;
        // The table is prepared at start-up; without it there is nothing to fill.
        if (code >= SpecOrder.size()) continue;
        SpecOrder[code] = PlainInt(value);
        ++loaded;
    }
}

void ResetSpecOrders() {
    SpecOrder.assign(35, 0);
}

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

// After every file, whether or not it names MusicDelay.
void SetMusicDelayFlag(const std::string&, int32_t&) {
    MusicDelayFlag = MusicDelay != 0;
}
void SetMusicDelayFlagDefault() {
    MusicDelayFlag = MusicDelay != 0;
}

// After every file: with sysNFS on, turn files carry the host file's extension.
void ApplyNFS(const std::string&, int32_t&) {
    if (sysNFS) UGlobVar::ExtTurn = UGlobVar::ExtHost;
}

// ---- The key table ----------------------------------------------------------
// Rows stand in the order in which every file is searched. The order matters
// where two keys fill one global (the later row wins within a file), where a
// step reads a global set by an earlier row, and between the indexed groups.

// clang-format off
constexpr TSettingRow KeyRows[] = {
    // ---- AI
    R::Flag("aiAllDumps", false, aiAllDumps),
    R::Flag("AIActivated", true, AIActivated),
    R::Int("AIDetectBonus", 0, AIDetectBonus),
    R::Flag("AIFullLib", true, AIFullLib),
    R::Flag("AIExtendTime", false, AIExtendTime),
    R::Int("DiffLevel", 2, AIDiffLevel),
    R::Int("AIDiffLevel", 2, AIDiffLevel),
    R::Flag("AIDoTakeOver", true, AIDoTakeOver),
    R::Int("ActivLevel", 1, AIActiveLevel),
    R::Int("AIActiveLevel", 1, AIActiveLevel),
    R::Int("AIAgressivity", 1, AIAgressivity),
    R::Flag("AllAI", false, AllAI),
    R::Flag("aiFlushOnCalc", false, aiFlushOnCalc),
    R::Flag("aiRAR_ReconAndRaidActive", true, aiRAR_ReconAndRaidActive),
    R::Flag("aiRAR_ReconAndRaidActiveUnOrg", true, aiRAR_ReconAndRaidActiveUnOrg),
    R::Int("aiGGF_LandGroupTimePen", 40, aiGGF_LandGroupTimePen),
    R::Int("aiCTM_ThreatValInFow", 160, aiCTM_ThreatValInFow),
    R::Int("aiGGF_FitDiscardAtk", 50, aiGGF_FitDiscardAtk),
    R::Int("aiGGF_FitDiscardDef", 30, aiGGF_FitDiscardDef),
    R::Int("aiMSG_CounterGroupMaxDistanceInPercTurn", 200, aiMSG_CounterGroupMaxDistanceInPercTurn),
    R::Int("aiSAM_SeekDistance", 6, aiSAM_SeekDistance),
    R::Int("aiCMN_CbtPwrBigLine", 75, aiCMN_CbtPwrBigLine),
    R::Int("aiCMN_NavComboTransports", 0, aiCMN_NavComboTransports),
    R::Int("aiASE_CscExpect", 100, aiASE_CscExpect),
    R::Int("aiASE_CscPeaceMod", 50, aiASE_CscPeaceMod),
    R::Int("aiASE_WSUExpect", 33, aiASE_WSUExpect),
    R::Int("aiASE_SteelExpect", 100, aiASE_SteelExpect),
    R::Int("aiASE_WSUOrSteelPeaceCoeff", 50, aiASE_WSUOrSteelPeaceCoeff),
    R::Int("aiASE_MoneyExpect", 120, aiASE_MoneyExpect),
    R::Int("aiASE_MoneyPeaceCoeff", 100, aiASE_MoneyPeaceCoeff),
    R::Int("aiASE_VPExpect", 300, aiASE_VPExpect),
    R::Int("aiASE_VPTurn", 3, aiASE_VPTurn),
    R::Int("aiASE_MoraleStep", 12, aiASE_MoraleStep),
    R::Int("aiAutoTurn", 0, aiAutoTurn).AlsoSets(aiAutoTurnStart),
    R::StepAt("AIAffinity", ReadAIAffinity, ResetAIAffinity),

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

    // ---- Combat, siege and control
    R::Int("treBaseTrenchCoeff", 100, treBaseTrenchCoeff),
    R::Int("treSupportTrenchCoeff", 25, treSupportTrenchCoeff),
    R::Int("trePctDecayClear", 5, trePctDecayClear),
    R::Int("trePctDecayMud", 10, trePctDecayMud),
    R::Int("trePctDecaySnow", 5, trePctDecaySnow),
    R::Int("trePctDecayFrozen", 5, trePctDecayFrozen),
    R::Int("trePctDecayBlizzard", 5, trePctDecayBlizzard),
    R::Int("bloAdjFriendlyFort", -6, bloAdjFriendlyFort),
    R::Int("bloAdjEnemyFort", 6, bloAdjEnemyFort),
    R::Int("bloMinSUToBlockade", 12, bloMinSUToBlockade),
    R::Int("bmbHitCoeffLand", 7, bmbHitCoeffLand),
    R::Int("bmbHitCoeffNav", 15, bmbHitCoeffNav),
    R::Int("bmbMaxHitsDoneByLand", 100, bmbMaxHitsDoneByLand),
    R::Int("bmbMaxHitsDoneByNav", 25, bmbMaxHitsDoneByNav),
    R::Int("bmbRange", 5, bmbRange),
    R::Int("bmbOMBWarRange", 5, bmbOMBWarRange),
    R::Int("bloValueBySU_LinkCut", 23, bloValueBySU_LinkCut),
    R::Int("bloMaxPerc_LinkCut", 90, bloMaxPerc_LinkCut),
    R::Flag("bmbAllowSupportAnyCoastal", false, bmbAllowSupportAnyCoastal),
    R::Flag("bmbAllowFreeFireAnyCoastal", false, bmbAllowFreeFireAnyCoastal),
    R::Int("cbtHitCoef", 200, cbtHitCoef),
    R::Int("cbtMinToHit", 10, cbtMinToHit),
    R::Int("cbtAsltCoef", 40, cbtAsltCoef),
    R::Int("cbtNbRoundsPerDay", 6, cbtNbRoundsPerDay),
    R::Int("cbtProtCoef", 90, cbtProtCoef),
    R::Int("cbtLeaderBonus", 5, cbtLeaderBonus),
    R::Int("cbtUnitLeaderBonus", 3, cbtUnitLeaderBonus),
    R::Int("cbtSupportCoeffAutoRet", 50, cbtSupportCoeffAutoRet),
    R::Int("cbtBasePercentAutoRet", 25, cbtBasePercentAutoRet),
    R::Int("cbtCohBonusrAutoRetCoeff", 50, cbtCohBonusrAutoRetCoeff),
    R::Int("cbtChanceDumbHit", 10, cbtChanceDumbHit),
    R::Int("cbtDamageDumbHit", 50, cbtDamageDumbHit),
    R::Int("cbtChanceCriticalHit", 10, cbtChanceCriticalHit),
    R::Int("cbtDamageCriticalHit", 200, cbtDamageCriticalHit),
    R::Int("cbtTQModifierForAssault", 80, cbtTQModifierForAssault),
    R::Int("cbtMenPerConscriptPt", 100, cbtMenPerConscriptPt),
    R::Int("cbtChargeDmgIncCoeff", 150, cbtChargeDmgIncCoeff),
    R::Int("cbtCounterChargeDmgIncCoeff", 200, cbtCounterChargeDmgIncCoeff),
    R::Int("cbtChargeTQModTrench", -2, cbtChargeTQModTrench),
    R::Int("cbtChargePenCohChunk", 25, cbtChargePenCohChunk),
    R::Int("cbtDisruptTQModTrench", 0, cbtDisruptTQModTrench),
    R::Int("cbtDisruptPenCohChunk", 25, cbtDisruptPenCohChunk),
    R::Int("cbtDisruptRemTrenchPerc", 5, cbtDisruptRemTrenchPerc),
    R::Int("cbtBoardingDiceSides", 10, cbtBoardingDiceSides),
    R::Int("cbtCohSpentFire", 200, cbtCohSpentFire),
    R::Int("cbtCohSpentATKAssault", 200, cbtCohSpentATKAssault),
    R::Int("cbtCohSpentDEFAssault", 100, cbtCohSpentDEFAssault),
    R::Flag("cbtSkipCavOnAssaultCity", false, cbtSkipCavOnAssaultCity),
    R::Flag("cbtSkipCavOnAssaultFortNB", false, cbtSkipCavOnAssaultFortNB),
    R::Flag("cbtSkipCavOnAssaultFortB", false, cbtSkipCavOnAssaultFortB),
    R::Int("cbtLdrRecovPreKillSiege", 0, cbtLdrRecovPreKillSiege),
    R::Int("cbtLdrRecovBaseRank1Perc", 90, cbtLdrRecovBaseRank1Perc),
    R::Int("cbtLdrRecovBaseRank2Perc", 95, cbtLdrRecovBaseRank2Perc),
    R::Int("cbtLdrRecovBaseRank3Perc", 100, cbtLdrRecovBaseRank3Perc),
    R::Int("cbtLdrRecovHRAOBonusPerc", 2, cbtLdrRecovHRAOBonusPerc),
    R::Int("cbtLdrRecovMaximalPerc", 100, cbtLdrRecovMaximalPerc),
    R::Int("cbtLdrShortRedeployDist", 3, cbtLdrShortRedeployDist),
    R::Int("cbtLdrLongRedeployDist", 6, cbtLdrLongRedeployDist),
    R::Int("cbtLdrLockedByWoundDice", 6, cbtLdrLockedByWoundDice),
    R::Int("fixHARuleChanceMC", 50, fixHARuleChanceMC),
    R::Int("fixHARuleChancePartSupply", 10, fixHARuleChancePartSupply),
    R::Int("fixHARuleChanceNoSupply", 20, fixHARuleChanceNoSupply),
    R::Int("ctlContested", 5, ctlContested),
    R::Int("ctlAllowRetreat", 5, ctlAllowRetreat),
    R::Int("ctlNoBeachHead", 10, ctlNoBeachHead),
    R::Int("ctlRetreatAdjCity", 5, ctlRetreatAdjCity),
    R::Int("ctlRetreatAdjFort", 30, ctlRetreatAdjFort),
    R::Int("ctlRetreatAdjDepot", 25, ctlRetreatAdjDepot),
    R::Int("ctlRetreatLandLink", 10, ctlRetreatLandLink),
    R::Int("ctlRetreatPrevSubSpaceCoeffH", 250, ctlRetreatPrevSubSpaceCoeffH),
    R::Int("cltRetPenaltyPerNmySU", 4, cltRetPenaltyPerNmySU),
    R::Int("ctlChgControlCoeff", 20, ctlChgControlCoeff),
    R::Int("areaOutsideHomeAbi", -1, areaOutsideHomeAbi),
    R::Int("areaOutsideHomeStr", -2, areaOutsideHomeStr),
    R::Int("areaOutsideHomeOff", -2, areaOutsideHomeOff),
    R::Int("areaOutsideHomeDef", -1, areaOutsideHomeDef),
    R::Int("areaOutsideHomeTQ", -3, areaOutsideHomeTQ),
    R::Int("areaOutsideHomeMR", 66, areaOutsideHomeMR),
    R::Int("cbtRetreatMax", 85, cbtRetreatMax),
    R::Int("cbtRetreatBaseCoeff", 50, cbtRetreatBaseCoeff),
    R::Int("cbtRetreatCoeffChangeRnd", 10, cbtRetreatCoeffChangeRnd),
    R::Int("cbtRetreatCoeffBaseSize", 75, cbtRetreatCoeffBaseSize),
    R::Int("cbtRetreatMoreSizeChunk", 1, cbtRetreatMoreSizeChunk),
    R::Int("cbtRetreatLessSizeChunk", 1, cbtRetreatLessSizeChunk),
    R::Int("cbtRetreatMaxSizeMod", 200, cbtRetreatMaxSizeMod),
    R::Int("cbtRetreatMinSizeMod", 25, cbtRetreatMinSizeMod),
    R::Int("cbtMaxDmgReducScreener", 50, cbtMaxDmgReducScreener),
    R::Int("cbtMaxDmgIncDisrupter", 50, cbtMaxDmgIncDisrupter),
    R::Int("cbtRoutCoeffDmg", 250, cbtRoutCoeffDmg),
    R::Int("cbtPercDayBonusForRetreat", 50, cbtPercDayBonusForRetreat),
    R::Int("sieValueForSiegeBonus", 45, sieValueForSiegeBonus),
    R::Int("sieOutcomeDiceRollSides", 10, sieOutcomeDiceRollSides),
    R::Int("sieWagonDepotProtectChance", 100, sieWagonDepotProtectChance),
    R::Int("sieExtraModifier", 1, sieExtraModifier),
    R::Int("sieSurrenderModEndangered", -3, sieSurrenderModEndangered),
    R::Int("sieHitsUnitChunk", 5, sieHitsUnitChunk),
    R::Int("sieDmgIncPercPerSU", 5, sieDmgIncPercPerSU),
    R::Int("sieUnblockadedHarborProtect", 0, sieUnblockadedHarborProtect),
    R::Int("cbtMaxEntrenchLevel", 1, cbtMaxEntrenchLevel),
    R::Int("cbtMaxEntrenchNotArt", 1, cbtMaxEntrenchNotArt),
    R::Int("bmbMinEntrenchLevel", 2, bmbMinEntrenchLevel),
    R::StepAt("roe", ReadRulesOfEngagement, ResetRulesOfEngagement),
    R::StepAt("SpecOrder", ReadSpecOrders, ResetSpecOrders),

    // ---- Air, leaders and experience
    R::Int("airPercMissionNbWeather1", 25, airPercMissionNbWeather1),
    R::Int("airPercMissionNbWeather2", 25, airPercMissionNbWeather2),
    R::Int("airPercMissionNbWeather3", 66, airPercMissionNbWeather3),
    R::Int("airPercMissionNbWeather4", 0, airPercMissionNbWeather4),
    R::Int("air2ndStatMinPerc", 50, air2ndStatMinPerc),
    R::Int("air2ndNbMissionMinPerc", 200, air2ndNbMissionMinPerc),
    R::Int("air3rdStatMinPerc", 33, air3rdStatMinPerc),
    R::Int("air3rdNbMissionMinPerc", 300, air3rdNbMissionMinPerc),
    R::Int("airReconFirstThreshold", 25, airReconFirstThreshold),
    R::Int("airReconModSecThreshold", 50, airReconModSecThreshold),
    R::Int("airSpotFirstThreshold", 50, airSpotFirstThreshold),
    R::Int("airSpotSecThreshold", 125, airSpotSecThreshold),
    R::Int("airCombatRatioPrimary", 200, airCombatRatioPrimary),
    R::Int("airCombatRatioSecondary", 125, airCombatRatioSecondary),
    R::Int("airEscortSecondThreshold", 125, airEscortSecondThreshold),
    R::Int("airEscortFirstThreshold", 50, airEscortFirstThreshold),
    R::Int("airMissionPercBoost", 25, airMissionPercBoost),
    R::Int("airCohCostPerMissionCost", 5, airCohCostPerMissionCost),
    R::Int("airCombatAceLevel", 4, airCombatAceLevel),
    R::Int("airCombatModPerAceLevelH", 100, airCombatModPerAceLevelH),
    R::Int("airCombatAceFumbleCoeff", 50, airCombatAceFumbleCoeff),
    R::Int("airCombatHealthPerHitH", 50, airCombatHealthPerHitH),
    R::Int("airCombatCohesionPerHitH", 250, airCombatCohesionPerHitH),
    R::Int("airCombatCohesionDogfight", -2, airCombatCohesionDogfight),
    R::Int("airMaxCat", 4, airMaxCat),
    R::Int("airBaseRndCbtNb", 3, airBaseRndCbtNb),
    R::Int("airRndCbtNbDiceAdd", 3, airRndCbtNbDiceAdd),
    R::Int("airCbtXsWorthPerc", 33, airCbtXsWorthPerc),
    R::Int("airCbtModHighInit", 33, airCbtModHighInit),
    R::Int("airCbtEventPerRound", 6, airCbtEventPerRound),
    R::Int("airMaxSeekRangeAbs", 2, airMaxSeekRangeAbs),
    R::Int("airTacBmbHitCoeff", 2, airTacBmbHitCoeff),
    R::Int("airTacBmbCohCoeff", 15, airTacBmbCohCoeff),
    R::Int("airTacBmbProtCoeff", 10, airTacBmbProtCoeff),
    R::Int("airTacBmbTrenchCoeff", 20, airTacBmbTrenchCoeff),
    R::Int("airTacBmbCohSpending", -5, airTacBmbCohSpending),
    R::Int("combCostMoney", 10, combCostMoney),
    R::Int("combCostWSU", 0, combCostWSU),
    R::Int("combCostConsc", 1, combCostConsc),
    R::Int("ldrCommandMaximaRank1", 2, ldrCommandMaximaRank1),
    R::Int("ldrCommandMaximaRank2", 4, ldrCommandMaximaRank2),
    R::Int("ldrCommandMaximaRank3", 12, ldrCommandMaximaRank3),
    R::Int("ldrCommandCap", 999, ldrCommandCap),
    R::Int("ldrGHQCommandModifier", 0, ldrGHQCommandModifier),
    R::Int("ldrCommandGHQBonusCoSLvl", 4, ldrCommandGHQBonusCoSLvl),
    R::Int("ldrCommandGHQBonusCoSVal", 1, ldrCommandGHQBonusCoSVal),
    R::Int("ldrCommandCostCombiUnit", 4, ldrCommandCostCombiUnit),
    R::Int("ldrMaxNbCombiUnits", 15, ldrMaxNbCombiUnits),
    R::Int("ldrMaxStackCmdPenalty", 35, ldrMaxStackCmdPenalty),
    R::Int("ldrOutOfChainCmdCoeff", 100, ldrOutOfChainCmdCoeff),
    R::Int("ldrGHQBonusMaxIter", 4, ldrGHQBonusMaxIter),
    R::Int("ldrGHQBonusRollBaseStrat", 0, ldrGHQBonusRollBaseStrat),
    R::Int("ldrGHQBonusRollModStrat", -2, ldrGHQBonusRollModStrat),
    R::Int("ldrGHQBonusRollBaseOff", 2, ldrGHQBonusRollBaseOff),
    R::Int("ldrGHQBonusRollModOff", -2, ldrGHQBonusRollModOff),
    R::Int("ldrGHQBonusRollBaseDef", 2, ldrGHQBonusRollBaseDef),
    R::Int("ldrGHQBonusRollModDef", -2, ldrGHQBonusRollModDef),
    R::Int("ldrGHQStackMinRange", 3, ldrGHQStackMinRange),
    R::Int("ldrGHQStackCoeffRange", 100, ldrGHQStackCoeffRange),
    R::Int("ldrGHQStackBonusRange", 0, ldrGHQStackBonusRange),
    R::Int("ldrGHQStackActnMinRange", 3, ldrGHQStackActnMinRange),
    R::Int("ldrGHQStackActnCoeffRange", 100, ldrGHQStackActnCoeffRange),
    R::Int("ldrGHQStackActnBonusRange", 0, ldrGHQStackActnBonusRange),
    R::Int("LdrSicknessThresold", 500, LdrSicknessThresold),
    R::Int("cmdLargeUnit", 4, cmdLargeUnit),
    R::Int("cmdMediumUnit", 2, cmdMediumUnit),
    R::Int("cmdSmallUnit", 1, cmdSmallUnit),
    R::Int("expMaxLevel", 1000, expMaxLevel),
    R::Int("expProgCoeff", 100, expProgCoeff),
    R::Int("expXpGainCoeff", 100, expXpGainCoeff),
    R::Int("expXpGainCoeffLeaderKill", 10, expXpGainCoeffLeaderKill),
    R::Int("expXpGainCoeffLeaderDie", 5, expXpGainCoeffLeaderDie),
    R::Int("expXPGainWhenHittingH", 50, expXPGainWhenHittingH),
    R::Int("expChancePerXPLevelTrain", 5, expChancePerXPLevelTrain),
    R::Int("expXPLevelUpgRetainPerc", 75, expXPLevelUpgRetainPerc),
    R::Int("expReplChanceSpendTechUpg", 50, expReplChanceSpendTechUpg),
    R::Int("expAutoGainXPChance", 100, expAutoGainXPChance),
    R::Int("expAutoGainXPMaxLevel", 1, expAutoGainXPMaxLevel),
    R::Int("expGainPtsOffFire", 50, expGainPtsOffFire),
    R::Int("expGainPtsDefFire", 50, expGainPtsDefFire),
    R::Int("expGainPtsInit", 25, expGainPtsInit),
    R::Int("expGainPtsRange", 10, expGainPtsRange),
    R::Int("expGainPtsROF", 10, expGainPtsROF),
    R::Int("expGainPtsDisc", 35, expGainPtsDisc),
    R::Int("expGainPtsAslt", 65, expGainPtsAslt),
    R::Int("expGainPtsPolice", 100, expGainPtsPolice),
    R::Int("expGainPtsPatrol", 100, expGainPtsPatrol),
    R::Int("expGainPtsEvade", 100, expGainPtsEvade),
    R::Int("expGainPtsCoh", 5, expGainPtsCoh),
    R::Int("expGainPtsDetect", 7, expGainPtsDetect),
    R::Int("expGainPtsHide", 7, expGainPtsHide),
    R::Int("expGainPtsAirRec", 50, expGainPtsAirRec),
    R::Int("expGainPtsAirCbt", 100, expGainPtsAirCbt),
    R::Int("expGainPtsAirBmb", 100, expGainPtsAirBmb),
    R::Flag("ldrDeathBySickness", false, ldrDeathBySickness),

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

    // ---- Interface
    R::Flag("RegionsBorders", true, RegionsBorders),
    R::Int("TextLengthCoeff", 100, TextLengthCoeff),
    R::Flag("inoContestedRgnsFixSprite", false, inoContestedRgnsFixSprite),
    R::Int("cbtReportModelsNb", 18, cbtReportModelsNb),
    R::Flag("inoShowMusicNameWhenPlayed", true, inoShowMusicNameWhenPlayed),
    R::Flag("inoReplaceOverlayFour", false, inoReplaceOverlayFour),
    R::Flag("inoReplaceOverlaySeven", false, inoReplaceOverlaySeven),
    R::Int("inoBattleDelayCoeff", 4, inoBattleDelayCoeff),
    R::Int("InoCombatGauge", 0, InoCombatGauge),
    R::Flag("inoAirModule", false, inoAirModule),
    R::Flag("inoOMBWarfare", false, inoOMBWarfare),
    R::Flag("inoTopBarGUI", false, inoTopBarGUI),
    R::Flag("inoTopBarGUIExtra", false, inoTopBarGUIExtra),
    R::Flag("inoNavBombard", false, inoNavBombard),
    R::Flag("inoMultiChoiceGUI", true, inoMultiChoiceGUI),
    R::Int("inoStructureExportStyle", 0, inoStructureExportStyle),
    R::Int("inoHasZulComponents", 0, inoHasZulComponents),
    R::Flag("inoNewMilitaryProdScreen", false, inoNewMilitaryProdScreen),
    R::Int("inoOVLNumber", 6, inoOVLNumber),
    R::Flag("inoWarmapStrat", false, inoWarmapStrat),
    R::Flag("inoWarmapReqs", false, inoWarmapReqs),
    R::Flag("inoEltsDisplayTableFormat", false, inoEltsDisplayTableFormat),
    R::Flag("inoUseNewEntryMenus", false, inoUseNewEntryMenus),
    R::Flag("inoUseNewMsgWindows", false, inoUseNewMsgWindows),
    R::Flag("inoUseNewWindowsCW", false, inoUseNewWindowsCW),
    R::Int("ovlMaxFilterOpacity", 150, ovlMaxFilterOpacity),
    R::Flag("inoFactionAutocalcImgName", false, inoFactionAutocalcImgName),
    R::Int("inoMaxSubFactionFilterNumber", 0, inoMaxSubFactionFilterNumber),
    R::Int("inoDetailPanelTwoColumns", 999, inoDetailPanelTwoColumns),
    R::Int("inoModelDetailsStyle", 0, inoModelDetailsStyle),
    R::Int("inoFactionMusics", 0, inoFactionMusics),
    R::Flag("inoEnableMultiMode", false, inoEnableMultiMode),
    R::Int("inoSupplyDividerSimpleMode", 10, inoSupplyDividerSimpleMode),
    R::Flag("inoSupplyFilterConcatened", false, inoSupplyFilterConcatened),
    R::Flag("inoShowSimpleAssetsPieChart", false, inoShowSimpleAssetsPieChart),
    R::Flag("inoNewScoreWindow", false, inoNewScoreWindow),
    R::Flag("inoArmyOutlinerDefined", false, inoArmyOutlinerDefined),
    R::Int("inoArmyOutlinerStatus", 0, inoArmyOutlinerStatus),
    R::Flag("inoNewBattleSoundSystem", false, inoNewBattleSoundSystem),
    R::Int("inoNBSSPowerCoeffH", 80, inoNBSSPowerCoeffH),
    R::Int("inoNBSSRareChance", 10, inoNBSSRareChance),
    R::Int("inoCombatVoices", 0, inoCombatVoices),
    R::Int("inoNBSSBaseChance", 10, inoNBSSBaseChance),
    R::Int("inoNBSSNewRoundMode", 25, inoNBSSNewRoundMode),
    R::Int("inoBattleGaugeReplaceMode", 0, inoBattleGaugeReplaceMode),
    R::Int("gxSplAssetsNumsMax", 80, gxSplAssetsNumsMax),
    R::Int("inoBulletSUNbAndXPStyle", 1, inoBulletSUNbAndXPStyle),
    R::Flag("inoMainFactionInBattleReport", false, inoMainFactionInBattleReport),
    R::Int("inoNewYesNoDialog", 0, inoNewYesNoDialog),
    R::Text("inoCredits0", "quenz", inoCredits0),
    R::Text("inoCredits1", "ZUL", inoCredits1),
    R::Text("inoCredits2", "Engine", inoCredits2),
    R::Text("inoCredits3", "directx", inoCredits3),
    R::Text("inoCredits4", "inno", inoCredits4),
    R::Text("inoCredits5", "LogoVarious", inoCredits5),
    R::Text("inoCredits6", "Publisher", inoCredits6),
    R::Flag("fntUse120DPI", false, fntUse120DPI),
    R::Flag("inoCanUse3DStuff", false, inoCanUse3DStuff),
    R::Flag("inoShowForeignEntryOption", true, inoShowForeignEntryOption),
    R::Int("aleaMinDelayBetweenSounds", 1500, aleaMinDelayBetweenSounds),
    R::Int("aleaMinDelayMouseOver", 100, aleaMinDelayMouseOver),
    R::Flag("ReplayCenterOnBattle", false, ReplayCenterOnBattle),
    R::Flag("inoCanUseReplay", false, inoCanUseReplay),
    R::Flag("inoReplay", false, inoReplay),
    R::Flag("LeaderOnTop", false, LeaderOnTop),
    R::Flag("RegroupArmies", false, RegroupArmies),
    R::Flag("PauseAfterBattle", false, PauseAfterBattle),
    R::IntElse("ToolTipDelay", 0, 0, ToolTipDelay),
    R::IntElse("ToolTipDelayInc", 400, 0, ToolTipDelayInc),
    R::IntElse("FocusDelay", 2, 1, FocusDelay),
    R::IntElse("BRSmallStep", 3, 3, BRSmallStep),
    R::IntElse("BREndStep", 10, 10, BREndStep),
    R::IntElse("BrigthnessLevel", 0, 0, BrigthnessLevel),
    R::IntElse("MapBrigthness", 0, 0, MapBrigthness),
    R::Int("ScrollAmount", 100, ScrollAmount),
    R::Int("ScrollIncrease", 2, ScrollIncrease),
    R::Int("ScrollDelay", 100, ScrollDelay),
    R::Int("ZoomIn", 100, ZoomIn),
    R::Int("ZoomOut", 20, ZoomOut),
    R::Int("BigDelta", 10, BigDelta),
    R::Int("SmlDelta", 2, SmlDelta),
    R::Flag("Verbosity_Tech", false, Verbosity_Tech),
    R::Flag("Verbosity_Econ", true, Verbosity_Econ),
    R::Flag("Verbosity_Supp", false, Verbosity_Supp),
    R::Flag("Verbosity_Diplo", true, Verbosity_Diplo),
    R::Flag("Verbosity_Air", true, Verbosity_Air),
    R::Flag("Verbosity_Sounds", false, Verbosity_Sounds),
    R::Flag("Verbosity_AIAssets", true, Verbosity_AIAssets),

    // ---- Ledger, map filters and colours
    R::Int("UIFilterEurope", -1, UIFilterEurope),
    R::Int("UIFilterAfrica", -1, UIFilterAfrica),
    R::Int("UIFilterAsia", -1, UIFilterAsia),
    R::Int("UIFilterIndiaOceania", -1, UIFilterIndiaOceania),
    R::Int("UIFilterAmerica", -1, UIFilterAmerica),
    R::Int("riCityscape", 0, riCityscape),
    R::Int("riCountryscape", 1, riCountryscape),
    R::Int("riEnemyForce", 1, riEnemyForce),
    R::Int("riHarbor", 2, riHarbor),
    R::Int("riPillage", 3, riPillage),
    R::Int("riResource", 3, riResource),
    R::Int("riMiniFlag", -1, riMiniFlag),
    R::Int("riSiege", 3, riSiege),
    R::Int("riRail", 3, riRail),
    R::Int("riAirfield", 3, riAirfield),
    R::Int("riRD", 3, riRD),
    R::Int("riBlockade", 3, riBlockade),
    R::Int("riPopulation", 3, riPopulation),
    R::Int("riMapAlea", 3, riMapAlea),
    R::Int("riWaypoint", -1, riWaypoint),
    R::Int("ledBookmarkNb", 10, ledBookmarkNb),
    R::Int("ledForcesList", 0, ledForcesList),
    R::Int("ledReinforcements", -1, ledReinforcements),
    R::Int("ledReplacements", -1, ledReplacements),
    R::Int("ledDrafts", -1, ledDrafts),
    R::Int("ledVarOptions", -1, ledVarOptions),
    R::Int("ledFinancials", -1, ledFinancials),
    R::Int("ledEconomics", -1, ledEconomics),
    R::Int("ledLoyalties", -1, ledLoyalties),
    R::Int("ledPolitics", -1, ledPolitics),
    R::Int("ledObjectives", -1, ledObjectives),
    R::Int("ledBackground", -1, ledBackground),
    R::Int("ledHistory", -1, ledHistory),
    R::Int("ledMilOptions", -1, ledMilOptions),
    R::Int("ledGovernment", 0, ledGovernment),
    R::Int("ledMilitaryProd", -1, ledMilitaryProd),
    R::Int("ledIndusCom", -1, ledIndusCom),
    R::Int("ledResearch", -1, ledResearch),
    R::Int("ledpopulation", -1, ledpopulation),
    R::Int("ledWarmap", -1, ledWarmap),
    R::Int("ledWMReqs", -1, ledWMReqs),
    R::Int("ledColonial", -1, ledColonial),
    R::Int("ledCommerce", -1, ledCommerce),
    R::Int("ledStructuresInfo", -1, ledStructuresInfo),
    R::Int("ledGUIDiplomacy", -1, ledGUIDiplomacy),
    R::Int("ledCrisisPlan", -1, ledCrisisPlan),
    R::Int("ledCrisisReport", -1, ledCrisisReport),
    R::Int("ledGameOpt1", -1, ledGameOpt1),
    R::Int("ledGameOpt2", -1, ledGameOpt2),
    R::Int("ledGameOpt3", -1, ledGameOpt3),
    R::Int("ledGameOpt4", -1, ledGameOpt4),
    R::Int("ledGameOpt5", -1, ledGameOpt5),
    R::Int("ledGameOpt6", -1, ledGameOpt6),
    R::Int("ledGameOpt7", -1, ledGameOpt7),
    R::Int("ledGameOpt8", -1, ledGameOpt8),
    R::Int("ledGameOptVal1", -1, ledGameOptVal1),
    R::Int("ledGameOptVal2", -1, ledGameOptVal2),
    R::Int("ledGameOptVal3", -1, ledGameOptVal3),
    R::Int("ledGameOptVal4", -1, ledGameOptVal4),
    R::Int("ledGameOptVal5", -1, ledGameOptVal5),
    R::Int("ledGameOptVal6", -1, ledGameOptVal6),
    R::Int("ledGameOptVal7", -1, ledGameOptVal7),
    R::Int("ledGameOptVal8", -1, ledGameOptVal8),
    R::Colour("colBorderLand", UGlobProc::MakeARGB(50, 250, 50, 150), colBorderLand),
    R::Colour("colBorderSea", UGlobProc::MakeARGB(0, 0, 255, 150), colBorderSea),
    R::Colour("colBorderNeutral", UGlobProc::MakeARGB(192, 192, 192, 100), colBorderNeutral),
    R::Colour("colOverlayYes", UGlobProc::MakeARGB(180, 230, 180, 80), colOverlayYes),
    R::Colour("colRegionContest", UGlobProc::MakeARGB(230, 180, 180, 80), colRegionContest),
    R::Colour("colControlLow", UGlobProc::MakeARGB(128, 0, 0, 150), colControlLow),
    R::Colour("colControlMax", UGlobProc::MakeARGB(180, 255, 180, 150), colControlMax),
    R::Colour("colFoW", UGlobProc::MakeARGB(175, 175, 175, 255), colFoW),
    R::Colour("colEventBlock", UGlobProc::MakeARGB(145, 145, 145, 255), colEventBlock),
    R::Colour("colPermaBlock", UGlobProc::MakeARGB(125, 125, 125, 255), colPermaBlock),
    R::Colour("colPlain", UGlobProc::MakeARGB(230, 243, 175, 255), colPlain),
    R::Colour("colWood", UGlobProc::MakeARGB(137, 202, 157, 255), colWood),
    R::Colour("colDesert", UGlobProc::MakeARGB(238, 226, 74, 255), colDesert),
    R::Colour("colMountain", UGlobProc::MakeARGB(140, 102, 54, 255), colMountain),
    R::Colour("colImpMount", UGlobProc::MakeARGB(0, 0, 0, 0), colImpMount),
    R::Colour("colHill", UGlobProc::MakeARGB(160, 122, 74, 255), colHill),
    R::Colour("colForest", UGlobProc::MakeARGB(0, 159, 98, 255), colForest),
    R::Colour("colWoodHill", UGlobProc::MakeARGB(0, 159, 98, 255), colWoodHill),
    R::Colour("colWilderness", UGlobProc::MakeARGB(0, 117, 36, 255), colWilderness),
    R::Colour("colRiver", UGlobProc::MakeARGB(0, 47, 149, 255), colRiver),
    R::Colour("colRiverFrz", UGlobProc::MakeARGB(0, 47, 149, 255), colRiverFrz),
    R::Colour("colCoastal", UGlobProc::MakeARGB(36, 177, 228, 255), colCoastal),
    R::Colour("colOcean", UGlobProc::MakeARGB(0, 17, 119, 255), colOcean),
    R::Colour("colOceanFrz", UGlobProc::MakeARGB(0, 17, 119, 255), colOceanFrz),
    R::Colour("colSteppes", UGlobProc::MakeARGB(227, 195, 79, 255), colSteppes),
    R::Colour("colAlpine", UGlobProc::MakeARGB(140, 102, 54, 255), colAlpine),
    R::Colour("colBocage", UGlobProc::MakeARGB(137, 202, 157, 255), colBocage),
    R::Colour("colMoor", UGlobProc::MakeARGB(227, 195, 79, 255), colMoor),
    R::Colour("colPrairie", UGlobProc::MakeARGB(225, 222, 113, 255), colPrairie),
    R::Colour("colSwamp", UGlobProc::MakeARGB(140, 204, 202, 255), colSwamp),
    R::Colour("colMarsh", UGlobProc::MakeARGB(140, 204, 202, 255), colMarsh),
    R::Colour("colTradeStLvl0", UGlobProc::MakeARGB(0, 0, 0, 0), colTradeStLvl0),
    R::Colour("colTradeStLvl1", UGlobProc::MakeARGB(0, 0, 0, 0), colTradeStLvl1),
    R::Colour("colTradeStLvl2", UGlobProc::MakeARGB(0, 0, 0, 0), colTradeStLvl2),
    R::Colour("colTradeStLvl3", UGlobProc::MakeARGB(0, 0, 0, 0), colTradeStLvl3),
    R::Colour("colTradeStLvl4", UGlobProc::MakeARGB(0, 0, 0, 0), colTradeStLvl4),
    R::Colour("colOvlSupVLow", UGlobProc::MakeARGB(230, 60, 40, 100), colOvlSupVLow),
    R::Colour("colOvlSupLow", UGlobProc::MakeARGB(200, 135, 60, 100), colOvlSupLow),
    R::Colour("colOvlSupAvg", UGlobProc::MakeARGB(120, 170, 90, 100), colOvlSupAvg),
    R::Colour("colOvlSupHigh", UGlobProc::MakeARGB(120, 170, 90, 150), colOvlSupHigh),
    R::Colour("colOvlSupVHigh", UGlobProc::MakeARGB(120, 170, 90, 200), colOvlSupVHigh),
    R::Colour("colToolTip", UGlobProc::MakeARGB(244, 226, 171, 255), colToolTip),
    R::Colour("colToolTipNb", UGlobProc::MakeARGB(255, 129, 45, 255), colToolTipNb),
    R::Colour("colTutorWinTitle", UGlobProc::MakeARGB(255, 255, 255, 255), colTutorWinTitle),
    R::Colour("colTurn", UGlobProc::MakeARGB(244, 226, 171, 255), colTurn),
    R::Colour("colFileList", UGlobProc::MakeARGB(244, 226, 171, 255), colFileList),
    R::IntOrUndef("colSplashFont_R", 244, colSplashFont_R),
    R::IntOrUndef("colSplashFont_G", 226, colSplashFont_G),
    R::IntOrUndef("colSplashFont_B", 171, colSplashFont_B),
    R::ColourAlpha125("colSOIFilterColorVLow", UGlobProc::MakeARGB(0, 0, 0, 0), colSOIFilterColorVLow),
    R::ColourAlpha125("colSOIFilterColorLow", UGlobProc::MakeARGB(0, 0, 0, 0), colSOIFilterColorLow),
    R::ColourAlpha125("colSOIFilterColorAvg", UGlobProc::MakeARGB(0, 0, 0, 0), colSOIFilterColorAvg),
    R::ColourAlpha125("colSOIFilterColorAbAvg", UGlobProc::MakeARGB(0, 0, 0, 0), colSOIFilterColorAbAvg),
    R::ColourAlpha125("colSOIFilterColorHigh", UGlobProc::MakeARGB(0, 0, 0, 0), colSOIFilterColorHigh),
    R::ColourAlpha125("colSOIFilterColorVHigh", UGlobProc::MakeARGB(0, 0, 0, 0), colSOIFilterColorVHigh),

    // ---- System and program
    R::Int("sysBackupNum", 12, sysBackupNum),
    R::Text("MultiplayerLogin", "", MultiplayerLogin),
    R::Text("MultiplayerPass", "", MultiplayerPass),
    R::Flag("EditorMode", false, EditorMode),
    R::Flag("MapEditorMode", false, MapEditorMode),
    R::Flag("StickDrop", false, StickDrop),
    R::Flag("LoadSounds", true, LoadSounds),
    R::Flag("NoWinterBitmaps", false, NoWinterBitmaps),
    R::Flag("MapWrapAround", true, MapWrapAround),
    R::Flag("Use3D", false, Use3D).LookedUpWhile(inoCanUse3DStuff),
    R::Flag("UseZip", false, UseZip),
    R::Flag("FullDebug", false, FullDebug),
    R::Int("MemUsage", 75, MemUsage),
    R::IntOrUndef("LogBatch", 1, UProfiler::LogBatch),
    R::IntOrUndef("Language", 0, Language),
    R::IntOrUndef("ThirdLanguage", 2, ThirdLanguage),
    R::IntElse("MusicDelay", 1, 0, MusicDelay),
    R::StepAt("MusicDelayFlag", SetMusicDelayFlag, SetMusicDelayFlagDefault),
    R::IntElse("MusicDelayLong", 4000, 4000, MusicDelayLong),
    R::IntElse("MusicDelaySmall", 1000, 1000, MusicDelaySmall),
    R::IntElse("HostScaleDelay", 1, 1, HostScaleDelay),
    R::Flag("CPUSleepMode", false, CPUSleepMode),
    R::Flag("CPUThrottling", false, CPUThrottling),
    R::Flag("UseTexOnly", false, UseTexOnly),
    R::Flag("TexAtStart", false, TexAtStart),
    R::Flag("LimitMapScn", false, LimitMapScn),
    R::IntOrUndef("sysVSynch", 1, sysVSynch),
    R::IntOrUndef("sysMultiSampling", 8, sysMultiSampling),
    R::Flag("RenewSeed", false, RenewSeed),
    R::Text("Password", "", Password),
    // The password of zipped game files: every player of a game must use the same one.
    R::TextUncut("sysZipPassword", UZulZip::DefaultArchivePassword, sysZipPassword),
    R::Flag("SendByMail", true, SendByMail),
    R::Text("LastPlayedGame", "", LastPlayedGame),
    R::Text("sysScriptForceTurn", "", sysScriptForceTurn),
    R::Int("TextureLevel", 3, TextureLevel),
    R::Int("MultipleAliasCheck", 0, MultipleAliasCheck),
    R::Flag("sysSimplePFCost", false, sysSimplePFCost),
    R::Flag("sysAffinity", false, sysAffinity),
    R::Int("sysMapCompressFactor", 0, sysMapCompressFactor),
    R::Flag("sysIsPrototype", false, sysIsPrototype),
    R::Flag("sysMemoryUsage", false, sysMemoryUsage),
    R::Flag("sysPerfCounterHosting", true, sysPerfCounterHosting),
    R::Flag("sysNFS", false, sysNFS),
    R::StepAt("sysNFS turn-file extension", ApplyNFS, nullptr),
    R::Flag("sysThreadedCalc", false, sysThreadedCalc),
    R::Flag("DebugShowAllLanes", false, DebugShowAllLanes),
    R::Int("sysGameSimWidth", 11000, sysGameSimWidth),
    R::Int("sysGameSimHeight", 11500, sysGameSimHeight),
    R::Int("sysGameSimBorder", 256, sysGameSimBorder),
    R::Int("sysMapBackTexSize", 512, sysMapBackTexSize),
    R::Int("sysMenuBackTexSize", 0, sysMenuBackTexSize),
    R::Int("sysMaxTexSize", 2048, sysMaxTexSize),
    R::Int("sysMapCoordinatesCoeff", 100, sysMapCoordinatesCoeff),
    R::Flag("sysCachedModels", true, sysCachedModels),
    R::Flag("sysErroneousZero", false, sysErroneousZero),
    R::Flag("sysSimpleUpdate", true, sysSimpleUpdate),
    R::TextUncut("sysPatchURL", "https://www.example.org/forum/", sysPatchURL),
    R::Text("GameAcronym", "", GameAcronym),
    R::Text("GameVersion", "", GameVersion),
    R::Flag("sysDeleteAILogs", false, sysDeleteAILogs),
    R::Int("YearFirstTurn", 0, YearFirstTurn),
    R::IntOrUndef("MPCheckDelay", 60000, MPCheckDelay),

    // ---- Map sprite layout
    R::Int("ino3DArmyShiftX", -999, ino3DArmyShiftX),
    R::Int("ino3DArmyShiftY", 0, ino3DArmyShiftY),
    R::Int("ino2DArmyShiftX", 0, ino2DArmyShiftX),
    R::Int("ino2DArmyShiftY", 0, ino2DArmyShiftY),
    R::Int("ino3DFleetShiftX", 0, ino3DFleetShiftX),
    R::Int("ino3DFleetShiftY", 0, ino3DFleetShiftY),
    R::Int("ino2DFleetShiftX", 0, ino2DFleetShiftX),
    R::Int("ino2DFleetShiftY", 0, ino2DFleetShiftY),
    R::Int("ino3DArmyDropShiftX", 0, ino3DArmyDropShiftX),
    R::Int("ino3DArmyDropShiftY", 0, ino3DArmyDropShiftY),
    R::Int("ino2DArmyDropShiftX", 0, ino2DArmyDropShiftX),
    R::Int("ino2DArmyDropShiftY", 0, ino2DArmyDropShiftY),
    R::Int("ino2DUnitDropShiftX", 0, ino2DUnitDropShiftX),
    R::Int("ino2DUnitDropShiftY", 0, ino2DUnitDropShiftY),
    R::Int("ino3DFleetDropShiftX", 0, ino3DFleetDropShiftX),
    R::Int("ino3DFleetDropShiftY", 0, ino3DFleetDropShiftY),
    R::Int("ino2DFleetDropShiftX", 0, ino2DFleetDropShiftX),
    R::Int("ino2DFleetDropShiftY", 0, ino2DFleetDropShiftY),
    R::Int("ino2DFleetHarborShiftX", 0, ino2DFleetHarborShiftX),
    R::Int("ino2DFleetHarborShiftY", 0, ino2DFleetHarborShiftY),
    R::Int("inoCSE_ZoomNoShow", 30, inoCSE_ZoomNoShow),
    R::Int("inoCSE_VertOffsetNameZoom40", -4, inoCSE_VertOffsetNameZoom40),
    R::Int("inoCSE_VertOffsetNameZoom60", 0, inoCSE_VertOffsetNameZoom60),
    R::Int("inoCSE_VertOffsetNameZoom80", 2, inoCSE_VertOffsetNameZoom80),
    R::Int("inoCSE_VertOffsetNameZoom100", 4, inoCSE_VertOffsetNameZoom100),
    R::Int("inoCSE_NameZoomLevelVSmall", 80, inoCSE_NameZoomLevelVSmall),
    R::Flag("inoCSE_RecenterSprite", true, inoCSE_RecenterSprite),
    R::Int("inoCSE_MaxFortLevel", 3, inoCSE_MaxFortLevel),
    R::Int("inoCSE_MaxCSStyle", 4, inoCSE_MaxCSStyle),
    R::Int("inoCSE_MaxCityLvlSize1", 6, inoCSE_MaxCityLvlSize1),
    R::Int("inoCSE_MaxCityLvlSize2", 13, inoCSE_MaxCityLvlSize2),
    R::Int("inoCSE_MaxCityLvlSize3", 99, inoCSE_MaxCityLvlSize3),
    R::Int("inoCSE_MaxCityLvlSize4", 0, inoCSE_MaxCityLvlSize4),
    R::Flag("inoCSE_HaveHarshStyleCS", false, inoCSE_HaveHarshStyleCS),
    R::Int("inoCSE_SupplyThresoldLow", 50, inoCSE_SupplyThresoldLow),
    R::Text("inoCSE_ModDepotLow", "CS_supply.png", inoCSE_ModDepotLow),
    R::Text("inoCSE_ModDepotNorm", "CS_ammo.png", inoCSE_ModDepotNorm),
    R::Flag("inoCSE_ModDepotBoth", false, inoCSE_ModDepotBoth),
    R::Int("inoCSE_CityStyleEncode", 0, inoCSE_CityStyleEncode),
    R::Int("inoCSE_CSFlagOffsetX", 93, inoCSE_CSFlagOffsetX),
    R::Int("inoCSE_CSFlagOffsetY", 1, inoCSE_CSFlagOffsetY),
    R::Int("inoCSE_GpIconNoShowZoom", 50, inoCSE_GpIconNoShowZoom),
    R::Int("inoCSE_GPIconMaxVal", 20, inoCSE_GPIconMaxVal),
    R::Int("inoCSE_GPLandIconOffsetX", -4, inoCSE_GPLandIconOffsetX),
    R::Int("inoCSE_GPLandIconOffsetY", 99, inoCSE_GPLandIconOffsetY),
    R::Int("inoCSE_GPNavIconOffsetX", -4, inoCSE_GPNavIconOffsetX),
    R::Int("inoCSE_GPNavIconOffsetY", 120, inoCSE_GPNavIconOffsetY),
    R::Int("inoCSE_PlateNameOffsX", 40, inoCSE_PlateNameOffsX),
    R::Int("inoCSE_PlateNameOffsY", 110, inoCSE_PlateNameOffsY),
    R::Int("inoCSE_PlateNameOffsAltX", 40, inoCSE_PlateNameOffsAltX),
    R::Int("inoCSE_PlateNameOffsAltY", 110, inoCSE_PlateNameOffsAltY),
    R::Text("inoCSE_GenericCapitalImg", "Capital.png", inoCSE_GenericCapitalImg),
    R::Text("inoCSE_ObjReceiveImg", "Obj Receive.png", inoCSE_ObjReceiveImg),
    R::Text("inoCSE_SmthNotReceiveImg", "Smth Not Receive.png", inoCSE_SmthNotReceiveImg),
    R::Int("inoCSE_UnitBulletNoShowZoom", 50, inoCSE_UnitBulletNoShowZoom),
    R::Text("inoCSE_UnitBulletsPlate", "CityBullets_Back.png", inoCSE_UnitBulletsPlate),
    R::Flag("inoCSE_UnitBulletsStacked", true, inoCSE_UnitBulletsStacked),
    R::Int("inoCSE_UnitsPerBullets", 3, inoCSE_UnitsPerBullets),
    R::Int("inoCSE_MaxBulletsNb", 8, inoCSE_MaxBulletsNb),
    R::Int("inoCSE_UnitLandBulletsOffsX", 40, inoCSE_UnitLandBulletsOffsX),
    R::Int("inoCSE_UnitLandBulletsOffsY", 131, inoCSE_UnitLandBulletsOffsY),
    R::Int("inoCSE_UnitNavBulletsOffsX", 0, inoCSE_UnitNavBulletsOffsX),
    R::Int("inoCSE_UnitNavBulletsOffsY", 11, inoCSE_UnitNavBulletsOffsY),
    R::Int("inoCSE_StrucLevelOnPlateOffsX", 7, inoCSE_StrucLevelOnPlateOffsX),
    R::Int("inoCSE_StrucNameOnPlateOffsX", 28, inoCSE_StrucNameOnPlateOffsX),
    R::Flag("inoDoubleLengthRailMove", true, inoDoubleLengthRailMove),
    R::Flag("inoDoubleLengthRiverMove", true, inoDoubleLengthRiverMove),
    R::Int("inoMAP_Piechart1X", 30, inoMAP_Piechart1X),
    R::Int("inoMAP_Piechart1Y", 10, inoMAP_Piechart1Y),
    R::Int("inoMAP_Piechart2X", 54, inoMAP_Piechart2X),
    R::Int("inoMAP_Piechart2Y", 22, inoMAP_Piechart2Y),
    R::Int("inoMAP_Piechart3X", 31, inoMAP_Piechart3X),
    R::Int("inoMAP_Piechart3Y", 31, inoMAP_Piechart3Y),
    R::Int("inoMAP_Piechart4X", 7, inoMAP_Piechart4X),
    R::Int("inoMAP_Piechart4Y", 22, inoMAP_Piechart4Y),
};
// clang-format on

// Converts a key's value by the row's kind into its global.
void Store(const TSettingRow& row, const std::string& value) {
    switch (row.Kind) {
    case TSettingKind::Flag:
        ZUProcUtils::TextToBool(value, *row.FlagVar);
        return;
    case TSettingKind::Integer:
        *row.IntVar = ZUProcUtils::SafeStrToInt(value, true, 0);
        break;
    case TSettingKind::IntOrUndefined:
        ZUProcUtils::TryStrToIntDef(value, *row.IntVar, ZUProcUtils::NoValue);
        break;
    case TSettingKind::IntElse:
        ZUProcUtils::TryStrToIntDef(value, *row.IntVar, row.Fallback);
        break;
    case TSettingKind::Colour:
        *row.ColourVar = UGlobProc::StrToColor(value);
        return;
    case TSettingKind::ColourAlpha125:
        *row.ColourVar = UGlobProc::LimitAlpha(UGlobProc::StrToColor(value), 125);
        return;
    case TSettingKind::Text:
        *row.TextVar = value;
        return;
    case TSettingKind::Step:
        return;
    }
    if (row.CopyVar) *row.CopyVar = *row.IntVar;
}

void SetDefault(const TSettingRow& row) {
    switch (row.Kind) {
    case TSettingKind::Flag:
        *row.FlagVar = row.IntDefault != 0;
        break;
    case TSettingKind::Integer:
    case TSettingKind::IntOrUndefined:
    case TSettingKind::IntElse:
        *row.IntVar = row.IntDefault;
        if (row.CopyVar) *row.CopyVar = row.IntDefault;
        break;
    case TSettingKind::Colour:
    case TSettingKind::ColourAlpha125:
        *row.ColourVar = row.ColourDefault;
        break;
    case TSettingKind::Text:
        *row.TextVar = row.TextDefault;
        break;
    case TSettingKind::Step:
        if (row.StepReset) row.StepReset();
        break;
    }
}

// The defaults are in place before anything runs.
struct TDefaultsAtStart {
    TDefaultsAtStart() { ResetToDefaults(); }
} DefaultsAtStart;

} // namespace

std::span<const TSettingRow> KeyTable() {
    return KeyRows;
}

void ResetToDefaults() {
    for (const auto& row : KeyRows)
        SetDefault(row);
}

int32_t ReadKeys(const std::string& file, std::span<const TSettingRow> rows) {
    int32_t loaded = 0;
    // A file that cannot be read is logged once, here, by the parser, and
    // gives nothing (an empty file gives nothing either).
    TFileParser::PreLoad(file);
    if (TFileParser::GetLines().empty()) return loaded;
    std::string value;
    for (const auto& row : rows) {
        if (row.Kind == TSettingKind::Step) {
            row.Step(file, loaded);
            continue;
        }
        if (row.OnlyWhile && !*row.OnlyWhile) continue;
        if (!FindValue(file, row.Key, value, row.CutComment)) continue;
        Store(row, value);
        ++loaded;
    }
    return loaded;
}

void LoadSettings(const std::string& folder) {
    int32_t loaded = 0;
    int32_t files = 0;
    auto summary = [&] {
        UProfiler::WriteLog(
            {"USettings.LoadSettings ", loaded, " settings loaded, out of ", files, " settings files."}, 0,
            true, false, 0);
    };
    try {
        const auto list = UPlatFiles::SplitLines(UGlobProc::ListFiles(folder + "/*.opt", true));
        files = int32_t(list.size());
        for (const auto& file : list)
            loaded += ReadKeys(file, KeyRows);
    } catch (...) {
        // The summary is written whatever happened; the failure goes on to the caller.
        summary();
        throw;
    }
    summary();
}

} // namespace USettings
