/*
 * Derives the fill from the game time since the bar was last enabled, so switching it off and on
 * restarts it from empty.
 */
#include "flow/loading_bar.hpp"

#include "shared/core/scene_object.hpp"
#include "shared/math.hpp"
#include "shared/ui/ui_rect.hpp"

namespace outrigger {

void LoadingBar::onEnabled() {
    shownSince_ = time().time();
    show(0.0f);
}

void LoadingBar::update() {
    const double elapsed = time().time() - shownSince_;
    // With seconds at 2, 0.5 s gives 0.25; a duration of 0 shows full instead of dividing by zero.
    show(seconds > 0.0f ? clamp(static_cast<float>(elapsed / seconds), 0.0f, 1.0f) : 1.0f);
}

void LoadingBar::show(float fraction) {
    fraction_ = fraction;
    if (auto* rect = sceneObject().getComponent<UiRect>()) {
        rect->anchorMin.x = 0.0f;
        rect->anchorMax.x = fraction;
    }
}

}  // namespace outrigger
