// The 3-D sound library of the engine, over OpenAL Soft (mixing) and
// libsndfile (decoding): one default output device with its listener at the
// origin, samples decoded whole into memory or streamed from their file, and
// numbered channels that play them in 3-D (a position and velocity around
// the listener, fading with distance) or in 2-D (relative to the listener).
//
// Results below 0 are error codes (ErrorText names them). Channels are
// numbered 1 to 65535; a channel that ended, was stopped or gave way to a
// newer play has the status 0. With every source of the device busy, the
// playing channel of the lowest priority, the oldest among equals, gives way.
//
// Streamed samples keep four queued buffers of 250 ms each, refilled by a
// worker thread of this layer that handles audio data only; every call here
// may come from any one thread (the program's main thread).
#pragma once

#include <cstdint>
#include <string>

namespace UPlatAudio {

struct TVec3 {
    float X = 0, Y = 0, Z = 0;
};

// Error codes.
constexpr int32_t errNoDevice = -1;    // no output device could be opened
constexpr int32_t errNoContext = -2;   // the device gave no mixing context
constexpr int32_t errNotOpen = -3;     // the library is not initialised
constexpr int32_t errBadSample = -4;   // no such sample
constexpr int32_t errChannels = -5;    // a file of more than two channels
constexpr int32_t errBuffer = -6;      // the device refused the decoded data
constexpr int32_t errNoSource = -7;    // the device has no source to play on
constexpr int32_t errBadFactor = -8;   // a factor out of its range
constexpr int32_t errFileBase = -100;  // -100 - libsndfile's code: the file cannot be decoded

// Opens the default device and its context; 0, or errNoDevice / errNoContext.
// Opening again while open only counts one more user.
int32_t Init();
// One user fewer; after the last one, stops every channel, frees every
// sample and closes the device.
void Free();
bool IsOpen();
// The sources the device gave: the most channels that play at once.
int32_t SourceCount();

// The listener's factors. They are kept when the library is not open yet
// and take effect when it opens. Rolloff goes to every 3-D source; the
// distance factor is metres per unit (the speed of sound 343.3 / factor);
// the Doppler factor scales the pitch shift of moving sources. 0 when set,
// else an error code (a factor of 0 or below for the distance).
int32_t SetRolloffFactor(float factor);
int32_t SetDistanceFactor(float factor);
int32_t SetDopplerFactor(float factor);
float GetRolloffFactor();
float GetDistanceFactor();
float GetDopplerFactor();

// A sample from a sound file (any format libsndfile reads, MP3 included):
// decoded whole into memory, or, without memory, opened for streaming when
// it plays. Its identifier (1 or more), or an error code.
int32_t LoadSample(const std::string& path, bool memory);
// Stops the sample's channels and frees it.
void UnloadSample(int32_t sample);

// Plays the sample on a new channel: its number, or an error code. The
// volume is 0 to 100; a frequency of 0 plays at the file's own rate.
// In 3-D the sample sounds at full volume up to the minimum distance and
// fades beyond it up to the maximum distance.
int32_t Play3D(int32_t sample, bool loop, const TVec3& position, const TVec3& velocity, int32_t priority,
               int32_t volume, int32_t frequency, float minDistance, float maxDistance);
// 2-D: beside the listener, whatever its position; pan 0 is left, 50 the
// centre, 100 right.
int32_t Play2D(int32_t sample, bool loop, int32_t priority, int32_t volume, int32_t frequency, int32_t pan);
// Stops every channel of the sample.
void StopSample(int32_t sample);

// 1 playing, 2 paused, 0 stopped (or unknown).
int32_t ChannelStatus(int32_t channel);
void StopChannel(int32_t channel);
// Pauses a playing channel, or resumes a paused one.
void PauseChannel(int32_t channel, bool pause);

// A readable text for an error code.
std::string ErrorText(int32_t code);

} // namespace UPlatAudio
