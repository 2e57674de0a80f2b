/*
 * Loads sound files, plays them on channels and keeps the objects involved alive. A system comes
 * first; samples and emitters made on it belong to its two lists, and callers hold plain pointers
 * that end with Unregister or the system. Loaded samples of one file may share a library
 * identifier, so unloading checks the sample list before releasing it. An emitter borrows a 3-D
 * sample, copies its settings and keeps its own list of channels.
 */
#include "shell/USoundSystem.h"

#include "platform/UPlatAudio.h"
#include "platform/UPlatFiles.h"

#include <algorithm>

namespace {

// Changes only ASCII letters, 'A' (65) plus 32 giving 'a' (97); other bytes, such as those of
// accented UTF-8 letters, stay as they are.
std::string LowerText(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return s;
}

UPlatAudio::TVec3 ToVec(const TSoundVector& v) { return {v.X, v.Y, v.Z}; }

} // namespace

// ---- TSoundSystem ------------------------------------------------------------------------

std::unique_ptr<TSoundSystem> TSoundSystem::Create(TSoundErrorEvent onError, std::string& failure) {
    std::unique_ptr<TSoundSystem> system(new TSoundSystem);
    system->OnError = std::move(onError);
    system->SetFactors(StartRolloff, StartDistance, StartDoppler);
    const int32_t code = UPlatAudio::Init();
    if (code < 0) {
        failure = "TSoundSystem: Unable init sound system. ErrorCode: " + std::to_string(code);
        return nullptr;
    }
    return system;
}

TSoundSystem::~TSoundSystem() {
    // The last made first, each out of the list before it goes.
    while (!FSamples.empty()) {
        std::unique_ptr<TSound> last = std::move(FSamples.back());
        FSamples.pop_back();
        last.reset();
    }
    // Emitters go after the samples because unloading a 3-D sample walks this list to detach
    // itself; the library closes last, since unloading still calls it.
    FEmitters.clear();
    UPlatAudio::Free();
}

void TSoundSystem::SetFactors(float rolloff, float distance, float doppler) {
    struct TFactor {
        float Value;
        float& Field;
        int32_t (*Set)(float);
        float (*Get)();
        const char* Name;
    };
    const TFactor factors[] = {
        {rolloff, RolloffFactor, UPlatAudio::SetRolloffFactor, UPlatAudio::GetRolloffFactor, "RolloffFactor"},
        {distance, DistanceFactor, UPlatAudio::SetDistanceFactor, UPlatAudio::GetDistanceFactor, "DistanceFactor"},
        {doppler, DopplerFactor, UPlatAudio::SetDopplerFactor, UPlatAudio::GetDopplerFactor, "DopplerFactor"},
    };
    for (const TFactor& f : factors) {
        const int32_t code = f.Set(f.Value);
        if (code < 0) {
            ReportError(std::string("TSoundSystem: Unable to set ") + f.Name + ". ErrorCode: " + std::to_string(code));
            f.Field = f.Get();
        } else {
            f.Field = f.Value;
        }
    }
}

// The pointer is returned even when loading fails, and the sample stays registered; Loaded tells
// the two cases apart.
TSound* TSoundSystem::LoadSample(const std::string& file, uint8_t kind, int32_t group) {
    TSound* sound = TSound::Create(this);
    sound->Load(file, kind, group);
    return sound;
}

// Searches from the newest, so of two samples with one name the later wins. Loaded is not
// consulted: an unloaded sample keeps its FileName and can be returned.
TSound* TSoundSystem::FindSample(const std::string& file) const {
    const std::string key = LowerText(file);
    for (auto it = FSamples.rbegin(); it != FSamples.rend(); ++it)
        if (LowerText((*it)->FileName) == key) return it->get();
    return nullptr;
}

TSound* TSoundSystem::GetSample(int32_t index) const {
    return index >= 0 && index < GetSampleCount() ? FSamples[size_t(index)].get() : nullptr;
}

void TSoundSystem::UnloadGroup(int32_t group) {
    for (const auto& sound : FSamples)
        if (group == -1 || sound->Group == group) sound->Unload();
}

// The list may move its unique_ptrs as it grows, but the sound itself stays put, so the returned
// pointer holds until Unregister.
TSound* TSoundSystem::Register(std::unique_ptr<TSound> sound) {
    FSamples.push_back(std::move(sound));
    return FSamples.back().get();
}

TSoundManager* TSoundSystem::Register(std::unique_ptr<TSoundManager> emitter) {
    FEmitters.push_back(std::move(emitter));
    return FEmitters.back().get();
}

void TSoundSystem::Unregister(TSound* sound) {
    const auto found = std::find_if(FSamples.begin(), FSamples.end(), [&](const auto& s) { return s.get() == sound; });
    if (found == FSamples.end()) return;
    // Taken out of the list first: its unloading asks the list who else
    // shares its sample.
    std::unique_ptr<TSound> owned = std::move(*found);
    FSamples.erase(found);
    owned.reset();
}

void TSoundSystem::Unregister(TSoundManager* emitter) {
    std::erase_if(FEmitters, [&](const auto& e) { return e.get() == emitter; });
}

void TSoundSystem::ReportError(const std::string& text) {
    if (OnError) OnError(this, text);
}

// ---- TSound ------------------------------------------------------------------------------

TSound* TSound::Create(TSoundSystem* system) {
    if (!system) return nullptr;
    std::unique_ptr<TSound> sound(new TSound);
    sound->System = system;
    return system->Register(std::move(sound));
}

TSound::~TSound() {
    if (Loaded) Unload();
}

bool TSound::Load(const std::string& file, uint8_t kind, int32_t group) {
    // This must run while the old Kind is still set: Unload uses it to decide whether emitters
    // have to be detached.
    if (Loaded) Unload();
    if (!UPlatFiles::FileExists(file)) {
        System->ReportError("Sound not loaded: File \"" + file + "\" doesnt exists");
        return false;
    }
    const std::string key = LowerText(file);
    // Another loaded sample of the same file and kind lends its sample.
    for (int32_t i = System->GetSampleCount() - 1; i >= 0; --i) {
        TSound* other = System->GetSample(i);
        if (other == this || !other->Loaded || other->FileName != key) continue;
        if (other->Kind != kind) break;
        Sample = other->Sample;
        FileName = other->FileName;
        Kind = other->Kind;
        Group = group;
        Loaded = true;
        return true;
    }
    Kind = kind;
    FileName = key;
    Group = group;
    // The library gets the path as given, because the lowered key may not name the file where case
    // matters. Only skStream2D passes false.
    const int32_t id = UPlatAudio::LoadSample(file, kind != skStream2D);
    if (id < 1) {
        System->ReportError("Sound not loaded: " + file + ". ErrorCode: " + std::to_string(id));
        return false;
    }
    Sample = id;
    Loaded = true;
    return true;
}

// Only the latest channel is remembered, so after two plays GetStatus and Pause act on the second
// alone. Position and velocity reach the library for 3-D samples only.
int32_t TSound::Play(const TSoundVector& position, const TSoundVector& velocity, bool loop) {
    Position = position;
    Velocity = velocity;
    Loop = loop ? 1 : 0;
    if (Kind == skSample3D)
        Channel = UPlatAudio::Play3D(Sample, loop, ToVec(position), ToVec(velocity), 50, Volume, Frequency,
                                     float(MinDistance), float(MaxDistance));
    else
        Channel = UPlatAudio::Play2D(Sample, loop, 128, Volume, Frequency, 50);
    return Channel;
}

void TSound::Stop() {
    UPlatAudio::StopSample(Sample);
    Channel = 0;
}

void TSound::Unload() {
    if (Loaded) {
        // The library's sample goes when no other loaded sample shares it.
        bool shared = false;
        // If two samples hold identifier 7, unloading the first finds the second and keeps 7;
        // unloading the second finds no other user and releases it.
        for (int32_t i = 0; i < System->GetSampleCount() && !shared; ++i) {
            const TSound* other = System->GetSample(i);
            shared = other != this && other->Loaded && other->Sample == Sample;
        }
        if (!shared) UPlatAudio::UnloadSample(Sample);
    }
    Loaded = false;
    Channel = 0;
    if (Kind == skSample3D)
        for (const auto& emitter : System->Emitters())
            if (emitter->Sound == this) emitter->Sound = nullptr;
}

// Without a started channel the library is not asked. An answer other than 1 or 2, a negative code
// included, counts as stopped.
int32_t TSound::GetStatus() const {
    const int32_t status = Channel > 0 ? UPlatAudio::ChannelStatus(Channel) : 0;
    return status == 1 || status == 2 ? status : 0;
}

void TSound::Pause(bool paused) {
    if (Channel > 0) UPlatAudio::PauseChannel(Channel, paused);
}

// ---- TSoundManager -----------------------------------------------------------------------

TSoundManager* TSoundManager::Create(TSoundSystem* system) {
    if (!system) return nullptr;
    std::unique_ptr<TSoundManager> emitter(new TSoundManager);
    emitter->System = system;
    return system->Register(std::move(emitter));
}

// A null or 2-D sample leaves the current one attached. The settings are copied, so later changes
// to the sample's volume or distances do not reach this emitter.
void TSoundManager::SetSound(TSound* sound) {
    if (!sound || sound->Kind != skSample3D) return;
    Sound = sound;
    Frequency = sound->Frequency;
    Volume = sound->Volume;
    MaxDistance = sound->MaxDistance;
    MinDistance = sound->MinDistance;
}

void TSoundManager::Play3D(const TSoundVector& position, const TSoundVector& velocity, bool loop) {
    if (!Sound) return;
    Position = position;
    Velocity = velocity;
    const int32_t channel = UPlatAudio::Play3D(Sound->Sample, loop, ToVec(position), ToVec(velocity), 50, Volume,
                                               Frequency, float(MinDistance), float(MaxDistance));
    if (channel > 0) Channels.push_back(uint16_t(channel));
    // With MaxChannels at 8, a ninth entry stops and drops the front one, the oldest.
    while (Channels.size() > MaxChannels) {
        UPlatAudio::StopChannel(Channels.front());
        Channels.erase(Channels.begin());
    }
    DropStopped();
}

void TSoundManager::DropStopped() {
    // Going backwards keeps the unvisited indices right after an erase: with channels 4, 9, 6 and
    // 9 stopped, index 1 goes and index 0 is still 4. The order stays oldest first, which Play3D
    // relies on.
    for (size_t i = Channels.size(); i-- > 0;)
        if (UPlatAudio::ChannelStatus(Channels[i]) == 0) Channels.erase(Channels.begin() + std::ptrdiff_t(i));
    ChannelCount = uint8_t(Channels.size());
}

bool TSoundManager::IsPlaying() {
    DropStopped();
    return ChannelCount > 0;
}

void TSoundManager::StopAll() {
    for (uint16_t channel : Channels) UPlatAudio::StopChannel(channel);
    Channels.clear();
    ChannelCount = 0;
}

// The index counts places in Channels, not library channel numbers, and later entries move down by
// one after the removal.
void TSoundManager::StopChannel(int32_t index) {
    if (index < 0 || index >= int32_t(Channels.size())) return;
    UPlatAudio::StopChannel(Channels[size_t(index)]);
    Channels.erase(Channels.begin() + index);
    ChannelCount = uint8_t(Channels.size());
}
