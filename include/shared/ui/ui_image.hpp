#pragma once
// Pictures of the user interface, filling their element's rectangle. A
// disabled one is not drawn and takes no pointers.
#include <string>

#include "shared/core/component.hpp"
#include "shared/core/ref.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

// A colour, or a sprite tinted by it. Sprites are drawn by the engine:
// "round" (a disc), "ring", "rounded" (a rectangle with rounded corners that
// keep their size however the rectangle stretches), "arrow" (pointing up),
// "pedal", "wheel" (a steering wheel), "needle" (from the centre up), "tick"
// and "tick_long" (dial marks at the top edge), "frame" (an outline like
// "rounded"), "trailer_photo", and the button icons (docs/ui.md), also as
// "badge_NAME" on a dark disc. No sprite: a plain rectangle.
class UiImage : public Component {
public:
    Color32 color{255, 255, 255, 255};
    std::string sprite;
    // Whether it catches pointers (and so hides what lies under it from them).
    bool raycastTarget = true;

    static void describe(ClassBuilder<UiImage>& c) {
        c.field("color", &UiImage::color);
        c.field("sprite", &UiImage::sprite);
        c.field("raycastTarget", &UiImage::raycastTarget);
    }
};

// A texture by name, stretched over the rectangle and tinted by the colour:
// textures handed to the UI system at run time, or the sprites above.
class UiRawImage : public Component {
public:
    Color32 color{255, 255, 255, 255};
    std::string texture;
    bool raycastTarget = true;

    static void describe(ClassBuilder<UiRawImage>& c) {
        c.field("color", &UiRawImage::color);
        c.field("texture", &UiRawImage::texture);
        c.field("raycastTarget", &UiRawImage::raycastTarget);
    }
};

// Draws its object, and everything under it, only while `image` is enabled:
// the fixed marks of a panel (rings, tracks, labels) come and go with the
// panel's own background, which its component switches.
class UiShownWith : public Component {
public:
    Ref<UiImage> image;

    static void describe(ClassBuilder<UiShownWith>& c) { c.field("image", &UiShownWith::image); }
};

}  // namespace outrigger
