// The action tests' fixture with Borea selected on its record of region 1
// and the dice seeded: for the actions on a region's people, control and
// shared values. Region 6 is water.
#pragma once

#include "script/ScriptActionTest.h"

#include "settings/USettings.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RegionActionTest : public ScriptActionTest {
protected:
    static constexpr int32_t Sea = 6;

    void SetUp() override {
        ScriptActionTest::SetUp();
        UGlobProc::RandSeed(162);
        Engine->SelectedFaction = Borea;
        Select(1);
    }
    void TearDown() override {
        USettings::rulSocialMode = Saved.SocialMode;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        ScriptActionTest::TearDown();
    }
    // Borea's record of the region (made when missing) becomes selected.
    TRegion* Select(int32_t region) {
        Engine->SelectedRegion = Borea->GetRegions().Fetch(region, true);
        return Engine->SelectedRegion;
    }
    TRegionCmn& Common(int32_t region) const { return *Game->RegionCmns()->Get(region); }
    // The whole report line of the values, as the engine writes them.
    std::string LineOf(const TLogValues& values) const {
        return "Line " + std::to_string(Engine->LineIndex) + ": " + ScriptLineRun::Values(values);
    }
    // The last report line, whole.
    std::string LastLine() const { return Engine->Report.empty() ? std::string() : Engine->Report.back(); }
    // The report lines written since the count was taken.
    std::vector<std::string> Since(size_t count) const {
        return {Engine->Report.begin() + std::ptrdiff_t(std::min(count, Engine->Report.size())),
                Engine->Report.end()};
    }
    // The faction's record of the region at that control; the region
    // commons rebuilt make the faction of the highest control the controller.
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
