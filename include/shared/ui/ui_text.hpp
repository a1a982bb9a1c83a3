#pragma once
// A text in its element's rectangle, in DejaVu Sans. Lines break at "\n" and,
// with wrap on, between words where a line would pass the rectangle's width.
#include <string>

#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class UiText : public Component {
public:
    std::string text;
    float fontSize = 14.0f;  // em height in canvas units
    Color32 color{50, 50, 50, 255};
    // "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    // "MiddleRight", "LowerLeft", "LowerCenter" or "LowerRight".
    std::string alignment = "UpperLeft";
    bool wrap = true;
    bool raycastTarget = false;  // labels let pointers through to their button

    static void describe(ClassBuilder<UiText>& c) {
        c.field("text", &UiText::text);
        c.field("fontSize", &UiText::fontSize);
        c.field("color", &UiText::color);
        c.field("alignment", &UiText::alignment);
        c.field("wrap", &UiText::wrap);
        c.field("raycastTarget", &UiText::raycastTarget);
    }
};

}  // namespace outrigger
