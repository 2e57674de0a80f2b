// The sound-library layer and the audio engine: samples shared by their
// file, an emitter's eight channels, music streamed, paused and stopped, the
// volume and the place of a play in the wave-file back end's output, and a
// machine without a sound device.
#include "core/LogLines.h"
#include "platform/UPlatAudio.h"
#include "settings/USettings.h"
#include "shell/AudioTest.h"
#include "shell/USoundSystem.h"
#include "shell/UZulAudio.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const std::string BundledSounds = TestSupport::SourceDir() + "/modules/MOX/Sounds";

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Fixture for the sound layer and the engine. It plays on a null device, so no sound hardware is
// needed, and logs to a file in its own temporary folder.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioTest::UseNullDevice();
        TestSupport::ResetLogger(Dir.File("main.txt"));
        USettings::FullDebug = false;
        USettings::LoadSounds = true;
    }
    void TearDown() override {
        // The logger is moved off the file while the temporary folder still exists, since Dir is
        // destroyed only after TearDown. The two settings are static and go back to the values
        // SetUp gave them.
        TestSupport::ResetLogger();
        USettings::FullDebug = false;
        USettings::LoadSounds = true;
    }
    std::vector<std::string> Log() const {
        // Flushed first, so that lines still held by the logger are in the file when it is read.
        // An empty file gives an empty list.
        UProfiler::FlushLog(0);
        if (TestSupport::ReadFile(Dir.File("main.txt")).empty()) return {};
        return LogLines::Bodies(Dir.File("main.txt"));
    }
    std::string Copy(const std::string& bundled, const std::string& name) const {
        // Without an overwrite option copy_file throws if the target exists, so each name can be
        // used once per test.
        std::filesystem::copy_file(BundledSounds + "/" + bundled, Dir.File(name));
        return Dir.File(name);
    }
    TestSupport::TTempDir Dir;
};

} // namespace

TEST_F(AudioEngineTest, SamplesShareTheirFileAndAnEmitterKeepsItsNewestEightChannels) {
    std::vector<std::string> errors;
    std::string failure;
    // The callback writes to "errors" by reference. The vector is declared before the system and
    // so outlives it, which keeps reports made during the system's destruction valid.
    auto system = TSoundSystem::Create([&](TObject*, const std::string& text) { errors.push_back(text); }, failure);
    ASSERT_TRUE(system) << failure;
    EXPECT_FLOAT_EQ(system->RolloffFactor, 0.003f);
    EXPECT_FLOAT_EQ(UPlatAudio::GetDistanceFactor(), 0.032f);
    EXPECT_FLOAT_EQ(UPlatAudio::GetDopplerFactor(), 1.0f);
    // A factor the library refuses is reported and read back.
    system->SetFactors(0.003f, 0.0f, 1.0f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "TSoundSystem: Unable to set DistanceFactor. ErrorCode: -8");
    EXPECT_FLOAT_EQ(system->DistanceFactor, 0.032f);
    errors.clear();

    const std::string tick = Copy("Lever.wav", "tick.wav");
    TSound* first = system->LoadSample(tick, skSample3D, 0);
    TSound* second = system->LoadSample(Dir.File("TICK.WAV"), skSample3D, 0);
    ASSERT_TRUE(first->Loaded && second->Loaded);
    // The names differ only in case and count as one file, so both sounds hold the same back-end
    // sample. FindSample, given a third spelling, returns the newer of the two.
    EXPECT_EQ(first->Sample, second->Sample);
    EXPECT_EQ(system->FindSample(Dir.File("Tick.Wav")), second);
    // Another kind of the same file is a sample of its own.
    TSound* flat = system->LoadSample(tick, skSample2D, 0);
    EXPECT_NE(flat->Sample, first->Sample);

    TSound* missing = TSound::Create(system.get());
    EXPECT_FALSE(missing->Load(Dir.File("missing.wav"), skSample3D, 0));
    EXPECT_FALSE(missing->Loaded);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Sound not loaded: File \"" + Dir.File("missing.wav") + "\" doesnt exists");

    TSoundManager* emitter = TSoundManager::Create(system.get());
    emitter->SetSound(flat); // a 2-D sample is refused
    EXPECT_EQ(emitter->Sound, nullptr);
    emitter->SetSound(first);
    EXPECT_EQ(emitter->Volume, 80);
    std::vector<uint16_t> started;
    // Nine plays on eight channels: the first is stopped and dropped from the front, leaving
    // started[1] to started[8]. Status 0 means stopped and 1 playing.
    for (int i = 0; i < 9; ++i) {
        emitter->PlayAt(TSoundVector{}, false);
        started.push_back(emitter->Channels.back());
    }
    ASSERT_EQ(emitter->Channels.size(), 8u);
    EXPECT_EQ(emitter->Channels.front(), started[1]);
    EXPECT_EQ(UPlatAudio::ChannelStatus(started[0]), 0);
    EXPECT_EQ(UPlatAudio::ChannelStatus(started[8]), 1);

    // Unloading one of two samples of a file leaves the other playable.
    first->Unload();
    EXPECT_EQ(emitter->Sound, nullptr);
    EXPECT_GT(second->PlayFlat(false), 0);
    EXPECT_TRUE(second->IsPlaying());

    // Once the 150 ms tone is over, the emitter plays no more.
    EXPECT_TRUE(emitter->IsPlaying());
    // Polls every 50 ms for at most 3 seconds, so a slow machine does not fail the test and a
    // stuck channel does not hang it.
    for (int waited = 0; waited < 3000 && emitter->IsPlaying(); waited += 50) Sleep(50);
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_EQ(emitter->ChannelCount, 0);
}

TEST_F(AudioEngineTest, WithEverySourceBusyTheLowestPriorityOldestFirstGivesWay) {
    std::string failure;
    auto system = TSoundSystem::Create(nullptr, failure);
    ASSERT_TRUE(system) << failure;
    const int32_t sample = UPlatAudio::LoadSample(BundledSounds + "/Lever.wav", true);
    ASSERT_GT(sample, 0);
    const int32_t flat = UPlatAudio::Play2D(sample, false, 128, 100, 0, 50);
    std::vector<int32_t> spatial;
    // The flat play already holds one source, so as many spatial plays as there are sources is one
    // too many. The last one takes the source of spatial[0], the oldest of the lower priority,
    // while the flat play survives although it is older still.
    for (int32_t i = 0; i < UPlatAudio::SourceCount(); ++i)
        spatial.push_back(UPlatAudio::Play3D(sample, false, {}, {}, 50, 100, 0, 400, 4000));
    EXPECT_EQ(UPlatAudio::ChannelStatus(flat), 1);
    EXPECT_EQ(UPlatAudio::ChannelStatus(spatial[0]), 0);
    EXPECT_EQ(UPlatAudio::ChannelStatus(spatial[1]), 1);
    EXPECT_EQ(UPlatAudio::ChannelStatus(spatial.back()), 1);
    // An emitter keeps its channels as 16-bit numbers, so a channel number has to fit in 16 bits.
    for (int32_t channel : spatial) EXPECT_TRUE(channel >= 1 && channel <= 65535);
    UPlatAudio::PauseChannel(flat, true);
    EXPECT_EQ(UPlatAudio::ChannelStatus(flat), 2);
    UPlatAudio::StopSample(sample);
    // Stopping a sample ends all its channels, including the paused one, which goes from status 2
    // to 0.
    EXPECT_EQ(UPlatAudio::ChannelStatus(flat), 0);
    EXPECT_EQ(UPlatAudio::ChannelStatus(spatial.back()), 0);
    UPlatAudio::UnloadSample(sample);
    // After the unload the old handle is refused with a negative result and not with a channel
    // number.
    EXPECT_LT(UPlatAudio::Play2D(sample, false, 128, 100, 0, 50), 0);
}

// A file that cannot be decoded: the back end's text reaches the log with
// FullDebug only; every play then says the sound is not loaded.
TEST_F(AudioEngineTest, AnUndecodableSoundIsReportedAndNotPlayed) {
    Dir.Write("bad.wav", "not a sound");
    TZulAudio audio;
    // Loading succeeds because the file exists; that its content is no sound does not show in this
    // result.
    EXPECT_TRUE(audio.LoadSound(Dir.Path(), "bad.wav", 3));
    USettings::FullDebug = true;
    // The play tries the file again, now with FullDebug on, so the back end's message appears in
    // the log once. The call still answers true.
    EXPECT_TRUE(audio.PlaySound(3, 100, TSoundVector{}));
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 3u);
    // Only the text up to the error code is compared, so the code itself may vary.
    EXPECT_EQ(log[1].substr(0, LogLines::Expected(0, {"ZulAudio", "Log", "Sound not loaded: " + Dir.File("bad.wav") +
                                                                        ". ErrorCode: "})
                                 .size()),
              LogLines::Expected(0, {"ZulAudio", "Log", "Sound not loaded: " + Dir.File("bad.wav") + ". ErrorCode: "}));
    EXPECT_EQ(log[2], LogLines::Expected(2, {"TZulAudio.IsSoundPlaying", "Sound not loaded", Dir.File("bad.wav")}));
    EXPECT_EQ(audio.SoundSystem->GetSampleCount(), 0);
}

TEST_F(AudioEngineTest, WithLoadSoundsOffNothingLoadsAndPlayStillAnswers) {
    USettings::LoadSounds = false;
    TZulAudio audio;
    ASSERT_TRUE(audio.SoundSystem);
    // The sound is registered under its number though no sample is loaded. Number 5 is therefore
    // known, and asking whether it plays gives false without a log line.
    EXPECT_TRUE(audio.LoadSound(BundledSounds, "RailFew.wav", 5));
    EXPECT_TRUE(audio.PlaySound(5, 100, TSoundVector{}));
    EXPECT_EQ(audio.SoundSystem->GetSampleCount(), 0);
    EXPECT_FALSE(audio.IsSoundPlaying(5));
    // Unknown numbers: "Index out of bound", and "playing" for the voices' test.
    EXPECT_TRUE(audio.IsSoundPlaying(6));
    // The file check runs even with sounds switched off, so a missing file still fails and is
    // logged.
    EXPECT_FALSE(audio.LoadSound(BundledSounds, "NoSuch.wav", 6));
    const std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], LogLines::Expected(0, {"TZulAudio", "Initializing Audio Engine"}));
    EXPECT_EQ(log[1], LogLines::Expected(0, {"TZulAudio.IsSoundPlaying", "Index out of bound", "6"}));
    EXPECT_EQ(log[2], LogLines::Expected(2, {"TZulAudio.LoadSound", "File " + BundledSounds + "/NoSuch.wav not found."}));
}

TEST_F(AudioEngineTest, MusicStreamsPausesResumesAndStops) {
    struct Case {
        const char* Title;
        const char* File;
    };
    // The extension is added only where the title lacks it.
    for (const Case& c : {Case{"AAA_WAR_march", "AAA_WAR_march.mp3"}, Case{"intro.mp3", "intro.mp3"}})
        EXPECT_EQ(TZulMusic::FileName(c.Title), c.File);

    TZulAudio audio;
    ASSERT_TRUE(audio.LoadMusic(BundledSounds, "CMN_PCE_theme.mp3", 0));
    ASSERT_TRUE(audio.LoadMusic(BundledSounds, "AAA_WAR_march.mp3", 1));
    EXPECT_EQ(audio.GetMusicName(1), "AAA_WAR_march");
    EXPECT_EQ(audio.SoundSystem->GetSampleCount(), 0); // a track loads when it plays

    ASSERT_TRUE(audio.PlayMusic(1, 100));
    TZulMusic* march = audio.FindMusic(1);
    ASSERT_TRUE(march->Sound);
    EXPECT_EQ(march->Sound->Kind, skStream2D);
    EXPECT_EQ(march->Sound->Group, 1);
    // The sound's file name is in lower case, unlike the name the track was registered with.
    EXPECT_EQ(std::filesystem::path(march->Sound->FileName).filename(), "aaa_war_march.mp3");
    EXPECT_TRUE(audio.IsMusicPlaying(1));

    audio.PauseMusic();
    EXPECT_FALSE(audio.IsMusicPlaying(1));
    EXPECT_EQ(march->Sound->GetStatus(), 2);
    // PausedMusic holds the number of the paused track, or -1 when there is none; ResumeMusic
    // depends on it, so a second resume changes nothing.
    EXPECT_EQ(audio.PausedMusic, 1);
    // Paused, it stays paused.
    Sleep(300);
    EXPECT_EQ(march->Sound->GetStatus(), 2);
    audio.ResumeMusic();
    EXPECT_EQ(audio.PausedMusic, -1);
    EXPECT_TRUE(audio.IsMusicPlaying(1));
    audio.ResumeMusic(); // nothing to resume
    EXPECT_TRUE(audio.IsMusicPlaying(1));

    // Another track stops the first.
    ASSERT_TRUE(audio.PlayMusic(0, 100));
    // Stopping releases the track's sound, but the entry stays in the engine, so "march" can still
    // be read and the track can be loaded again for a later play.
    EXPECT_EQ(march->Sound, nullptr);
    EXPECT_TRUE(audio.IsMusicPlaying(0));
    EXPECT_TRUE(audio.StopMusic(0));
    EXPECT_EQ(audio.FindMusic(0)->Sound, nullptr);
    EXPECT_FALSE(audio.IsMusicPlaying(0));
    // Group 1 marks music. Once the last track has stopped, no music sample may be left loaded.
    for (int32_t i = 0; i < audio.SoundSystem->GetSampleCount(); ++i)
        EXPECT_FALSE(audio.SoundSystem->GetSample(i)->Group == 1 && audio.SoundSystem->GetSample(i)->Loaded);

    // An unknown track counts as not playing, whereas an unknown sound number counts as playing.
    // Both are logged as out of bound.
    EXPECT_FALSE(audio.IsMusicPlaying(7));
    EXPECT_EQ(Log().back(), LogLines::Expected(0, {"TZulAudio.IsMusicPlaying", "Index out of bound", "7"}));
}

// What the wave-file back end wrote: the second play of an emitter at the
// requested volume, the first at the sample's 80; the left and right places.
TEST_F(AudioEngineTest, TheOutputFollowsTheVolumeAndThePlaceOfEachPlay) {
    // The body runs in a child process of its own; the parent returns here. The configuration
    // variable must be set before the engine opens its device.
    if (!AudioTest::InChild({})) return;
    const std::string wave = Dir.File("out.wav");
    ::setenv("ALSOFT_CONF", AudioTest::WaveConfig(Dir, wave).c_str(), 1);
    {
        TZulAudio audio;
        ASSERT_TRUE(audio.SoundSystem);
        ASSERT_TRUE(audio.LoadSound(BundledSounds, "RailFew.wav", 5));
        const TSoundVector left{-500, 0, 0}, right{500, 0, 0};
        // Twice at the listener, then 500 to the left and 500 to the right. The pauses around each
        // play leave silence by which the plays can be told apart.
        for (const TSoundVector& place : {TSoundVector{}, TSoundVector{}, left, right}) {
            Sleep(100);
            audio.PlaySound(5, 100, place);
            Sleep(200);
        }
    }
    const AudioTest::TWave out(wave);
    ASSERT_GT(out.Rate, 0);
    // The four plays, found where the output is loud.
    struct TBurst {
        size_t From, To;
        double Peak = 0, Left = 0, Right = 0;
    };
    std::vector<TBurst> bursts;
    // A twentieth of a second, for example 2205 frames at a rate of 44100. Shorter quiet
    // stretches, such as the zero crossings within a tone, do not split a burst.
    const size_t gap = size_t(out.Rate) / 20;
    for (size_t i = 0; i < out.Frames(); ++i) {
        const float l = out.Left[i], r = out.Right[i];
        if (std::fabs(l) + std::fabs(r) < 0.01f) continue;
        if (bursts.empty() || i > bursts.back().To + gap) bursts.push_back({i, i});
        TBurst& b = bursts.back();
        b.To = i;
        b.Peak = std::max({b.Peak, double(std::fabs(l)), double(std::fabs(r))});
        // Sums of squares measure each side's energy, which is steadier than single peaks for
        // comparing left with right.
        b.Left += double(l) * l;
        b.Right += double(r) * r;
    }
    ASSERT_EQ(bursts.size(), 4u);
    for (const TBurst& b : bursts)
        EXPECT_TRUE(AudioTest::HasTone(b.Left > b.Right ? out.Left : out.Right, b.From, b.To, AudioTest::SoundTone(5),
                                       out.Rate))
            << b.From << " " << b.To << " " << b.Left << " " << b.Right;
    // The first play used volume 80 and the second the requested 100, so the peaks stand at 100 /
    // 80 = 1.25, with 2 percent allowed.
    EXPECT_NEAR(bursts[1].Peak / bursts[0].Peak, 1.25, 0.025);
    EXPECT_NEAR(bursts[0].Left, bursts[0].Right, 0.01 * bursts[0].Left);
    EXPECT_GT(bursts[2].Left, 2 * bursts[2].Right);
    EXPECT_GT(bursts[3].Right, 2 * bursts[3].Left);
}

// No back end can open a device: one warning, and every call does nothing.
TEST_F(AudioEngineTest, WithoutADeviceTheEngineIsSilent) {
    // The child process is given a driver name that does not exist, so opening a device fails
    // there.
    if (!AudioTest::InChild({"ALSOFT_DRIVERS=nosuchdriver"})) return;
    TZulAudio audio;
    EXPECT_FALSE(audio.SoundSystem);
    EXPECT_FALSE(audio.LoadSound(BundledSounds, "RailFew.wav", 5));
    EXPECT_FALSE(audio.LoadMusic(BundledSounds, "CMN_PCE_theme.mp3", 0));
    // PlaySound answers true even without a device, while the loading and music calls answer
    // false.
    EXPECT_TRUE(audio.PlaySound(5, 100, TSoundVector{}));
    EXPECT_FALSE(audio.PlayMusic(0, 100));
    EXPECT_FALSE(audio.IsMusicPlaying(0));
    audio.PauseMusic();
    audio.ResumeMusic();
    audio.StopAllMusic();
    const std::vector<std::string> log = Log();
    // Exactly two lines, so none of the calls above logged anything of its own. The failure is
    // written although FullDebug is off.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], LogLines::Expected(1, {"ZulAudio", "Log", "TSoundSystem: Unable init sound system. ErrorCode: -1"}));
}
