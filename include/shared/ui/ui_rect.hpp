#pragma once
// Where a user-interface element sits within its parent's rectangle, with
// anchors and a pivot: anchors are points of the parent's rectangle as
// fractions of it, (0, 0) its bottom-left corner and (1, 1) its top-right;
// with both anchors on one point the element keeps its size and offset from
// that point, with them apart its edges follow the parent's. Lengths are in
// canvas units (the canvas scales them to pixels), y up. The z of each
// vector is unused. An object under a canvas that has no UiRect fills its
// parent's rectangle.
#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class UiRect : public Component {
public:
    Vec3 anchorMin{0.5f, 0.5f, 0.0f};
    Vec3 anchorMax{0.5f, 0.5f, 0.0f};
    // The point of the element, as a fraction of its size, that anchoredPosition
    // places and rotation turns about.
    Vec3 pivot{0.5f, 0.5f, 0.0f};
    // The pivot's offset from its reference point between the anchors.
    Vec3 anchoredPosition{};
    // The size beyond the anchors' span: the whole size when the anchors meet.
    Vec3 sizeDelta{100.0f, 100.0f, 0.0f};
    // Degrees counter-clockwise about the pivot. It turns this element's own
    // picture only (a needle, a steering wheel), not its children nor where it
    // takes pointers.
    float rotation = 0.0f;

    static void describe(ClassBuilder<UiRect>& c) {
        c.field("anchorMin", &UiRect::anchorMin);
        c.field("anchorMax", &UiRect::anchorMax);
        c.field("pivot", &UiRect::pivot);
        c.field("anchoredPosition", &UiRect::anchoredPosition);
        c.field("sizeDelta", &UiRect::sizeDelta);
        c.field("rotation", &UiRect::rotation);
    }
};

}  // namespace outrigger
