#include "database/UMediaCatalog.h"

namespace UMediaCatalog {

TMediaCatalog* Catalog = nullptr;

} // namespace UMediaCatalog
