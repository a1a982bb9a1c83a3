#include "shared/math/quat.hpp"

#include <algorithm>
#include <cmath>

namespace outrigger {

namespace {

// The heavier routines work in double and round once at the end.
constexpr double kPiD = 3.14159265358979323846;
constexpr double kDeg2RadD = kPiD / 180.0;
constexpr double kRad2DegD = 180.0 / kPiD;

struct DVec3 {
    double x, y, z;
};
struct DQuat {
    double x, y, z, w;
};

DVec3 toD(Vec3 v) { return {v.x, v.y, v.z}; }
DQuat toD(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat toF(DQuat q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

double dotD(DVec3 a, DVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double dotD(DQuat a, DQuat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
DVec3 crossD(DVec3 a, DVec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double lengthD(DVec3 v) { return std::sqrt(dotD(v, v)); }
DVec3 scaleD(DVec3 v, double s) { return {v.x * s, v.y * s, v.z * s}; }
DVec3 subD(DVec3 a, DVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

DQuat mulD(DQuat a, DQuat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Normalises q; false (and q untouched) if it is (nearly) zero.
bool normalizeD(DQuat& q) {
    const double len = std::sqrt(dotD(q, q));
    if (!(len > 1e-12)) return false;
    q = {q.x / len, q.y / len, q.z / len, q.w / len};
    return true;
}

// sin and cos of an angle in degrees, exact at multiples of 90.
void sinCosDeg(double degrees, double& s, double& c) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    if (r == 0.0) {
        s = 0.0;
        c = 1.0;
    } else if (r == 90.0) {
        s = 1.0;
        c = 0.0;
    } else if (r == 180.0) {
        s = 0.0;
        c = -1.0;
    } else if (r == 270.0) {
        s = -1.0;
        c = 0.0;
    } else {
        s = std::sin(r * kDeg2RadD);
        c = std::cos(r * kDeg2RadD);
    }
}

// axis must be unit length.
DQuat angleAxisD(double degrees, DVec3 axis) {
    double s = 0.0;
    double c = 1.0;
    sinCosDeg(degrees * 0.5, s, c);
    return {axis.x * s, axis.y * s, axis.z * s, c};
}

// Quaternion of the rotation matrix with columns r, u, f (the images of
// right, up and forward); the columns must be orthonormal.
DQuat fromBasis(DVec3 r, DVec3 u, DVec3 f) {
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    DQuat q{};
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;  // 4w
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;  // 4x
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;  // 4y
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;  // 4z
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    normalizeD(q);
    return q;
}

// Below this length a direction counts as zero / two directions as parallel.
constexpr double kDirEpsilon = 1e-6;

DQuat fromToD(DVec3 a, DVec3 b) {
    const double la = lengthD(a);
    const double lb = lengthD(b);
    if (!(la > kDirEpsilon) || !(lb > kDirEpsilon)) return {0.0, 0.0, 0.0, 1.0};
    a = scaleD(a, 1.0 / la);
    b = scaleD(b, 1.0 / lb);
    const double d = dotD(a, b);
    const DVec3 c = crossD(a, b);
    if (d < 0.0 && lengthD(c) < 1e-12) {
        // Opposite: half turn about the perpendicular axis nearest world up, or
        // nearest world right when `a` is vertical.
        DVec3 axis = subD(DVec3{0.0, 1.0, 0.0}, scaleD(a, a.y));
        double len = lengthD(axis);
        if (!(len > 1e-3)) {
            axis = subD(DVec3{1.0, 0.0, 0.0}, scaleD(a, a.x));
            len = lengthD(axis);
        }
        axis = scaleD(axis, 1.0 / len);
        return {axis.x, axis.y, axis.z, 0.0};
    }
    // (a x b, 1 + a.b) normalised is the rotation by the angle between a and b
    // about a x b.
    DQuat q{c.x, c.y, c.z, 1.0 + d};
    if (!normalizeD(q)) return {0.0, 0.0, 0.0, 1.0};
    return q;
}

// Snaps an angle in degrees into [0, 360): within 1e-4 of 0 or 360 -> +0.
float wrapEulerDegrees(double degrees) {
    constexpr double kSnap = 1e-4;
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    if (r < kSnap || r > 360.0 - kSnap) return 0.0f;
    const float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

DQuat slerpD(DQuat a, DQuat b, double t) {
    if (!normalizeD(a)) a = {0.0, 0.0, 0.0, 1.0};
    if (!normalizeD(b)) b = {0.0, 0.0, 0.0, 1.0};
    double d = dotD(a, b);
    if (d < 0.0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    double wa = 1.0 - t;
    double wb = t;
    if (d < 0.9999) {
        const double theta = std::acos(std::min(d, 1.0));
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    DQuat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    if (!normalizeD(q)) return a;
    return q;
}

}  // namespace

Quat angleAxis(float degrees, Vec3 axis) {
    DVec3 a = toD(axis);
    const double len = lengthD(a);
    if (!(len > 0.0)) return Quat::identity();
    a = scaleD(a, 1.0 / len);
    return toF(angleAxisD(degrees, a));
}

Quat fromEuler(float x, float y, float z) {
    const DQuat qy = angleAxisD(y, {0.0, 1.0, 0.0});
    const DQuat qx = angleAxisD(x, {1.0, 0.0, 0.0});
    const DQuat qz = angleAxisD(z, {0.0, 0.0, 1.0});
    return toF(mulD(mulD(qy, qx), qz));
}

Quat fromEuler(Vec3 degrees) { return fromEuler(degrees.x, degrees.y, degrees.z); }

Vec3 toEuler(Quat qf) {
    DQuat q = toD(qf);
    if (!normalizeD(q)) return Vec3::zero();
    // Rotation matrix of q; with R = Ry(b) Rx(a) Rz(c):
    //   R12 = -sin a, (R02, R22) = cos a (sin b, cos b), (R10, R11) = cos a (sin c, cos c),
    // and with cos a == 0, c == 0: (R00, R20) = (cos b, -sin b).
    const double r00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double r02 = 2.0 * (q.x * q.z + q.y * q.w);
    const double r10 = 2.0 * (q.x * q.y + q.z * q.w);
    const double r11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double r12 = 2.0 * (q.y * q.z - q.x * q.w);
    const double r20 = 2.0 * (q.x * q.z - q.y * q.w);
    const double r22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);

    const double cosA = std::sqrt(r10 * r10 + r11 * r11);
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    if (cosA < 1e-6) {
        // Gimbal lock: only b - c (x = 90) or b + c (x = -90) is defined; put it
        // all in b (y) and leave c (z) at 0.
        a = r12 < 0.0 ? 90.0 : -90.0;
        b = std::atan2(-r20, r00) * kRad2DegD;
    } else {
        a = std::atan2(-r12, cosA) * kRad2DegD;
        b = std::atan2(r02, r22) * kRad2DegD;
        c = std::atan2(r10, r11) * kRad2DegD;
    }
    return {wrapEulerDegrees(a), wrapEulerDegrees(b), wrapEulerDegrees(c)};
}

Quat lookRotation(Vec3 forward, Vec3 upHint) {
    DVec3 f = toD(forward);
    const double lf = lengthD(f);
    if (!(lf > kDirEpsilon)) return Quat::identity();
    f = scaleD(f, 1.0 / lf);

    DVec3 u = toD(upHint);
    const double lu = lengthD(u);
    DVec3 r{0.0, 0.0, 0.0};
    double lr = 0.0;
    if (lu > kDirEpsilon) {
        u = scaleD(u, 1.0 / lu);
        r = crossD(u, f);  // cross(up, forward) == right in this frame
        lr = lengthD(r);
    }
    if (!(lr > kDirEpsilon)) return toF(fromToD({0.0, 0.0, 1.0}, f));
    r = scaleD(r, 1.0 / lr);
    u = crossD(f, r);  // cross(forward, right) == up
    return toF(fromBasis(r, u, f));
}

Quat nlerp(Quat a, Quat b, float t) {
    const float u = clamp01(t);
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    const float s = 1.0f - u;
    return normalized(Quat{a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u});
}

Quat slerpUnclamped(Quat a, Quat b, float t) { return toF(slerpD(toD(a), toD(b), t)); }

Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

float angleBetween(Quat a, Quat b) {
    DQuat qa = toD(a);
    DQuat qb = toD(b);
    if (!normalizeD(qa) || !normalizeD(qb)) return 0.0f;
    // Relative rotation a^-1 b; its angle is 2 atan2(|xyz|, |w|).
    const DQuat r = mulD({-qa.x, -qa.y, -qa.z, qa.w}, qb);
    const double v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(r.w)) * kRad2DegD);
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    if (angle <= maxDegrees || angle == 0.0f) return to;
    double t = static_cast<double>(maxDegrees) / angle;
    if (t < 0.0) t = std::max(t, (static_cast<double>(angle) - 180.0) / angle);
    return toF(slerpD(toD(from), toD(to), t));
}

Quat fromToRotation(Vec3 from, Vec3 to) { return toF(fromToD(toD(from), toD(to))); }

}  // namespace outrigger
