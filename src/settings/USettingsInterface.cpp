// Settings family: interface.
// Its globals, its reading steps and its rows of the key table, in the order
// in which the loader looks them up.
#include "settings/USettingsKeys.h"

namespace USettings {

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

namespace {

using R = TSettingRow;

// clang-format off
constexpr TSettingRow Rows[] = {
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
};
// clang-format on

const TDefaultsAtStart DefaultsAtStart(Rows); // after this file's globals

} // namespace

std::span<const TSettingRow> InterfaceKeys() {
    return Rows;
}

} // namespace USettings
