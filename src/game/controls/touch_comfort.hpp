#pragma once
// The pause panel's touch comfort choices, for the run (across levels and
// retries) and never stored: the game keeps nothing but its listed keys.
// Steering: the wheel, two buttons that steer full left and full right while
// held, or tilting the device (offered only where it has an accelerometer).
// Control size: the touch controls small, normal or large, each group scaled
// about its screen corner.
#include <cstdint>
#include <vector>

#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/ui/ui_corner_scale.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger {

class TouchComfort : public Component {
public:
    enum class Steering : std::int32_t { Wheel = 0, Buttons = 1, Tilt = 2 };
    enum class ControlSize : std::int32_t { Small = 0, Normal = 1, Large = 2 };

    Ref<SceneObject> wheel;         // shown while steering by the wheel
    Ref<SceneObject> steerButtons;  // shown while steering by buttons
    Ref<SceneObject> tilt;          // shown (it shows nothing but feeds the axis) while steering by tilt
    Ref<UiText> steeringText;       // the choice's button says which it is
    // The groups of touch controls that the size scales, and the choice's button.
    std::vector<Ref<UiCornerScale>> scaledControls;
    Ref<UiText> controlSizeText;
    float smallScale = 0.85f;
    float largeScale = 1.2f;

    // The wheel, the buttons, tilt where there is an accelerometer, then the wheel again.
    void NextSteering();
    // Small, normal, large, then small again.
    void NextControlSize();
    static Steering chosenSteering() { return steering_; }
    static ControlSize chosenControlSize() { return size_; }
    // A new run starts with the wheel at normal size (tests start many runs in one process).
    static void forgetChoice() {
        steering_ = Steering::Wheel;
        size_ = ControlSize::Normal;
    }
    // The steering after current, given whether the device can be tilted.
    static Steering nextSteering(Steering current, bool canTilt);

    static void describe(ClassBuilder<TouchComfort>& c);

protected:
    void onStarted() override { apply(); }
    void update() override;

private:
    void apply();
    float scaleFor(ControlSize size) const;
    std::int32_t steeringNumber() const { return static_cast<std::int32_t>(steering_); }
    std::int32_t controlSizeNumber() const { return static_cast<std::int32_t>(size_); }

    static inline Steering steering_ = Steering::Wheel;
    static inline ControlSize size_ = ControlSize::Normal;
};

}  // namespace outrigger
