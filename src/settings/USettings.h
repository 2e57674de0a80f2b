// The settings: every option of the ".opt" files of the settings folder is
// one global value here with its built-in default, plus a few tables filled
// by indexed keys. LoadSettings reads the files once at start-up; everything
// else only reads the globals, each under the name of its key.
//
// One table (KeyTable, in USettings.cpp) describes every key once, in the
// order in which the loader looks the keys up: its name, its kind, its
// default and the global it fills. The defaults live only there; they are in
// place before main() runs and ResetToDefaults puts them back. Adding a key is
// one row in that table plus the declaration of its global below.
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

// ---- Population and development ---------------------------------------------
extern int32_t stcCityMaxLevel; // highest city level: bounds the CityPop keys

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
