#include "controls/touch_comfort.hpp"

namespace outrigger {

void TouchComfort::describe(ClassBuilder<TouchComfort>& c) {
    c.field("wheel", &TouchComfort::wheel)
        .field("steerButtons", &TouchComfort::steerButtons)
        .field("steeringText", &TouchComfort::steeringText);
    c.readout("steering", &TouchComfort::steeringNumber);
    c.operation("NextSteering", &TouchComfort::NextSteering);
}

void TouchComfort::NextSteering() {
    chosen_ = chosen_ == Steering::Wheel ? Steering::Buttons : Steering::Wheel;
    apply();
}

void TouchComfort::apply() {
    const bool buttons = chosen_ == Steering::Buttons;
    if (wheel) wheel->setActive(!buttons);
    if (steerButtons) steerButtons->setActive(buttons);
    if (steeringText) steeringText->text = buttons ? "STEERING: BUTTONS" : "STEERING: WHEEL";
}

}  // namespace outrigger
