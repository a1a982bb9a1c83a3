#pragma once
// What game code reaches of the sound system.
namespace outrigger {

class Audio {
public:
    virtual ~Audio() = default;
    // Global volume in [0, 1], applied on top of every source.
    virtual float globalVolume() const = 0;
    virtual void setGlobalVolume(float volume) = 0;
};

}  // namespace outrigger
