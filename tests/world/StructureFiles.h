// Structure definitions written for a test, one file each, their UIDs 0, 1,
// 2 ... in the order given, loaded and made the program's definitions.
#pragma once

#include "database/UStrucDef.h"
#include "support/TestSupport.h"

#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<TStrucDefs> LoadStructureDefs(const TestSupport::TTempDir& dir,
                                                     const std::vector<std::string>& definitions) {
    for (size_t i = 0; i < definitions.size(); ++i)
        dir.Write("Structures/s" + std::to_string(i) + ".str", "UID = " + std::to_string(i) + "\r\n" + definitions[i]);
    auto defs = std::make_unique<TStrucDefs>(dir.File("Structures"));
    UStrucDef::StrucDefs = defs.get();
    return defs;
}
