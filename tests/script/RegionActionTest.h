// The script tests' game with an Actions block open, Borea selected on its
// record of region 1 and the dice seeded: for the actions on a region's
// people, control and shared values. Region 6 is water.
#pragma once

#include "script/ScriptRunTest.h"

#include "core/UGlobProc.h"
#include "settings/USettings.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <string>

class RegionActionTest : public ScriptRunTest {
protected:
    static constexpr int32_t Sea = 6;

    void SetUp() override {
        ScriptRunTest::SetUp();
        UGlobProc::RandSeed(162);
        Engine->ScriptLines.clear();
        ASSERT_EQ(Act(StartLine("Setup", 5)), 0);
        ASSERT_EQ(Act("Actions"), 0);
        Engine->SelectedFaction = Borea;
        Select(1);
    }
    void TearDown() override {
        USettings::rulSocialMode = Saved.SocialMode;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        ScriptRunTest::TearDown();
    }
    // One script line run through the dispatcher; its error count.
    int32_t Act(const std::string& line) {
        const size_t eq = line.find('=');
        return Engine->ExecuteCommand(line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
    }
    // Borea's record of the region (made when missing) becomes selected.
    TRegion* Select(int32_t region) {
        Engine->SelectedRegion = Borea->GetRegions().Fetch(region, true);
        return Engine->SelectedRegion;
    }
    TRegionCmn& Common(int32_t region) const { return *Game->RegionCmns()->Get(region); }
    // The report line of the values, as the engine writes them.
    std::string LineOf(const TLogValues& values) const {
        std::string line = "Line " + std::to_string(Engine->LineIndex) + ": ";
        for (const TLogValue& value : values) line += " " + value.Text;
        return line;
    }
    std::string Last() const { return Engine->Report.empty() ? std::string() : Engine->Report.back(); }
    // The report lines written since the count was taken.
    std::vector<std::string> Since(size_t count) const {
        return {Engine->Report.begin() + std::ptrdiff_t(std::min(count, Engine->Report.size())),
                Engine->Report.end()};
    }
    // Borea's record at that control; the region commons rebuilt make the
    // records of full control their controllers.
    void Hold(TFaction* faction, int32_t region, int32_t control) {
        faction->GetRegions().Fetch(region, true)->SetControl(control);
    }
    void Rebuild() { ASSERT_TRUE(Game->RegionCmns()->BaseUpdates()); }

private:
    struct {
        int32_t SocialMode = USettings::rulSocialMode;
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
    } Saved;
};
