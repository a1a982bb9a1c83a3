#pragma once
// Scales a group of controls about the screen's corners: each placed element
// (one whose anchors meet) at or under this object, through the stretched
// ones between, is laid out scale times larger about the corner of its
// parent nearest its anchor (or the middle of that edge, for an anchor half
// way), so that a corner's controls grow together and keep their gaps in
// proportion. Everything inside a scaled element follows it.
#include <vector>

#include "shared/core/component.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class UiCornerScale : public Component {
public:
    float scale = 1.0f;
    // The most each corner's controls may grow before they meet what else is on the screen, in the
    // order bottom-left, bottom-right, top-left, top-right; an element on an edge's middle takes the
    // smaller of that edge's two. None listed: no limit.
    std::vector<float> cornerLimits;
    // The side of the group's smallest control, in canvas units: shrinking stops where it would fall
    // under a fingertip's size on the screen at hand. 0: no floor.
    float smallestControl = 0.0f;

    static void describe(ClassBuilder<UiCornerScale>& c) {
        c.field("scale", &UiCornerScale::scale).within(0.25, 4.0);
        c.field("cornerLimits", &UiCornerScale::cornerLimits).within(1.0, 4.0);
        c.field("smallestControl", &UiCornerScale::smallestControl).within(0.0, 10000.0);
    }
};

}  // namespace outrigger
