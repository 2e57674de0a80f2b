// Settings family: ledger, map filters and colours.
// Its globals, its reading steps and its rows of the key table, in the order
// in which the loader looks them up.
#include "settings/USettingsKeys.h"

#include "core/UGlobProc.h"

namespace USettings {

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

namespace {

using R = TSettingRow;

// clang-format off
constexpr TSettingRow Rows[] = {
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
};
// clang-format on

const TDefaultsAtStart DefaultsAtStart(Rows); // after this file's globals

} // namespace

std::span<const TSettingRow> LedgerKeys() {
    return Rows;
}

} // namespace USettings
