/*
 * Keeps numbered sounds and music tracks and drives the sound system on their behalf. A sound gets
 * its emitter when it is registered and its sample then or at a later play, while a track holds a
 * sample only from its play until it is released. Loading, playing and stopping leave at once when
 * there is no sound system, then run their body under a guard that turns an exception into a log
 * line and a false result. The entries hold plain pointers to samples that are loaded and
 * unregistered through the sound system.
 */
#include "shell/UZulAudio.h"

#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

namespace UZulAudio {

std::string FailureMessage(const std::exception_ptr& failure) {
    // Rethrowing is how standard C++ gets at the object behind an exception_ptr, which must not be
    // null here. The second handler covers thrown values that do not derive from std::exception.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// The message goes last, after the extra values: a failed LoadMusic of index 7 logs its name, its
// text, 7 and then the exception's message.
void LogFailure(const char* name, const char* text, const std::exception_ptr& failure, const TLogValues& extra) {
    TLogValues values{name, text};
    values.insert(values.end(), extra.begin(), extra.end());
    values.emplace_back(FailureMessage(failure));
    UProfiler::WriteLog(values, 2);
}

} // namespace UZulAudio

namespace {

// Look-up failures of the play operations are errors only with FullDebug.
int32_t LookupSeverity() { return USettings::FullDebug ? 2 : 0; }

std::string JoinPath(const std::string& folder, const std::string& file) {
    if (folder.empty() || folder.back() == '/') return folder + file;
    return folder + "/" + file;
}

} // namespace

std::string TZulMusic::FileName(const std::string& title) {
    return title.find(".mp3") != std::string::npos ? title : title + ".mp3";
}

// ---- TZulAudio ---------------------------------------------------------------------------

TZulAudio::TZulAudio() {
    UProfiler::WriteLog({"TZulAudio", "Initializing Audio Engine"}, 0);
    std::string failure;
    // The callback keeps a plain pointer to this engine, which holds because the engine owns the
    // system and destroys it in its own destructor.
    SoundSystem =
        TSoundSystem::Create([this](TObject* sender, const std::string& text) { OnSoundError(sender, text); }, failure);
    // Without a device the game runs silent: said once.
    if (!SoundSystem) UProfiler::WriteLog({"ZulAudio", "Log", failure}, 1);
}

TZulAudio::~TZulAudio() {
    // Counts down so that a removal from the sample list cannot shift the samples still to be
    // visited.
    if (SoundSystem)
        for (int32_t i = SoundSystem->GetSampleCount() - 1; i >= 0; --i)
            SoundSystem->Unregister(SoundSystem->GetSample(i));
    SoundSystem.reset();
    Sounds.clear();
    Musics.clear();
}

void TZulAudio::OnSoundError(TObject* sender, const std::string& text) {
    (void)sender;
    if (USettings::FullDebug) UProfiler::WriteLog({"ZulAudio", "Log", text}, 0);
}

// A linear search in which the first match wins: a second sound registered under the same number
// stays in the list but is not reached by number.
TZulSound* TZulAudio::FindSound(int32_t index) const {
    for (const auto& sound : Sounds)
        if (sound->Index == index) return sound.get();
    return nullptr;
}

TZulMusic* TZulAudio::FindMusic(int32_t index) const {
    for (const auto& music : Musics)
        if (music->Index == index) return music.get();
    return nullptr;
}

TSound* TZulAudio::LoadSample3D(const std::string& path) {
    TSound* sample = SoundSystem->LoadSample(path, skSample3D, 0);
    if (sample->Loaded) return sample;
    // A sample that did not load is not kept: the next play tries again.
    SoundSystem->Unregister(sample);
    return nullptr;
}

bool TZulAudio::LoadSound(const std::string& folder, const std::string& file, int32_t index) {
    if (!SoundSystem) return false;
    return UZulAudio::Guarded("TZulAudio.LoadSound", "Error while loading sound", [&] {
        auto sound = std::make_unique<TZulSound>();
        sound->Title = ZUProcUtils::ExtractFileTitle(file);
        sound->Path = JoinPath(folder, file);
        if (!UPlatFiles::FileExists(sound->Path)) {
            UProfiler::WriteLog({"TZulAudio.LoadSound", "File " + sound->Path + " not found."}, 2);
            return false;
        }
        // The emitter is created even when samples are not loaded, since PlaySound and
        // IsSoundPlaying use it without a null test.
        sound->Emitter = TSoundManager::Create(SoundSystem.get());
        if (USettings::LoadSounds)
            if (TSound* sample = LoadSample3D(sound->Path)) sound->Emitter->SetSound(sample);
        sound->Index = index;
        Sounds.push_back(std::move(sound));
        return true;
    });
}

bool TZulAudio::LoadMusic(const std::string& folder, const std::string& file, int32_t index) {
    if (!SoundSystem) return false;
    return UZulAudio::Guarded(
        "TZulAudio.LoadMusic", "Error while loading music of index",
        [&] {
            auto music = std::make_unique<TZulMusic>();
            music->Folder = folder;
            music->Title = ZUProcUtils::ExtractFileTitle(file);
            const std::string path = JoinPath(folder, file);
            if (!UPlatFiles::FileExists(path)) {
                UProfiler::WriteLog({"TZulAudio.LoadMusic", "File " + path + " not found."}, 2);
                return false;
            }
            // The track gets its sample when it plays.
            music->Index = index;
            Musics.push_back(std::move(music));
            return true;
        },
        {index});
}

bool TZulAudio::PlaySound(int32_t index, int32_t volume, const TSoundVector& position) {
    // Silence without a device counts as success here, unlike in PlayMusic, which gives false.
    if (!SoundSystem) return true;
    return UZulAudio::Guarded("TZulAudio.PlaySound", "Error while playing sound", [&] {
        TZulSound* sound = FindSound(index);
        if (!sound) {
            UProfiler::WriteLog({"TZulAudio.IsSoundPlaying", "Index out of bound", index}, LookupSeverity());
            return true;
        }
        // A second chance for a sound whose sample was not loaded at registration, whether the
        // load failed or LoadSounds was off then.
        if (USettings::LoadSounds && !sound->Emitter->Sound)
            if (TSound* sample = LoadSample3D(sound->Path)) sound->Emitter->SetSound(sample);
        if (!USettings::LoadSounds || sound->Emitter->Sound) {
            sound->Emitter->PlayAt(position, false);
            sound->Emitter->Volume = volume;
        } else {
            UProfiler::WriteLog({"TZulAudio.IsSoundPlaying", "Sound not loaded", sound->Path}, LookupSeverity());
        }
        return true;
    });
}

TZulMusic* TZulAudio::MusicOf(int32_t index) const {
    TZulMusic* music = FindMusic(index);
    if (!music) UProfiler::WriteLog({"TZulAudio.IsMusicPlaying", "Index out of bound", index}, LookupSeverity());
    return music;
}

void TZulAudio::ReleaseMusic(TZulMusic& music) {
    // A track without a sample is left alone, so callers need not test for one. Clearing the
    // pointer after the sample is unregistered makes a second call do nothing.
    if (!music.Sound) return;
    music.Sound->Stop();
    SoundSystem->Unregister(music.Sound);
    music.Sound = nullptr;
    SoundSystem->UnloadGroup(1);
}

bool TZulAudio::PlayMusic(int32_t index, int32_t volume) {
    if (!SoundSystem) return false;
    return UZulAudio::Guarded("TZulAudio.PlayMusic", "Error while playing music", [&] {
        // StopAllMusic passes over tracks that hold a sample but are not playing, so the requested
        // track is released again below before its pointer is replaced. An unknown index still
        // silences the current track, because it is looked up only afterwards.
        StopAllMusic();
        TZulMusic* music = MusicOf(index);
        if (!music) return false;
        ReleaseMusic(*music);
        music->Sound = SoundSystem->LoadSample(JoinPath(music->Folder, TZulMusic::FileName(music->Title)),
                                               skStream2D, 1);
        music->Sound->PlayFlat(false);
        music->Sound->Volume = volume;
        return true;
    });
}

bool TZulAudio::StopMusic(int32_t index) {
    if (!SoundSystem) return false;
    return UZulAudio::Guarded("TZulAudio.StopMusic", "Error while stopping music", [&] {
        TZulMusic* music = MusicOf(index);
        if (!music) return false;
        ReleaseMusic(*music);
        return true;
    });
}

void TZulAudio::StopAllMusic() {
    if (!SoundSystem) return;
    for (const auto& music : Musics)
        if (music->Sound && music->Sound->IsPlaying()) StopMusic(music->Index);
}

void TZulAudio::PauseMusic() {
    if (!SoundSystem) return;
    for (size_t i = 0; i < Musics.size(); ++i)
        if (Musics[i]->Sound && Musics[i]->Sound->IsPlaying()) {
            Musics[i]->Sound->Pause(true);
            // This is the place in Musics and not the track's number. If several tracks were
            // playing, all are paused and only the last is remembered.
            PausedMusic = int32_t(i);
        }
}

void TZulAudio::ResumeMusic() {
    if (!SoundSystem || PausedMusic < 0 || PausedMusic >= int32_t(Musics.size())) return;
    TZulMusic& music = *Musics[size_t(PausedMusic)];
    // Forgotten before the checks, so one pause is resumed at most once. A track released in the
    // meantime is left alone because its Sound is null.
    PausedMusic = -1;
    if (music.Sound && music.Sound->Loaded && music.Sound->Channel > 0) music.Sound->Pause(false);
}

std::string TZulAudio::GetMusicName(int32_t index) {
    std::string name;
    UZulAudio::Guarded("TZulAudio.GetMusicName", "Error while getting music name", [&] {
        if (TZulMusic* music = FindMusic(index)) name = music->Title;
        return true;
    });
    return name;
}

bool TZulAudio::IsMusicPlaying(int32_t index) {
    if (!SoundSystem) return false;
    bool playing = false;
    UZulAudio::Guarded("TZulAudio.IsMusicPlaying", "Error while checking if a music is playing", [&] {
        TZulMusic* music = MusicOf(index);
        if (!music) return false;
        // False for a track that holds no sample. The answer leaves through the captured variable,
        // as the guard's own result only tells whether the track was found and checked.
        playing = music->Sound && music->Sound->GetStatus() == 1;
        return true;
    });
    return playing;
}

bool TZulAudio::IsSoundPlaying(int32_t index) {
    if (!SoundSystem) return false;
    TZulSound* sound = FindSound(index);
    if (!sound) {
        UProfiler::WriteLog({"TZulAudio.IsSoundPlaying", "Index out of bound", index}, LookupSeverity());
        return true;
    }
    return sound->Emitter->IsPlaying();
}
