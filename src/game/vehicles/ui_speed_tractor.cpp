/*
 * Static speed reports reach whichever instance started last, because each start overwrites the
 * shared slot.
 */
#include "vehicles/ui_speed_tractor.hpp"

#include "shared/math.hpp"

namespace outrigger {

void UISpeedTractor::onStarted() { thisSpeed = this; }

void UISpeedTractor::ShowSpeed(float speed, float min, float max) {
    if (UISpeedTractor* shown = thisSpeed.get())
        shown->readout_ = lerp(minSpeed, maxSpeed, inverseLerp(min, max, speed));
}

}  // namespace outrigger
