// What the rules ask of the media librarian's sounds: the battle sound
// families, single sounds by number or alias, and combat voices. The shell
// installs its librarian here; until it does (background hosting, tests)
// every call does nothing. The rules never include a shell header.
#pragma once

#include <cstdint>
#include <string>

class TMediaLink {
public:
    TMediaLink() = default;
    virtual ~TMediaLink() = default;
    TMediaLink(const TMediaLink&) = delete;
    TMediaLink& operator=(const TMediaLink&) = delete;

    // The sound of the number (-1 is refused).
    virtual void PlaySoundIndex(int32_t /*sound*/) {}
    // The sound registered under the alias ("$snd..." text).
    virtual void PlaySound(const std::string& /*alias*/) {}
    // The battle sound families: artillery fire by the number of elements,
    // naval fire by the firing ship's range, a naval hit by its protection,
    // close-quarters fire (the irregulars' variant when asked) and a volley.
    virtual void PlayArtilleryFire(int32_t /*count*/) {}
    virtual void PlayNavalFire(int32_t /*range*/) {}
    virtual void PlayNavalHit(int32_t /*protection*/) {}
    virtual void PlayCloseQuarters(bool /*irregulars*/) {}
    virtual void PlayVolley() {}
    // A combat voice of the kind from the named voice set, one of two variants.
    virtual void PlayCombatVoice(int32_t /*voiceKind*/, const std::string& /*voiceSet*/, bool /*variant*/) {}
};

namespace UMediaLink {

// The installed link, or one that plays nothing.
TMediaLink& Media();
// Installs the link (nothing: back to the silent one); the caller keeps it
// alive while installed.
void Install(TMediaLink* link);

} // namespace UMediaLink
