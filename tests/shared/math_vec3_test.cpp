// Tests for shared/math/vec3.hpp against hand-computed values.

#include <gtest/gtest.h>

#include <vector>

#include "math_test_support.hpp"
#include "shared/math.hpp"

namespace outrigger::testing {
namespace {

using testing::bitwiseEqual;
using testing::kHalfSqrt2;
using testing::vecNear;

// Evaluating these at compile time requires the constructors, operators, cross and dot to stay
// constexpr.
static_assert(Vec3{} == Vec3::zero());
static_assert(Vec3{1, 2, 3} + Vec3{4, 5, 6} == Vec3{5, 7, 9});
// This fixes the axis convention: x cross y gives +z, and forward is +z.
static_assert(cross(Vec3::right(), Vec3::up()) == Vec3::forward());
static_assert(dot(Vec3{1, 2, 3}, Vec3{4, 5, 6}) == 32.0f);

TEST(MathVec3, FactoriesAndOperators) {
    struct Named {
        Vec3 got, expected;
        const char* name;
    };
    const std::vector<Named> factories = {
        {Vec3::zero(), {0, 0, 0}, "zero"},       {Vec3::one(), {1, 1, 1}, "one"},
        {Vec3::up(), {0, 1, 0}, "up"},           {Vec3::down(), {0, -1, 0}, "down"},
        {Vec3::forward(), {0, 0, 1}, "forward"}, {Vec3::back(), {0, 0, -1}, "back"},
        {Vec3::right(), {1, 0, 0}, "right"},     {Vec3::left(), {-1, 0, 0}, "left"},
    };
    // The bitwise check also rejects negative zeros. A down() built by negating up() would hold -0
    // in x and z and fail here, although == would accept it.
    for (const auto& f : factories) EXPECT_TRUE(bitwiseEqual(f.got, f.expected)) << f.name;

    // The inputs are small integers and the results are integers or simple binary fractions, which
    // float holds exactly, so the plain EXPECT_EQ checks need no tolerance.
    const Vec3 a{1, 2, 3};
    const Vec3 b{4, -5, 6};
    EXPECT_EQ(a + b, (Vec3{5, -3, 9}));
    EXPECT_EQ(a - b, (Vec3{-3, 7, -3}));
    EXPECT_EQ(-a, (Vec3{-1, -2, -3}));
    EXPECT_EQ(a * 2.0f, (Vec3{2, 4, 6}));
    EXPECT_EQ(2.0f * a, (Vec3{2, 4, 6}));
    EXPECT_EQ(b / 2.0f, (Vec3{2, -2.5f, 3}));
    // The compound operators are chained on one variable, so each check depends on the steps
    // before it: a + b, then minus a leaves b, then b is negated and divided by 4.
    Vec3 c = a;
    c += b;
    EXPECT_EQ(c, (Vec3{5, -3, 9}));
    c -= a;
    EXPECT_EQ(c, b);
    c *= -1.0f;
    EXPECT_EQ(c, (Vec3{-4, 5, -6}));
    c /= 4.0f;
    EXPECT_EQ(c, (Vec3{-1, 1.25f, -1.5f}));
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a != a);
    // Operator == compares values, not bits, so the two zeros are equal. Code that must tell them
    // apart needs bitwiseEqual.
    EXPECT_TRUE((Vec3{0.0f, 0, 0}) == (Vec3{-0.0f, 0, 0}));
    // scale multiplies component by component: 1 * 4, 2 * -5, 3 * 6.
    EXPECT_EQ(scale(a, b), (Vec3{4, -10, 18}));
}

TEST(MathVec3, CrossDotAndHandedness) {
    // Left-handed frame x right, y up, z forward, usual cross formula.
    struct Case {
        Vec3 a, b, cross;
        float dot;
    };
    // The first three rows go round the axes in order and the next three swap the operands, which
    // must flip the sign of the result. In the last row the cross product is ((-1)(-1) - 2 * 0, 2
    // * 3 - 1 * (-1), 1 * 0 - (-1) * 3) = (1, 7, 3) and the dot product is 3 + 0 - 2 = 1.
    const std::vector<Case> cases = {
        {Vec3::right(), Vec3::up(), Vec3::forward(), 0},
        {Vec3::up(), Vec3::forward(), Vec3::right(), 0},
        {Vec3::forward(), Vec3::right(), Vec3::up(), 0},
        {Vec3::up(), Vec3::right(), Vec3::back(), 0},
        {Vec3::forward(), Vec3::up(), Vec3::left(), 0},
        {Vec3::right(), Vec3::forward(), Vec3::down(), 0},
        {Vec3::right(), Vec3::right(), Vec3::zero(), 1},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}, 32},
        {{2, 0, 0}, {0, 3, 0}, {0, 0, 6}, 0},
        {{1, -1, 2}, {3, 0, -1}, {1, 7, 3}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cross(c.a, c.b), c.cross) << testing::str(c.a) << " x " << testing::str(c.b);
        EXPECT_EQ(dot(c.a, c.b), c.dot) << testing::str(c.a) << " . " << testing::str(c.b);
    }
}

TEST(MathVec3, LengthsNormalizeAnglesProjections) {
    struct LenCase {
        Vec3 v;
        float length, sqrLength;
        Vec3 normalized;
    };
    // The lengths come from whole-number triples where possible, such as 9 + 16 + 144 = 169 = 13
    // squared. In the last two rows length still reports the tiny value while normalized gives
    // zero, so the cutoff for normalizing lies above 5e-7.
    const std::vector<LenCase> lens = {
        {{3, 4, 12}, 13, 169, {3.0f / 13, 4.0f / 13, 12.0f / 13}},
        {{0, 3, 4}, 5, 25, {0, 0.6f, 0.8f}},
        {{0, 0, -2}, 2, 4, {0, 0, -1}},
        {{1, 1, 0}, 1.41421356f, 2, {kHalfSqrt2, kHalfSqrt2, 0}},
        {{0, 0, 0}, 0, 0, {0, 0, 0}},
        {{1e-8f, 0, 0}, 1e-8f, 1e-16f, {0, 0, 0}},  // tiny -> zero vector
        {{0, -5e-7f, 0}, 5e-7f, 2.5e-13f, {0, 0, 0}},
    };
    for (const auto& c : lens) {
        EXPECT_FLOAT_EQ(length(c.v), c.length) << testing::str(c.v);
        EXPECT_FLOAT_EQ(sqrLength(c.v), c.sqrLength) << testing::str(c.v);
        EXPECT_TRUE(vecNear(normalized(c.v), c.normalized, 1e-6f)) << testing::str(c.v);
    }
    // The loop above checks normalized within a tolerance; this one demands an exact zero vector
    // for zero input, not NaN from 0 / 0.
    EXPECT_EQ(normalized(Vec3::zero()), Vec3::zero());
    EXPECT_FLOAT_EQ(distance({1, 2, 3}, {4, 6, 3}), 5.0f);
    EXPECT_FLOAT_EQ(distance({-1, -1, -1}, {1, 1, 1}), 3.46410162f);

    struct AngleCase {
        Vec3 a, b;
        float degrees;
    };
    // Inputs need not be unit length, and a zero vector gives 0 degrees. The last pair is 0.0001
    // radians apart: its cosine is about 1 - 5e-9, which rounds to 1 in float, so a plain float
    // acos of the cosine would report 0 and miss the expected 0.0057 by more than the tolerance.
    const std::vector<AngleCase> angles = {
        {Vec3::right(), Vec3::up(), 90},     {Vec3::right(), {1, 1, 0}, 45},
        {Vec3::right(), Vec3::left(), 180},  {Vec3::right(), {3, 0, 0}, 0},
        {Vec3::forward(), {0, -1, -1}, 135}, {{1, 0, 0}, {1, 1.7320508f, 0}, 60},
        {Vec3::zero(), Vec3::up(), 0},       {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057295779f},
    };
    for (const auto& c : angles) {
        EXPECT_NEAR(angleBetween(c.a, c.b), c.degrees, 1e-4f) << testing::str(c.a) << " vs " << testing::str(c.b);
    }

    struct ProjCase {
        Vec3 v, n, project, onPlane;
    };
    // The projection is n * dot(v, n) / dot(n, n), so the length of n cancels: for n = (0, 5, 0)
    // it is 10 / 25 * 5 = 2. Flipping n changes nothing either. In each row project and onPlane
    // add up to v, and a zero normal leaves v whole on the plane side.
    const std::vector<ProjCase> projections = {
        {{1, 2, 3}, Vec3::up(), {0, 2, 0}, {1, 0, 3}},
        {{1, 2, 3}, {0, 5, 0}, {0, 2, 0}, {1, 0, 3}},  // normal need not be unit
        {{1, 2, 3}, {0, 0, -1}, {0, 0, 3}, {1, 2, 0}},
        {{2, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, -1, 0}},
        {{1, 2, 3}, Vec3::zero(), {0, 0, 0}, {1, 2, 3}},
    };
    for (const auto& c : projections) {
        EXPECT_TRUE(vecNear(project(c.v, c.n), c.project)) << testing::str(c.v) << " on " << testing::str(c.n);
        EXPECT_TRUE(vecNear(projectOnPlane(c.v, c.n), c.onPlane))
            << testing::str(c.v) << " on plane " << testing::str(c.n);
    }

    EXPECT_TRUE(approxEqual(Vec3{1, 2, 3}, Vec3{1.000001f, 2, 2.999999f}));
    // One component out of tolerance is enough to make the vectors unequal; here y is off by
    // 0.001. The next check passes with the same values because it widens eps to 0.01.
    EXPECT_FALSE(approxEqual(Vec3{1, 2, 3}, Vec3{1, 2.001f, 3}));
    EXPECT_TRUE(approxEqual(Vec3{1, 2, 3}, Vec3{1, 2.001f, 3}, 1e-2f));
}

TEST(MathVec3, LerpAndMoveTowards) {
    const Vec3 a{0, 10, -2};
    const Vec3 b{4, -10, 2};
    struct LerpCase {
        float t;
        Vec3 clamped, unclamped;
    };
    // Each step of 1 in t adds b - a = (4, -20, 4). At t = -1 the unclamped result is a minus
    // that, (-4, 30, -6), while the clamped one stays at a.
    const std::vector<LerpCase> lerps = {
        {0.0f, a, a},
        {1.0f, b, b},
        {0.5f, {2, 0, 0}, {2, 0, 0}},
        {0.25f, {1, 5, -1}, {1, 5, -1}},
        {-1.0f, a, {-4, 30, -6}},
        {2.0f, b, {8, -30, 6}},
    };
    for (const auto& c : lerps) {
        EXPECT_TRUE(vecNear(lerp(a, b, c.t), c.clamped)) << "t=" << c.t;
        EXPECT_TRUE(vecNear(lerpUnclamped(a, b, c.t), c.unclamped)) << "t=" << c.t;
    }
    const Vec3 odd{0.1f, 0.7f, -0.3f};
    // Near 1e6 floats are 0.0625 apart, so computing x as a + (b - a) would give 0.125 and not
    // 0.1f. The end point has to survive such a large difference in size.
    EXPECT_TRUE(bitwiseEqual(lerp(Vec3{1e6f, -3.3f, 0.2f}, odd, 1.0f), odd));
    EXPECT_TRUE(bitwiseEqual(lerp(odd, Vec3{1e6f, -3.3f, 0.2f}, 0.0f), odd));

    struct MoveCase {
        Vec3 current, target;
        float maxDelta;
        Vec3 expected;
    };
    // maxDelta limits the length of the whole move, not each component. From the origin towards
    // (3, 4, 0), which is 5 away, a step of 1 covers a fifth of the way: (0.6, 0.8, 0).
    const std::vector<MoveCase> moves = {
        {{0, 0, 0}, {3, 4, 0}, 1.0f, {0.6f, 0.8f, 0}},    {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2.0f, 0}},
        {{1, 1, 1}, {1, 1, -9}, 4.0f, {1, 1, -3}},        {{0, 0, 0}, {3, 4, 0}, 0.0f, {0, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, -1.0f, {-0.6f, -0.8f, 0}},  // negative moves away
    };
    for (const auto& c : moves) {
        EXPECT_TRUE(vecNear(moveTowards(c.current, c.target, c.maxDelta), c.expected))
            << testing::str(c.current) << " -> " << testing::str(c.target) << " by " << c.maxDelta;
    }
    // Within reach (closer or equal): exactly the target, bit for bit.
    struct LandCase {
        Vec3 current, target;
        float maxDelta;
    };
    // The rows where current equals target have distance 0, so a direction found by dividing by
    // the distance would be 0 / 0. They must return the target even when maxDelta is 0 as well.
    const std::vector<LandCase> lands = {
        {{0, 0, 0}, {3, 4, 0}, 5.0f},
        {{0, 0, 0}, {3, 4, 0}, 50.0f},
        {{0.1f, 0.2f, 0.3f}, {0.3f, 0.1f, 0.7f}, 0.5f},
        {{7, 7, 7}, {7, 7, 7}, 1.0f},
        {{7, 7, 7}, {7, 7, 7}, 0.0f},
        {{1000.1f, -20.3f, 5.5f}, {1000.2f, -20.3f, 5.5f}, 0.2f},
        {{0.3f, 0, 0}, {1.85f, 0, 0}, 1.55f},  // 0.3f + (1.85f - 0.3f) != 1.85f in float
    };
    // Confirms that the last row really exercises the rounding case; if the sum were exact, that
    // row would prove nothing about landing.
    ASSERT_NE(0.3f + (1.85f - 0.3f), 1.85f);
    for (const auto& c : lands) {
        EXPECT_TRUE(bitwiseEqual(moveTowards(c.current, c.target, c.maxDelta), c.target))
            << testing::str(c.current) << " -> " << testing::str(c.target) << " by " << c.maxDelta;
    }
    // Exactly at maxDistanceDelta (as the function itself measures it) also lands exactly.
    for (const auto& c : lands) {
        EXPECT_TRUE(bitwiseEqual(moveTowards(c.current, c.target, distance(c.current, c.target)), c.target))
            << testing::str(c.current) << " -> " << testing::str(c.target);
    }
    // Stepping repeatedly arrives exactly.
    Vec3 p{0, 0, 0};
    const Vec3 goal{1.3f, -2.7f, 0.9f};
    int steps = 0;
    // The cap ends the loop if a step never lands on goal bit for bit, leaving the checks below to
    // report it.
    while (!bitwiseEqual(p, goal) && steps < 100) {
        p = moveTowards(p, goal, 0.25f);
        ++steps;
    }
    EXPECT_TRUE(bitwiseEqual(p, goal));
    // Twelve steps cover 3.0 and the thirteenth closes the remaining 0.129, so a different count
    // means steps of the wrong length or a missed landing.
    EXPECT_EQ(steps, 13);  // |goal| = 3.1288..., ceil(3.1288 / 0.25) = 13
}

}  // namespace
}  // namespace outrigger::testing
