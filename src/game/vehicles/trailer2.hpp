#pragma once
// The covered second trailer: its left, right and back covers turn open and
// shut on their hinges at every openTrailer press, smoothly, from wherever
// they are.
#include "controls/key_controller.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/transform.hpp"
#include "shared/math.hpp"

namespace outrigger {

class Trailer2 : public Component {
public:
    // The smoothing rate scales to the per-frame factor by this.
    static constexpr float kSmoothScale = 10.0f;

    // Fields in their scene order.
    Ref<KeyController> keyControllerScript;
    Ref<Transform> cover0;           // left
    Ref<Transform> cover1;           // right
    Ref<Transform> cover2;           // back
    float angelFB_coverLeft = 0.0f;  // opening angles, degrees
    float angelFB_coverRight = 0.0f;
    float angelFB_coverBack = 0.0f;
    float smooth = 0.3f;
    Quat tRotation_coverLeft{};  // target local rotations
    Quat tRotation_coverRight{};
    Quat tRotation_coverBack{};
    bool a = true;  // true while closed: the next press opens

    // The share of the way to its target that a cover turns in a frame of this length.
    float stepFactor(float frameSeconds) const { return clamp01(smooth * kSmoothScale * frameSeconds); }

    static void describe(ClassBuilder<Trailer2>& c);

protected:
    void onStarted() override;
    void update() override;

private:
    // Turns every target by these angles about the covers' own axes.
    void turnTargets(float leftDegrees, float rightDegrees, float backDegrees);
};

}  // namespace outrigger
