// What the model and unit type tests share: model files in a temporary
// folder, three ability definitions behind the global ability database, and
// the model database loaded from the folder.
#pragma once

#include "DbTest.h"

#include "database/UAbiDef.h"
#include "database/UModels.h"

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

class ModelTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        USettings::sysCachedModels = false; // the tests that need the text cache setting set it
        // Ability 0 of kind 0 (level 1); ability 1 of kind 10 (level 2,
        // rate 5, 3 uses); ability 2 of kind 4.
        Dir.Write("Abilities/a0.abi", "UID = 0\r\nName = Skirmish\r\nKind = 0\r\n");
        Dir.Write("Abilities/a1.abi",
                  "UID = 1\r\nName = Charge\r\nKind = 10\r\nLevel = 2\r\nProgRate = 5\r\nMaxUse = 3\r\n");
        Dir.Write("Abilities/a2.abi", "UID = 2\r\nName = March\r\nKind = 4\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        ClearLog();
    }
    void TearDown() override {
        UModels::Models = nullptr;
        UAbiDef::AbiDefs = nullptr;
        USettings::sysCachedModels = SavedCached;
        USettings::sysErroneousZero = SavedErroneousZero;
        USettings::Language = SavedLanguage;
        DbTest::TearDown();
    }

    // A model file "Models/<name>.mdl" (sub-folders allowed in the name)
    // with the UID and the lines.
    std::string Model(const std::string& name, int uid, const std::string& lines = "") const {
        return Dir.Write("Models/" + name + ".mdl", "UID = " + std::to_string(uid) + "\r\n" + lines);
    }
    // A model file named after its UID ("m007"), so that files list in UID order.
    std::string Model(int uid, const std::string& lines = "") const {
        char name[32];
        std::snprintf(name, sizeof name, "m%03d", uid);
        return Model(name, uid, lines);
    }
    // The model database of the folder, made the global one.
    TModels& LoadModels() {
        Models = std::make_unique<TModels>(Dir.File("Models"));
        UModels::Models = Models.get();
        return *Models;
    }
    // The log with the time of each timed line ("... 12 ms") written "# ms".
    std::vector<std::string> UntimedLog() const {
        std::vector<std::string> lines = Log();
        for (std::string& line : lines) line = std::regex_replace(line, std::regex(" [0-9]+ ms$"), " # ms");
        return lines;
    }
    // The summary line of a load of the models from the files, untimed.
    static std::string ModelsSummary(int n, int m) {
        return Line(0, {"TListModels.Create ", std::to_string(n), " models loaded, out of ", std::to_string(m),
                        " models files in", "#", "ms"});
    }

    std::unique_ptr<TAbiDefs> Abilities;
    std::unique_ptr<TModels> Models;

private:
    bool SavedCached = USettings::sysCachedModels;
    bool SavedErroneousZero = USettings::sysErroneousZero;
    int32_t SavedLanguage = USettings::Language;
};
