#pragma once
// The arithmetic of the driving components: the wheel-mesh placement and spin
// and the engine-pitch approach, kept apart from the components so that it can
// be checked case by case.
#include <cmath>

#include "shared/math.hpp"

namespace outrigger::wheeled_drive {

// The speed range, in metres per second, that both vehicles report to the readout.
inline constexpr float kReportedSpeedMin = 0.0f;
inline constexpr float kReportedSpeedMax = 29.0f;
// Share of the remaining pitch gap closed per second of frame time: under throttle, and idling.
inline constexpr float kThrottlePitchRate = 0.8f;
inline constexpr float kIdlePitchRate = 1.5f;

// The local height that puts a grounded mesh's centre wheelRadius above the
// contact point, measured along the vehicle's up axis.
inline float groundedMeshHeight(float localHeight, Vec3 meshWorld, Vec3 contact, Vec3 vehicleUp, float wheelRadius) {
    const float aboveContact = dot(meshWorld - contact, vehicleUp);
    return localHeight - (aboveContact - wheelRadius);
}

// A wheel without ground contact hangs below the height it had at setup.
inline float airborneMeshHeight(float restHeight, float wheelOffset) { return restHeight - wheelOffset; }

// The spin after `seconds` at `rpm`, kept in [0, 360): a floored remainder, so backward spin wraps upward.
inline float advanceSpin(float degrees, float rpm, float seconds) {
    return repeat(degrees + seconds * rpm * 360.0f / 60.0f, 360.0f);
}

// Meshes are modelled lying on their side: z 90 stands them up, x spins them, y steers them.
inline Quat wheelMeshRotation(float spinDegrees, float steerDegrees) {
    return fromEuler(spinDegrees, steerDegrees, 90.0f);
}

// The engine pitch one frame later: it closes a share of the gap to the throttle
// pitch or, at a throttle of exactly 0, to the idle pitch. An undefined throttle
// leaves it where it is.
inline float enginePitch(float current, float throttle, float minPitch, float maxPitch, float frameSeconds) {
    if (std::isnan(throttle)) return current;
    if (throttle != 0.0f) return lerp(current, maxPitch, frameSeconds * kThrottlePitchRate);
    return lerp(current, minPitch, frameSeconds * kIdlePitchRate);
}

}  // namespace outrigger::wheeled_drive
