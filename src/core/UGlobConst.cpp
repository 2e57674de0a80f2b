/*
 * Holds the single definition of the shared name table.
 */
#include "core/UGlobConst.h"

namespace UGlobConst {

// Too few names would still compile, leaving empty strings last.
const std::string FireRangeNames[FireRangeCount] = {"Close", "Short", "Medium", "Long"};

} // namespace UGlobConst
