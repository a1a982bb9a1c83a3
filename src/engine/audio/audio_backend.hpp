#pragma once
// What a sound back-end (a device, or the headless twin) does for the
// AudioSource components beyond the Audio that game code sees: voices.
#include <cstdint>
#include <string>

#include "shared/audio/audio.hpp"
#include "shared/math/vec3.hpp"

namespace outrigger {

// One source's channel in the back-end: its clip, plus the one-shots played over it.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

// Everything about a voice that its source may change at any time.
struct VoiceSettings {
    AudioClip clip;
    bool loop = false;
    float volume = 1.0f;  // 0..1, before the global volume
    float pitch = 1.0f;   // playback rate: 2 plays twice as fast, an octave up
    bool spatial = false; // placed at position and fading with distance, or heard flat
    float minDistance = 1.0f;    // metres: full volume within
    float maxDistance = 500.0f;  // metres: no further fading beyond
    Vec3 position;               // world position of the source
};

class AudioBackend : public Audio {
public:
    // Voices. label names the source in the back-end's own records (its object path).
    virtual VoiceId createVoice(std::string label, const VoiceSettings& settings) = 0;
    // Silences the voice and forgets it.
    virtual void releaseVoice(VoiceId voice) = 0;
    // A clip other than the voice's current one stops what it is playing.
    virtual void configureVoice(VoiceId voice, const VoiceSettings& settings) = 0;
    // Plays the voice's clip from its start, restarting it if it is playing.
    virtual void playVoice(VoiceId voice) = 0;
    // Stops the clip and every one-shot of the voice.
    virtual void stopVoice(VoiceId voice) = 0;
    // Plays clip once over whatever the voice plays, at the voice's volume times volumeScale.
    virtual void playOneShot(VoiceId voice, const AudioClip& clip, float volumeScale) = 0;
    // Whether the voice's own clip is playing (one-shots aside).
    virtual bool voicePlaying(VoiceId voice) const = 0;
    // Seconds into the voice's clip; 0 when it is not playing.
    virtual float voiceTime(VoiceId voice) const = 0;
    // One-shots of the voice still sounding.
    virtual int voiceOneShots(VoiceId voice) const = 0;
};

// The back-end behind a component's Audio: every world is given one.
inline AudioBackend& audioBackendOf(Audio& audio) { return static_cast<AudioBackend&>(audio); }

}  // namespace outrigger
