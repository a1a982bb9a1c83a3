#pragma once

// Rotations as unit quaternions (x, y, z, w); identity is (0, 0, 0, 1).
//
// Conventions (world frame x right, y up, z forward, left-handed; angles in
// degrees):
// - Standard quaternion algebra: angleAxis(deg, axis) = (axis * sin(t/2),
//   cos(t/2)) and q * v = q v q*. So angleAxis(90, up) * forward == right,
//   angleAxis(90, right) * up == forward, angleAxis(90, forward) * right == up.
// - "Rotation A followed by rotation B", with B applied in A's local frame, is
//   the product A * B.
// - fromEuler(x, y, z) turns about z first, then about x, then about y, all
//   about the parent's fixed axes:
//   fromEuler = angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
//   So positive x pitches the nose down, positive y yaws to the right, and
//   positive z rolls the top to the left.
// - toEuler is the inverse; see its comment for the ranges and gimbal case.
//
// Functions taking or returning rotations assume unit quaternions unless they
// say otherwise (q * v of a non-unit q also scales v by |q|^2).

#include <cmath>

#include "shared/math/vec3.hpp"

namespace outrigger {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quat identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Exact component-wise comparison: q and -q (the same rotation) compare
    // unequal; use approxSameRotation for rotations.
    friend constexpr bool operator==(const Quat&, const Quat&) = default;
};

// Hamilton product: (a * b) * v == a * (b * v), i.e. b first, then a; equally
// a followed by b applied in a's local frame.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit quaternion q (q v q*).
constexpr Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}

constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The multiplicative inverse: conjugate / |q|^2, which is the conjugate for a
// unit quaternion. The zero quaternion has none; it gives identity.
constexpr Quat inverse(Quat q) {
    const float n = dot(q, q);
    if (n == 0.0f) return Quat::identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// q / |q|; identity for the zero (or a tiny, |q| <= 1e-6) quaternion.
inline Quat normalized(Quat q) {
    const float len = std::sqrt(dot(q, q));
    if (!(len > 1e-6f)) return Quat::identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// Rotation by `degrees` about `axis` (normalised here; zero axis -> identity).
Quat angleAxis(float degrees, Vec3 axis);

// See the header comment: angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
Quat fromEuler(float x, float y, float z);
Quat fromEuler(Vec3 degrees);

// Euler angles (x, y, z) in degrees, each in [0, 360), such that
// fromEuler(toEuler(q)) equals normalized(q) up to sign. x is in [0, 90] or
// [270, 360) (i.e. the pitch is read back in [-90, 90]); so for example
// fromEuler(100, 0, 0) reads back as (80, 180, 180).
// Gimbal case: when the pitch is within ~6e-5 degrees of +-90, x comes back
// as exactly 90 or 270, z as 0, and the whole remaining turn about the
// vertical goes into y.
// Results within 1e-4 degrees of 0 or 360 (including -0) come back as +0,
// never 360. A zero quaternion reads as identity.
Vec3 toEuler(Quat q);

// Rotation whose forward axis (q * Vec3::forward()) is normalized(forward)
// and whose up axis (q * Vec3::up()) is as close to upHint as possible.
// - zero forward -> identity;
// - upHint zero or parallel to forward -> fromToRotation(Vec3::forward(),
//   forward), the smallest turn from the identity, so looking straight up
//   gives up axis == back and straight down gives up axis == forward.
Quat lookRotation(Vec3 forward, Vec3 upHint = Vec3::up());

// Normalised linear / spherical interpolation from a to b, t clamped to
// [0, 1], along the shortest path (b is negated when dot(a, b) < 0).
Quat nlerp(Quat a, Quat b, float t);
Quat slerp(Quat a, Quat b, float t);
// slerp without clamping t (still the shortest path); extrapolates for t
// outside [0, 1].
Quat slerpUnclamped(Quat a, Quat b, float t);

// Angle in degrees, in [0, 180], of the rotation taking a to b.
float angleBetween(Quat a, Quat b);

// Rotates from towards to by at most maxDegrees along the shortest path;
// returns `to` itself (bit for bit) once it is within maxDegrees. A negative
// maxDegrees turns away from `to`, stopping at the rotation 180 degrees from it.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

// Smallest rotation taking direction `from` to direction `to` (neither needs
// to be unit length). Either zero -> identity. Opposite directions -> 180
// degrees about an axis perpendicular to `from`: the one nearest world up
// when there is one, else nearest world right (so forward -> back is a half
// turn about up).
Quat fromToRotation(Vec3 from, Vec3 to);

// True if a and b are component-wise within eps of each other, or of each
// other's negation (q and -q are the same rotation).
constexpr bool approxSameRotation(Quat a, Quat b, float eps = 1e-5f) {
    const bool same =
        absf(a.x - b.x) <= eps && absf(a.y - b.y) <= eps && absf(a.z - b.z) <= eps && absf(a.w - b.w) <= eps;
    const bool negated =
        absf(a.x + b.x) <= eps && absf(a.y + b.y) <= eps && absf(a.z + b.z) <= eps && absf(a.w + b.w) <= eps;
    return same || negated;
}

}  // namespace outrigger
