/*
 * Compares floats, vectors and quaternions for the math tests, either within a tolerance per
 * component or by exact bit pattern. The comparison functions for vectors and quaternions return a
 * GoogleTest AssertionResult, so a failing EXPECT_TRUE prints the actual and expected values
 * formatted by str. The tolerance checks rest on within and the exact ones on bits. Everything
 * here is inline, so several test sources can include it.
 */
#pragma once

// Comparison helpers with readable failure messages for the shared math tests.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "shared/math.hpp"

namespace outrigger::testing {

inline std::string str(Vec3 v) {
    std::ostringstream os;
    // Nine significant digits are enough to tell any two different floats apart, so a mismatch in
    // the last bit still shows in the message.
    os.precision(9);
    os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return os.str();
}

inline std::string str(Quat q) {
    std::ostringstream os;
    os.precision(9);
    os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
    return os.str();
}

// The limit is inclusive. A NaN on either side makes the comparison false, so it counts as a
// mismatch.
inline bool within(float a, float b, float tol) { return std::fabs(a - b) <= tol; }

// The tolerance applies to each axis separately, not to the distance between the vectors.
inline ::testing::AssertionResult vecNear(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
    if (within(actual.x, expected.x, tol) && within(actual.y, expected.y, tol) && within(actual.z, expected.z, tol)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << str(actual) << ", expected " << str(expected) << " (tolerance "
                                         << tol << ")";
}

// Signs matter here: q and -q count as different even though they rotate alike. Use sameRotation
// where either sign will do.
inline ::testing::AssertionResult quatNear(Quat actual, Quat expected, float tol = 1e-5f) {
    if (within(actual.x, expected.x, tol) && within(actual.y, expected.y, tol) && within(actual.z, expected.z, tol) &&
        within(actual.w, expected.w, tol)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << str(actual) << ", expected " << str(expected) << " (tolerance "
                                         << tol << ")";
}

// Same rotation: equal up to sign.
inline ::testing::AssertionResult sameRotation(Quat actual, Quat expected, float tol = 1e-5f) {
    if (quatNear(actual, expected, tol) ||
        quatNear(actual, Quat{-expected.x, -expected.y, -expected.z, -expected.w}, tol)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << str(actual) << ", expected " << str(expected)
                                         << " up to sign (tolerance " << tol << ")";
}

// Stricter than ==, as 0.0f and -0.0f have different bits, while a NaN matches another with the
// same bits.
inline std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

inline ::testing::AssertionResult bitwiseEqual(Vec3 actual, Vec3 expected) {
    if (bits(actual.x) == bits(expected.x) && bits(actual.y) == bits(expected.y) &&
        bits(actual.z) == bits(expected.z)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << str(actual) << ", expected exactly " << str(expected);
}

inline ::testing::AssertionResult bitwiseEqual(Quat actual, Quat expected) {
    if (bits(actual.x) == bits(expected.x) && bits(actual.y) == bits(expected.y) &&
        bits(actual.z) == bits(expected.z) && bits(actual.w) == bits(expected.w)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << str(actual) << ", expected exactly " << str(expected);
}

// sqrt(1/2), sin/cos of 45 degrees.
inline constexpr float kHalfSqrt2 = 0.70710678f;

}  // namespace outrigger::testing
