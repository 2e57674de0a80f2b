// Settings family: map sprite layout.
// Its globals, its reading steps and its rows of the key table, in the order
// in which the loader looks them up.
#include "settings/USettingsKeys.h"

namespace USettings {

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

namespace {

using R = TSettingRow;

// clang-format off
constexpr TSettingRow Rows[] = {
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

const TDefaultsAtStart DefaultsAtStart(Rows); // after this file's globals

} // namespace

std::span<const TSettingRow> LayoutKeys() {
    return Rows;
}

} // namespace USettings
