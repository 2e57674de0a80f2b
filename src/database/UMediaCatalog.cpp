#include "database/UMediaCatalog.h"

#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"

namespace UMediaCatalog {

TMediaCatalog* Catalog = nullptr;

int32_t GetSoundIndex(const std::string& alias) {
    std::string text = alias;
    TFileParser::SubstituteAliases(text, UFileParser::AliasMarker);
    int32_t number = 0;
    ZUProcUtils::TryStrToIntDef(text, number, 0);
    return number;
}

int32_t LayoutWidth(int32_t screenWidth) {
    for (int32_t width : {1600, 1440, 1280, 1152})
        if (width <= screenWidth) return width;
    return 1024;
}

} // namespace UMediaCatalog
