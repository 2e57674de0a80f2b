// What the database tests share: a temporary folder for definition files, a
// main log read back line by line, and the global state the loaders touch
// (parser cache and aliases, FullDebug) reset around each test.
#pragma once

#include "core/LogLines.h"
#include "core/UFileParser.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetLogger(Dir.File("main.txt"));
        TFileParser::Release();
        USettings::FullDebug = false;
        // Loading the bundled module from the source tree must not write
        // the definition text caches there: the tests of the caches turn the
        // setting on in folders of their own.
        USettings::sysCachedModels = false;
    }
    void TearDown() override {
        TestSupport::ResetLogger();
        TFileParser::Release();
        USettings::FullDebug = SavedFullDebug;
        USettings::sysCachedModels = SavedCachedModels;
    }

    // The logged line bodies (time stamps cut off), without the questions
    // that the logger's dialogs log.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        if (!TestSupport::ReadFile(Dir.File("main.txt")).empty())
            for (const auto& line : LogLines::Bodies(Dir.File("main.txt")))
                if (line.rfind("MessageDlg", 0) != 0) lines.push_back(line);
        return lines;
    }
    // The main log as written (for lines that hold line breaks of their own).
    std::string LogText() const { return TestSupport::ReadFile(Dir.File("main.txt")); }
    static std::string Line(int severity, const std::vector<std::string>& values) {
        return LogLines::Expected(severity, values);
    }
    // Empties the main log.
    void ClearLog() { Dir.Write("main.txt", ""); }

    TestSupport::TTempDir Dir;

private:
    bool SavedFullDebug = USettings::FullDebug;
    bool SavedCachedModels = USettings::sysCachedModels;
};
