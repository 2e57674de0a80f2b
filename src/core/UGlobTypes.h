// Record and class types shared by several subsystems.
#pragma once

#include <string>

// What the scenario, saved-game and replay lists show of one game file: the
// file's full path, followed by the header values read from it (added with
// the windows that fill them).
class TScenInfosObj {
public:
    virtual ~TScenInfosObj();

    std::string FileName;
};
