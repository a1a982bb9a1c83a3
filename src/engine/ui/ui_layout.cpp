/*
 * Pure functions that turn canvas settings and anchors into pixel rectangles; they keep no state.
 * The factor from canvasScale is what placeRect multiplies sizes and offsets by, and growToMinimum
 * can then enlarge the placed rectangle to the size minimumTouchPixels gives. Anchors and pivots
 * count upwards from the bottom while pixels count downwards, so vertical fractions are subtracted
 * from a bottom edge.
 */
#include "engine/ui/ui_layout.hpp"

#include <algorithm>
#include <cmath>

namespace outrigger {

// At 96 dpi this is 9 / 25.4 * 96, about 34 pixels.
float minimumTouchPixels(float dpi) {
    const float density = dpi > 0.0f ? dpi : kFallbackDpi;
    return kMinimumTouchMillimetres / 25.4f * density;
}

float canvasScale(float screenWidth, float screenHeight, Vec3 referenceResolution, float matchWidthOrHeight) {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f)
        return 1.0f;
    // Blended in log space: the geometric mean of the two ratios at 0.5.
    const float byWidth = std::log2(screenWidth / referenceResolution.x);
    const float byHeight = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(lerp(byWidth, byHeight, matchWidthOrHeight));
}

UiPixelRect placeRect(const UiPixelRect& parent, const UiRect& rect, float scale) {
    const float parentWidth = parent.width();
    const float parentHeight = parent.height();
    // Anchor points; the fractions count from the parent's bottom edge upwards.
    const float minX = parent.left + parentWidth * rect.anchorMin.x;
    const float maxX = parent.left + parentWidth * rect.anchorMax.x;
    const float minY = parent.bottom - parentHeight * rect.anchorMin.y;
    const float maxY = parent.bottom - parentHeight * rect.anchorMax.y;

    // sizeDelta is added to the span between the anchors, so it is the whole width when they meet.
    // In a parent 1000 wide at scale 2, with anchors and pivot at 1, a sizeDelta of 200 and a
    // position of -20 give 560 to 960.
    const float width = (maxX - minX) + rect.sizeDelta.x * scale;
    const float height = (minY - maxY) + rect.sizeDelta.y * scale;
    const float pivotX = minX + (maxX - minX) * rect.pivot.x + rect.anchoredPosition.x * scale;
    const float pivotY = minY + (maxY - minY) * rect.pivot.y - rect.anchoredPosition.y * scale;

    UiPixelRect placed;
    placed.left = pivotX - width * rect.pivot.x;
    placed.right = placed.left + width;
    placed.bottom = pivotY + height * rect.pivot.y;
    placed.top = placed.bottom - height;
    return placed;
}

bool anchorsMeet(const UiRect& rect) {
    return rect.anchorMin.x == rect.anchorMax.x && rect.anchorMin.y == rect.anchorMax.y;
}

UiPixelRect scaledAboutNearestCorner(const UiPixelRect& parent, const UiRect& rect, float factor) {
    auto nearest = [](float anchor) { return anchor < 0.5f ? 0.0f : anchor > 0.5f ? 1.0f : 0.5f; };
    const float x = parent.left + parent.width() * nearest(rect.anchorMin.x);
    const float y = parent.bottom - parent.height() * nearest(rect.anchorMin.y);
    return {x + (parent.left - x) * factor, y + (parent.top - y) * factor, x + (parent.right - x) * factor,
            y + (parent.bottom - y) * factor};
}

UiPixelPoint pivotPoint(const UiPixelRect& placed, Vec3 pivot) {
    return {placed.left + placed.width() * pivot.x, placed.bottom - placed.height() * pivot.y};
}

UiPixelRect growToMinimum(const UiPixelRect& placed, Vec3 pivot, float minPixels, const UiPixelRect& bounds) {
    UiPixelRect grown = placed;
    const UiPixelPoint at = pivotPoint(placed, pivot);
    if (placed.width() < minPixels) {
        grown.left = at.x - minPixels * pivot.x;
        grown.right = grown.left + minPixels;
    }
    if (placed.height() < minPixels) {
        grown.bottom = at.y + minPixels * pivot.y;
        grown.top = grown.bottom - minPixels;
    }
    // An element that did not grow is returned before the shift, even if it lies outside bounds.
    if (grown.width() == placed.width() && grown.height() == placed.height()) return grown;
    // Only what growing pushed out is moved back, and never past the other edge.
    auto shiftInside = [](float& low, float& high, float boundLow, float boundHigh, float wasLow, float wasHigh) {
        float shift = 0.0f;
        // A rectangle from 5 to 25 grown to -2 to 32 moves by 2 when the bound is 0. Had it begun
        // at -10, it would return just to -10.
        if (low < boundLow && low < wasLow) shift = std::min(boundLow, wasLow) - low;
        else if (high > boundHigh && high > wasHigh) shift = std::max(boundHigh, wasHigh) - high;
        low += shift;
        high += shift;
    };
    shiftInside(grown.left, grown.right, bounds.left, bounds.right, placed.left, placed.right);
    shiftInside(grown.top, grown.bottom, bounds.top, bounds.bottom, placed.top, placed.bottom);
    return grown;
}

}  // namespace outrigger
