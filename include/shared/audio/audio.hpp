#pragma once
// The sound system. Game code uses the global volume and clip lengths here and
// plays sounds through AudioSource components (shared/audio_source.hpp); the
// voice calls below are what an AudioSource asks of the back-end, which may be
// a sound device or the headless twin.
#include <cstdint>
#include <string>

#include "shared/audio/audio_clip.hpp"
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

class Audio {
public:
    virtual ~Audio() = default;

    // Global volume in [0, 1], applied on top of every source.
    virtual float globalVolume() const = 0;
    virtual void setGlobalVolume(float volume) = 0;

    // Seconds that the clip lasts at pitch 1; 0 for no clip. Back-ends look clips up by name.
    virtual float clipLength(const AudioClip& clip) const = 0;

    // Brings the back-end's clock to the frame's unscaled time: sound plays in
    // real time, whatever the time scale. Calls with a time already reached do
    // nothing, so every source may call it before it acts.
    virtual void advanceTo(std::int64_t frame, double unscaledSeconds) = 0;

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

}  // namespace outrigger
