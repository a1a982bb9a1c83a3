#include "engine/ui/tilt_steering.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "shared/ui/ui_touch.hpp"

namespace outrigger {
namespace {
constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr float kHair = 1e-4f;
}  // namespace

float screenRollDegrees(Vec3 a, ScreenOrientation orientation) {
    // The reading along the screen's right, and along the two axes across it.
    float right = 0.0f, across = 0.0f;
    switch (orientation) {
        case ScreenOrientation::Portrait: right = a.x, across = std::hypot(a.y, a.z); break;
        case ScreenOrientation::PortraitFlipped: right = -a.x, across = std::hypot(a.y, a.z); break;
        // Left side up: the screen's right is the device's portrait top.
        case ScreenOrientation::LandscapeFlipped: right = a.y, across = std::hypot(a.x, a.z); break;
        // Right side up: the screen's right is the device's portrait bottom.
        default: right = -a.y, across = std::hypot(a.x, a.z); break;
    }
    // The reading points up: with the right end low it leans towards the left.
    if (right == 0.0f && across == 0.0f) return 0.0f;
    return std::atan2(-right, across) * kDegreesPerRadian;
}

float steerForRoll(float roll, float deadZone, float fullLock) {
    const float beyond = std::fabs(roll) - deadZone;
    if (!(beyond > 0.0f)) return 0.0f;
    const float span = fullLock - deadZone;
    const float share = span > 0.0f ? std::min(beyond / span, 1.0f) : 1.0f;
    return roll < 0.0f ? -share : share;
}

float easeTowards(float current, float target, float seconds, float timeConstant) {
    float next = target;
    if (timeConstant > 0.0f && seconds >= 0.0f)
        next = current + (target - current) * (1.0f - std::exp(-seconds / timeConstant));
    return std::fabs(next - target) < kHair ? target : next;
}

// ---- TouchTiltSteering ------------------------------------------------------------

void TouchTiltSteering::update() {
    const Platform& platform = worldOf(sceneObject()).platform();
    const std::optional<Vec3> reading = platform.acceleration();
    if (!reading) {
        value_ = 0.0f;  // a sensor gone quiet never holds a stale lock
        return;
    }
    const float target =
        steerForRoll(screenRollDegrees(*reading, platform.screenOrientation()), deadZoneDegrees, fullLockDegrees);
    value_ = easeTowards(value_, target, worldOf(sceneObject()).time().unscaledDeltaTime(), smoothingSeconds);
}

}  // namespace outrigger
