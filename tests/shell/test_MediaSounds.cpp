// The media librarian's sounds: the lists of the sounds folder, sounds by
// number and alias, music picked by title, the battle sounds drawn with
// the dice, the combat voices, the count of failed audio calls, and the
// rules' sound link and the game-state handler playing through it.
#include "database/DbTest.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "shell/AudioTest.h"
#include "shell/UMediaLibrarian.h"
#include "turn/UMediaLink.h"
#include "ui/UGameStatesHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>

namespace {

const std::string BundledModule = TestSupport::SourceDir() + "/modules/MOX";
// Built from the constant above it, so the two must keep this order: constants of one file are
// initialised from top to bottom.
const std::string BundledSounds = BundledModule + "/Sounds";

class MediaSoundsTest : public DbTest {
protected:
    void SetUp() override {
        // Has to come before the first librarian is made, because OpenAL reads its configuration
        // once per process.
        AudioTest::UseNullDevice();
        DbTest::SetUp();
        UMediaLibrarian::MusicEnabled = true;
        // The list is static and not part of a librarian, so each test starts by emptying it.
        // Tests that make a second librarian with tracks of its own empty it again in between.
        UMediaLibrarian::MusicList.clear();
    }
    // Puts back the settings the tests change, including after a test that ended early on a failed
    // ASSERT.
    void TearDown() override {
        USettings::LoadSounds = true;
        USettings::MusicDelay = 1;
        USettings::inoCombatVoices = 0;
        USettings::Verbosity_Sounds = false;
        UMediaLibrarian::MusicEnabled = true;
        UMediaLibrarian::MusicList.clear();
        DbTest::TearDown();
    }
    std::string Graphics() const { return Dir.File("Graphics"); }
    // A sounds folder of the lists given, with copies of bundled files.
    std::string SoundsFolder(const std::string& sounds, const std::string& musics,
                             const std::vector<std::pair<std::string, std::string>>& copies) const {
        // An empty text writes no list file at all, which is not the same as an empty list.
        if (!sounds.empty()) Dir.Write("Sounds/Sounds.ini", sounds);
        if (!musics.empty()) Dir.Write("Sounds/Musics.ini", musics);
        // copy_file throws if the target exists, so a target name can be used only once in a test.
        for (const auto& [from, to] : copies)
            std::filesystem::copy_file(BundledSounds + "/" + from, Dir.File("Sounds/" + to));
        return Dir.File("Sounds");
    }
    std::vector<std::string> FlushedLog() const {
        // Lines may still be waiting in the profiler; they are flushed so that the log read next
        // is complete.
        UProfiler::FlushLog(0);
        return Log();
    }
    bool Logged(const std::string& line) const {
        const std::vector<std::string> log = FlushedLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Seeds the dice so that the next roll of a die of n gives `roll`.
    static void SeedRoll(int32_t n, int32_t roll) {
        // Tries seeds from 1 upwards until the first roll fits. The promise covers only the very
        // next roll and only a die of n sides; a roll of another die in between spoils it.
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            UGlobProc::RandSeed(seed);
            if (UGlobProc::Dice(n) == roll) {
                // The trial roll has used up the number, so the same seed is set again for the
                // caller.
                UGlobProc::RandSeed(seed);
                return;
            }
        }
        // FAIL leaves this function, not the test that called it, which goes on with unsuitable
        // dice.
        FAIL() << "no seed rolls " << roll << " on d" << n;
    }
};

// The librarian of the bundled module's sounds, with its aliases.
class BundledSoundsTest : public MediaSoundsTest {
protected:
    void SetUp() override {
        MediaSoundsTest::SetUp();
        // The tests name sounds by alias, such as "$sndRifle2", and the librarian needs these
        // files to turn them into numbers.
        TFileParser::MakeAliases(BundledModule + "/Aliases", UFileParser::AliasMarker);
    }
};

// The emitter of a sound has a channel in its list.
int32_t Channels(TMediaLibrarian& librarian, int32_t sound) {
    TZulSound* s = librarian.Audio->FindSound(sound);
    // -1 means that the engine does not know the sound, 0 that it knows it but has not started it.
    // Each start adds a channel, so the size also tells how often it was played.
    return s ? int32_t(s->Emitter->Channels.size()) : -1;
}

} // namespace

TEST_F(MediaSoundsTest, TheListsRegisterWhatTheirFilesHoldAndMusicZeroPlays) {
    const std::string folder =
        SoundsFolder("Sound0 = a.wav\r\nSound1 = missing.wav\r\nSound2 = c.wav\r\n",
                     "Music0 = CMN_PCE_theme.mp3\r\nMusic1 = AAA_WAR_march.mp3\r\n",
                     {{"SoftClick.wav", "a.wav"}, {"Victory.wav", "c.wav"}, {"CMN_PCE_theme.mp3", "CMN_PCE_theme.mp3"},
                      {"AAA_WAR_march.mp3", "AAA_WAR_march.mp3"}});
    {
        // The block ends the librarian's life before the end of the test, so that what its
        // destructor leaves behind can be checked.
        TMediaLibrarian librarian(Graphics(), nullptr, folder);
        EXPECT_EQ(UMediaLibrarian::MediaLibrarian, &librarian);
        std::vector<std::string> log = FlushedLog();
        ASSERT_GE(log.size(), 4u);
        EXPECT_EQ(log[0], Line(0, {"TZulAudio", "Initializing Audio Engine"}));
        EXPECT_EQ(log[1], Line(2, {"TZulAudio.LoadSound", "File " + folder + "/missing.wav not found."}));
        // The count is that of the list's entries: three are reported although missing.wav was not
        // found.
        EXPECT_EQ(log[2], Line(0, {"TMediaLibrarian.InitializeSounds", "3", "sounds loaded."}));
        EXPECT_EQ(log[3], Line(0, {"Musics loaded.", "2"}));
        EXPECT_EQ(UMediaLibrarian::MusicList, (std::vector<int32_t>{0, 1}));
        // Nobody asked for music here: the constructor started track 0 itself.
        EXPECT_TRUE(librarian.IsMusicPlaying());
        EXPECT_TRUE(librarian.Audio->IsMusicPlaying(0));
        EXPECT_EQ(librarian.GetMusicName(1), "AAA_WAR_march");
        EXPECT_EQ(librarian.AudioErrors, 0);

        // A number whose file was missing, then the same with FullDebug.
        ClearLog();
        // Sound 1 is the entry without a file. The same fault is logged at level 0 without
        // FullDebug and at level 2 with it, while -1 is turned away earlier with a line of its
        // own.
        librarian.PlaySoundIndex(1);
        USettings::FullDebug = true;
        librarian.PlaySoundIndex(1);
        librarian.PlaySoundIndex(-1);
        log = FlushedLog();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], Line(0, {"TZulAudio.IsSoundPlaying", "Index out of bound", "1"}));
        EXPECT_EQ(log[1], Line(2, {"TZulAudio.IsSoundPlaying", "Index out of bound", "1"}));
        EXPECT_EQ(log[2], Line(0, {"TMediaLibrarian.PlaySound", "Index at -1"}));

        // An alias set to -1, and one that no file defines: sound 0.
        TFileParser::AddAlias("$sndUnset", "-1");
        ClearLog();
        librarian.PlaySound("$sndUnset");
        EXPECT_EQ(FlushedLog(), std::vector<std::string>{Line(2, {"This sound alias is not set but was used",
                                                                   "$sndUnset"})});
        // Sound 0 stands in for an alias without a number. The second call overlaps the first
        // instead of replacing it, hence 1 and then 2 channels.
        EXPECT_EQ(Channels(librarian, 0), 1);
        librarian.PlaySound("$sndNoSuchAlias");
        EXPECT_EQ(Channels(librarian, 0), 2);
        EXPECT_EQ(Channels(librarian, 2), 0);
        UMediaLink::Media().PlaySoundIndex(2); // the rules' link
        EXPECT_EQ(Channels(librarian, 2), 1);

        // Paused, the music plays no more; resumed, it plays again.
        librarian.PauseMusic(true);
        EXPECT_FALSE(librarian.IsMusicPlaying());
        librarian.PauseMusic(false);
        EXPECT_TRUE(librarian.IsMusicPlaying());
        librarian.StopAllMusic();
        EXPECT_FALSE(librarian.IsMusicPlaying());
        librarian.PlayMusic(1, 100);
        EXPECT_TRUE(librarian.Audio->IsMusicPlaying(1));
        USettings::MusicDelay = 0;
        librarian.PlayMusic(0, 100);
        // With MusicDelay at 0 the request for track 0 is ignored and track 1 plays on.
        EXPECT_TRUE(librarian.Audio->IsMusicPlaying(1));
    }
    // The destructor withdraws the librarian from both the static pointer and the rules' link, so
    // the call below must not reach the destroyed object.
    EXPECT_EQ(UMediaLibrarian::MediaLibrarian, nullptr);
    UMediaLink::Media().PlaySoundIndex(2); // silent again

    // With LoadSounds off nothing is played.
    USettings::MusicDelay = 1;
    USettings::LoadSounds = false;
    UMediaLibrarian::MusicList.clear();
    TMediaLibrarian silent(Graphics(), nullptr, folder);
    silent.PlaySoundIndex(0);
    // 0 and not -1: the sound is still registered, only its playing is suppressed.
    EXPECT_EQ(Channels(silent, 0), 0);
    // Only the music's sample: no sound was loaded.
    ASSERT_EQ(silent.Audio->SoundSystem->GetSampleCount(), 1);
    EXPECT_EQ(silent.Audio->SoundSystem->GetSample(0)->Group, 1);
}

TEST_F(MediaSoundsTest, MissingListsAreCriticalAndOneTrackPicksNone) {
    USettings::FullDebug = true;
    // Turns the voices on so that their list is looked for too, which gives the third critical
    // line.
    USettings::inoCombatVoices = 2;
    {
        std::filesystem::create_directories(Dir.File("Empty"));
        TMediaLibrarian librarian(Graphics(), nullptr, Dir.File("Empty"));
        const std::vector<std::string> log = FlushedLog();
        ASSERT_GE(log.size(), 4u);
        EXPECT_EQ(log[1], Line(3, {"Failed to find ini file for sounds"}));
        EXPECT_EQ(log[2], Line(3, {"Failed to find ini file for musics"}));
        EXPECT_EQ(log[3], Line(3, {"Failed to find ini file for voices"}));
    }
    // Voices go off again, since the next folder has no list for them.
    USettings::inoCombatVoices = 0;
    const std::string folder = SoundsFolder("Sound0 = a.wav\r\n", "Music0 = CMN_PCE_theme.mp3\r\n",
                                            {{"SoftClick.wav", "a.wav"}, {"CMN_PCE_theme.mp3", "CMN_PCE_theme.mp3"}});
    TMediaLibrarian librarian(Graphics(), nullptr, folder);
    // "CMN" fits the title, yet with a single track there is nothing to choose from and the answer
    // is -1.
    EXPECT_EQ(librarian.PickMusic("CMN", false, false), -1);
}

TEST_F(MediaSoundsTest, PickMusicDrawsAmongTheTitlesThatFit) {
    struct Case {
        const char* Prefix;
        bool War, Peace;
        std::set<int32_t> Drawn;
    };
    const Case cases[] = {
        {"AAA", true, false, {1, 2}},
        {"AAA", true, true, {2}},
        {"BBB", false, true, {0, 3}},
        {"ZZZ", false, false, {0}},
    };
    {
        TMediaLibrarian librarian(Graphics(), nullptr, BundledSounds);
        for (const Case& c : cases) {
            std::set<int32_t> drawn;
            // A draw is random, so the set of 40 draws is compared. A title that should not fit
            // shows up as an extra number; with two equally likely titles, the chance of missing
            // one is about 2 in 2^40.
            for (int i = 0; i < 40; ++i) drawn.insert(librarian.PickMusic(c.Prefix, c.War, c.Peace));
            EXPECT_EQ(drawn, c.Drawn) << c.Prefix << " " << c.War << " " << c.Peace;
        }
        USettings::MusicDelay = 0;
        // The same request drew tracks 1 and 2 above; with MusicDelay at 0 it picks none.
        EXPECT_EQ(librarian.PickMusic("AAA", true, false), -1);
        USettings::MusicDelay = 1;
    }
    // "WAR" must come first at character 5: "AAA_PCE_WAR" is a peace track.
    const std::string folder = SoundsFolder(
        "Sound0 = a.wav\r\n", "Music0 = CMN_PCE_theme.mp3\r\nMusic1 = AAA_PCE_WAR.mp3\r\n",
        {{"SoftClick.wav", "a.wav"}, {"CMN_PCE_theme.mp3", "CMN_PCE_theme.mp3"}, {"AAA_WAR_march.mp3", "AAA_PCE_WAR.mp3"}});
    UMediaLibrarian::MusicList.clear();
    TMediaLibrarian librarian(Graphics(), nullptr, folder);
    // In this title "WAR" starts at character 9, and the CMN track is one of peace, so nothing
    // fits and NoValue comes back. An unknown prefix without flags, like "ZZZ" above, gets track 0
    // instead.
    EXPECT_EQ(librarian.PickMusic("AAA", true, false), ZUProcUtils::NoValue);
}

TEST_F(BundledSoundsTest, BattleSoundsFollowTheDice) {
    USettings::FullDebug = true;
    // Together with FullDebug this makes the librarian log each alias it plays. That line is how
    // the test sees which sound was drawn.
    USettings::Verbosity_Sounds = true;
    TMediaLibrarian librarian(Graphics(), nullptr, BundledSounds);
    TMediaLink& link = UMediaLink::Media();
    struct Case {
        std::function<void()> Play;
        int32_t Die, Roll;
        const char* Alias;
    };
    // The artillery rows sit on both sides of a limit: for 10 a roll of 9 gives the first sound
    // and 10 the second; for 100 a roll of 5 gives the third and 6 the sixth.
    const Case cases[] = {
        {[&] { link.PlayArtilleryFire(10); }, 25, 9, "$sndArtillery1"},
        {[&] { link.PlayArtilleryFire(10); }, 25, 10, "$sndArtillery2"},
        {[&] { link.PlayArtilleryFire(100); }, 25, 5, "$sndArtillery3"},
        {[&] { link.PlayArtilleryFire(100); }, 25, 6, "$sndArtillery6"},
        {[&] { link.PlayNavalFire(0); }, 3, 1, "$sndNavalFire4"},
        {[&] { link.PlayNavalFire(6); }, 3, 2, "$sndNavalFire2"},
        {[&] { link.PlayNavalHit(4); }, 2, 1, "$sndNavalArmor1"},
        {[&] { link.PlayCloseQuarters(true); }, 5, 1, "$sndMuskInds"},
        {[&] { link.PlayCloseQuarters(false); }, 5, 1, "$sndCloseQ"},
        {[&] { link.PlayVolley(); }, 6, 2, "$sndRifle2"},
    };
    for (const Case& c : cases) {
        // Die must be the one the call rolls first. If a call comes to use another die or an extra
        // roll before it, its row has to change too.
        SeedRoll(c.Die, c.Roll);
        ClearLog();
        c.Play();
        // Comparing the whole log also proves that the call played one sound and no second.
        EXPECT_EQ(FlushedLog(), std::vector<std::string>{Line(0, {"TMediaLibrarian.PlaySound", c.Alias})}) << c.Alias;
    }
    EXPECT_EQ(Channels(librarian, 35), 1); // "$sndArtillery6" sounded
    SeedRoll(10, 10);
    EXPECT_EQ(librarian.GetToHarborSound(true), librarian.GetSoundIndex("$sndToHarbor"));
    // Pins the number itself: the comparison above would also hold if both sides failed to find
    // the alias in the same way.
    EXPECT_EQ(librarian.GetSoundIndex("$sndToHarbor"), 56);
    SeedRoll(10, 6);
    EXPECT_EQ(librarian.GetToHarborSound(false), librarian.GetSoundIndex("$sndToHarbor2"));
    EXPECT_EQ(librarian.GetToSeaSound(true, false), librarian.GetSoundIndex("$sndSteamRiver"));
}

TEST_F(BundledSoundsTest, CombatVoicesComeFromTheirSetOnTheirSide) {
    // Set before the librarian is made, because the voice sets are loaded in its constructor.
    USettings::inoCombatVoices = 2;
    TMediaLibrarian librarian(Graphics(), nullptr, BundledSounds);
    ASSERT_EQ(librarian.VoiceSets.Count(), 2);
    EXPECT_TRUE(Logged(Line(0, {"Voice Languages loaded."})));
    TMediaLink& link = UMediaLink::Media();
    // The die of two picks between two recordings of the same voice: a 2 gives sound 83, a 1 gives
    // sound 82.
    SeedRoll(2, 2);
    link.PlayCombatVoice(3, "AAA", true);
    EXPECT_EQ(Channels(librarian, 83), 1);
    EXPECT_EQ(Channels(librarian, 82), 0);
    // The last argument chooses the side: true places the voice at -500, false at 500.
    EXPECT_FLOAT_EQ(librarian.Audio->FindSound(83)->Emitter->Position.X, -500.0f);
    // Playing still: not started again.
    SeedRoll(2, 2);
    link.PlayCombatVoice(3, "AAA", true);
    // Still one channel. A voice already playing is not overlapped, unlike the plain sounds, which
    // add a channel per call.
    EXPECT_EQ(Channels(librarian, 83), 1);
    SeedRoll(2, 1);
    link.PlayCombatVoice(3, "AAA", false);
    EXPECT_EQ(Channels(librarian, 82), 1);
    EXPECT_FLOAT_EQ(librarian.Audio->FindSound(82)->Emitter->Position.X, 500.0f);
    // An even kind or an unknown set plays nothing.
    link.PlayCombatVoice(2, "AAA", true);
    link.PlayCombatVoice(3, "ZZZ", true);
    int32_t playing = 0;
    for (int32_t n = 0; n < 112; ++n) playing += Channels(librarian, n) > 0;
    // Only 82 and 83 have sounded. A number the engine does not know yields -1 and is not counted,
    // so gaps in the range do no harm.
    EXPECT_EQ(playing, 2);

    // One: the random battle sounds.
    USettings::inoCombatVoices = 1;
    USettings::FullDebug = true;
    USettings::Verbosity_Sounds = true;
    // The librarian was built with the setting at 2, so this shows that the value is read at each
    // call. A 4 on the die of nine gives "$sndBattleSound4".
    SeedRoll(9, 4);
    ClearLog();
    link.PlayCombatVoice(3, "AAA", true);
    EXPECT_EQ(FlushedLog(), std::vector<std::string>{Line(0, {"TMediaLibrarian.PlaySound", "$sndBattleSound4"})});
}

namespace {

// An engine whose play call raises past its own guard.
class TFailingAudio : public TZulAudio {
public:
    // The exception leaves the engine here, so it is the librarian's own handler that has to catch
    // and count it.
    bool PlaySound(int32_t, int32_t, const TSoundVector&) override { throw std::runtime_error("forced failure"); }
};

} // namespace

TEST_F(BundledSoundsTest, FailedPlaysAreCountedAndTheFifthIsLogged) {
    TMediaLibrarian librarian(Graphics(), nullptr, BundledSounds);
    // Swapped in only after construction, so that the lists are loaded by a working engine. The
    // old engine is destroyed by the assignment.
    librarian.Audio = std::make_unique<TFailingAudio>();
    ClearLog();
    // Six plays where five would reach the log line: the sixth is still counted but must not write
    // a second one.
    for (int i = 0; i < 6; ++i) librarian.PlaySoundIndex(5);
    EXPECT_EQ(librarian.AudioErrors, 6);
    EXPECT_EQ(FlushedLog(), std::vector<std::string>{Line(2, {"TMediaLibrarian.PlaySound", "Error while playing sound",
                                                              "forced failure"})});
}

TEST_F(BundledSoundsTest, TheSubStateSwitchPlaysTheLever) {
    USettings::FullDebug = true;
    USettings::Verbosity_Sounds = true;
    // Saved and restored within the test, as the TearDown of MediaSoundsTest does not touch this
    // setting.
    const bool multiMode = USettings::inoEnableMultiMode;
    USettings::inoEnableMultiMode = true;
    TMediaLibrarian librarian(Graphics(), nullptr, BundledSounds);
    // The program's shared handler, not one owned by the fixture, so the state set here would stay
    // after the test.
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    states.ToState(stMilitary);
    // Anything the first state change logged is dropped, so the lever line can come only from
    // ToEconomy.
    ClearLog();
    states.ToEconomy();
    EXPECT_TRUE(Logged(Line(0, {"TMediaLibrarian.PlaySound", "$sndLever"})));
    // One channel for sound 64 over the whole test, so entering the military state played no
    // lever.
    EXPECT_EQ(Channels(librarian, 64), 1);
    // Leaves the shared handler in the main menu for whatever test runs next.
    states.ToState(stMainMenu);
    USettings::inoEnableMultiMode = multiMode;
}
