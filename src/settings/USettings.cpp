#include "settings/USettings.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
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

int32_t stcCityMaxLevel;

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
    R::StepAt("roe", ReadRulesOfEngagement, ResetRulesOfEngagement),
    R::StepAt("SpecOrder", ReadSpecOrders, ResetSpecOrders),

    // ---- Air, leaders and experience

    // ---- Population and development
    // The CityPop keys use stcCityMaxLevel as the files before this one left it.
    R::StepAt("CityPop", ReadCityPop, ResetCityPop),
    R::StepAt("PopBehaviorMatrix", ReadPopBehaviorMatrix, ResetPopBehaviorMatrix),
    R::StepAt("PopNeedsGoodsMatrix", ReadPopNeedsGoodsMatrix, ResetPopNeedsGoodsMatrix),
    R::StepAt("PopContentTaxMatrix", ReadPopContentTaxMatrix, ResetPopContentTaxMatrix),
    R::Int("stcCityMaxLevel", 10, stcCityMaxLevel),

    // ---- Supply, economy and production

    // ---- Movement, weather, colonial and diplomacy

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
