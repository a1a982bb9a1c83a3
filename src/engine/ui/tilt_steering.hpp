#pragma once
// Tilt steering's arithmetic, apart from the sensor: the screen's roll from an
// accelerometer reading, the steer for a roll, and the easing between frames.
#include <optional>

#include "shared/math.hpp"
#include "shared/platform/platform.hpp"

namespace outrigger {

// Degrees by which the screen's long axis (its horizontal one in landscape) has its right end below
// level, as the display is turned; the same whether the device is held upright like a wheel or flat.
// A reading of no length (free fall) is level. An unknown orientation counts as landscape: the game's.
float screenRollDegrees(Vec3 acceleration, ScreenOrientation orientation);

// The steer in [-1, 1] for a roll: 0 within the dead zone, growing evenly to full lock.
float steerForRoll(float rollDegrees, float deadZoneDegrees, float fullLockDegrees);

// current moved towards target over a frame of seconds, as a lag of timeConstant seconds would;
// none (0) goes straight there. Lands exactly on the target once within a hair of it.
float easeTowards(float current, float target, float seconds, float timeConstant);

}  // namespace outrigger
