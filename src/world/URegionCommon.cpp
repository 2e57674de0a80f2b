#include "world/URegionCommon.h"

#include "core/UFileParser.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "settings/USettings.h"
#include "world/UMap.h"
#include "world/UPictureSizes.h"

#include <algorithm>

using ZUProcUtils::IntToString;

namespace {

const std::string StartTag = "{GlobalRegionData}";
const std::string EndTag = "{/GlobalRegionData}";
const std::string NoGraphics = "NULL";
const char GraphicEnd = '\xA7'; // the section sign ends every entry of the block text
constexpr int32_t GraphicFields = 12;

// The integer lines 1 to 17 of the block, in order.
const std::array<const char*, 17> IntKeys = {"UID",        "Development", "Forage",      "Loyalty",
                                             "VP",         "BlockState",  "TransportLvl", "SupplyStock",
                                             "AmmoStock",  "PowerStock",  "SupplyProd",  "AmmoProd",
                                             "PowerProd",  "MoneyProd",   "WSUProd",     "ConsProd",
                                             "CityStyle"};
constexpr size_t DynGraphicsLine = 18;
// Both tags and the seventeen integer lines; the dynamic graphics line may be missing.
constexpr size_t MinLines = 19;

std::string KeyLine(const char* key, const std::string& value) {
    std::string line = key;
    line.append("=").append(value);
    return line;
}

} // namespace

TRegionCmn::TRegionCmn(int32_t uid, TRegionCmns* commons) {
    UID = uid;
    SetDevelopmentLevel(USettings::civDefaultLevel);
    DynGraphicEntries.CaseSensitive = true;
    Init(commons);
}

TRegionCmn::~TRegionCmn() = default;

void TRegionCmn::Init(TRegionCmns* commons) {
    if (const TRegionDef* def = GetDef()) Name = def->Name;
    Commons = commons;
    Groups.clear();
    Structures.clear();
    LanesFrom.Clear();
    LanesTo.Clear();
    Religions.Clear();
    Ethnics.Clear();
    HiddenResources.Clear();
    DiscoveredResources.Clear();
    DynGraphicEntries.Clear();
    AirFactions.clear();
    FogCache = -1;
    FogCache2 = -1;
}

TRegionDef* TRegionCmn::GetDef() const {
    return URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(UID) : nullptr;
}

// ---- The saved block ---------------------------------------------------------------------

bool TRegionCmn::Serialize(std::vector<std::string>* lines) const {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({"TRegionCmns.Serialize", "Region (UID):", UID, "Uninialized container data"}, 3);
        return false;
    }
    const std::array<int32_t, 17> values = {UID,          FDevelopment, Forage,     FLoyalty,    VP,
                                            BlockState,   TransportLvl, FSupplyStock, FAmmoStock, FPowerStock,
                                            SupplyProd,   AmmoProd,     PowerProd,  FMoneyProd,  FWSUProd,
                                            FConsProd,    CityStyle};
    lines->clear();
    lines->push_back(StartTag);
    for (size_t i = 0; i < IntKeys.size(); ++i)
        lines->push_back(KeyLine(IntKeys[i], IntToString(values[i])));
    lines->push_back(KeyLine("DynGraphics", GetDynGraphicsText()));
    lines->push_back(EndTag);
    return true;
}

bool TRegionCmn::UnSerialize(const std::vector<std::string>* lines) {
    const char* const label = "TRegionCmn.UnSerialize";
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({label, "Region (UID):", UID, "Uninialized container data"}, 3);
        return false;
    }
    const std::vector<std::string>& block = *lines;
    if (block.size() <= 1) {
        UProfiler::WriteLog({label, "Region (UID):", UID, "Too few entries", block.size()}, 1);
        return false;
    }
    if (ZUProcUtils::Trim(block.front()) != StartTag) {
        UProfiler::WriteLog({label, "Region (UID):", UID, "Wrong start tag, found:", block.front(), "expected:",
                             StartTag},
                            1);
        return false;
    }
    if (ZUProcUtils::Trim(block.back()) != EndTag) {
        UProfiler::WriteLog(
            {label, "Region (UID):", UID, "Wrong end tag, found:", block.back(), "expected:", EndTag}, 1);
        return false;
    }
    // A block with both tags but not every integer line is refused whole
    // rather than read in part.
    if (block.size() < MinLines) {
        UProfiler::WriteLog({label, "Region (UID):", UID, "Too few entries", block.size()}, 1);
        return false;
    }
    std::array<int32_t, 17> v{};
    for (size_t i = 0; i < IntKeys.size(); ++i)
        v[i] = TFileParser::ReadIntFromLine(IntKeys[i], block[i + 1]);
    UID = v[0];
    SetDevelopment(v[1]);
    Forage = v[2];
    FLoyalty = v[3];
    VP = v[4];
    BlockState = v[5];
    TransportLvl = v[6];
    SetSupplyStock(v[7]);
    SetAmmoStock(v[8]);
    SetPowerStock(v[9]);
    SupplyProd = v[10];
    AmmoProd = v[11];
    PowerProd = v[12];
    SetMoneyProd(v[13]);
    SetWSUProd(v[14]);
    SetConsProd(v[15]);
    CityStyle = v[16];
    if (block.size() > MinLines) {
        std::string text;
        TFileParser::ParseLineText("DynGraphics", block[DynGraphicsLine], text);
        SetDynGraphicsText(text);
    }
    if (const TRegionDef* def = GetDef(); def && def->Kind == 1) BlockState = 2;
    return true;
}

// ---- Stocks and productions ----------------------------------------------------------------

void TRegionCmn::SetSupplyStock(int32_t value) { FSupplyStock = std::max(value, 0); }
void TRegionCmn::SetAmmoStock(int32_t value) { FAmmoStock = std::max(value, 0); }
void TRegionCmn::SetPowerStock(int32_t value) { FPowerStock = std::max(value, 0); }
void TRegionCmn::SetMoneyProd(int32_t value) { FMoneyProd = std::max(value, 0); }
void TRegionCmn::SetWSUProd(int32_t value) { FWSUProd = std::max(value, 0); }
void TRegionCmn::SetConsProd(int32_t value) { FConsProd = std::max(value, 0); }

// ---- Loyalty and development -----------------------------------------------------------------

int32_t TRegionCmn::GetLoyalty() {
    ZUProcUtils::ClampVar(FLoyalty, -1, 100);
    return FLoyalty;
}

void TRegionCmn::SetLoyalty(int32_t value) { FLoyalty = ZUProcUtils::Clamp(value, -1, 100); }

int32_t TRegionCmn::GetDevelopmentLevel() {
    FDevelopmentLevel = std::min(FDevelopmentLevel, 3);
    return FDevelopmentLevel;
}

void TRegionCmn::SetDevelopmentLevel(int32_t level) {
    static constexpr std::array<int32_t, 4> Developments = {10, 35, 60, 80};
    FDevelopmentLevel = ZUProcUtils::Clamp(level, 0, 3);
    FDevelopment = Developments[size_t(FDevelopmentLevel)];
}

void TRegionCmn::SetDevelopment(int32_t value) {
    if (value == FDevelopment) return;
    FDevelopment = ZUProcUtils::Clamp(value, 0, 100);
    FDevelopmentLevel = FDevelopment / 25;
}

int32_t TRegionCmn::GetDevMoveSpeed() {
    if (!USettings::rulRgnDevMoveSpeed) return 100;
    switch (GetDevelopmentLevel()) {
    case 0: return USettings::devLvlSpeedWild;
    case 1: return USettings::devLvlSpeedCleared;
    case 2: return USettings::devLvlSpeedDeveloped;
    case 3: return USettings::devLvlSpeedCivilized;
    default: return 100;
    }
}

// ---- Dynamic graphics ------------------------------------------------------------------------

void TRegionCmn::AddDynGraphic(const std::string& image, const std::string& altImage, int32_t terrainUID,
                               int32_t x, int32_t y, const std::string& tooltip, int32_t layer) {
    std::string entry = image;
    for (const std::string& field : {altImage, IntToString(terrainUID), IntToString(x), IntToString(y), tooltip,
                                     IntToString(layer), std::string("PH1"), std::string("PH2"),
                                     std::string("PH3"), std::string("PH4"), std::string("PH5")})
        entry.append("|").append(field);
    if (DynGraphicEntries.IndexOf(entry) >= 0) return;
    DynGraphicEntries.Add(entry);
    RebuildDynGraphics();
}

void TRegionCmn::RemoveDynGraphic(const std::string& text) {
    for (int32_t i = DynGraphicEntries.Count() - 1; i >= 0; --i)
        if (DynGraphicEntries.Get(i).find(text) != std::string::npos) DynGraphicEntries.Delete(i);
    RebuildDynGraphics();
}

std::string TRegionCmn::GetDynGraphicsText() const {
    if (DynGraphicEntries.Count() == 0) return NoGraphics;
    std::string text;
    for (int32_t i = DynGraphicEntries.Count() - 1; i >= 0; --i)
        text.append(DynGraphicEntries.Get(i)).push_back(GraphicEnd);
    return text;
}

void TRegionCmn::SetDynGraphicsText(const std::string& text) {
    DynGraphicEntries.Clear();
    if (text == NoGraphics) return;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(GraphicEnd, start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (ZUProcUtils::CountFields(piece, '|') == GraphicFields) DynGraphicEntries.Add(piece);
        start = end + 1;
    }
    RebuildDynGraphics();
}

void TRegionCmn::RebuildDynGraphics() {
    DynGraphicNames.clear();
    DynGraphicAltNames.clear();
    DynGraphicTerrains.clear();
    DynGraphicX.clear();
    DynGraphicY.clear();
    DynGraphicTooltips.clear();
    DynGraphicLayers.clear();
    TRegionDef* def = DynGraphicEntries.Count() > 0 ? GetDef() : nullptr;
    for (int32_t i = 0; i < DynGraphicEntries.Count(); ++i) {
        const std::string& entry = DynGraphicEntries.Get(i);
        auto text = [&entry](int32_t n) { return ZUProcUtils::GetField(entry, n, '|', 0); };
        auto number = [&entry](int32_t n) { return ZUProcUtils::GetIntField(entry, n, '|', 0, 0); };
        const std::string image = text(1);
        int32_t x = number(4);
        int32_t y = number(5);
        if (def) {
            const int32_t quarterW = def->Width / 4, quarterH = def->Height / 4;
            const int32_t halfW = def->Width / 2, halfH = def->Height / 2;
            if (x == -999 && y == -999) {
                x = def->XC;
                y = def->YC;
            } else if (x == -1 && y == -999) {
                x = def->X + quarterW;
                y = def->YC;
            } else if (x == -999 && y == -1) {
                x = def->XC;
                y = def->Y + quarterH;
            } else if (x == -1 && y == -998) {
                x = def->X + quarterW + halfW;
                y = def->YC;
            } else if (x == -998 && y == -1) {
                x = def->XC;
                y = def->Y + quarterH + halfH;
            }
            TPictureSizes* pictures = UPictureSizes::Pictures;
            const int32_t width = pictures ? pictures->GetTileWidth(image) : 0;
            const int32_t height = pictures ? pictures->GetTileHeight(image) : 0;
            def->MinX = std::min(def->MinX, x);
            def->MinY = std::min(def->MinY, y);
            def->MaxX = std::max(def->MaxX, x + width);
            def->MaxY = std::max(def->MaxY, y + height);
        }
        DynGraphicNames.push_back(image);
        DynGraphicAltNames.push_back(text(2));
        DynGraphicTerrains.push_back(number(3));
        DynGraphicX.push_back(x);
        DynGraphicY.push_back(y);
        DynGraphicTooltips.push_back(text(6));
        DynGraphicLayers.push_back(number(7));
    }
}
