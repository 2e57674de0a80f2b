// Structure definitions written into the "Structures" folder of a test
// folder, one file per text (its UID the text's index), loaded and made the
// program's structure database.
#pragma once

#include "database/UStrucDef.h"
#include "support/TestSupport.h"

#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<TStrucDefs> LoadStrucDefs(const TestSupport::TTempDir& dir,
                                                 const std::vector<std::string>& texts) {
    for (size_t uid = 0; uid < texts.size(); ++uid)
        dir.Write("Structures/s" + std::to_string(uid) + ".str",
                  "UID = " + std::to_string(uid) + "\r\nz = 1\r\n" + texts[uid]);
    auto defs = std::make_unique<TStrucDefs>(dir.File("Structures"));
    UStrucDef::StrucDefs = defs.get();
    return defs;
}
