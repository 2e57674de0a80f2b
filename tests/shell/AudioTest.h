// What the audio tests share: OpenAL's null device for the process, a run of
// the current test in a child process with a back end of its own (OpenAL
// reads its configuration once per process), the wave-file back end's
// output read back, and a Goertzel filter that tells a tone in it.
#pragma once

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace AudioTest {

// The null device for this process, unless the environment names another
// back end or this is a child process of InChild, which sets its own.
// Called before the process's first sound.
inline void UseNullDevice() {
    if (!std::getenv("ZUL_AUDIO_CHILD")) ::setenv("ALSOFT_DRIVERS", "null", 0);
}

// In the child process: true. In the test's own process: runs this one test
// again in a child process whose environment has no OpenAL settings but the
// given ones ("NAME=value"), expects it to pass, and gives false.
inline bool InChild(const std::vector<std::string>& env) {
    if (std::getenv("ZUL_AUDIO_CHILD")) return true;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string variable = *e;
        if (variable.rfind("ALSOFT_", 0) == 0 || variable.rfind("GTEST_", 0) == 0) continue;
        variables.push_back(variable);
    }
    variables.insert(variables.end(), env.begin(), env.end());
    variables.push_back("ZUL_AUDIO_CHILD=1");
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filterArg = filter;
    char* argv[] = {exe.data(), filterArg.data(), nullptr};
    TestSupport::TTempDir dir;
    const std::string output = dir.File("child.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string text = TestSupport::ReadFile(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    // A filter that matched nothing would pass without running the test.
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
    return false;
}

// The configuration of OpenAL's wave-file back end writing into `wave`.
inline std::string WaveConfig(const TestSupport::TTempDir& dir, const std::string& wave) {
    return dir.Write("alsoft.conf", "[general]\ndrivers = wave\n[wave]\nfile = " + wave + "\n");
}

// A wave file read back: its frames as floats, channel by channel.
struct TWave {
    int Rate = 0;
    std::vector<float> Left, Right;

    explicit TWave(const std::string& path) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        EXPECT_TRUE(file) << path << ": " << sf_strerror(nullptr);
        if (!file) return;
        Rate = info.samplerate;
        std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
        const sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
        sf_close(file);
        for (sf_count_t i = 0; i < got; ++i) {
            Left.push_back(frames[size_t(i * info.channels)]);
            Right.push_back(frames[size_t(i * info.channels + (info.channels > 1 ? 1 : 0))]);
        }
    }
    size_t Frames() const { return Left.size(); }
    size_t At(double seconds) const { return std::min(Frames(), size_t(std::max(seconds, 0.0) * Rate)); }
};

// The power of the frequency over samples [from, to), Hann-windowed.
inline double Goertzel(const std::vector<float>& samples, size_t from, size_t to, double frequency, int rate) {
    to = std::min(to, samples.size());
    if (to <= from + 1) return 0;
    const double w = 2.0 * M_PI * frequency / rate, coefficient = 2.0 * std::cos(w);
    const double n = double(to - from - 1);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < to; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i - from) / n);
        const double s0 = samples[i] * hann + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// The tone stands ten times above its neighbours 20 Hz away, and is heard.
inline bool HasTone(const std::vector<float>& samples, size_t from, size_t to, double frequency, int rate) {
    const double power = Goertzel(samples, from, to, frequency, rate);
    const double neighbours = std::max(Goertzel(samples, from, to, frequency - 20, rate),
                                       Goertzel(samples, from, to, frequency + 20, rate));
    return power > 1e-3 && power > 10 * neighbours;
}

// Some window of 150 ms (in steps of 50 ms) from `from` on holds the tone.
inline bool ToneSomewhere(const TWave& wave, size_t from, double frequency) {
    const size_t window = size_t(wave.Rate) * 15 / 100, step = size_t(wave.Rate) / 20;
    for (size_t start = from; start + window <= wave.Frames(); start += step)
        if (HasTone(wave.Left, start, start + window, frequency, wave.Rate)) return true;
    return false;
}

// The tone of a bundled sound and of a bundled music track.
inline double SoundTone(int number) { return 200.0 + 20.0 * number; }
inline double MusicTone(int number) { return 130.0 + 10.0 * number; }

} // namespace AudioTest
