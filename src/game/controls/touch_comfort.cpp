/*
 * Keeps the player's choice of steering and of control size, and makes the scene's touch controls
 * match it. Both choices are static, so each new component picks up the current ones when its
 * start calls apply(). The two Next operations step a choice and call apply() again, which
 * switches the objects, rewrites the button texts and sets the scales.
 */
#include "controls/touch_comfort.hpp"

#include "shared/core/engine_api.hpp"
#include "shared/platform/platform.hpp"

namespace outrigger {

void TouchComfort::describe(ClassBuilder<TouchComfort>& c) {
    c.field("wheel", &TouchComfort::wheel)
        .field("steerButtons", &TouchComfort::steerButtons)
        .field("tilt", &TouchComfort::tilt)
        .field("steeringText", &TouchComfort::steeringText)
        .field("scaledControls", &TouchComfort::scaledControls)
        .field("controlSizeText", &TouchComfort::controlSizeText);
    // The two ranges meet at 1.0, the fixed scale of the normal size, so within them small is
    // never larger than normal and large never smaller.
    c.field("smallScale", &TouchComfort::smallScale).within(0.25, 1.0);
    c.field("largeScale", &TouchComfort::largeScale).within(1.0, 4.0);
    c.readout("steering", &TouchComfort::steeringNumber);
    c.readout("controlSize", &TouchComfort::controlSizeNumber);
    c.operation("NextSteering", &TouchComfort::NextSteering);
    c.operation("NextControlSize", &TouchComfort::NextControlSize);
}

TouchComfort::Steering TouchComfort::nextSteering(Steering current, bool canTilt) {
    switch (current) {
        case Steering::Wheel: return Steering::Buttons;
        // Without an accelerometer the cycle has two steps, wheel and buttons.
        case Steering::Buttons: return canTilt ? Steering::Tilt : Steering::Wheel;
        default: return Steering::Wheel;
    }
}

void TouchComfort::NextSteering() {
    steering_ = nextSteering(steering_, engine().platform().hasAccelerometer());
    apply();
}

void TouchComfort::NextControlSize() {
    size_ = size_ == ControlSize::Small    ? ControlSize::Normal
            : size_ == ControlSize::Normal ? ControlSize::Large
                                           : ControlSize::Small;
    apply();
}

void TouchComfort::update() {
    // Tilt chosen where there is nothing to tilt (a run carried to a device without one): the wheel.
    if (steering_ == Steering::Tilt && !engine().platform().hasAccelerometer()) {
        steering_ = Steering::Wheel;
        apply();
    }
}

float TouchComfort::scaleFor(ControlSize size) const {
    return size == ControlSize::Small ? smallScale : size == ControlSize::Large ? largeScale : 1.0f;
}

void TouchComfort::apply() {
    // Needed at start as well as in update(): the static choice may already be Tilt when this
    // component begins.
    if (steering_ == Steering::Tilt && !engine().platform().hasAccelerometer()) steering_ = Steering::Wheel;
    if (wheel) wheel->setActive(steering_ == Steering::Wheel);
    if (steerButtons) steerButtons->setActive(steering_ == Steering::Buttons);
    if (tilt) tilt->setActive(steering_ == Steering::Tilt);
    static constexpr const char* kSteeringTexts[] = {"STEERING: WHEEL", "STEERING: BUTTONS", "STEERING: TILT"};
    // The enum's value is the index, so the texts must stay in the enum's order.
    if (steeringText) steeringText->text = kSteeringTexts[steeringNumber()];
    for (const Ref<UiCornerScale>& group : scaledControls)
        if (group) group->scale = scaleFor(size_);
    static constexpr const char* kSizeTexts[] = {"CONTROLS: SMALL", "CONTROLS: NORMAL", "CONTROLS: LARGE"};
    if (controlSizeText) controlSizeText->text = kSizeTexts[controlSizeNumber()];
}

}  // namespace outrigger
