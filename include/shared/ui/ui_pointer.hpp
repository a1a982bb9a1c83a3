#pragma once
// Base of the user-interface elements that take pointers (the mouse, which is
// finger 0, and each finger on a touch screen). The UI system finds the
// top-most element under a finger going down and hands it that finger until
// it goes up: moves say whether the finger is still inside the element's
// rectangle. Once the element's object is hidden or the element disabled, it
// gets nothing more from fingers that went down on it.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/core/component.hpp"
#include "shared/math.hpp"

namespace outrigger {

// Pixels of the drawable, origin at the top left, y down.
struct UiPixelRect {
    float left = 0, top = 0, right = 0, bottom = 0;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    float centreX() const { return (left + right) * 0.5f; }
    float centreY() const { return (top + bottom) * 0.5f; }
    bool contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct UiPointer {
    int finger = 0;
    float x = 0, y = 0;  // pixels, y down
};

// What the on-screen controls feed the named axes in one frame.
class UiAxisTotals {
public:
    // Steering and pedals: summed, then held within [-1, 1] (gas and brake together make 0).
    void addBounded(std::string_view axis, float value) { entry(axis).bounded += value; }
    // Movement of this frame (drags, pinches, the wheel): summed as it is.
    void addMotion(std::string_view axis, float value) { entry(axis).motion += value; }

    float total(std::string_view axis) const {
        for (const auto& e : entries_)
            if (e.axis == axis) return clamp(e.bounded, -1.0f, 1.0f) + e.motion;
        return 0.0f;
    }
    std::vector<std::string> axes() const {
        std::vector<std::string> names;
        for (const auto& e : entries_) names.push_back(e.axis);
        return names;
    }

private:
    struct Entry {
        std::string axis;
        float bounded = 0, motion = 0;
    };
    Entry& entry(std::string_view axis) {
        auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.axis == axis; });
        if (found != entries_.end()) return *found;
        entries_.push_back({std::string(axis)});
        return entries_.back();
    }
    std::vector<Entry> entries_;
};

class UiPointerTarget : public Component {
public:
    // The UI system calls these. pointerDown returns false when the element
    // takes no more fingers (a steering wheel already held); the finger then
    // acts on nothing. rect is the element's rectangle on screen.
    virtual bool pointerDown(const UiPointer& pointer, const UiPixelRect& rect) = 0;
    virtual void pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) {
        (void)pointer;
        (void)rect;
        (void)inside;
    }
    // inside false: the finger left elsewhere, or was taken away (focus lost).
    virtual void pointerUp(const UiPointer& pointer, bool inside) {
        (void)pointer;
        (void)inside;
    }
    // Once per frame, before the frame: what it feeds the axes; a control that
    // measures movement starts counting the next frame's from here.
    virtual void feedAxes(UiAxisTotals& totals) { (void)totals; }

    // Multiplies the colour of the element's own pictures: its pressed look.
    virtual Color32 tint() const { return Color32::white(); }
    // Controls meant for a finger are grown to a minimum physical size.
    virtual bool keepsMinimumTouchSize() const { return true; }
    // False for a control that only feeds the axes (tilt steering): fingers pass it by.
    virtual bool takesFingers() const { return true; }
};

}  // namespace outrigger
