#pragma once
// The pause panel's choice of touch steering: the wheel, or two buttons that
// steer full left and full right while held. The choice lasts for the run
// (across levels and retries) and is never stored: the game keeps nothing
// but its listed keys.
#include <cstdint>

#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger {

class TouchComfort : public Component {
public:
    enum class Steering : std::int32_t { Wheel = 0, Buttons = 1 };

    Ref<SceneObject> wheel;         // shown while steering by the wheel
    Ref<SceneObject> steerButtons;  // shown while steering by buttons
    Ref<UiText> steeringText;       // the choice's button says which it is

    // Wheel, then buttons, then the wheel again.
    void NextSteering();
    static Steering chosenSteering() { return chosen_; }
    // A new run starts with the wheel (tests start many runs in one process).
    static void forgetChoice() { chosen_ = Steering::Wheel; }

    static void describe(ClassBuilder<TouchComfort>& c);

protected:
    void onStarted() override { apply(); }

private:
    void apply();
    std::int32_t steeringNumber() const { return static_cast<std::int32_t>(chosen_); }

    static inline Steering chosen_ = Steering::Wheel;
};

}  // namespace outrigger
