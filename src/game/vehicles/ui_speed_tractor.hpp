#pragma once
// The speed readout: both driving components report their body's speed to it
// every frame and every physics step. It maps the speed onto a readout value
// between minSpeed (standing) and maxSpeed (top of the range), which a
// speedometer can show, say as a needle angle.
#include "shared/core/reflect.hpp"

namespace outrigger {

class UISpeedTractor : public Component {
public:
    // Readout values at the low and the high end of the reported speed range.
    static inline float minSpeed = 117.7f;
    static inline float maxSpeed = -83.3f;
    // The readout in the scene, filled when it starts.
    static inline Ref<UISpeedTractor> thisSpeed;
    // What the last ShowSpeed call worked out; kept class-wide so that a report
    // made before any readout has started, or with none in the scene, is harmless.
    static inline float readout = minSpeed;

    // speed is placed in [min, max] (clamped; the low end when min == max) and
    // carried linearly onto minSpeed .. maxSpeed.
    static void ShowSpeed(float speed, float min, float max);

protected:
    void onStarted() override;
};

}  // namespace outrigger
