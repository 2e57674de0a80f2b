// The game's audio engine: the sounds and music tracks of the module,
// registered under the numbers the media librarian gives them, played,
// stopped, paused and asked about by number. Sounds play on 3-D emitters
// (several channels of one sample at once); a music track is streamed from
// its MP3 file while it plays. Without a sound device the engine has no
// sound system and every call does nothing.
#pragma once

#include "core/UProfiler.h"
#include "shell/USoundSystem.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class TZulSound : public TObject {
public:
    std::string Title; // the file's name without folder and extension
    std::string Path;  // folder, '/', file name
    int32_t Index = 0;
    TSoundManager* Emitter = nullptr;
};

class TZulMusic : public TObject {
public:
    std::string Folder;
    std::string Title; // the file's name without folder and extension
    int32_t Index = 0;
    TSound* Sound = nullptr; // while the track is loaded

    // The file the track streams: the title and ".mp3", unless the title
    // holds ".mp3" already.
    static std::string FileName(const std::string& title);
};

class TZulAudio : public TObject {
public:
    // Logs "Initializing Audio Engine" and opens the sound system; a device
    // that cannot be opened is logged once as a warning.
    TZulAudio();
    ~TZulAudio() override;

    std::unique_ptr<TSoundSystem> SoundSystem;
    std::vector<std::unique_ptr<TZulSound>> Sounds;
    std::vector<std::unique_ptr<TZulMusic>> Musics;
    int32_t PausedMusic = -1; // the place in Musics of the track PauseMusic paused

    // Registers the file of the folder under the number; false, logged,
    // when the file is missing.
    bool LoadSound(const std::string& folder, const std::string& file, int32_t index);
    bool LoadMusic(const std::string& folder, const std::string& file, int32_t index);
    // Plays the sound on its emitter at the position; the volume (0..100)
    // holds from the emitter's next play. False only after a failure.
    virtual bool PlaySound(int32_t index, int32_t volume, const TSoundVector& position);
    // Stops every playing track and streams this one.
    virtual bool PlayMusic(int32_t index, int32_t volume);
    bool StopMusic(int32_t index);
    void StopAllMusic();
    void PauseMusic();
    void ResumeMusic();
    std::string GetMusicName(int32_t index);
    bool IsMusicPlaying(int32_t index);
    // True for an unknown number.
    bool IsSoundPlaying(int32_t index);

    TZulSound* FindSound(int32_t index) const;
    TZulMusic* FindMusic(int32_t index) const;

private:
    void OnSoundError(TObject* sender, const std::string& text);
    // The sample of the file, loaded now (kind 0, group 0); nothing when it
    // cannot be loaded.
    TSound* LoadSample3D(const std::string& path);
    // The track of the number; an unknown one is logged ("Index out of bound").
    TZulMusic* MusicOf(int32_t index) const;
    // Stops and frees the track's sample, then unloads every music sample.
    void ReleaseMusic(TZulMusic& music);
};

namespace UZulAudio {

// Logs the failure as name, text, the extra values and the exception's message, at severity 2.
void LogFailure(const char* name, const char* text, const std::exception_ptr& failure, const TLogValues& extra);
// The exception's message.
std::string FailureMessage(const std::exception_ptr& failure);

// Runs the body; an exception that leaves it is logged by LogFailure and
// gives false.
template <class TBody>
bool Guarded(const char* name, const char* text, TBody&& body, const TLogValues& extra = {}) {
    try {
        return body();
    } catch (...) {
        LogFailure(name, text, std::current_exception(), extra);
        return false;
    }
}

} // namespace UZulAudio
