// The sound-library layer of the audio engine: the sound system (the
// listener's factors and the registry of every sample and emitter made on
// it), one loaded sample (TSound) and a 3-D emitter that keeps several
// playing channels of one sample (TSoundManager). It calls the platform's
// sound library (platform/UPlatAudio.h) and reports its errors as texts to
// the system's OnError.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TSound;
class TSoundManager;

// A 3-D point or velocity.
struct TSoundVector {
    float X = 0, Y = 0, Z = 0;
};

// The kinds of samples.
constexpr uint8_t skSample3D = 0;  // 3-D, held in memory
constexpr uint8_t skSample2D = 1;  // 2-D, held in memory
constexpr uint8_t skStream2D = 2;  // 2-D, streamed from its file

using TSoundErrorEvent = std::function<void(TObject* sender, const std::string& text)>;

class TSoundSystem : public TObject {
public:
    // The listener's factors at the start.
    static constexpr float StartRolloff = 0.003f;
    static constexpr float StartDistance = 0.032f;
    static constexpr float StartDoppler = 1.0f;

    // Sets the start factors and opens the sound library; nothing when it
    // cannot, with the report "TSoundSystem: Unable init sound system.
    // ErrorCode: " and the code in `failure`. The handler gets every later
    // error text.
    static std::unique_ptr<TSoundSystem> Create(TSoundErrorEvent onError, std::string& failure);
    // Frees the remaining samples and emitters, then closes the library.
    ~TSoundSystem() override;

    TSoundErrorEvent OnError;
    float RolloffFactor = StartRolloff, DistanceFactor = StartDistance, DopplerFactor = StartDoppler;

    // Sets the factors in the order rolloff, distance, Doppler; one that
    // cannot be set is reported and read back.
    void SetFactors(float rolloff, float distance, float doppler);
    // A new sample of this system with the file loaded (loaded or not).
    TSound* LoadSample(const std::string& file, uint8_t kind, int32_t group);
    // The last sample whose file name is the name, case ignored; nothing when none.
    TSound* FindSample(const std::string& file) const;
    int32_t GetSampleCount() const { return int32_t(FSamples.size()); }
    TSound* GetSample(int32_t index) const;
    // Unloads every sample of the group (-1: all).
    void UnloadGroup(int32_t group);
    // The registry: a sample or an emitter joins it when made and is freed
    // by Unregister; the system frees those left at its end.
    TSound* Register(std::unique_ptr<TSound> sound);
    TSoundManager* Register(std::unique_ptr<TSoundManager> emitter);
    void Unregister(TSound* sound);
    void Unregister(TSoundManager* emitter);
    void ReportError(const std::string& text);

    const std::vector<std::unique_ptr<TSoundManager>>& Emitters() const { return FEmitters; }

private:
    TSoundSystem() = default;
    std::vector<std::unique_ptr<TSound>> FSamples;      // in creation order
    std::vector<std::unique_ptr<TSoundManager>> FEmitters;
};

// One sample.
class TSound : public TObject {
public:
    // A new sample of the system (nothing without one).
    static TSound* Create(TSoundSystem* system);
    ~TSound() override;

    int32_t Sample = 0;   // the library's sample identifier, 0 none
    TSoundSystem* System = nullptr;
    int32_t Channel = 0;  // the channel of the last play, 0 after a stop
    TSoundVector Velocity;
    uint8_t Kind = skSample3D;
    int32_t Frequency = 0; // 0: the file's own
    TSoundVector Position;
    int32_t Loop = 0;
    int32_t MaxDistance = 4000;
    int32_t MinDistance = 400;
    int32_t Volume = 80;
    std::string FileName; // the loaded file's path in lower case: the key samples share by
    int32_t Group = 0;    // 0 sounds, 1 music
    bool Loaded = false;

    // Loads the file (an already loaded sample is unloaded first); a file
    // another sample of the same kind holds is shared. False when not loaded.
    bool Load(const std::string& file, uint8_t kind, int32_t group);
    // Plays the sample; the channel (0 or below: not started).
    int32_t Play(const TSoundVector& position, const TSoundVector& velocity, bool loop);
    int32_t PlayFlat(bool loop) { return Play(TSoundVector(), TSoundVector(), loop); }
    void Stop();
    void Unload();
    // 0 stopped, 1 playing, 2 paused (the last play's channel).
    int32_t GetStatus() const;
    bool IsPlaying() const { return GetStatus() == 1; }
    void Pause(bool paused);

private:
    TSound() = default;
    friend class TSoundSystem;
};

// A 3-D emitter: plays one 3-D sample on up to MaxChannels channels at once.
class TSoundManager : public TObject {
public:
    // A new emitter of the system (nothing without one): 8 channels, no sound.
    static TSoundManager* Create(TSoundSystem* system);

    std::vector<uint16_t> Channels; // started and not yet seen stopped, oldest first
    uint8_t ChannelCount = 0;
    uint8_t MaxChannels = 8;
    TSoundVector Position, Velocity;
    TSound* Sound = nullptr;
    int32_t MaxDistance = 4000, MinDistance = 400, Frequency = 0, Volume = 80;
    TSoundSystem* System = nullptr;

    // Attaches a 3-D sample (anything else is ignored) with its settings.
    void SetSound(TSound* sound);
    void Play3D(const TSoundVector& position, const TSoundVector& velocity, bool loop);
    void PlayAt(const TSoundVector& position, bool loop) { Play3D(position, TSoundVector(), loop); }
    // A channel still plays or is paused (stopped ones are dropped first).
    bool IsPlaying();
    void StopAll();
    void StopChannel(int32_t index);

private:
    TSoundManager() = default;
    void DropStopped();
};
