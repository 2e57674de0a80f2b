// The bundled 1855 scenario under the social rules: its first turn is the
// first of a year, so the population phases all act in the hosted turn,
// without an error line.
#include "turn/BundledScenarioTest.h"

#include "core/UProfiler.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Sends profiler log 1 to a file in the test's folder, so that the test can read back which phases
// the hosted turn ran.
class BundledPopulationTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
    }
    void TearDown() override {
        // The log name is static and outlives the test; left set, later tests in the process would
        // still log to this folder.
        UProfiler::LogFileNames[1].clear();
        // LoadSettings replaces many static settings at once, so all go back to defaults instead
        // of a few saved values.
        USettings::ResetToDefaults();
        BundledScenarioTest::TearDown();
    }
    std::vector<std::string> HostLog() const {
        // Lines still buffered would be missing from the file read below.
        UProfiler::FlushLog(1);
        std::vector<std::string> lines;
        std::ifstream in(Dir.File("host.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(BundledPopulationTest, The1855FirstTurnMovesThePopulation) {
    // Must come before Load: it switches on rulReadFromScen, which lets Load take the scenario's
    // own rules line.
    USettings::LoadSettings(BundledModule + "/Settings");
    ASSERT_TRUE(USettings::rulReadFromScen); // the module reads the scenario's rules line
    TGameSim& game = Load("1855");
    USettings::rulReadFromScen = false;
    ASSERT_EQ(USettings::rulSocialMode, 2);
    ASSERT_EQ(ULocalize::GetTurnPeriodIndex(game.CurrentTurn), 0);
    ASSERT_EQ(USettings::CityPop.size(), 7u);
    TRegionCmns& commons = *game.RegionCmns();
    // Starting values for the last checks: 74 and 1 here must be 75 and 2 afterwards, so both
    // rises come from the hosted turn.
    ASSERT_EQ(commons.Get(1)->GetDevelopment(), 74);
    ASSERT_EQ(commons.Get(1)->TransportLvl, 1);
    ASSERT_EQ(commons.Get(0)->Religions.GetCount(), 2);

    game.GameFileName = Dir.File("1855.scn");
    game.GameFileMode = 0;
    game.GameLoaded = true;
    THost& host = *game.Host();
    ASSERT_TRUE(host.StartProcess());
    // The bound ends the loop after DaysPerTurn + 1 steps if the host never finishes; the check on
    // Processing then fails instead of the test hanging.
    for (int32_t days = 0; host.Processing && days <= UGlobProc::DaysPerTurn; ++days)
        EXPECT_TRUE(host.MakeStep()) << days;
    EXPECT_FALSE(host.Processing);
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    const std::vector<std::string> log = HostLog();
    const auto count = [&log](const std::string& text) {
        int32_t n = 0;
        for (const std::string& line : log) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    };
    // Matches only at the line's end, because one phase name can begin another: "Starting
    // CheckPopContentment" is also found inside "Starting CheckPopContentmentEffects", so count
    // would give 2. A trailing carriage return, which getline keeps, is dropped first.
    const auto ending = [&log](const std::string& text) {
        int32_t n = 0;
        for (std::string line : log) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            n += line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
        }
        return n;
    };
    for (const char* phase : {"CheckCityDynamic", "CheckPopulationDynamic", "CheckPopMilitantism",
                              "CheckPopContentment", "CheckPopContentmentEffects", "CheckPopEducation",
                              "CheckPopEthnicsAndReligions", "CheckDevelopmentLevel", "CheckResourcesDiscovery"}) {
        EXPECT_EQ(ending(std::string("Starting ") + phase), 1) << phase;
        EXPECT_EQ(ending(std::string("Ending ") + phase), 1) << phase;
    }
    EXPECT_GE(count("Population Variation in region"), 1);
    // Every city change the log tells stands in the world.
    for (const std::string& line : log) {
        // The trailing space skips the phase's own Starting and Ending lines, which stop right
        // after the name.
        const size_t at = line.find("CheckCityDynamic ");
        if (at == std::string::npos || line.find("is now level") == std::string::npos) continue;
        const size_t in = line.find(" in ", at);
        ASSERT_NE(in, std::string::npos) << line;
        // stoi stops at the first character that is no digit, so text after the region number does
        // no harm.
        const int32_t region = std::stoi(line.substr(in + 4));
        const int32_t level = std::stoi(line.substr(line.rfind(' ') + 1));
        EXPECT_EQ(commons.GetCityLevel(region), level) << line;
    }
    // Aster's road region reaches Development 75 and its roads.
    EXPECT_EQ(commons.Get(1)->GetDevelopment(), 75);
    EXPECT_EQ(commons.Get(1)->TransportLvl, 2);
}

} // namespace
