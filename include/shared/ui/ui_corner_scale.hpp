#pragma once
// Scales a group of controls about the screen's corners: each placed element
// (one whose anchors meet) at or under this object, through the stretched
// ones between, is laid out scale times larger about the corner of its
// parent nearest its anchor (or the middle of that edge, for an anchor half
// way), so that a corner's controls grow together and keep their gaps in
// proportion. Everything inside a scaled element follows it.
#include "shared/core/component.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class UiCornerScale : public Component {
public:
    float scale = 1.0f;

    static void describe(ClassBuilder<UiCornerScale>& c) { c.field("scale", &UiCornerScale::scale).within(0.25, 4.0); }
};

}  // namespace outrigger
