// The settings: every option of the ".opt" files of the settings folder is
// one global value here with its built-in default, plus a few tables filled
// by indexed keys. LoadSettings reads the files once at start-up; everything
// else only reads the globals, each under the name of its key.
//
// One table (KeyTable) describes every key once, in the order in which the
// loader looks the keys up: its name, its kind, its default and the global it
// fills. It is kept by family, one part per file (USettingsAI.cpp,
// USettingsRules.cpp ... USettingsLayout.cpp, joined in USettings.cpp). The
// defaults live only there; they are in place before main() runs and
// ResetToDefaults puts them back. Adding a key is one row in its family's
// table, the definition of its global beside it, and its declaration below.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How the text of a key becomes its value.
enum class TSettingKind : uint8_t {
    Flag,           // on exactly when the value is "1"
    Integer,        // a plain decimal integer; anything else gives 0
    IntOrUndefined, // any numeric text; anything else gives the no-value marker
    IntElse,        // any numeric text; anything else gives the row's Fallback
    Colour,         // "red|green|blue|alpha"
    ColourAlpha125, // a colour whose alpha is limited to 125
    Text,           // the value as it stands
    Step,           // not a key: a reading step at this place of the key order
};

namespace USettings {

// A reading step: looks up its own keys in the file and adds what it counts
// to `loaded`.
using TSettingStep = void (*)(const std::string& file, int32_t& loaded);
// Puts what a step fills back to its start state.
using TSettingReset = void (*)();

} // namespace USettings

// One row of the key table. Rows are made with the builders below so that the
// kind always matches the type of the global it fills.
struct TSettingRow {
    const char* Key = ""; // key name (matched ignoring case); a step's name
    TSettingKind Kind = TSettingKind::Step;
    int32_t IntDefault = 0;       // flags (0 or 1) and integer kinds
    int32_t Fallback = 0;         // IntElse: the value of a text that is not numeric
    uint32_t ColourDefault = 0;   // colour kinds
    const char* TextDefault = ""; // text kind
    bool* FlagVar = nullptr;
    int32_t* IntVar = nullptr;
    uint32_t* ColourVar = nullptr;
    std::string* TextVar = nullptr;
    int32_t* CopyVar = nullptr;      // integer kinds: a second global set to the same value
    const bool* OnlyWhile = nullptr; // the key is looked up only while this switch is on
    bool CutComment = true;          // false: a "//" in the value stays (web addresses)
    USettings::TSettingStep Step = nullptr;
    USettings::TSettingReset StepReset = nullptr;

    static constexpr TSettingRow Flag(const char* key, bool def, bool& var) {
        TSettingRow r;
        r.Key = key;
        r.Kind = TSettingKind::Flag;
        r.IntDefault = def ? 1 : 0;
        r.FlagVar = &var;
        return r;
    }
    static constexpr TSettingRow Int(const char* key, int32_t def, int32_t& var) {
        return Number(key, TSettingKind::Integer, def, 0, var);
    }
    static constexpr TSettingRow IntOrUndef(const char* key, int32_t def, int32_t& var) {
        return Number(key, TSettingKind::IntOrUndefined, def, 0, var);
    }
    static constexpr TSettingRow IntElse(const char* key, int32_t def, int32_t fallback, int32_t& var) {
        return Number(key, TSettingKind::IntElse, def, fallback, var);
    }
    // Colour defaults are written UGlobProc::MakeARGB(red, green, blue, alpha).
    static constexpr TSettingRow Colour(const char* key, uint32_t def, uint32_t& var) {
        TSettingRow r;
        r.Key = key;
        r.Kind = TSettingKind::Colour;
        r.ColourDefault = def;
        r.ColourVar = &var;
        return r;
    }
    static constexpr TSettingRow ColourAlpha125(const char* key, uint32_t def, uint32_t& var) {
        TSettingRow r = Colour(key, def, var);
        r.Kind = TSettingKind::ColourAlpha125;
        return r;
    }
    static constexpr TSettingRow Text(const char* key, const char* def, std::string& var) {
        TSettingRow r;
        r.Key = key;
        r.Kind = TSettingKind::Text;
        r.TextDefault = def;
        r.TextVar = &var;
        return r;
    }
    // A text read whole, "//" included: web addresses.
    static constexpr TSettingRow TextUncut(const char* key, const char* def, std::string& var) {
        TSettingRow r = Text(key, def, var);
        r.CutComment = false;
        return r;
    }
    static constexpr TSettingRow StepAt(const char* name, USettings::TSettingStep step,
                                        USettings::TSettingReset reset) {
        TSettingRow r;
        r.Key = name;
        r.Kind = TSettingKind::Step;
        r.Step = step;
        r.StepReset = reset;
        return r;
    }

    // Modifiers of a row.
    constexpr TSettingRow AlsoSets(int32_t& copy) const {
        TSettingRow r = *this;
        r.CopyVar = &copy;
        return r;
    }
    constexpr TSettingRow LookedUpWhile(const bool& on) const {
        TSettingRow r = *this;
        r.OnlyWhile = &on;
        return r;
    }

private:
    static constexpr TSettingRow Number(const char* key, TSettingKind kind, int32_t def, int32_t fallback,
                                        int32_t& var) {
        TSettingRow r;
        r.Key = key;
        r.Kind = kind;
        r.IntDefault = def;
        r.Fallback = fallback;
        r.IntVar = &var;
        return r;
    }
};

namespace USettings {

// ---- AI ---------------------------------------------------------------------
extern bool aiAllDumps;
extern bool AIActivated;
extern int32_t AIDetectBonus;
extern bool AIFullLib;
extern bool AIExtendTime;
extern int32_t& DiffLevel; // the same global as AIDiffLevel
extern int32_t AIDiffLevel;
extern bool AIDoTakeOver;
extern int32_t& ActivLevel; // the same global as AIActiveLevel
extern int32_t AIActiveLevel;
extern int32_t AIAgressivity;
extern bool AllAI;
extern bool aiFlushOnCalc;
extern bool aiRAR_ReconAndRaidActive;
extern bool aiRAR_ReconAndRaidActiveUnOrg;
extern int32_t aiGGF_LandGroupTimePen;
extern int32_t aiCTM_ThreatValInFow;
extern int32_t aiGGF_FitDiscardAtk;
extern int32_t aiGGF_FitDiscardDef;
extern int32_t aiMSG_CounterGroupMaxDistanceInPercTurn;
extern int32_t aiSAM_SeekDistance;
extern int32_t aiCMN_CbtPwrBigLine;
extern int32_t aiCMN_NavComboTransports;
extern int32_t aiASE_CscExpect;
extern int32_t aiASE_CscPeaceMod;
extern int32_t aiASE_WSUExpect;
extern int32_t aiASE_SteelExpect;
extern int32_t aiASE_WSUOrSteelPeaceCoeff;
extern int32_t aiASE_MoneyExpect;
extern int32_t aiASE_MoneyPeaceCoeff;
extern int32_t aiASE_VPExpect;
extern int32_t aiASE_VPTurn;
extern int32_t aiASE_MoraleStep;
extern int32_t aiAutoTurn;
extern int32_t aiAutoTurnStart; // set with aiAutoTurn: the start value of the automatic-turn count

// ---- Game rules -------------------------------------------------------------
extern bool FoWActivated;
extern bool RetreatRule;
extern int32_t DelayedCommit;
extern int32_t Redeployment;
extern int32_t& RandomGenerals; // the same global as rulRandomGenerals
extern int32_t& ForeignEntry;   // the same global as rulForeignEntry
extern int32_t OMBHandling;
extern bool& RemoveDivHQ; // the same global as rulCombi
extern int32_t HardAttrition;
extern bool CountrySideSupply;
extern int32_t rulUIExtForcePool;
extern int32_t rulUIExtStrucPool;
extern int32_t rulUIExtSOI;
extern int32_t rulUIExtClaims;
extern int32_t eptEngagementPtsStrat;
extern int32_t eptEngagementPtsObj;
extern int32_t eptEngagementPtsCaptObj;
extern int32_t eptEngagementPtsOMBW;
extern int32_t& ActivationLevel; // the same global as rulActivationLevel
extern int32_t rulerElectionFrequencyRuler;
extern int32_t rulerElectionFrequencyCabinet;
extern int32_t rulerElectionPreAdvise;
extern int32_t rulerReplacementDelay;
extern int32_t rulerNoChangeValue;
extern int32_t rulerMinValue;
extern int32_t rulerMaxValue;
extern int32_t rulerChangeUnitToForcePool;
extern int32_t rulerChangeCohesionRegain;
extern int32_t rulerChangeStrucCosts;
extern int32_t rulerChangeStrucsOutput;
extern int32_t rulerChangeStrucsFP;
extern int32_t rulerChangeDiplomatGain;
extern int32_t rulerChangeVPAccrualGain;
extern bool rulReadFromScen;
extern bool rulNewTrench;
extern bool rulCohesion;
extern int32_t rulSupply;
extern bool rulBlockade;
extern int32_t rulNationalMorale;
extern bool rulCaptureWSU;
extern bool rulPrisoners;
extern int32_t rulOpReserve;
extern int32_t rulRandomGenerals;
extern int32_t rulForeignEntry;
extern bool rulExtFortFiring;
extern bool rulRiverMove;
extern bool rulRailMove;
extern bool rulWindGauge;
extern bool rulROE;
extern bool rulRiverFreeTrpstSup;
extern int32_t rulAutoGarrison;
extern bool rulCombi;
extern bool rulAutoInterceptLand;
extern bool rulAutoInterceptNav;
extern bool rulAutoInterceptAir;
extern bool rulHasSteamShips;
extern bool rulSimpleLoyalty;
extern int32_t rulActivationLevel;
extern int32_t rulEngagementPts;
extern bool rulRegionalBuild;
extern int32_t rulEconomyMode;
extern int32_t rulCommerceMode;
extern int32_t rulColonialMode;
extern int32_t rulDiplomacyMode;
extern int32_t rulSocialMode;
extern int32_t rulPoliticalMode;
extern int32_t rulExploration;
extern bool rulResearches;
extern bool rulPrestige;
extern bool rulGenericPromotions;
extern bool rulNoTurnFileForAI;
extern bool rulNoOrderFileForAI;
extern int32_t rulSupplyFrequency;
extern int32_t rulStratRedeploy;
extern std::string rulProductionIndexes;
extern int32_t rulCommandChain;
extern bool rulStraitBlockOn;
extern bool rulAllowStaticFire;
extern int32_t rulBreachForAssault;
extern bool rulShipsUseRepl;
extern bool rulCrossNationGHQ;
extern bool rulMoraleUsedSplProd;
extern int32_t rulAirRules;
extern int32_t rulPowerUsage;
extern bool rulSupplyDecay;
extern bool rulPowerUsageIsCoal;
extern bool rulDirectionalLinkON;
extern int32_t rulUnitMaintainance;
extern int32_t rulRecoverHit;
extern bool rulRgnDevMoveSpeed;
extern int32_t twkMilitancyResetTo;
extern int32_t vicVPGainFromObjCoeff;

// ---- Combat, siege and control ----------------------------------------------
extern int32_t treBaseTrenchCoeff;
extern int32_t treSupportTrenchCoeff;
extern int32_t trePctDecayClear;
extern int32_t trePctDecayMud;
extern int32_t trePctDecaySnow;
extern int32_t trePctDecayFrozen;
extern int32_t trePctDecayBlizzard;
extern int32_t bloAdjFriendlyFort;
extern int32_t bloAdjEnemyFort;
extern int32_t bloMinSUToBlockade;
extern int32_t bmbHitCoeffLand;
extern int32_t bmbHitCoeffNav;
extern int32_t bmbMaxHitsDoneByLand;
extern int32_t bmbMaxHitsDoneByNav;
extern int32_t bmbRange; // bombardment range a land stack needs for naval bombardment
extern int32_t bmbOMBWarRange;
extern int32_t bloValueBySU_LinkCut;
extern int32_t bloMaxPerc_LinkCut;
extern bool bmbAllowSupportAnyCoastal;
extern bool bmbAllowFreeFireAnyCoastal;
extern int32_t cbtHitCoef;
extern int32_t cbtMinToHit;
extern int32_t cbtAsltCoef;
extern int32_t cbtNbRoundsPerDay; // combat rounds per day of battle
extern int32_t cbtProtCoef;       // percentage dividing a stack's patrol value once per entrenchment level
extern int32_t cbtLeaderBonus;
extern int32_t cbtUnitLeaderBonus;
extern int32_t cbtSupportCoeffAutoRet;
extern int32_t cbtBasePercentAutoRet;
extern int32_t cbtCohBonusrAutoRetCoeff;
extern int32_t cbtChanceDumbHit;
extern int32_t cbtDamageDumbHit;
extern int32_t cbtChanceCriticalHit;
extern int32_t cbtDamageCriticalHit;
extern int32_t cbtTQModifierForAssault;
extern int32_t cbtMenPerConscriptPt;
extern int32_t cbtChargeDmgIncCoeff;
extern int32_t cbtCounterChargeDmgIncCoeff;
extern int32_t cbtChargeTQModTrench;
extern int32_t cbtChargePenCohChunk;
extern int32_t cbtDisruptTQModTrench;
extern int32_t cbtDisruptPenCohChunk;
extern int32_t cbtDisruptRemTrenchPerc;
extern int32_t cbtBoardingDiceSides;
extern int32_t cbtCohSpentFire;
extern int32_t cbtCohSpentATKAssault;
extern int32_t cbtCohSpentDEFAssault;
extern bool cbtSkipCavOnAssaultCity;
extern bool cbtSkipCavOnAssaultFortNB;
extern bool cbtSkipCavOnAssaultFortB;
extern int32_t cbtLdrRecovPreKillSiege;
extern int32_t cbtLdrRecovBaseRank1Perc;
extern int32_t cbtLdrRecovBaseRank2Perc;
extern int32_t cbtLdrRecovBaseRank3Perc;
extern int32_t cbtLdrRecovHRAOBonusPerc;
extern int32_t cbtLdrRecovMaximalPerc;
extern int32_t cbtLdrShortRedeployDist;
extern int32_t cbtLdrLongRedeployDist;
extern int32_t cbtLdrLockedByWoundDice;
extern int32_t fixHARuleChanceMC;
extern int32_t fixHARuleChancePartSupply;
extern int32_t fixHARuleChanceNoSupply;
extern int32_t ctlContested;
extern int32_t ctlAllowRetreat;
extern int32_t ctlNoBeachHead; // control of the region left from which a landing is an ordinary approach
extern int32_t ctlRetreatAdjCity;
extern int32_t ctlRetreatAdjFort;
extern int32_t ctlRetreatAdjDepot;
extern int32_t ctlRetreatLandLink;
extern int32_t ctlRetreatPrevSubSpaceCoeffH;
extern int32_t cltRetPenaltyPerNmySU;
extern int32_t ctlChgControlCoeff;
extern int32_t areaOutsideHomeAbi;
extern int32_t areaOutsideHomeStr;
extern int32_t areaOutsideHomeOff;
extern int32_t areaOutsideHomeDef;
extern int32_t areaOutsideHomeTQ;
extern int32_t areaOutsideHomeMR;
extern int32_t cbtRetreatMax;
extern int32_t cbtRetreatBaseCoeff;
extern int32_t cbtRetreatCoeffChangeRnd;
extern int32_t cbtRetreatCoeffBaseSize;
extern int32_t cbtRetreatMoreSizeChunk;
extern int32_t cbtRetreatLessSizeChunk;
extern int32_t cbtRetreatMaxSizeMod;
extern int32_t cbtRetreatMinSizeMod;
extern int32_t cbtMaxDmgReducScreener;
extern int32_t cbtMaxDmgIncDisrupter;
extern int32_t cbtRoutCoeffDmg;
extern int32_t cbtPercDayBonusForRetreat;
extern int32_t sieValueForSiegeBonus;
extern int32_t sieOutcomeDiceRollSides;
extern int32_t sieWagonDepotProtectChance;
extern int32_t sieExtraModifier;
extern int32_t sieSurrenderModEndangered;
extern int32_t sieHitsUnitChunk;
extern int32_t sieDmgIncPercPerSU;
extern int32_t sieUnblockadedHarborProtect;
extern int32_t cbtMaxEntrenchLevel;
extern int32_t cbtMaxEntrenchNotArt; // entrenchment cap of stacks without artillery
extern int32_t bmbMinEntrenchLevel;  // entrenchment a land stack needs for naval bombardment

// ---- Air, leaders and experience --------------------------------------------
extern int32_t airPercMissionNbWeather1;
extern int32_t airPercMissionNbWeather2;
extern int32_t airPercMissionNbWeather3;
extern int32_t airPercMissionNbWeather4;
extern int32_t air2ndStatMinPerc;
extern int32_t air2ndNbMissionMinPerc;
extern int32_t air3rdStatMinPerc;
extern int32_t air3rdNbMissionMinPerc;
extern int32_t airReconFirstThreshold;
extern int32_t airReconModSecThreshold;
extern int32_t airSpotFirstThreshold;
extern int32_t airSpotSecThreshold;
extern int32_t airCombatRatioPrimary;
extern int32_t airCombatRatioSecondary;
extern int32_t airEscortSecondThreshold;
extern int32_t airEscortFirstThreshold;
extern int32_t airMissionPercBoost;
extern int32_t airCohCostPerMissionCost;
extern int32_t airCombatAceLevel;
extern int32_t airCombatModPerAceLevelH;
extern int32_t airCombatAceFumbleCoeff;
extern int32_t airCombatHealthPerHitH;
extern int32_t airCombatCohesionPerHitH;
extern int32_t airCombatCohesionDogfight;
extern int32_t airMaxCat;
extern int32_t airBaseRndCbtNb;
extern int32_t airRndCbtNbDiceAdd;
extern int32_t airCbtXsWorthPerc;
extern int32_t airCbtModHighInit;
extern int32_t airCbtEventPerRound;
extern int32_t airMaxSeekRangeAbs;
extern int32_t airTacBmbHitCoeff;
extern int32_t airTacBmbCohCoeff;
extern int32_t airTacBmbProtCoeff;
extern int32_t airTacBmbTrenchCoeff;
extern int32_t airTacBmbCohSpending;
extern int32_t combCostMoney;
extern int32_t combCostWSU;
extern int32_t combCostConsc;
extern int32_t ldrCommandMaximaRank1; // command size of a small stack (rank 1)
extern int32_t ldrCommandMaximaRank2;
extern int32_t ldrCommandMaximaRank3; // command size above which a stack counts as large
extern int32_t ldrCommandCap;
extern int32_t ldrGHQCommandModifier; // added to the GHQ leader's strategic rating for stacks in GHQ reach
extern int32_t ldrCommandGHQBonusCoSLvl;
extern int32_t ldrCommandGHQBonusCoSVal;
extern int32_t ldrCommandCostCombiUnit;
extern int32_t ldrMaxNbCombiUnits;
extern int32_t ldrMaxStackCmdPenalty; // largest stack command penalty (scaled down for higher AI levels)
extern int32_t
    ldrOutOfChainCmdCoeff; // percentage of the command points of land stacks out of the chain of command
extern int32_t ldrGHQBonusMaxIter;
extern int32_t ldrGHQBonusRollBaseStrat;
extern int32_t ldrGHQBonusRollModStrat;
extern int32_t ldrGHQBonusRollBaseOff;
extern int32_t ldrGHQBonusRollModOff;
extern int32_t ldrGHQBonusRollBaseDef;
extern int32_t ldrGHQBonusRollModDef;
extern int32_t ldrGHQStackMinRange;       // GHQ command range: minimum
extern int32_t ldrGHQStackCoeffRange;     // GHQ command range: percentage of the leader's strategic value
extern int32_t ldrGHQStackBonusRange;     // GHQ command range: bonus
extern int32_t ldrGHQStackActnMinRange;   // GHQ action range: minimum
extern int32_t ldrGHQStackActnCoeffRange; // GHQ action range: percentage of the leader's strategic value
extern int32_t ldrGHQStackActnBonusRange; // GHQ action range: bonus
extern int32_t LdrSicknessThresold;
extern int32_t cmdLargeUnit;
extern int32_t cmdMediumUnit;
extern int32_t cmdSmallUnit;
extern int32_t expMaxLevel;
extern int32_t expProgCoeff;
extern int32_t expXpGainCoeff;
extern int32_t expXpGainCoeffLeaderKill;
extern int32_t expXpGainCoeffLeaderDie;
extern int32_t expXPGainWhenHittingH;
extern int32_t expChancePerXPLevelTrain;
extern int32_t expXPLevelUpgRetainPerc;
extern int32_t expReplChanceSpendTechUpg;
extern int32_t expAutoGainXPChance;
extern int32_t expAutoGainXPMaxLevel;
extern int32_t expGainPtsOffFire;
extern int32_t expGainPtsDefFire;
extern int32_t expGainPtsInit;
extern int32_t expGainPtsRange;
extern int32_t expGainPtsROF;
extern int32_t expGainPtsDisc;
extern int32_t expGainPtsAslt;
extern int32_t expGainPtsPolice;
extern int32_t expGainPtsPatrol;
extern int32_t expGainPtsEvade;
extern int32_t expGainPtsCoh;
extern int32_t expGainPtsDetect;
extern int32_t expGainPtsHide;
extern int32_t expGainPtsAirRec;
extern int32_t expGainPtsAirCbt;
extern int32_t expGainPtsAirBmb;
extern bool ldrDeathBySickness;

// ---- Population and development ---------------------------------------------
extern int32_t civDefaultLevel;
extern int32_t devLvlPointsPerPopH;
extern int32_t devLvlPointsPerCity;
extern int32_t devLvlPointsPerHarbor;
extern int32_t devLvlPillageModifier;
extern int32_t devLvlMinStyleVar0;
extern int32_t devLvlMinStyleVar1;
extern int32_t devLvlMinStyleVar2;
extern int32_t devLvlMaxStyleVar0;
extern int32_t devLvlMaxStyleVar1;
extern int32_t devLvlMaxStyleVar2;
extern int32_t devLvlRailroadsMin;
extern int32_t devLvlVariationPerCheck;
extern int32_t devLvlForTracks;
extern int32_t devLvlForRoads;
extern int32_t devLvlCleared;
extern int32_t devLvlDeveloped;
extern int32_t devLvlCivilized;
extern int32_t devLvlSpeedWild;
extern int32_t devLvlSpeedCleared;
extern int32_t devLvlSpeedDeveloped;
extern int32_t devLvlSpeedCivilized;
extern int32_t natMinPercNational;
extern int32_t natMinPercClaimed;
extern int32_t natMinPercEthClaimed;
extern int32_t stcCityPopGrowth;
extern int32_t stcCityPopShrink;
extern int32_t stcHarborModPop;
extern int32_t stcPopDynamicFreq;
extern int32_t stcPopMiliContFreq;
extern int32_t popConscriptChanceCost;
extern int32_t popGR_BasePerc;
extern int32_t popGR_LoyaltyModPer10;
extern int32_t popGR_EducationModPer10;
extern int32_t popGR_ContentmentModPer10;
extern int32_t popGR_DevelopmentModPer10;
extern int32_t popGR_PillageMod;
extern int32_t popSocMob_MidToUpCoeff;
extern int32_t popSocMob_UpCityLvlMod;
extern int32_t popSocMob_UpHarborLvlMod;
extern int32_t popSocMob_UpCapCityCoeff;
extern int32_t popTaxesContFrequency;
extern std::string popDefaultTagLoyalty;
extern int32_t PopBhvRubberBandThres;
extern int32_t PopBhv_ProdEnthusiast;
extern int32_t PopBhv_ProdContent;
extern int32_t PopBhv_ProdNormal;
extern int32_t PopBhv_ProdDemonstration;
extern int32_t PopBhv_ProdStrikeLight;
extern int32_t PopBhv_ProdStrikeSevere;
extern int32_t PopBhv_ProdRiotLight;
extern int32_t PopBhv_ProdRiotSevere;
extern int32_t PopBhv_ProdRevoltLight;
extern int32_t PopBhv_ProdRevoltSevere;
extern int32_t PopBhv_StockDestRiotLight;
extern int32_t PopBhv_StockDestRiotSevere;
extern int32_t PopBhv_StockDestRevoltLight;
extern int32_t PopBhv_StockDestRevoltSevere;
extern int32_t PopBhV_RevoldDiceSidesLight;
extern int32_t PopBhV_RevoldDiceSidesSev;
extern int32_t PopBhv_MilitModRevoltH;
extern int32_t PopMartialLawAppliedHigh;
extern int32_t PopMartialLawAppliedMed;
extern int32_t PopMartialLawAppliedLow;
extern int32_t PopBhv_PolicePtForBhvMod;
extern int32_t popAdvRevoltBaseChanceH;
extern int32_t popAdvRevoltModRelPosH;
extern int32_t popAdvRevoltModRelNegH;
extern int32_t popAdvRevoltModCbtSupprH;
extern int32_t popAdvRevoltReinforcePerc;
extern int32_t popAdvRevoltCoeffActive;
extern int32_t popAdvRevoltMinLoyalty;
extern int32_t popAdvRevoltMaxDistanceHeur;
extern int32_t popAdvRevoltCoeffForCenter;
extern int32_t popAdvRevoltCoeffAdjCenter;
extern int32_t popRebelsJoinChance;
extern int32_t popTribalRecFreq;
extern int32_t popTribalRecBaseChance;
extern int32_t popRecruitNationalBasePerc;
extern int32_t popRecruitNonNatBasePerc;
extern int32_t popRecruitColonialBasePerc;
extern int32_t loyChangeByMartialLaw;
extern int32_t popLoyaltyStratControl; // least loyalty for strategic control of an objective region
extern int32_t stcCityMaxLevel;        // highest city level: bounds the CityPop keys

// ---- Supply, economy and production -----------------------------------------
extern int32_t aseCapCoeffMoney;
extern int32_t aseTurnIndexProd;
extern bool aseConscriptInDB;
extern bool aseWSUorSteelInDB;
extern int32_t bldMinLoyaltyBuildUnit; // least loyalty of a region for raising units
extern int32_t bldMinControlBuildUnit; // least control of a region for raising units
extern int32_t bldStrucLevelPowerH;
extern int32_t comTransportFeeValueH;
extern int32_t comInternalMarketMaxPen;
extern int32_t comTariffPenNegateH;
extern int32_t ecoAmmoConversion;
extern int32_t ecoMoneyConversion;
extern int32_t ecoSupplyConversion;
extern int32_t supLowLoyaltyThresold;
extern int32_t supLowLoyaltyCoeff;
extern int32_t supPillagedMod;
extern int32_t aseProdCoefLocked;
extern int32_t supSSLLandBase;
extern int32_t supSSLNavBase;
extern int32_t supSSLPerDevH;
extern int32_t supSSLPerColH;
extern int32_t supSSLNatSelf;
extern int32_t supSSLIfNatNotEnemy;
extern int32_t supSSLPerStrucWantH;
extern int32_t supSSLModHarsh;  // supply change in harsh weather
extern int32_t supSSLModVHarsh; // supply change in very harsh weather
extern int32_t supSSLModPillaged;
extern int32_t supSSLPerPopH;
extern int32_t supSSLMinimum;
extern int32_t supBaseDecayPerc; // supply decay percentage at the first step of shortfall
extern int32_t supIncDecayPerc;  // added decay percentage per further step of shortfall
extern int32_t supMinDecayPerc;  // least supply decay percentage
extern int32_t supMaxDecayPerc;  // greatest supply decay percentage
extern int32_t resBaseChanceOff;
extern int32_t resBaseChanceDef;
extern int32_t resCostPerDay;
extern int32_t resCohCostPerDay;
extern int32_t resModAdjGHQ;
extern int32_t resModIsGHQ;
extern int32_t resModLeaderStrat;
extern int32_t resControlChunkMod;
extern int32_t resProspectorGain;
extern int32_t resProspectorXPForPerc;
extern int32_t supNbIter;
extern int32_t supMaxDistanceInDays;
extern int32_t trsProdCoeffNone;
extern int32_t trsProdCoeffTrack;
extern int32_t trsProdCoeffRoad;
extern int32_t trsProdCoeffRailRoad;
extern int32_t trsProdCoeffDRailRoad;
extern int32_t trsProdCoeffMajorRoad;
extern int32_t milMilitaryUnitUpkeepGobalCoeffH;
extern int32_t milMilitaryUnitUpkeepMaxAttrition;
extern int32_t milConscriptBasePeaceProduction;
extern int32_t milMilitaryUnitUpkeepFrequency;
extern int32_t milConscriptBaseLimitedWarProduction;
extern int32_t milConscriptBaseFullWarProduction;
extern int32_t milConscriptBasePeaceDecay;
extern int32_t milConscriptBaseLimitedWarDecay;
extern int32_t milConscriptBaseFullWarDecay;
extern int32_t milOfficerBasePeaceProduction;
extern int32_t milOfficerBaseLimitedWarProduction;
extern int32_t milOfficerBaseFullWarProduction;
extern int32_t milOfficerBasePeaceDecay;
extern int32_t milOfficerBaseLimitedWarDecay;
extern int32_t milOfficerBaseFullWarDecay;
extern int32_t milPercUnitUpkeep;
extern int32_t milTrenchReductionUpkeep;
extern int32_t milNavalUnitBuildCohesionRecovery;
extern int32_t milUnsuppliedNavalMovementPercHuman;
extern int32_t milUnsuppliedNavalMovementPercAI;

// ---- Movement, weather, colonial and diplomacy ------------------------------
extern int32_t cohMoveCoeffHarsh;
extern int32_t atrMoveCoeffHarsh;
extern int32_t cohMoveCoeffVHarsh;
extern int32_t atrMoveCoeffVHarsh;
extern int32_t cohMoveCoeffMilContr;
extern int32_t atrMoveCoeffMilContr;
extern int32_t cohScorchedEarthMod;
extern int32_t atrScorchedEarthMod;
extern int32_t atrHarshWeaMod;
extern int32_t cohHarshWeaMod;
extern int32_t atrVHarshWeaMod;
extern int32_t cohVHarshWeaMod;
extern int32_t atrCityScapeMod;
extern int32_t cohCityScapeMod;
extern int32_t atrPillagedMod;
extern int32_t cohPillagedMod;
extern int32_t atrLoyaltyMod;
extern int32_t cohLoyaltyMod;
extern int32_t colSOIValDefault; // sphere-of-influence value when a faction has no table
extern int32_t colSOIValCoeffNoProt;
extern int32_t colSOIValCoeffProt;
extern int32_t colMinCPCapitalProtec;
extern int32_t colMinCPOtherProtec; // colonial-point threshold of protectorate status
extern int32_t colMinCPCapitalColo;
extern int32_t colMinCPOtherColo; // colonial-point threshold of colony status
extern int32_t colMinCPCapitalDomi;
extern int32_t colMinCPOtherDomi; // colonial-point threshold of dominion status
extern int32_t colCPFractionKeepProt;
extern int32_t colCPFractionKeepCol;
extern int32_t colCPFractionKeepDom;
extern int32_t colCPFracSpeedDecayProt;
extern int32_t colCPFracSpeedDecayCol;
extern int32_t colCPFracSpeedDecayDom;
extern int32_t colProtMoneyCostsPer100H;
extern int32_t colProtMoneyCostsPerRgnH;
extern int32_t colColMoneyCostsPer100H;
extern int32_t colColMoneyCostsPerRgnH;
extern int32_t colDomMoneyCostsPer100H;
extern int32_t colDomMoneyCostsPerRgnH;
extern int32_t colVPGainFromColCoeff;
extern int32_t dipWSCoeffCapitalAlone; // war-score worth percentage of a sole capital
extern int32_t dipWSCoeffCapital;      // war-score worth percentage of one of several capitals
extern int32_t dipWSDeJure;            // war-score worth percentage of a de jure region
extern int32_t dipWSNational;          // war-score worth percentage of a national region
extern int32_t dipWSClaimed;           // war-score worth percentage of a claimed region
extern int32_t dipWSMinWorth;          // least war-score worth of a region
extern int32_t dipWSMaxWorth;          // greatest war-score worth of a region
extern int32_t dipWSGainFromWar;       // percentage of the worth gained from war
extern int32_t dipCrisisPercHRelNeg;
extern int32_t dipCrisisMinChance;
extern int32_t dipCrisisRelNo;
extern int32_t dipCrisisTwMinors;
extern int32_t dipCrisisTwDisorg;
extern int32_t dipCrisisNumGeneric;
extern int32_t iceMinDelayBeforeStart;
extern int32_t iceAvgCapitalStart;
extern int32_t cohLocalAreaBonus;
extern int32_t movFleetInstantRedeployDist;
extern int32_t movArmyInstantRedeployDist; // radius within which a stranded land stack is moved
extern int32_t omwRunnerEngagementPtsCoeff;
extern int32_t omwMerchantEngagementPtsCoeff;
extern int32_t omwRunnerMoneyCoeff;
extern int32_t omwRunnerWSUCoeff;
extern int32_t omwNavChanceToEngagePower;
extern int32_t omwNavChangeToEvadeCoeff;
extern int32_t omwCohesionLossOnExchange;
extern int32_t omwMaxUnitsRatio;
extern int32_t omwMinEvadeForRunner;
extern int32_t omwMinEvadeForRaider;
extern int32_t weaLandHarshDmgH;
extern int32_t weaLandVHarshDmgH;
extern int32_t weaNavHarshDmgH;
extern int32_t weaNavVHarshDmgH;
extern int32_t weaAirHarshDmgH;
extern int32_t weaAirVHarshDmgH;
extern int32_t terPercCostRealTrack;
extern int32_t terPercCostRealRoad;
extern int32_t terPercCostRealMajorRoad;
extern int32_t terPercCostClearTrack;
extern int32_t terPercCostClearRoad;
extern int32_t terPercCostClearMajorRoad;
extern int32_t terLeaderCostOther;
extern int32_t terLeaderCostWild;
extern int32_t terNewRoadCalc;
extern int32_t terPercCostPercUseClear;
// The three weather-resistance names that the terrain definitions read. Each
// has a plain and a numbered key; within one file the numbered key wins.
extern std::string& Winterized;     // the same global as WeatherResistance1
extern std::string& Tropicalized;   // the same global as WeatherResistance2
extern std::string& Desert_Trained; // the same global as WeatherResistance3
extern std::string WeatherResistance1;
extern std::string WeatherResistance2;
extern std::string WeatherResistance3;
extern bool weaAdvancedTerrains;
extern bool weaUniqueDiceRoll; // one weather dice roll for all weather areas
extern bool AltWeatherCalc;    // one severity roll per weather area

// ---- Interface --------------------------------------------------------------
extern bool RegionsBorders;
extern int32_t TextLengthCoeff;
extern bool inoContestedRgnsFixSprite;
extern int32_t cbtReportModelsNb;
extern bool inoShowMusicNameWhenPlayed;
extern bool inoReplaceOverlayFour;
extern bool inoReplaceOverlaySeven;
extern int32_t inoBattleDelayCoeff;
extern int32_t InoCombatGauge;
extern bool inoAirModule;
extern bool inoOMBWarfare;
extern bool inoTopBarGUI;
extern bool inoTopBarGUIExtra;
extern bool inoNavBombard;
extern bool inoMultiChoiceGUI;
extern int32_t inoStructureExportStyle;
extern int32_t inoHasZulComponents;
extern bool inoNewMilitaryProdScreen;
extern int32_t inoOVLNumber;
extern bool inoWarmapStrat;
extern bool inoWarmapReqs;
extern bool inoEltsDisplayTableFormat;
extern bool inoUseNewEntryMenus;
extern bool inoUseNewMsgWindows;
extern bool inoUseNewWindowsCW;
extern int32_t ovlMaxFilterOpacity;
extern bool inoFactionAutocalcImgName;
extern int32_t inoMaxSubFactionFilterNumber;
extern int32_t inoDetailPanelTwoColumns;
extern int32_t inoModelDetailsStyle;
extern int32_t inoFactionMusics;
extern bool inoEnableMultiMode;
extern int32_t inoSupplyDividerSimpleMode;
extern bool inoSupplyFilterConcatened;
extern bool inoShowSimpleAssetsPieChart;
extern bool inoNewScoreWindow;
extern bool inoArmyOutlinerDefined;
extern int32_t inoArmyOutlinerStatus;
extern bool inoNewBattleSoundSystem;
extern int32_t inoNBSSPowerCoeffH;
extern int32_t inoNBSSRareChance;
extern int32_t inoCombatVoices;
extern int32_t inoNBSSBaseChance;
extern int32_t inoNBSSNewRoundMode;
extern int32_t inoBattleGaugeReplaceMode;
extern int32_t gxSplAssetsNumsMax;
extern int32_t inoBulletSUNbAndXPStyle;
extern bool inoMainFactionInBattleReport;
extern int32_t inoNewYesNoDialog;
extern std::string inoCredits0;
extern std::string inoCredits1;
extern std::string inoCredits2;
extern std::string inoCredits3;
extern std::string inoCredits4;
extern std::string inoCredits5;
extern std::string inoCredits6;
extern bool fntUse120DPI;
extern bool inoCanUse3DStuff;
extern bool inoShowForeignEntryOption;
extern int32_t aleaMinDelayBetweenSounds;
extern int32_t aleaMinDelayMouseOver;
extern bool ReplayCenterOnBattle;
extern bool inoCanUseReplay;
extern bool inoReplay;
extern bool LeaderOnTop;
extern bool RegroupArmies;
extern bool PauseAfterBattle;
extern int32_t ToolTipDelay;
extern int32_t ToolTipDelayInc;
extern int32_t FocusDelay;
extern int32_t BRSmallStep;
extern int32_t BREndStep;
extern int32_t BrigthnessLevel;
extern int32_t MapBrigthness;
extern int32_t ScrollAmount;
extern int32_t ScrollIncrease;
extern int32_t ScrollDelay;
extern int32_t ZoomIn;
extern int32_t ZoomOut;
extern int32_t BigDelta;
extern int32_t SmlDelta;
extern bool Verbosity_Tech;
extern bool Verbosity_Econ;
extern bool Verbosity_Supp;
extern bool Verbosity_Diplo;
extern bool Verbosity_Air;
extern bool Verbosity_Sounds;
extern bool Verbosity_AIAssets;

// ---- Ledger, map filters and colours ----------------------------------------
extern int32_t UIFilterEurope;
extern int32_t UIFilterAfrica;
extern int32_t UIFilterAsia;
extern int32_t UIFilterIndiaOceania;
extern int32_t UIFilterAmerica;
extern int32_t riCityscape;
extern int32_t riCountryscape;
extern int32_t riEnemyForce;
extern int32_t riHarbor;
extern int32_t riPillage;
extern int32_t riResource;
extern int32_t riMiniFlag;
extern int32_t riSiege;
extern int32_t riRail;
extern int32_t riAirfield;
extern int32_t riRD;
extern int32_t riBlockade;
extern int32_t riPopulation;
extern int32_t riMapAlea;
extern int32_t riWaypoint;
extern int32_t ledBookmarkNb;
extern int32_t ledForcesList;
extern int32_t ledReinforcements;
extern int32_t ledReplacements;
extern int32_t ledDrafts;
extern int32_t ledVarOptions;
extern int32_t ledFinancials;
extern int32_t ledEconomics;
extern int32_t ledLoyalties;
extern int32_t ledPolitics;
extern int32_t ledObjectives;
extern int32_t ledBackground;
extern int32_t ledHistory;
extern int32_t ledMilOptions;
extern int32_t ledGovernment;
extern int32_t ledMilitaryProd;
extern int32_t ledIndusCom;
extern int32_t ledResearch;
extern int32_t ledpopulation;
extern int32_t ledWarmap;
extern int32_t ledWMReqs;
extern int32_t ledColonial;
extern int32_t ledCommerce;
extern int32_t ledStructuresInfo;
extern int32_t ledGUIDiplomacy;
extern int32_t ledCrisisPlan;
extern int32_t ledCrisisReport;
extern int32_t ledGameOpt1;
extern int32_t ledGameOpt2;
extern int32_t ledGameOpt3;
extern int32_t ledGameOpt4;
extern int32_t ledGameOpt5;
extern int32_t ledGameOpt6;
extern int32_t ledGameOpt7;
extern int32_t ledGameOpt8;
extern int32_t ledGameOptVal1;
extern int32_t ledGameOptVal2;
extern int32_t ledGameOptVal3;
extern int32_t ledGameOptVal4;
extern int32_t ledGameOptVal5;
extern int32_t ledGameOptVal6;
extern int32_t ledGameOptVal7;
extern int32_t ledGameOptVal8;
// Interface colours that settings files may set, as "red|green|blue|alpha".
// Each key has its own global: the shared palette colours of UFrontEndVars stay
// as they are when a key names a colour that happens to equal one of them.
// The keys that have no default colour start transparent (0, 0, 0, 0).
extern uint32_t colBorderLand;
extern uint32_t colBorderSea;
extern uint32_t colBorderNeutral;
extern uint32_t colOverlayYes;
extern uint32_t colRegionContest;
extern uint32_t colControlLow;
extern uint32_t colControlMax;
extern uint32_t colFoW;
extern uint32_t colEventBlock;
extern uint32_t colPermaBlock;
extern uint32_t colPlain;
extern uint32_t colWood;
extern uint32_t colDesert;
extern uint32_t colMountain;
extern uint32_t colImpMount;
extern uint32_t colHill;
extern uint32_t colForest;
extern uint32_t colWoodHill;
extern uint32_t colWilderness;
extern uint32_t colRiver;
extern uint32_t colRiverFrz;
extern uint32_t colCoastal;
extern uint32_t colOcean;
extern uint32_t colOceanFrz;
extern uint32_t colSteppes;
extern uint32_t colAlpine;
extern uint32_t colBocage;
extern uint32_t colMoor;
extern uint32_t colPrairie;
extern uint32_t colSwamp;
extern uint32_t colMarsh;
extern uint32_t colTradeStLvl0;
extern uint32_t colTradeStLvl1;
extern uint32_t colTradeStLvl2;
extern uint32_t colTradeStLvl3;
extern uint32_t colTradeStLvl4;
extern uint32_t colOvlSupVLow;
extern uint32_t colOvlSupLow;
extern uint32_t colOvlSupAvg;
extern uint32_t colOvlSupHigh;
extern uint32_t colOvlSupVHigh;
extern uint32_t colToolTip;
extern uint32_t colToolTipNb;
extern uint32_t colTutorWinTitle;
extern uint32_t colTurn;
extern uint32_t colFileList;
// The splash screen's text colour, one plain integer per component.
extern int32_t colSplashFont_R;
extern int32_t colSplashFont_G;
extern int32_t colSplashFont_B;
// The sphere-of-influence filter: alpha at most 125.
extern uint32_t colSOIFilterColorVLow;
extern uint32_t colSOIFilterColorLow;
extern uint32_t colSOIFilterColorAvg;
extern uint32_t colSOIFilterColorAbAvg;
extern uint32_t colSOIFilterColorHigh;
extern uint32_t colSOIFilterColorVHigh;

// ---- System and program -----------------------------------------------------
extern int32_t sysBackupNum;
extern std::string MultiplayerLogin;
extern std::string MultiplayerPass;
extern bool EditorMode;
extern bool MapEditorMode;
extern bool StickDrop;
extern bool LoadSounds;
extern bool NoWinterBitmaps;
extern bool MapWrapAround;
extern bool Use3D; // read only while inoCanUse3DStuff is on
extern bool UseZip;
extern bool FullDebug;
extern int32_t MemUsage;
extern int32_t Language;
extern int32_t ThirdLanguage;
extern int32_t MusicDelay;
extern bool MusicDelayFlag; // MusicDelay differs from 0 (set after each settings file)
extern int32_t MusicDelayLong;
extern int32_t MusicDelaySmall;
extern int32_t HostScaleDelay;
extern bool CPUSleepMode;
extern bool CPUThrottling;
extern bool UseTexOnly;
extern bool TexAtStart;
extern bool LimitMapScn;
extern int32_t sysVSynch;
extern int32_t sysMultiSampling;
extern bool RenewSeed;
extern std::string Password;
// Password of zipped game files, the same for every player of a game.
extern std::string sysZipPassword;
extern bool SendByMail;
extern std::string LastPlayedGame;
extern std::string sysScriptForceTurn;
extern int32_t TextureLevel;
extern int32_t MultipleAliasCheck; // 1: the data-file parser reports duplicate alias definitions
extern bool sysSimplePFCost;
extern bool sysAffinity;
extern int32_t sysMapCompressFactor;
extern bool sysIsPrototype;
extern bool sysMemoryUsage;
extern bool sysPerfCounterHosting;
extern bool sysNFS; // on: turn files take the host-file extension
extern bool sysThreadedCalc;
extern bool DebugShowAllLanes;
extern int32_t sysGameSimWidth;
extern int32_t sysGameSimHeight;
extern int32_t sysGameSimBorder;
extern int32_t sysMapBackTexSize;
extern int32_t sysMenuBackTexSize;
extern int32_t sysMaxTexSize;
extern int32_t sysMapCoordinatesCoeff;
extern bool sysCachedModels;
extern bool sysErroneousZero;
extern bool sysSimpleUpdate;
extern std::string sysPatchURL;
extern std::string GameAcronym;
extern std::string GameVersion;
extern bool sysDeleteAILogs;
extern int32_t YearFirstTurn;
extern int32_t MPCheckDelay;
// LogBatch fills UProfiler::LogBatch, the logger's own global.

// ---- Map sprite layout ------------------------------------------------------
extern int32_t ino3DArmyShiftX;
extern int32_t ino3DArmyShiftY;
extern int32_t ino2DArmyShiftX;
extern int32_t ino2DArmyShiftY;
extern int32_t ino3DFleetShiftX;
extern int32_t ino3DFleetShiftY;
extern int32_t ino2DFleetShiftX;
extern int32_t ino2DFleetShiftY;
extern int32_t ino3DArmyDropShiftX;
extern int32_t ino3DArmyDropShiftY;
extern int32_t ino2DArmyDropShiftX;
extern int32_t ino2DArmyDropShiftY;
extern int32_t ino2DUnitDropShiftX;
extern int32_t ino2DUnitDropShiftY;
extern int32_t ino3DFleetDropShiftX;
extern int32_t ino3DFleetDropShiftY;
extern int32_t ino2DFleetDropShiftX;
extern int32_t ino2DFleetDropShiftY;
extern int32_t ino2DFleetHarborShiftX;
extern int32_t ino2DFleetHarborShiftY;
extern int32_t inoCSE_ZoomNoShow;
extern int32_t inoCSE_VertOffsetNameZoom40;
extern int32_t inoCSE_VertOffsetNameZoom60;
extern int32_t inoCSE_VertOffsetNameZoom80;
extern int32_t inoCSE_VertOffsetNameZoom100;
extern int32_t inoCSE_NameZoomLevelVSmall;
extern bool inoCSE_RecenterSprite;
extern int32_t inoCSE_MaxFortLevel;
extern int32_t inoCSE_MaxCSStyle;
extern int32_t inoCSE_MaxCityLvlSize1;
extern int32_t inoCSE_MaxCityLvlSize2;
extern int32_t inoCSE_MaxCityLvlSize3;
extern int32_t inoCSE_MaxCityLvlSize4;
extern bool inoCSE_HaveHarshStyleCS;
extern int32_t inoCSE_SupplyThresoldLow;
extern std::string inoCSE_ModDepotLow;
extern std::string inoCSE_ModDepotNorm;
extern bool inoCSE_ModDepotBoth;
extern int32_t inoCSE_CityStyleEncode;
extern int32_t inoCSE_CSFlagOffsetX;
extern int32_t inoCSE_CSFlagOffsetY;
extern int32_t inoCSE_GpIconNoShowZoom;
extern int32_t inoCSE_GPIconMaxVal;
extern int32_t inoCSE_GPLandIconOffsetX;
extern int32_t inoCSE_GPLandIconOffsetY;
extern int32_t inoCSE_GPNavIconOffsetX;
extern int32_t inoCSE_GPNavIconOffsetY;
extern int32_t inoCSE_PlateNameOffsX;
extern int32_t inoCSE_PlateNameOffsY;
extern int32_t inoCSE_PlateNameOffsAltX;
extern int32_t inoCSE_PlateNameOffsAltY;
extern std::string inoCSE_GenericCapitalImg;
extern std::string inoCSE_ObjReceiveImg;
extern std::string inoCSE_SmthNotReceiveImg;
extern int32_t inoCSE_UnitBulletNoShowZoom;
extern std::string inoCSE_UnitBulletsPlate;
extern bool inoCSE_UnitBulletsStacked;
extern int32_t inoCSE_UnitsPerBullets;
extern int32_t inoCSE_MaxBulletsNb;
extern int32_t inoCSE_UnitLandBulletsOffsX;
extern int32_t inoCSE_UnitLandBulletsOffsY;
extern int32_t inoCSE_UnitNavBulletsOffsX;
extern int32_t inoCSE_UnitNavBulletsOffsY;
extern int32_t inoCSE_StrucLevelOnPlateOffsX;
extern int32_t inoCSE_StrucNameOnPlateOffsX;
extern bool inoDoubleLengthRailMove;
extern bool inoDoubleLengthRiverMove;
extern int32_t inoMAP_Piechart1X;
extern int32_t inoMAP_Piechart1Y;
extern int32_t inoMAP_Piechart2X;
extern int32_t inoMAP_Piechart2Y;
extern int32_t inoMAP_Piechart3X;
extern int32_t inoMAP_Piechart3Y;
extern int32_t inoMAP_Piechart4X;
extern int32_t inoMAP_Piechart4Y;

// ---- Tables filled by indexed keys ------------------------------------------
// The AI affinity matrix: row = the index of the key "AIAffinity<row>"; -1
// where no affinity is given.
constexpr int32_t AIAffinityRows = 64;
constexpr int32_t AIAffinityColumns = 201;
extern int32_t AIAffinity[AIAffinityRows][AIAffinityColumns];
// One entry per city level, 0 to stcCityMaxLevel; empty until a CityPop key
// is read, then sized once.
extern std::vector<int32_t> CityPop;
// Population behaviour weights: 21 rows of 10.
extern int32_t PopBehaviorMatrix[21][10];
// Six matrices of 3 rows by 6 columns each: population needs, and contentment
// from taxes.
extern int32_t PopNeedsGoodsMatrix[6][3][6];
extern int32_t PopContentTaxMatrix[6][3][6];
// Rules-of-engagement tables: eight lists each, one entry per combat round.
extern std::array<std::vector<int32_t>, 8> roeRetreatWill;
extern std::array<std::vector<int32_t>, 8> roeRetreatChance;
extern std::array<std::vector<int32_t>, 8> roeCombatCoeffOwn;
extern std::array<std::vector<int32_t>, 8> roeCombatCoeffOpp;
// One entry per special-order code 0 to 34.
extern std::vector<int32_t> SpecOrder;

// ---- Loading ----------------------------------------------------------------

// Reads every ".opt" file of the folder and of its sub-folders, in listing
// order, and logs how many keys were found in how many files.
void LoadSettings(const std::string& folder);

// Looks the rows up in one file, in order, and stores what they find; the
// number of keys found (as counted by the loader).
int32_t ReadKeys(const std::string& file, std::span<const TSettingRow> rows);

// Every key in the order of the loader.
std::span<const TSettingRow> KeyTable();

// Every global of the key table back to its default and every table back to
// its start state (AIAffinity -1 everywhere, SpecOrder 35 zeros, the others
// zeroed or empty).
void ResetToDefaults();

} // namespace USettings
