// Settings family: combat, siege and control; air, leaders and experience.
// Its globals, its reading steps and its rows of the key table, in the order
// in which the loader looks them up.
#include "settings/USettingsKeys.h"

namespace USettings {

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

std::array<std::vector<int32_t>, 8> roeRetreatWill;
std::array<std::vector<int32_t>, 8> roeRetreatChance;
std::array<std::vector<int32_t>, 8> roeCombatCoeffOwn;
std::array<std::vector<int32_t>, 8> roeCombatCoeffOpp;
std::vector<int32_t> SpecOrder;

namespace {

using R = TSettingRow;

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

// clang-format off
constexpr TSettingRow Rows[] = {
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
};
// clang-format on

const TDefaultsAtStart DefaultsAtStart(Rows); // after this file's globals

} // namespace

std::span<const TSettingRow> CombatKeys() {
    return Rows;
}

} // namespace USettings
