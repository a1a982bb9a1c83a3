/*
 * Copies the readout to the needle after the frame's updates and converts it back to a speed for
 * the text.
 */
#include "vehicles/speedometer.hpp"

#include <cmath>
#include <string>

#include "vehicles/wheeled_drive.hpp"

namespace outrigger {

float Speedometer::kilometresPerHour(float readout) {
    // The range runs downwards, so 17.2 gives (17.2 - 117.7) / -201 = 0.5.
    const float share = inverseLerp(UISpeedTractor::minSpeed, UISpeedTractor::maxSpeed, readout);
    return lerp(wheeled_drive::kReportedSpeedMin, wheeled_drive::kReportedSpeedMax, share) * 3.6f;
}

void Speedometer::lateUpdate() {
    const float shown = speedReadout->readout();
    needle->rotation = shown;
    if (speedText) speedText->text = std::to_string(static_cast<int>(std::lround(kilometresPerHour(shown)))) + " km/h";
}

}  // namespace outrigger
