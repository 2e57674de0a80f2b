/*
 * Plays sound samples through OpenAL, with libsndfile reading the files. A sample is either
 * decoded whole into one buffer that its plays share, or kept as a path and streamed, each play
 * opening the file for itself. A play takes a source from a fixed pool and is known outside by a
 * channel number, which stops being valid once the source is released. A worker thread keeps the
 * streams' queues filled. One mutex guards all this state, and Init has to succeed before samples
 * can be loaded or played.
 */
#include "platform/UPlatAudio.h"

#include "platform/UPlatFiles.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace UPlatAudio {

namespace {

// The upper limit of the pool; Init settles for fewer when the device gives fewer.
constexpr int32_t MaxSources = 64;
constexpr int32_t StreamBuffers = 4;
// Four buffers of this length hold one second of sound, well above the worker's wait of 40 ms
// between refills.
constexpr int32_t StreamMilliseconds = 250;
constexpr float SpeedOfSound = 343.3f;

// A decoded or streamable sample.
struct TSample {
    std::string Path;
    bool Memory = true;
    ALuint Buffer = 0; // memory samples
};

// A file streamed through a source's queue.
struct TStream {
    SNDFILE* File = nullptr;
    SF_INFO Info{};
    ALenum Format = 0;
    ALuint Buffers[StreamBuffers] = {};
    bool Loop = false;
    bool Ended = false; // the file gave all it has
    std::vector<short> Scratch;

    // Closes only the file. The OpenAL buffers are deleted in TAudio::Release, after the source
    // has let go of them.
    ~TStream() {
        if (File) sf_close(File);
    }
    // Reads the next 250 ms into the buffer; false at the end of the file.
    bool Fill(ALuint buffer) {
        if (Ended) return false;
        // At 44100 Hz this is 11025 frames, or 22050 values in stereo. The minimum of 1 keeps very
        // low rates from asking for nothing.
        const sf_count_t frames = std::max<sf_count_t>(Info.samplerate * StreamMilliseconds / 1000, 1);
        Scratch.resize(size_t(frames * Info.channels));
        sf_count_t got = sf_readf_short(File, Scratch.data(), frames);
        // A looping stream wraps inside the buffer, so the seam has no gap. A failed seek or an
        // empty read ends the loop, which would otherwise spin forever on a file without frames.
        while (got < frames && Loop) {
            if (sf_seek(File, 0, SEEK_SET) < 0) break;
            const sf_count_t more = sf_readf_short(File, Scratch.data() + got * Info.channels, frames - got);
            if (more <= 0) break;
            got += more;
        }
        if (got <= 0) {
            Ended = true;
            return false;
        }
        // The last, shorter buffer is still played; only the next call returns false.
        if (got < frames && !Loop) Ended = true;
        alBufferData(buffer, Format, Scratch.data(), ALsizei(got * Info.channels * sizeof(short)), Info.samplerate);
        return true;
    }
};

struct TSource {
    ALuint Id = 0;
    int32_t Channel = 0; // 0: free
    int32_t Sample = 0;
    int32_t Priority = 0;
    uint64_t Started = 0; // order of the plays
    bool Paused = false;
    std::unique_ptr<TStream> Stream;
};

// Gives 0 for more than two channels, which callers report as errChannels.
ALenum FormatOf(int channels) {
    if (channels == 1) return AL_FORMAT_MONO16;
    if (channels == 2) return AL_FORMAT_STEREO16;
    return 0;
}

struct TAudio {
    // Guards everything below. Most methods here expect the caller to hold it; Run and Close take
    // it themselves, and it is not recursive.
    std::mutex Lock;
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    std::vector<TSource> Sources;
    std::map<int32_t, TSample> Samples;
    int32_t NextSample = 1;
    int32_t NextChannel = 1;
    uint64_t Plays = 0;
    float Rolloff = 1.0f, Distance = 1.0f, Doppler = 1.0f;

    std::thread Worker;
    std::condition_variable Wake;
    bool Stopping = false;
    bool ExitHookSet = false;
    int32_t Users = 0; // Init calls not yet matched by Free

    bool Open() const { return Context != nullptr; }

    // A source's sound has ended (a stream only once its file and queue are done).
    bool Finished(TSource& s) {
        ALint state = 0;
        alGetSourcei(s.Id, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) return false;
        // A stream that ran dry also reads as stopped. While its file has more to give or a buffer
        // is still unplayed it counts as running, because the worker will refill and restart it.
        if (s.Stream && !s.Paused) {
            ALint queued = 0;
            alGetSourcei(s.Id, AL_BUFFERS_QUEUED, &queued);
            ALint processed = 0;
            alGetSourcei(s.Id, AL_BUFFERS_PROCESSED, &processed);
            if (!s.Stream->Ended || queued > processed) return false;
        }
        return true;
    }

    void Release(TSource& s) {
        // The order matters: OpenAL refuses to change the buffer of a playing source and to delete
        // a buffer still attached to one. The source itself is kept for the next play.
        alSourceStop(s.Id);
        alSourcei(s.Id, AL_BUFFER, 0);
        if (s.Stream) {
            alDeleteBuffers(StreamBuffers, s.Stream->Buffers);
            s.Stream.reset();
        }
        s.Channel = 0;
        s.Sample = 0;
        s.Paused = false;
    }

    TSource* FindChannel(int32_t channel) {
        // Free sources carry channel 0, so a lookup of 0 would otherwise find one of them.
        if (channel <= 0) return nullptr;
        for (TSource& s : Sources)
            if (s.Channel == channel) return &s;
        return nullptr;
    }

    // A source for a new play: a free one, else the lowest priority, oldest first.
    TSource* TakeSource() {
        TSource* victim = nullptr;
        for (TSource& s : Sources) {
            if (s.Channel != 0 && Finished(s)) Release(s);
            if (s.Channel == 0) return &s;
            if (!victim || s.Priority < victim->Priority ||
                (s.Priority == victim->Priority && s.Started < victim->Started))
                victim = &s;
        }
        if (victim) Release(*victim);
        return victim;
    }

    int32_t NewChannel() {
        for (;;) {
            const int32_t channel = NextChannel;
            // Numbers run from 1 to 65535 and start over, passing those still in use. With at most
            // 64 sources a free number is always found, and an old number returns only after a
            // full round.
            NextChannel = NextChannel >= 65535 ? 1 : NextChannel + 1;
            if (!FindChannel(channel)) return channel;
        }
    }

    // Starts the sample on a source made ready by `place`.
    template <class TPlace>
    int32_t Start(int32_t sample, bool loop, int32_t priority, int32_t volume, int32_t frequency, TPlace&& place) {
        if (!Open()) return errNotOpen;
        const auto found = Samples.find(sample);
        if (found == Samples.end()) return errBadSample;
        const TSample& data = found->second;
        TSource* s = TakeSource();
        if (!s) return errNoSource;
        int rate = 0;
        if (data.Memory) {
            ALint bufferRate = 0;
            alGetBufferi(data.Buffer, AL_FREQUENCY, &bufferRate);
            rate = bufferRate;
            alSourcei(s->Id, AL_BUFFER, ALint(data.Buffer));
            // A sample in memory is looped by OpenAL itself.
            alSourcei(s->Id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        } else {
            auto stream = std::make_unique<TStream>();
            stream->File = sf_open(data.Path.c_str(), SFM_READ, &stream->Info);
            if (!stream->File) return errFileBase - sf_error(nullptr);
            stream->Format = FormatOf(stream->Info.channels);
            if (!stream->Format) return errChannels;
            stream->Loop = loop;
            rate = stream->Info.samplerate;
            alGenBuffers(StreamBuffers, stream->Buffers);
            if (alGetError() != AL_NO_ERROR) return errBuffer;
            // Looping on the source would repeat the queued buffers instead of reading on, so
            // TStream::Fill does the looping.
            alSourcei(s->Id, AL_LOOPING, AL_FALSE);
            int32_t filled = 0;
            while (filled < StreamBuffers && stream->Fill(stream->Buffers[filled])) ++filled;
            if (filled > 0) alSourceQueueBuffers(s->Id, filled, stream->Buffers);
            s->Stream = std::move(stream);
        }
        place(s->Id);
        alSourcef(s->Id, AL_GAIN, float(std::clamp(volume, 0, 100)) / 100.0f);
        // The wanted frequency becomes a pitch: 22050 on a sample of 44100 Hz plays at 0.5, half
        // as fast and an octave lower. A frequency of 0 or less keeps the sample's own rate.
        alSourcef(s->Id, AL_PITCH, frequency > 0 && rate > 0 ? float(frequency) / float(rate) : 1.0f);
        alSourcePlay(s->Id);
        s->Channel = NewChannel();
        s->Sample = sample;
        s->Priority = priority;
        s->Started = ++Plays;
        s->Paused = false;
        if (s->Stream) Wake.notify_all();
        return s->Channel;
    }

    // The worker: refills the streams' processed buffers and restarts a
    // stream that ran dry before its end.
    void Run() {
        // The lock is given up only during the wait at the end of each round, so the sources
        // cannot change in the middle of a refill.
        std::unique_lock<std::mutex> guard(Lock);
        while (!Stopping) {
            for (TSource& s : Sources) {
                if (!s.Stream || s.Channel == 0) continue;
                ALint processed = 0;
                alGetSourcei(s.Id, AL_BUFFERS_PROCESSED, &processed);
                while (processed-- > 0) {
                    ALuint buffer = 0;
                    alSourceUnqueueBuffers(s.Id, 1, &buffer);
                    // At the end of the file the buffer stays out of the queue. The queue thus
                    // drains, which is how Finished learns that the stream is done.
                    if (s.Stream->Fill(buffer)) alSourceQueueBuffers(s.Id, 1, &buffer);
                }
                ALint state = 0, queued = 0;
                alGetSourcei(s.Id, AL_SOURCE_STATE, &state);
                alGetSourcei(s.Id, AL_BUFFERS_QUEUED, &queued);
                // OpenAL stops a source whose queue runs empty and does not resume it when buffers
                // arrive. A paused stream is left alone, or it would start again by itself.
                if (state == AL_STOPPED && queued > 0 && !s.Paused) alSourcePlay(s.Id);
            }
            Wake.wait_for(guard, std::chrono::milliseconds(40));
        }
    }

    void ApplyFactors() {
        alDopplerFactor(Doppler);
        // Needs a current context. The speed is given in scene units, so a distance factor of 2
        // halves it to 171.65.
        alSpeedOfSound(SpeedOfSound / Distance);
    }

    void Close() {
        {
            // The worker needs this lock to leave its wait and see the flag, so it must be
            // released before the join.
            std::lock_guard<std::mutex> guard(Lock);
            Stopping = true;
        }
        Wake.notify_all();
        if (Worker.joinable()) Worker.join();
        std::lock_guard<std::mutex> guard(Lock);
        // Reset so that a later Init can start a new worker.
        Stopping = false;
        Users = 0;
        // The exit hook also comes here after Free has already closed the device, and then nothing
        // is left to do.
        if (!Open()) return;
        for (TSource& s : Sources) {
            // Sources go before the samples' buffers, since a buffer in use cannot be deleted.
            Release(s);
            alDeleteSources(1, &s.Id);
        }
        Sources.clear();
        for (auto& [id, sample] : Samples)
            if (sample.Buffer) alDeleteBuffers(1, &sample.Buffer);
        Samples.clear();
        // A context must not be current when it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Context);
        alcCloseDevice(Device);
        Context = nullptr;
        Device = nullptr;
    }
};

// Never destroyed: a process may end with the device open, and its worker
// must not meet a destroyed state. The exit hook closes the device first.
TAudio& Audio() {
    static TAudio* audio = new TAudio;
    return *audio;
}

void CloseAtExit() { Audio().Close(); }

} // namespace

int32_t Init() {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    // Further calls only count a user; the device stays open until Free has been called as often
    // as Init succeeded.
    if (a.Open()) {
        ++a.Users;
        return 0;
    }
    a.Device = alcOpenDevice(nullptr);
    if (!a.Device) return errNoDevice;
    a.Context = alcCreateContext(a.Device, nullptr);
    if (!a.Context || !alcMakeContextCurrent(a.Context)) {
        if (a.Context) alcDestroyContext(a.Context);
        alcCloseDevice(a.Device);
        a.Context = nullptr;
        a.Device = nullptr;
        return errNoContext;
    }
    // Clears an older error, so the check in the loop sees only what alGenSources reports.
    alGetError();
    for (int32_t i = 0; i < MaxSources; ++i) {
        ALuint id = 0;
        alGenSources(1, &id);
        // Running out of sources is no failure of Init; SourceCount tells how many there are.
        if (alGetError() != AL_NO_ERROR) break;
        TSource s;
        s.Id = id;
        a.Sources.push_back(std::move(s));
    }
    a.ApplyFactors();
    a.Users = 1;
    a.Worker = std::thread([&a] { a.Run(); });
    // The hook is registered once for the process, however often the device is reopened.
    if (!a.ExitHookSet) {
        a.ExitHookSet = true;
        std::atexit(CloseAtExit);
    }
    return 0;
}

void Free() {
    TAudio& a = Audio();
    {
        std::lock_guard<std::mutex> guard(a.Lock);
        // The count drops only while the device is open, so surplus calls do no harm to a later
        // Init. The lock ends with this block because Close takes it again.
        if (!a.Open() || --a.Users > 0) return;
    }
    a.Close();
}

bool IsOpen() {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    return a.Open();
}

int32_t SourceCount() {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    return int32_t(a.Sources.size());
}

int32_t SetRolloffFactor(float factor) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    if (factor < 0) return errBadFactor;
    // Takes effect with the next Play3D; sounds already playing keep their factor.
    a.Rolloff = factor;
    return 0;
}

int32_t SetDistanceFactor(float factor) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    // Written this way round to refuse NaN as well as 0, which ApplyFactors would divide by. A
    // factor set while closed is stored and applied by Init.
    if (!(factor > 0)) return errBadFactor;
    a.Distance = factor;
    if (a.Open()) a.ApplyFactors();
    return 0;
}

int32_t SetDopplerFactor(float factor) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    if (factor < 0) return errBadFactor;
    a.Doppler = factor;
    if (a.Open()) a.ApplyFactors();
    return 0;
}

float GetRolloffFactor() {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    return a.Rolloff;
}

float GetDistanceFactor() {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    if (!a.Open()) return a.Distance;
    const float speed = alGetFloat(AL_SPEED_OF_SOUND);
    // Turns the speed OpenAL really holds back into a factor: 343.3 / 171.65 gives 2.
    return speed > 0 ? SpeedOfSound / speed : a.Distance;
}

float GetDopplerFactor() {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    return a.Open() ? alGetFloat(AL_DOPPLER_FACTOR) : a.Doppler;
}

int32_t LoadSample(const std::string& path, bool memory) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    if (!a.Open()) return errNotOpen;
    TSample sample;
    sample.Path = UPlatFiles::ResolvePath(path);
    sample.Memory = memory;
    SF_INFO info{};
    // A streamed sample is opened here too, only to refuse unreadable files and unsupported
    // channel counts at load time. Each play opens it again.
    SNDFILE* file = sf_open(sample.Path.c_str(), SFM_READ, &info);
    if (!file) return errFileBase - sf_error(nullptr);
    const ALenum format = FormatOf(info.channels);
    if (!format) {
        sf_close(file);
        return errChannels;
    }
    if (memory) {
        std::vector<short> data(size_t(info.frames > 0 ? info.frames : 0) * size_t(info.channels));
        // The read may give fewer frames than the header promises, and only those read are handed
        // to OpenAL.
        const sf_count_t got = data.empty() ? 0 : sf_readf_short(file, data.data(), info.frames);
        alGetError();
        alGenBuffers(1, &sample.Buffer);
        alBufferData(sample.Buffer, format, data.data(), ALsizei(got * info.channels * sizeof(short)),
                     info.samplerate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &sample.Buffer);
            sf_close(file);
            return errBuffer;
        }
    }
    sf_close(file);
    // Numbers start at 1 and are not given out again after UnloadSample.
    const int32_t id = a.NextSample++;
    a.Samples.emplace(id, std::move(sample));
    return id;
}

void UnloadSample(int32_t sample) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    const auto found = a.Samples.find(sample);
    if (found == a.Samples.end()) return;
    // Plays of the sample are cut off first, because OpenAL does not delete a buffer that a source
    // still holds.
    for (TSource& s : a.Sources)
        if (s.Channel != 0 && s.Sample == sample) a.Release(s);
    if (found->second.Buffer) alDeleteBuffers(1, &found->second.Buffer);
    a.Samples.erase(found);
}

int32_t Play3D(int32_t sample, bool loop, const TVec3& position, const TVec3& velocity, int32_t priority,
               int32_t volume, int32_t frequency, float minDistance, float maxDistance) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    const float rolloff = a.Rolloff;
    return a.Start(sample, loop, priority, volume, frequency, [&](ALuint id) {
        alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(id, AL_POSITION, position.X, position.Y, position.Z);
        alSource3f(id, AL_VELOCITY, velocity.X, velocity.Y, velocity.Z);
        alSourcef(id, AL_ROLLOFF_FACTOR, rolloff);
        alSourcef(id, AL_REFERENCE_DISTANCE, minDistance);
        alSourcef(id, AL_MAX_DISTANCE, maxDistance);
    });
}

int32_t Play2D(int32_t sample, bool loop, int32_t priority, int32_t volume, int32_t frequency, int32_t pan) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    // Pan 0 is left, 50 the middle and 100 right. The source sits on a half circle of radius 1
    // before the listener: pan 75 gives x = 0.5 and z = -0.87. OpenAL places only mono sounds, so
    // pan does not move a stereo sample.
    const float x = float(std::clamp(pan, 0, 100) - 50) / 50.0f;
    return a.Start(sample, loop, priority, volume, frequency, [&](ALuint id) {
        alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(id, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
        alSource3f(id, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        // Without rolloff the distance has no say in the loudness, which leaves it to the volume.
        alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    });
}

void StopSample(int32_t sample) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    for (TSource& s : a.Sources)
        if (s.Channel != 0 && s.Sample == sample) a.Release(s);
}

// Gives 0 for ended or unknown, 1 for playing and 2 for paused. Asking about an ended play also
// releases its source, so the channel number is unknown from then on.
int32_t ChannelStatus(int32_t channel) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    TSource* s = a.FindChannel(channel);
    if (!s) return 0;
    // Tested before Finished, since a stream paused while dry reads as stopped in OpenAL.
    if (s->Paused) return 2;
    if (a.Finished(*s)) {
        a.Release(*s);
        return 0;
    }
    return 1;
}

void StopChannel(int32_t channel) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    if (TSource* s = a.FindChannel(channel)) a.Release(*s);
}

void PauseChannel(int32_t channel, bool pause) {
    TAudio& a = Audio();
    std::lock_guard<std::mutex> guard(a.Lock);
    TSource* s = a.FindChannel(channel);
    if (!s || s->Paused == pause) return;
    if (pause) {
        ALint state = 0;
        alGetSourcei(s->Id, AL_SOURCE_STATE, &state);
        // A sample in memory that is not playing has ended, so there is nothing to pause. A stream
        // may just have run dry; the flag then keeps the worker from restarting it.
        if (state != AL_PLAYING && !s->Stream) return;
        alSourcePause(s->Id);
        s->Paused = true;
    } else {
        s->Paused = false;
        alSourcePlay(s->Id);
    }
}

std::string ErrorText(int32_t code) {
    switch (code) {
    case errNoDevice: return "no sound device";
    case errNoContext: return "the sound device gave no context";
    case errNotOpen: return "the sound system is not started";
    case errBadSample: return "no such sample";
    case errChannels: return "more than two channels";
    case errBuffer: return "the sound device refused the data";
    case errNoSource: return "no source to play on";
    case errBadFactor: return "factor out of range";
    default: break;
    }
    // Undoes the coding used when a file fails to open: libsndfile's error 2 was returned as
    // errFileBase - 2, and subtracting that from errFileBase gives 2 again.
    if (code <= errFileBase) return sf_error_number(errFileBase - code);
    return "code " + std::to_string(code);
}

} // namespace UPlatAudio
