#pragma once
// Something drawn over the canvases by another part of the engine (the ad
// creatives), with first claim on the fingers that go down on it. The UI
// system hands it a painter each frame, asks it about every finger before its
// own controls (only the question to quit comes before it), and lays the
// canvases out clear of the edges it reserves.
#include <string>
#include <string_view>

#include "engine/ui/ui_font.hpp"
#include "shared/math.hpp"
#include "shared/ui/ui_pointer.hpp"

namespace outrigger {

class UiPainter {
public:
    virtual void fill(const UiPixelRect& rect, Color32 color) = 0;
    // A sprite of the UI (docs/ui.md) or a texture by name, stretched over the rectangle.
    virtual void picture(const UiPixelRect& rect, const std::string& name, Color32 color) = 0;
    virtual void text(const UiPixelRect& box, std::string_view text, int pixelSize, Color32 color,
                      TextAnchor anchor) = 0;

protected:
    ~UiPainter() = default;
};

// Bands along the top and bottom edges that the overlay covers, in pixels:
// the canvases are laid out between them, so that nothing of theirs lies under it.
struct UiEdges {
    float top = 0.0f, bottom = 0.0f;
};

class UiOverlay {
public:
    virtual UiEdges reservedEdges() const = 0;
    // Drawable pixels and pixels per inch (0: unknown).
    virtual void paint(UiPainter& painter, int width, int height, float dpi) = 0;
    // True when the overlay takes the finger; it then gets its up as well.
    virtual bool pointerDown(int finger, float x, float y) = 0;
    virtual bool ownsFinger(int finger) const = 0;
    virtual void pointerUp(int finger, float x, float y) = 0;

protected:
    ~UiOverlay() = default;
};

}  // namespace outrigger
