// What the on-screen controls do with the fingers the UI system hands them.
#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/input/input_source.hpp"
#include "shared/ui/ui_rect.hpp"
#include "shared/ui/ui_touch.hpp"

namespace outrigger {
namespace {

InputSystem& inputOf(const Component& control) { return worldOf(control.sceneObject()).inputSystem(); }

bool holds(const std::vector<int>& fingers, int finger) {
    return std::find(fingers.begin(), fingers.end(), finger) != fingers.end();
}

// Pressing controls (buttons, pedals): a finger counts while it is inside.
void trackInside(std::vector<int>& fingers, int finger, bool inside) {
    if (inside && !holds(fingers, finger)) fingers.push_back(finger);
    if (!inside) std::erase(fingers, finger);
}

}  // namespace

// ---- TouchButton ----------------------------------------------------------------

void TouchButton::hold(int finger) {
    if (holds(fingersOn_, finger)) return;
    fingersOn_.push_back(finger);
    InputSystem& input = inputOf(*this);
    // The enabling key first, so that the direction key never reads as held without it.
    if (enablingKey != KeyCode::None) input.keyDown(enablingKey, touchFinger(finger));
    input.keyDown(key, touchFinger(finger));
}

void TouchButton::letGo(int finger) {
    if (!holds(fingersOn_, finger)) return;
    std::erase(fingersOn_, finger);
    InputSystem& input = inputOf(*this);
    input.keyUp(key, touchFinger(finger));
    if (enablingKey != KeyCode::None) input.keyUp(enablingKey, touchFinger(finger));
}

bool TouchButton::pointerDown(const UiPointer& pointer, const UiPixelRect& rect) {
    (void)rect;
    hold(pointer.finger);
    return true;
}

void TouchButton::pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) {
    (void)rect;
    if (inside) hold(pointer.finger);
    else letGo(pointer.finger);
}

void TouchButton::pointerUp(const UiPointer& pointer, bool inside) {
    (void)inside;
    letGo(pointer.finger);
}

void TouchButton::onDisabled() {
    for (int finger : std::vector<int>(fingersOn_)) letGo(finger);
}

// ---- TouchSteeringWheel -----------------------------------------------------------

void TouchSteeringWheel::setValue(float value) {
    value_ = value;
    showTurn(value);
}

void TouchSteeringWheel::showTurn(float value) {
    if (auto* rect = sceneObject().getComponent<UiRect>()) rect->rotation = -value * maxTurnDegrees;
}

void TouchSteeringWheel::update() {
    // Its own say is 0 while no finger holds it, so the frame's axis is what the other sources say.
    if (finger_ < 0) showTurn(std::clamp(input().axis(axis), -1.0f, 1.0f));
}

bool TouchSteeringWheel::pointerDown(const UiPointer& pointer, const UiPixelRect& rect) {
    (void)rect;
    if (finger_ >= 0) return false;  // one hand on the wheel
    finger_ = pointer.finger;
    downX_ = pointer.x;
    return true;
}

void TouchSteeringWheel::pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) {
    (void)inside;  // a wheel keeps turning with the finger off it
    if (pointer.finger != finger_) return;
    const float range = rect.width() * fullLockDrag;
    if (range <= 0.0f) return;
    const float raw = (pointer.x - downX_) / range;
    // Past full lock the reference follows the finger, so that turning back answers at once.
    if (raw > 1.0f) downX_ = pointer.x - range;
    if (raw < -1.0f) downX_ = pointer.x + range;
    setValue(std::clamp(raw, -1.0f, 1.0f));
}

void TouchSteeringWheel::pointerUp(const UiPointer& pointer, bool inside) {
    (void)inside;
    if (pointer.finger != finger_) return;
    finger_ = -1;
    setValue(0.0f);
}

void TouchSteeringWheel::onDisabled() {
    finger_ = -1;
    setValue(0.0f);
}

// ---- TouchPedal ---------------------------------------------------------------------

void TouchPedal::update() { axisShare_ = value != 0.0f ? std::clamp(input().axis(axis) / value, 0.0f, 1.0f) : 0.0f; }

bool TouchPedal::pointerDown(const UiPointer& pointer, const UiPixelRect& rect) {
    (void)rect;
    trackInside(fingersOn_, pointer.finger, true);
    return true;
}

void TouchPedal::pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) {
    (void)rect;
    trackInside(fingersOn_, pointer.finger, inside);
}

void TouchPedal::pointerUp(const UiPointer& pointer, bool inside) {
    (void)inside;
    trackInside(fingersOn_, pointer.finger, false);
}

// ---- TouchDragArea --------------------------------------------------------------------

float TouchDragArea::spread() const {
    if (fingers_.size() < 2) return 0.0f;
    return std::hypot(fingers_[0].x - fingers_[1].x, fingers_[0].y - fingers_[1].y);
}

bool TouchDragArea::pointerDown(const UiPointer& pointer, const UiPixelRect& rect) {
    (void)rect;
    if (fingers_.size() >= 2) return false;
    fingers_.push_back({pointer.finger, pointer.x, pointer.y});
    return true;
}

void TouchDragArea::pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) {
    (void)rect;
    (void)inside;  // a drag goes on over the controls
    auto finger =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == pointer.finger; });
    if (finger == fingers_.end()) return;
    if (fingers_.size() == 1) {
        movedX_ += pointer.x - finger->x;
        movedY_ += finger->y - pointer.y;  // screen y runs down, "Mouse Y" up
        finger->x = pointer.x;
        finger->y = pointer.y;
        return;
    }
    // Two fingers pinch: only the change of their distance counts.
    const float before = spread();
    finger->x = pointer.x;
    finger->y = pointer.y;
    pinched_ += spread() - before;
}

void TouchDragArea::pointerUp(const UiPointer& pointer, bool inside) {
    (void)inside;
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == pointer.finger; });
}

void TouchDragArea::feedAxes(UiAxisTotals& totals) {
    totals.addMotion("Mouse X", movedX_ * sensitivity);
    totals.addMotion("Mouse Y", movedY_ * sensitivity);
    totals.addMotion("Mouse ScrollWheel", pinched_ * pinchSensitivity);
    movedX_ = movedY_ = pinched_ = 0.0f;
}

void TouchDragArea::onDisabled() {
    fingers_.clear();
    movedX_ = movedY_ = pinched_ = 0.0f;
}

}  // namespace outrigger
