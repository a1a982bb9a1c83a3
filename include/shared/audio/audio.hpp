#pragma once
// The sound system. Game code uses the global volume and clip lengths here and
// plays sounds through AudioSource components (shared/audio_source.hpp); what
// a source asks of the back-end (a sound device or the headless twin) is the
// engine's own business.
#include <cstdint>

#include "shared/audio/audio_clip.hpp"

namespace outrigger {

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
};

}  // namespace outrigger
