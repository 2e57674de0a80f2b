/*
 * Builds a binding, setting case sensitivity before the values go in.
 */
#include "script/UBindList.h"

TBindList::TBindList(const std::string& name, const std::vector<std::string>& values) : Name(name) {
    CaseSensitive = true;
    for (const std::string& value : values) Add(value);
}
