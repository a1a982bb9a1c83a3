#pragma once

// Scalar float helpers shared by the engine and the game.
//
// Angles are in degrees unless a name says otherwise. Everything here is
// header-only; the helpers that need <cmath> (floor) are inline, the rest
// constexpr.

#include <cmath>

namespace outrigger {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Absolute value usable in constant expressions (std::fabs is not constexpr in C++20).
constexpr float absf(float v) { return v < 0.0f ? -v : v; }

// Below lo -> lo, above hi -> hi, otherwise v. (Checked in that order, so with
// lo > hi the result is lo for v < lo and hi otherwise.)
constexpr float clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
constexpr int clamp(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

// a + (b - a) * t without clamping t. Exact at both ends: t == 0 gives a and
// t == 1 gives b bit for bit, and a == b gives a for any finite t.
constexpr float lerpUnclamped(float a, float b, float t) {
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}

// lerpUnclamped with t clamped to [0, 1].
constexpr float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

// 1 for v >= 0 (including +0 and -0), -1 below zero (and for NaN).
constexpr float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// True when |a - b| <= eps * max(1, |a|, |b|): an absolute tolerance near
// zero that turns relative for magnitudes above 1.
constexpr bool approxEqual(float a, float b, float eps = 1e-5f) {
    float scale = 1.0f;
    if (absf(a) > scale) scale = absf(a);
    if (absf(b) > scale) scale = absf(b);
    return absf(a - b) <= eps * scale;
}

// Moves current towards target by at most maxDelta and never past it. Lands
// exactly (bit for bit) on target once it is within maxDelta. A negative
// maxDelta moves away from target by |maxDelta| (as the common engine
// behaviour; when current == target it moves towards -infinity).
constexpr float moveTowards(float current, float target, float maxDelta) {
    const float delta = target - current;
    if (absf(delta) <= maxDelta) return target;
    // No overshoot from rounding: |fl(target - current)| > maxDelta implies the
    // exact distance exceeds maxDelta, and rounding is monotonic.
    return current + sign(delta) * maxDelta;
}

// t wrapped into [0, length) (a floored modulo; never returns length). A
// length <= 0 gives 0. -0 comes back as +0.
inline float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    if (r < 0.0f) r += length;
    if (r >= length) r = 0.0f;
    return r + 0.0f;
}

// The shortest signed angle from a to b, in (-180, 180].
inline float deltaAngle(float a, float b) {
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// moveTowards for angles: takes the short way round and lands exactly on
// target (as given, not wrapped) once it is within maxDelta degrees. The
// result is otherwise not wrapped into [0, 360).
inline float moveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = deltaAngle(current, target);
    if (absf(delta) <= maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

}  // namespace outrigger
