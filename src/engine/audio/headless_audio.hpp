#pragma once
// Sound with no device: it keeps the state that a sound card would be given,
// so that tests can check what the game asked for.
#include <algorithm>

#include "shared/audio.hpp"

namespace outrigger {

class HeadlessAudio final : public Audio {
public:
    float globalVolume() const override { return volume_; }
    void setGlobalVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }

private:
    float volume_ = 1.0f;
};

}  // namespace outrigger
