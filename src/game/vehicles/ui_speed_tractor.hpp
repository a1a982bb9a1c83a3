#pragma once
// The speed readout: both driving components report their body's speed to it
// every frame and every physics step. It maps the speed onto a readout value
// between minSpeed (standing) and maxSpeed (top of the range), which a
// speedometer can show, say as a needle angle.
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class UISpeedTractor : public Component {
public:
    // Readout values at the low and the high end of the reported speed range.
    static inline float minSpeed = 117.7f;
    static inline float maxSpeed = -83.3f;
    // The readout in the scene, filled when it starts.
    static inline Ref<UISpeedTractor> thisSpeed;

    // speed is placed in [min, max] (clamped; the low end when min == max) and
    // carried linearly onto minSpeed .. maxSpeed, into the readout in thisSpeed.
    // Vehicles report whether or not a scene has a readout: with none, or none
    // started yet, the report goes nowhere.
    static void ShowSpeed(float speed, float min, float max);

    // What the last report worked out; minSpeed until the first one.
    float readout() const { return readout_; }

    static void describe(ClassBuilder<UISpeedTractor>& c) {
        c.readout("readout", &UISpeedTractor::readout);
        c.instanceSlot("thisSpeed", &UISpeedTractor::thisSpeed);
    }

protected:
    void onStarted() override;

private:
    float readout_ = minSpeed;
};

}  // namespace outrigger
