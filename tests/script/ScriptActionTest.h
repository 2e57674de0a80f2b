// The action tests' fixture: the script tests' small game with an event's
// Actions block open on the world root's engine, lines run one by one as a
// script gives them, and the report searched for a text.
#pragma once

#include "script/ScriptLines.h"
#include "script/ScriptRunTest.h"

#include "core/UGlobProc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

class ScriptActionTest : public ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        OpenActions();
    }
    // The outcomes of a draw over the dice seeded 1 to 20.
    template <class F> static std::set<int32_t> OverSeeds(F&& draw) {
        std::set<int32_t> outcomes;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            UGlobProc::RandSeed(seed);
            outcomes.insert(draw());
        }
        return outcomes;
    }
    // The last report line without its "Line <n>:  " head.
    std::string Last() const {
        if (Engine->Report.empty()) return {};
        const std::string& line = Engine->Report.back();
        const size_t head = line.find(":  ");
        return head == std::string::npos ? line : line.substr(head + 3);
    }
};
