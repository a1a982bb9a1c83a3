#pragma once
// The root of an on-screen layout. Its rectangle is the whole screen, and it
// scales its elements with the screen: at the reference resolution one canvas
// unit is one pixel; elsewhere the scale follows the screen's width, its
// height, or a blend of the two (matchWidthOrHeight 0, 1, or between, taken
// on a logarithmic scale so that a screen twice as wide and half as high
// keeps scale 1 at 0.5). Inactive or disabled canvases show nothing and take
// no pointers; a canvas inside another one is laid out as part of it.
#include <cstdint>

#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class Canvas : public Component {
public:
    Vec3 referenceResolution{1280.0f, 720.0f, 0.0f};  // x, y in pixels; z unused
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in rising order (later ones on top), scene order on a tie.
    std::int32_t sortOrder = 0;

    static void describe(ClassBuilder<Canvas>& c) {
        c.field("referenceResolution", &Canvas::referenceResolution);
        c.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        c.field("sortOrder", &Canvas::sortOrder);
    }
};

}  // namespace outrigger
