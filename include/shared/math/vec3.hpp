#pragma once

// 3D vector of floats.
//
// World frame: x right, y up, z forward -- a LEFT-handed frame. Positions are
// in metres, angles in degrees. cross() is the usual component formula, so in
// this frame cross(right, up) == forward, cross(up, forward) == right and
// cross(forward, right) == up.

#include <cmath>

#include "shared/math/scalar.hpp"

namespace outrigger {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 left() { return {-1.0f, 0.0f, 0.0f}; }

    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // Exact component-wise comparison (so +0 == -0, NaN != NaN). != is derived.
    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator*(float s, Vec3 v) { return {v.x * s, v.y * s, v.z * s}; }
// Division by zero follows IEEE rules (inf / NaN components).
constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

constexpr float sqrLength(Vec3 v) { return dot(v, v); }
inline float length(Vec3 v) { return std::sqrt(sqrLength(v)); }
inline float distance(Vec3 a, Vec3 b) { return length(a - b); }

// Vectors shorter than this normalise to the zero vector.
inline constexpr float kVec3NormalizeEpsilon = 1e-6f;

// v / length(v); the zero vector for zero or tiny (length <= 1e-6) vectors.
inline Vec3 normalized(Vec3 v) {
    const float len = length(v);
    if (!(len > kVec3NormalizeEpsilon)) return Vec3::zero();
    return v / len;
}

// Component-wise product.
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Component-wise lerpUnclamped: exact at t == 0 and t == 1.
constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {lerpUnclamped(a.x, b.x, t), lerpUnclamped(a.y, b.y, t), lerpUnclamped(a.z, b.z, t)};
}
// lerpUnclamped with t clamped to [0, 1].
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

// Moves current in a straight line towards target by at most
// maxDistanceDelta metres. Returns target itself (bit for bit) once it is
// within maxDistanceDelta. A negative maxDistanceDelta moves straight away
// from target by |maxDistanceDelta| (as the common engine behaviour); when
// current == target there is no direction and target is returned.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 d = target - current;
    const float dist = length(d);
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d * (maxDistanceDelta / dist);
}

// Unsigned angle between a and b in degrees, in [0, 180]. 0 if either is zero.
inline float angleBetween(Vec3 a, Vec3 b) {
    const float c = length(cross(a, b));
    const float d = dot(a, b);
    if (c == 0.0f && d == 0.0f) return 0.0f;
    return std::atan2(c, d) * kRad2Deg;
}

// Projection of v onto the line along onNormal (need not be unit length). Zero
// if onNormal is (nearly) zero.
inline Vec3 project(Vec3 v, Vec3 onNormal) {
    const float sqr = sqrLength(onNormal);
    if (!(sqr > kVec3NormalizeEpsilon * kVec3NormalizeEpsilon)) return Vec3::zero();
    return onNormal * (dot(v, onNormal) / sqr);
}

// v with its component along planeNormal removed (planeNormal need not be unit).
inline Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }

// Component-wise approxEqual(float, float, eps) (absolute near 0, relative above 1).
constexpr bool approxEqual(Vec3 a, Vec3 b, float eps = 1e-5f) {
    return approxEqual(a.x, b.x, eps) && approxEqual(a.y, b.y, eps) && approxEqual(a.z, b.z, eps);
}

}  // namespace outrigger
