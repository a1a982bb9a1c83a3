#pragma once
// The on-screen touch controls. They feed the same input system as the
// keyboard, so game code sees a key held or an axis moved and never the
// control itself. Each finger is a source of its own: a key held by a button
// and by the keyboard, or by two buttons, stays held until all let go.
#include <string>
#include <vector>

#include "shared/input/key_code.hpp"
#include "shared/core/reflect.hpp"
#include "shared/ui/ui_pointer.hpp"

namespace outrigger {

// Holds its key while a finger is on it; a finger that slides off lets go,
// one that slides back on holds it again.
class TouchButton : public UiPointerTarget {
public:
    KeyCode key = KeyCode::None;
    // Held together with key: a group's enabling key, so that one finger on
    // one button runs one motion of the group.
    KeyCode enablingKey = KeyCode::None;
    Color32 normalColor{255, 255, 255, 255};
    Color32 pressedColor{160, 160, 160, 255};

    bool isPressed() const { return !fingersOn_.empty(); }

    bool pointerDown(const UiPointer& pointer, const UiPixelRect& rect) override;
    void pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) override;
    void pointerUp(const UiPointer& pointer, bool inside) override;
    Color32 tint() const override { return isPressed() ? pressedColor : normalColor; }

    static void describe(ClassBuilder<TouchButton>& c) {
        c.field("key", &TouchButton::key);
        c.field("enablingKey", &TouchButton::enablingKey);
        c.field("normalColor", &TouchButton::normalColor);
        c.field("pressedColor", &TouchButton::pressedColor);
    }

protected:
    void onDisabled() override;

private:
    void hold(int finger);
    void letGo(int finger);
    std::vector<int> fingersOn_;
};

// A steering wheel turned by dragging sideways: full lock one way or the
// other after fullLockDrag times its width; it springs back to exactly 0 when
// let go. Its picture (its UiRect's rotation) shows the finger's turn while
// it is held, and otherwise the axis as the frame reads it, so that it turns
// with the keys or a gamepad too.
class TouchSteeringWheel : public UiPointerTarget {
public:
    std::string axis = "Horizontal";
    float fullLockDrag = 0.5f;
    float maxTurnDegrees = 120.0f;  // of the picture at full lock

    // What the finger says (0 when none holds it), not what the picture shows.
    float value() const { return value_; }

    bool pointerDown(const UiPointer& pointer, const UiPixelRect& rect) override;
    void pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) override;
    void pointerUp(const UiPointer& pointer, bool inside) override;
    void feedAxes(UiAxisTotals& totals) override { totals.addBounded(axis, value_); }

    static void describe(ClassBuilder<TouchSteeringWheel>& c) {
        c.field("axis", &TouchSteeringWheel::axis);
        c.field("fullLockDrag", &TouchSteeringWheel::fullLockDrag);
        c.field("maxTurnDegrees", &TouchSteeringWheel::maxTurnDegrees);
    }

protected:
    void update() override;
    void onDisabled() override;

private:
    void setValue(float value);
    void showTurn(float value);
    int finger_ = -1;  // the finger turning it, or none
    float downX_ = 0;
    float value_ = 0;
};

// A pedal: while a finger is on it, value on its axis (gas +1, brake -1).
// Pedals on one axis add up, within [-1, 1]: with none held the axis reads
// exactly 0. Its pressed look follows its share of the axis as the frame
// reads it (keys, a gamepad): from normalColor at none to pressedColor at
// its full value.
class TouchPedal : public UiPointerTarget {
public:
    std::string axis = "Vertical";
    float value = 1.0f;
    Color32 normalColor{255, 255, 255, 255};
    Color32 pressedColor{160, 160, 160, 255};

    bool isPressed() const { return !fingersOn_.empty(); }
    // How far it looks pressed, in [0, 1]: 1 under a finger.
    float shownShare() const { return isPressed() ? 1.0f : axisShare_; }

    bool pointerDown(const UiPointer& pointer, const UiPixelRect& rect) override;
    void pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) override;
    void pointerUp(const UiPointer& pointer, bool inside) override;
    void feedAxes(UiAxisTotals& totals) override { totals.addBounded(axis, isPressed() ? value : 0.0f); }
    Color32 tint() const override { return lerp(normalColor, pressedColor, shownShare()); }

    static void describe(ClassBuilder<TouchPedal>& c) {
        c.field("axis", &TouchPedal::axis);
        c.field("value", &TouchPedal::value);
        c.field("normalColor", &TouchPedal::normalColor);
        c.field("pressedColor", &TouchPedal::pressedColor);
    }

protected:
    void update() override;
    void onDisabled() override {
        fingersOn_.clear();
        axisShare_ = 0.0f;
    }

private:
    std::vector<int> fingersOn_;
    float axisShare_ = 0.0f;
};

// The camera's drag area. One finger dragging feeds "Mouse X" and "Mouse Y"
// with the pixels it moved this frame times the sensitivity (right and up are
// positive); two fingers pinching feed "Mouse ScrollWheel" with the change of
// their distance times pinchSensitivity (spreading is positive). Every frame
// starts again from 0.
class TouchDragArea : public UiPointerTarget {
public:
    float sensitivity = 0.1f;
    float pinchSensitivity = 0.01f;

    bool pointerDown(const UiPointer& pointer, const UiPixelRect& rect) override;
    void pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) override;
    void pointerUp(const UiPointer& pointer, bool inside) override;
    void feedAxes(UiAxisTotals& totals) override;
    // It covers the screen behind the controls: no minimum to keep.
    bool keepsMinimumTouchSize() const override { return false; }

    static void describe(ClassBuilder<TouchDragArea>& c) {
        c.field("sensitivity", &TouchDragArea::sensitivity);
        c.field("pinchSensitivity", &TouchDragArea::pinchSensitivity);
    }

protected:
    void onDisabled() override;

private:
    struct Finger {
        int id;
        float x, y;
    };
    float spread() const;
    std::vector<Finger> fingers_;  // at most two, in the order they came
    float movedX_ = 0, movedY_ = 0, pinched_ = 0;
};

// Steering by tilting the device: the roll of the screen's long axis (the
// right end below level steers right) on axis, nothing within deadZoneDegrees
// of level, full lock from fullLockDegrees, eased over smoothingSeconds so
// that the sensor's noise does not shake the wheels. It takes no fingers and
// reads exactly 0 while the device has no fresh reading or it is hidden.
class TouchTiltSteering : public UiPointerTarget {
public:
    std::string axis = "Horizontal";
    float deadZoneDegrees = 3.0f;
    float fullLockDegrees = 30.0f;
    float smoothingSeconds = 0.08f;

    float value() const { return value_; }

    bool pointerDown(const UiPointer& pointer, const UiPixelRect& rect) override {
        (void)pointer;
        (void)rect;
        return false;
    }
    void feedAxes(UiAxisTotals& totals) override { totals.addBounded(axis, value_); }
    bool keepsMinimumTouchSize() const override { return false; }
    bool takesFingers() const override { return false; }

    static void describe(ClassBuilder<TouchTiltSteering>& c) {
        c.field("axis", &TouchTiltSteering::axis);
        c.field("deadZoneDegrees", &TouchTiltSteering::deadZoneDegrees).within(0.0, 45.0);
        c.field("fullLockDegrees", &TouchTiltSteering::fullLockDegrees).within(1.0, 90.0);
        c.field("smoothingSeconds", &TouchTiltSteering::smoothingSeconds).within(0.0, 2.0);
    }

protected:
    void update() override;
    void onDisabled() override { value_ = 0.0f; }

private:
    float value_ = 0.0f;
};

}  // namespace outrigger
