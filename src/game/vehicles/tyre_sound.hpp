#pragma once
// The tyres on the road: a rolling rumble that grows with the grounded
// wheels' speed and rises in pitch with it, and a squeal while a grounded
// wheel's tread slides over the road. Each plays on a source of its own and fades in and out.
#include <vector>

#include "shared/audio/audio_source.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/physics/wheel_collider.hpp"

namespace outrigger {

class TyreSound : public Component {
public:
    std::vector<Ref<WheelCollider>> wheels;
    Ref<AudioSource> rolling;
    Ref<AudioSource> skid;
    float rollingVolume = 0.5f;  // at fullRollingSpeed and above
    float quietBelow = 0.3f;     // metres per second of rim speed
    float fullRollingSpeed = 12.0f;
    float skidVolume = 0.5f;     // at skidFullSlip and above
    float skidStartSlip = 0.6f;  // the tyre's slip (forward and sideways together)
    float skidFullSlip = 1.5f;
    float fadeSeconds = 0.1f;

    static void describe(ClassBuilder<TyreSound>& c);

    // What the wheels tell now: the grounded wheels' mean rim speed and the fastest
    // sliding of a tread over the road, in metres per second.
    struct Reading {
        float rimSpeed = 0.0f;
        float slip = 0.0f;
        int grounded = 0;
    };
    Reading read() const;
    float rimSpeed() const { return read().rimSpeed; }
    float largestSlip() const { return read().slip; }

protected:
    void update() override;
};

}  // namespace outrigger
