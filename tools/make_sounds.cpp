// Writes the bundled module's "Sounds" folder: every sound of the table below
// as a 150 ms mono 22,050 Hz WAV tone of 200 + 20 n Hz (n its number) with
// 10 ms fades, every music track as a 2 s MP3 tone of 130 + 10 k Hz (k its
// number), and the lists "Sounds.ini", "Musics.ini" and "Voices.ini". Each
// sound is a tone of its own, so that a test can tell from the output which
// one played. Usage: make_sounds [module folder] (the bundled module by
// default). The files are committed; run it when the table changes.
//
// The "$snd" aliases of Aliases/Sounds.ini name these numbers.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int SoundRate = 22050;
constexpr double Pi = 3.14159265358979323846;

// The sounds by number: the file's name (without ".wav"). Numbers without a
// name of their own are plain tones.
struct TSoundName {
    int Number;
    const char* Name;
};
const TSoundName SoundNames[] = {
    {0, "SoftClick"},
    {1, "Victory"}, {2, "Defeat"}, {3, "Reinforce1"}, {4, "Reinforce2"},
    {5, "RailFew"}, {6, "RailLot"}, {7, "MoveBig"}, {8, "MoveCav"}, {9, "MoveIrreg"}, {10, "MoveInf"},
    {11, "MusketFire"}, {12, "MeleeClash"}, {13, "HitCry"}, {14, "HorseFire"}, {15, "CavCharge"},
    {16, "Rifle1"}, {17, "Gatling"},
    {21, "BattleSound1"}, {22, "BattleSound2"}, {23, "BattleSound3"}, {24, "BattleSound4"},
    {25, "BattleSound5"}, {26, "BattleSound6"}, {27, "BattleSound7"}, {28, "BattleSound8"},
    {29, "BattleSound9"},
    // The media librarian's battle and harbour sounds.
    {30, "Artillery1"}, {31, "Artillery2"}, {32, "Artillery3"}, {33, "Artillery4"}, {34, "Artillery5"},
    {35, "Artillery6"}, {36, "Artillery7"},
    {37, "NavalFire1"}, {38, "NavalFire2"}, {39, "NavalFire3"}, {40, "NavalFire4"},
    {41, "NavalArmor1"}, {42, "NavalArmor2"}, {43, "NavalArmor3"},
    {44, "MuskInds"}, {45, "CloseQ"}, {46, "CloseQ1"}, {47, "CloseQ2"}, {48, "CloseQ3"}, {49, "CloseQ4"},
    {50, "Musket1"}, {51, "Musket2"}, {52, "Musket3"}, {53, "Rifle2"}, {54, "Rifle3"}, {55, "Rifle4"},
    {56, "ToHarbor"}, {57, "ToHarbor2"}, {58, "ToHarbor3"}, {59, "ToHarbor4"},
    {60, "ToSea"}, {61, "ToSea2"}, {62, "SteamSea"}, {63, "SteamRiver"},
    // The map sub-states and the toolkit's click.
    {64, "Lever"}, {65, "ToEconomySubState"}, {66, "ToDiplomacySubState"}, {67, "ToColonialSubState"},
    {68, "ToColonialSubStateUS"}, {69, "ToSocialSubState"}, {70, "ToCommercialSubState"},
    {71, "GUIObjSmallClick"},
};
// The last sound number: the two voice sets of "Voices.ini" (16 sounds
// each, from 80 and 96) end the list. Later sounds take numbers from 112 on.
constexpr int LastSound = 111;

struct TVoiceSet {
    const char* Name;
    int Base;
};
const TVoiceSet VoiceSets[] = {{"AAA", 80}, {"BBB", 96}};

// The music titles: character 5 tells war ("WAR"), peace ("PCE") or both ("ALL").
const char* const Musics[] = {"CMN_PCE_theme", "AAA_WAR_march", "AAA_ALL_anthem", "BBB_PCE_waltz"};

std::string SoundFile(int number) {
    for (const TSoundName& s : SoundNames)
        if (s.Number == number) return std::string(s.Name) + ".wav";
    for (const TVoiceSet& v : VoiceSets)
        if (number >= v.Base && number < v.Base + 16) {
            char name[32];
            std::snprintf(name, sizeof name, "Voice%s%02d.wav", v.Name, number - v.Base);
            return name;
        }
    char name[32];
    std::snprintf(name, sizeof name, "Tone%03d.wav", number);
    return name;
}

// A tone with 10 ms fades in and out.
std::vector<float> Tone(double frequency, double seconds, int rate, double amplitude) {
    const int frames = int(seconds * rate);
    const int fade = rate / 100;
    std::vector<float> samples(size_t(frames), 0.0f);
    for (int i = 0; i < frames; ++i) {
        double gain = amplitude;
        if (i < fade) gain *= double(i) / fade;
        if (frames - 1 - i < fade) gain *= double(frames - 1 - i) / fade;
        samples[size_t(i)] = float(gain * std::sin(2.0 * Pi * frequency * i / rate));
    }
    return samples;
}

bool WriteSound(const std::string& path, const std::vector<float>& samples, int rate, int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        double level = 0.5;
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    const bool ok = sf_writef_float(file, samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
    sf_close(file);
    return ok;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    const std::string module = argc > 1 ? argv[1] : std::string(ENGINE_SOURCE_DIR) + "/modules/MOX";
    const std::string folder = module + "/Sounds/";
    bool ok = true;
    std::string sounds = "// The sounds by number; Aliases/Sounds.ini names them ($snd aliases).\r\n";
    for (int n = 0; n <= LastSound; ++n) {
        const std::string file = SoundFile(n);
        // Sound 0 answers every alias no file defines: a soft click.
        const double amplitude = n == 0 ? 0.15 : 0.5;
        ok = WriteSound(folder + file, Tone(200.0 + 20.0 * n, 0.150, SoundRate, amplitude), SoundRate,
                        SF_FORMAT_WAV | SF_FORMAT_PCM_16) && ok;
        sounds += "Sound" + std::to_string(n) + " = " + file + "\r\n";
    }
    std::string musics = "// The music tracks; character 5 of a title tells war, peace or both.\r\n";
    for (int k = 0; k < int(sizeof Musics / sizeof Musics[0]); ++k) {
        const std::string file = std::string(Musics[k]) + ".mp3";
        ok = WriteSound(folder + file, Tone(130.0 + 10.0 * k, 2.0, SoundRate, 0.5), SoundRate,
                        SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) && ok;
        musics += "Music" + std::to_string(k) + " = " + file + "\r\n";
    }
    std::string voices = "// The combat voice sets: the first sound of each set of 16 (kinds 1 to 15).\r\n";
    for (const TVoiceSet& v : VoiceSets)
        voices += std::string(v.Name) + "=" + std::to_string(v.Base) + "\r\n";
    ok = WriteText(folder + "Sounds.ini", sounds) && ok;
    ok = WriteText(folder + "Musics.ini", musics) && ok;
    ok = WriteText(folder + "Voices.ini", voices) && ok;
    if (!ok) return 1;
    std::printf("Wrote %d sounds and %d music tracks into %s\n", LastSound + 1,
                int(sizeof Musics / sizeof Musics[0]), folder.c_str());
    return 0;
}
