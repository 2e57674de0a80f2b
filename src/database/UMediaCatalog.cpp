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

} // namespace UMediaCatalog
