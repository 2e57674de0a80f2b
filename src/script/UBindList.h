// A script name bound to values: the object builder binds the name a script
// gives to an object it creates to the object's UID, so that later lines can
// select the object by that name. A value that is not an integer names
// another binding whose values follow it when the name is resolved.
#pragma once

#include "core/UGlobClasses.h"

#include <string>
#include <vector>

class TBindList : public TStringList {
public:
    // The script name; compared with the case of letters kept.
    std::string Name;

    TBindList() { CaseSensitive = true; }
    TBindList(const std::string& name, const std::vector<std::string>& values);
};
