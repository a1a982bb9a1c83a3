#pragma once
// The arithmetic of the layout: canvas scale, anchors and pivots, and the
// minimum size of what a finger presses. Pixels of the drawable, y down.
#include "shared/math.hpp"
#include "shared/ui/ui_pointer.hpp"
#include "shared/ui/ui_rect.hpp"

namespace outrigger {

// Nothing a finger presses is smaller than this across, at the screen's DPI.
inline constexpr float kMinimumTouchMillimetres = 9.0f;
// Assumed when the screen does not say (a desktop monitor's usual density).
inline constexpr float kFallbackDpi = 96.0f;

float minimumTouchPixels(float dpi);

// Pixels per canvas unit for a screen of the given size.
float canvasScale(float screenWidth, float screenHeight, Vec3 referenceResolution, float matchWidthOrHeight);

// The element's rectangle inside its parent's, at the given canvas scale.
UiPixelRect placeRect(const UiPixelRect& parent, const UiRect& rect, float scale);

// Whether the element is placed (its anchors meet at one point) rather than stretched with its parent.
bool anchorsMeet(const UiRect& rect);
// The parent's rectangle scaled by factor about its corner nearest the element's anchor (the middle
// of an edge, or the centre, for an anchor half way): laid out in it at factor times the canvas
// scale, the element is scaled about that corner.
UiPixelRect scaledAboutNearestCorner(const UiPixelRect& parent, const UiRect& rect, float factor);

// The pivot's place on screen.
struct UiPixelPoint {
    float x = 0, y = 0;
};
UiPixelPoint pivotPoint(const UiPixelRect& placed, Vec3 pivot);

// Grows a rectangle smaller than minPixels about its pivot (an element
// anchored at a screen edge grows away from that edge), then moves it back
// inside bounds where growing pushed it out.
UiPixelRect growToMinimum(const UiPixelRect& placed, Vec3 pivot, float minPixels, const UiPixelRect& bounds);

}  // namespace outrigger
