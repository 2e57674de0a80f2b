#include "ui/UFrontEnd.h"

#include "core/UProfiler.h"
#include "world/UPictureSizes.h"

namespace UFrontEnd {

TFrontEnd* FrontEnd = nullptr;

} // namespace UFrontEnd

namespace {

constexpr int32_t FrontEndUnsetCoo = int32_t(0x80000000u);

} // namespace

void TFrontEndDef::GetVariousCoo(int32_t index, int32_t& x, int32_t& y) const {
    x = y = FrontEndUnsetCoo;
    if (index == -1) return;
    if (index < 0 || index >= VariousCoos.Count()) {
        UProfiler::WriteLog({"TFrontEndDef.GetVariousCoo", "Index out of bound, while trying to retrieve coordinate #",
                             index, "on Front End", UID, Name},
                            2);
        return;
    }
    x = VariousCoos.Get(index)->X;
    y = VariousCoos.Get(index)->Y;
}

int32_t TFrontEndDef::GetWidth() const {
    return UPictureSizes::TileSizeOrReport(Bitmap, true, "TFrontEndDef.GetWidth");
}

int32_t TFrontEndDef::GetHeight() const {
    return UPictureSizes::TileSizeOrReport(Bitmap, false, "TFrontEndDef.GetHeight");
}

TFrontEnd::TFrontEnd() {
    URegionTexture::Source = this;
}

TFrontEnd::~TFrontEnd() {
    if (URegionTexture::Source == this) URegionTexture::Source = nullptr;
}

TFrontEndDef* TFrontEnd::GetFEDByUID(int32_t uid, bool report) const {
    for (const auto& def : FItems)
        if (def->UID == uid) return def.get();
    if (report) UProfiler::WriteLog({"TFrontEnd.GetFEDByUID", "FrontEndDef UID", uid, "not found"}, 3);
    return nullptr;
}
