// Tests for shared/math/scalar.hpp and shared/math/color32.hpp against
// hand-computed values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "math_test_support.hpp"
#include "shared/math.hpp"

namespace outrigger::testing {
namespace {

using testing::bits;

// Compile-time checks of the constexpr helpers.
static_assert(clamp(5, 0, 3) == 3);
// The value sits below the range, so the lower bound itself comes back. These asserts also require
// the helpers to be usable in constant expressions, so losing constexpr on one of them breaks the
// build and not just a test run.
static_assert(clamp(-1.0f, 0.0f, 1.0f) == 0.0f);
static_assert(clamp01(2.0f) == 1.0f);
static_assert(lerp(2.0f, 4.0f, 0.5f) == 3.0f);
// A range of zero width yields 0 even though v = 7 lies outside it. Computing (v - a) / (b - a)
// would be 4 / 0, which is not a constant expression and would not compile here.
static_assert(inverseLerp(3.0f, 3.0f, 7.0f) == 0.0f);
static_assert(moveTowards(0.0f, 1.0f, 0.25f) == 0.25f);
// Negative zero compares equal to zero, so it takes the non-negative branch. The result is never 0
// for a zero input.
static_assert(sign(-0.0f) == 1.0f);
static_assert(kPi == 3.14159265f);  // the float nearest pi (3.14159274)

// EXPECT_FLOAT_EQ allows 4 units in the last place, so the decimal literals need not name the
// exact nearest float.
TEST(MathScalar, Constants) {
    EXPECT_FLOAT_EQ(kDeg2Rad, 0.017453292f);
    EXPECT_FLOAT_EQ(kRad2Deg, 57.29578f);
    EXPECT_FLOAT_EQ(180.0f * kDeg2Rad, 3.14159265f);
}

// Clamping returns one of its three arguments without arithmetic, so exact EXPECT_EQ is right here
// even for floats.
TEST(MathScalar, ClampEdges) {
    struct FloatCase {
        float v, lo, hi, expected;
    };
    // Besides inside, below and above, the rows cover values lying on each bound, an all-negative
    // range, a range collapsed to one point (2, 2) and both infinities, which must come back as
    // the finite bound.
    const std::vector<FloatCase> floats = {
        {0.5f, 0.0f, 1.0f, 0.5f},
        {-0.1f, 0.0f, 1.0f, 0.0f},
        {1.1f, 0.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, 1.0f, 0.0f},
        {1.0f, 0.0f, 1.0f, 1.0f},
        {-5.0f, -3.0f, -1.0f, -3.0f},
        {7.0f, -3.0f, -1.0f, -1.0f},
        {2.0f, 2.0f, 2.0f, 2.0f},
        {-std::numeric_limits<float>::infinity(), -1.0f, 1.0f, -1.0f},
        {std::numeric_limits<float>::infinity(), -1.0f, 1.0f, 1.0f},
    };
    for (const auto& c : floats) {
        EXPECT_EQ(clamp(c.v, c.lo, c.hi), c.expected) << c.v << " in [" << c.lo << ", " << c.hi << "]";
    }
    struct IntCase {
        int v, lo, hi, expected;
    };
    // The last two rows need clamp to compare and not subtract: INT_MAX - (-2) would overflow int,
    // which is undefined behaviour.
    const std::vector<IntCase> ints = {
        {5, 0, 10, 5},
        {-1, 0, 10, 0},
        {11, 0, 10, 10},
        {0, 0, 10, 0},
        {10, 0, 10, 10},
        {std::numeric_limits<int>::min(), -2, 2, -2},
        {std::numeric_limits<int>::max(), -2, 2, 2},
    };
    for (const auto& c : ints) {
        EXPECT_EQ(clamp(c.v, c.lo, c.hi), c.expected) << c.v << " in [" << c.lo << ", " << c.hi << "]";
    }
    struct Clamp01Case {
        float v, expected;
    };
    for (const auto& c :
         std::vector<Clamp01Case>{{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}}) {
        EXPECT_EQ(clamp01(c.v), c.expected) << c.v;
    }
}

TEST(MathScalar, LerpAndInverseLerp) {
    struct Case {
        float a, b, t, clamped, unclamped;
    };
    // The two last columns differ just where t leaves 0..1. With 0 to 10 and t = 2, lerp stops at
    // 10 while lerpUnclamped extrapolates to 20; with t = -1 they give 0 and -10. Descending
    // ranges work the same way (10 to 0 at 0.25 is 7.5), and equal ends give that end for t = 5.
    const std::vector<Case> cases = {
        {0.0f, 10.0f, 0.0f, 0.0f, 0.0f},  {0.0f, 10.0f, 1.0f, 10.0f, 10.0f},  {0.0f, 10.0f, 0.5f, 5.0f, 5.0f},
        {0.0f, 10.0f, 0.25f, 2.5f, 2.5f}, {0.0f, 10.0f, -1.0f, 0.0f, -10.0f}, {0.0f, 10.0f, 2.0f, 10.0f, 20.0f},
        {-4.0f, 4.0f, 0.75f, 2.0f, 2.0f}, {10.0f, 0.0f, 0.25f, 7.5f, 7.5f},   {3.0f, 3.0f, 5.0f, 3.0f, 3.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(lerp(c.a, c.b, c.t), c.clamped) << c.a << " " << c.b << " " << c.t;
        EXPECT_FLOAT_EQ(lerpUnclamped(c.a, c.b, c.t), c.unclamped) << c.a << " " << c.b << " " << c.t;
    }
    // The ends are exact even where a + (b - a) * 1 would round.
    EXPECT_EQ(bits(lerp(0.1f, 0.7f, 1.0f)), bits(0.7f));
    // Comparing bit patterns leaves no tolerance, unlike the EXPECT_FLOAT_EQ checks in the loop
    // above.
    EXPECT_EQ(bits(lerp(0.1f, 0.7f, 0.0f)), bits(0.1f));
    // Floats near 1e8 are 8 apart, so 0.3f - 1e8f rounds to -1e8f and a + (b - a) * 1 would give
    // 0, not 0.3. The end value therefore has to be returned directly or computed by a form that
    // keeps it.
    EXPECT_EQ(bits(lerp(1e8f, 0.3f, 1.0f)), bits(0.3f));

    struct InvCase {
        float a, b, v, expected;
    };
    // The result is the clamped fraction (v - a) / (b - a). For the descending range 10 to 0 with
    // v = 2.5 that is -7.5 / -10 = 0.75. The last three rows have a == b and expect 0 whether v is
    // on, above or below that point.
    const std::vector<InvCase> inv = {
        {0.0f, 10.0f, 5.0f, 0.5f},  {0.0f, 10.0f, -5.0f, 0.0f}, {0.0f, 10.0f, 15.0f, 1.0f},
        {10.0f, 0.0f, 2.5f, 0.75f}, {2.0f, 4.0f, 3.0f, 0.5f},   {-2.0f, 2.0f, 1.0f, 0.75f},
        {5.0f, 5.0f, 5.0f, 0.0f},   {5.0f, 5.0f, 7.0f, 0.0f},   {5.0f, 5.0f, -7.0f, 0.0f},
    };
    for (const auto& c : inv) {
        EXPECT_FLOAT_EQ(inverseLerp(c.a, c.b, c.v), c.expected) << c.a << " " << c.b << " " << c.v;
    }
}

TEST(MathScalar, MoveTowardsLandsExactly) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // maxDelta is a distance, not a fraction, and the sign of the move comes from the target: 0
    // towards -10 by 3 gives -3. A step longer than the gap stops on the target, so 9 towards 10
    // by 3 gives 10 and not 12.
    const std::vector<Case> cases = {
        {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, -10.0f, 3.0f, -3.0f},  {9.0f, 10.0f, 3.0f, 10.0f},
        {0.0f, 3.0f, 3.0f, 3.0f},  {5.0f, 5.0f, 1.0f, 5.0f},     {5.0f, 5.0f, 0.0f, 5.0f},
        {0.0f, 10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, -2.0f, -2.0f},  // negative moves away
        {0.1f, 0.3f, 0.2f, 0.3f},  {-0.3f, -0.1f, 0.25f, -0.1f},
    };
    for (const auto& c : cases) {
        // Bits are compared because landing must be exact; a result one unit in the last place off
        // would slip through EXPECT_FLOAT_EQ.
        EXPECT_EQ(bits(moveTowards(c.current, c.target, c.maxDelta)), bits(c.expected))
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
    // A step of exactly the distance lands on target even where current + (target - current)
    // rounds elsewhere in float.
    {
        const float current = 0.3f;
        const float target = 1.85f;
        const float delta = target - current;
        // ASSERT stops the test if these inputs ever stop showing the rounding error, since the
        // two checks below would then pass even for a plain current + delta.
        ASSERT_NE(bits(current + delta), bits(target));  // the rounding trap is real
        EXPECT_EQ(bits(moveTowards(current, target, delta)), bits(target));
        // Going the other way the distance is the same float, because swapping the operands of a
        // subtraction only flips its sign.
        EXPECT_EQ(bits(moveTowards(target, current, delta)), bits(current));
    }
    // Stepping repeatedly reaches the target bit for bit and then stays there.
    struct Walk {
        float start, target, step;
    };
    // The walks go up and down, with steps that do not divide the distance evenly in binary. Near
    // 1000 floats are about 0.00006 apart, so each 0.01 step there is rounded noticeably, yet the
    // final step must still land on the target.
    for (const auto& w :
         std::vector<Walk>{{0.0f, 1.0f, 0.1f}, {0.1f, 0.7f, 0.2f}, {3.3f, -2.9f, 0.35f}, {1000.0f, 1000.07f, 0.01f}}) {
        float v = w.start;
        int steps = 0;
        // The step cap ends the loop if moveTowards stalls or circles the target; the check after
        // the loop then fails in place of the test hanging.
        while (bits(v) != bits(w.target) && steps < 10000) {
            const float next = moveTowards(v, w.target, w.step);
            // Never overshoots.
            if (w.target > w.start) {
                // The bound includes the target, as the final step is meant to land on it.
                ASSERT_LE(next, w.target);
            } else {
                ASSERT_GE(next, w.target);
            }
            v = next;
            ++steps;
        }
        EXPECT_EQ(bits(v), bits(w.target)) << w.start << " -> " << w.target;
        // Once there, the remaining distance is 0 and a further step must not push past the
        // target.
        EXPECT_EQ(bits(moveTowards(v, w.target, w.step)), bits(w.target));
    }
}

TEST(MathScalar, AnglesAndRepeat) {
    struct RepeatCase {
        float t, length, expected;
    };
    // Results lie in [0, length), also for negative t: -370 + 2 * 360 = 350, where fmod would give
    // -10. For -1e-9 the exact answer is just under 360 but rounds to 360 in float, which is
    // outside the range, so 0 is expected. A zero or negative length gives 0.
    const std::vector<RepeatCase> repeats = {
        {5.0f, 360.0f, 5.0f},      {365.0f, 360.0f, 5.0f}, {725.0f, 360.0f, 5.0f},  {-1.0f, 360.0f, 359.0f},
        {-370.0f, 360.0f, 350.0f}, {360.0f, 360.0f, 0.0f}, {-360.0f, 360.0f, 0.0f}, {0.0f, 360.0f, 0.0f},
        {-0.0f, 360.0f, 0.0f},     {-1e-9f, 360.0f, 0.0f}, {2.5f, 1.0f, 0.5f},      {-0.25f, 1.0f, 0.75f},
        {7.0f, 0.0f, 0.0f},        {7.0f, -2.0f, 0.0f},
    };
    for (const auto& c : repeats) {
        const float r = repeat(c.t, c.length);
        EXPECT_FLOAT_EQ(r, c.expected) << "repeat(" << c.t << ", " << c.length << ")";
        // EXPECT_FLOAT_EQ takes -0 and +0 as equal, so the sign bit is tested separately to
        // require a positive zero for inputs such as -0 and -360.
        EXPECT_FALSE(std::signbit(r)) << "repeat(" << c.t << ", " << c.length << ")";
        // With a length of 0 or less the interval [0, length) is empty and the upper check could
        // not hold.
        if (c.length > 0.0f) {
            EXPECT_GE(r, 0.0f);
            EXPECT_LT(r, c.length);
        }
    }

    struct DeltaCase {
        float a, b, expected;
    };
    // The result is the shortest signed turn from a to b: 350 to 10 is +20 across the wrap, and 0
    // to 190 is 190 - 360 = -170. Exact half turns come out as +180 in both directions, so 0 to
    // -180 and 180 to 0 share one answer.
    const std::vector<DeltaCase> deltas = {
        {0.0f, 10.0f, 10.0f},    {10.0f, 0.0f, -10.0f},   {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f},
        {0.0f, 180.0f, 180.0f},  {0.0f, -180.0f, 180.0f}, {180.0f, 0.0f, 180.0f}, {0.0f, 190.0f, -170.0f},
        {0.0f, 540.0f, 180.0f},  {-720.0f, 45.0f, 45.0f}, {90.0f, 90.0f, 0.0f},   {0.0f, 179.0f, 179.0f},
        {0.0f, 181.0f, -179.0f},
    };
    for (const auto& c : deltas) {
        const float d = deltaAngle(c.a, c.b);
        EXPECT_FLOAT_EQ(d, c.expected) << "deltaAngle(" << c.a << ", " << c.b << ")";
        // The range is open at -180 and closed at 180, which gives a half turn a single
        // representation.
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }

    struct MoveAngleCase {
        float current, target, maxDelta, expected;
    };
    // Steps follow the shortest turn, but the result is not wrapped into 0..360: 0 towards 270 by
    // 45 gives -45, not 315. In the last row -30 and 330 are the same direction, so the target is
    // in reach and 330 is returned in place of -30.
    const std::vector<MoveAngleCase> moves = {
        {350.0f, 10.0f, 5.0f, 355.0f},  {350.0f, 10.0f, 30.0f, 10.0f}, {350.0f, 10.0f, 20.0f, 10.0f},
        {10.0f, 350.0f, 5.0f, 5.0f},    {0.0f, 90.0f, 45.0f, 45.0f},   {0.0f, 270.0f, 45.0f, -45.0f},
        {-30.0f, 330.0f, 1.0f, 330.0f},
    };
    for (const auto& c : moves) {
        EXPECT_FLOAT_EQ(moveTowardsAngle(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
    // Within reach it lands on the target as given, bit for bit.
    EXPECT_EQ(bits(moveTowardsAngle(359.9f, 0.3f, 1.0f)), bits(0.3f));
}

TEST(MathScalar, SignAndApproxEqual) {
    struct SignCase {
        float v, expected;
    };
    for (const auto& c :
         std::vector<SignCase>{{3.0f, 1.0f}, {0.0f, 1.0f}, {-0.0f, 1.0f}, {-1e-30f, -1.0f}, {-7.0f, -1.0f}}) {
        EXPECT_EQ(sign(c.v), c.expected) << c.v;
    }
    struct ApproxCase {
        float a, b, eps;
        bool expected;
    };
    // Below magnitude 1 eps acts as an absolute tolerance, so 0 and 1e-6 match. Above it the
    // tolerance grows with the values: at 10000 an eps of 1e-5 allows about 0.1, which accepts a
    // gap of 0.05 and rejects 0.5.
    const std::vector<ApproxCase> cases = {
        {1.0f, 1.0f, 1e-5f, true},          {1.0f, 1.000001f, 1e-5f, true}, {1.0f, 1.001f, 1e-5f, false},
        {0.0f, 1e-6f, 1e-5f, true},         {0.0f, 1e-4f, 1e-5f, false},    {0.0f, -0.0f, 1e-5f, true},
        {10000.0f, 10000.05f, 1e-5f, true},  // relative above magnitude 1
        {10000.0f, 10000.5f, 1e-5f, false}, {1.0f, 1.05f, 0.1f, true},      {-2.0f, 2.0f, 1e-5f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(approxEqual(c.a, c.b, c.eps), c.expected) << c.a << " ~ " << c.b << " eps " << c.eps;
    }
}

TEST(MathColor32, DefaultsConstantsAndLerp) {
    constexpr Color32 def{};
    static_assert(def.a == 255 && def.r == 0);
    EXPECT_EQ(Color32::white(), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(Color32::black(), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(Color32::clear(), (Color32{0, 0, 0, 0}));
    // Leaving out the fourth value gives an opaque colour, because alpha defaults to 255.
    EXPECT_EQ((Color32{1, 2, 3}), (Color32{1, 2, 3, 255}));
    // Black and clear differ in alpha alone, so this fails if equality ignores that channel.
    EXPECT_FALSE(Color32::black() == Color32::clear());

    struct Case {
        Color32 a, b;
        float t;
        Color32 expected;
    };
    // Channels round to nearest, so the midpoint 127.5 becomes 128 where truncation would give
    // 127. Alpha is interpolated like the colour channels: from 255 to 55 at t = 0.1 it is 255 -
    // 20 = 235. Values of t outside 0..1 return the nearer end.
    const std::vector<Case> cases = {
        {Color32::black(), Color32::white(), 0.0f, Color32::black()},
        {Color32::black(), Color32::white(), 1.0f, Color32::white()},
        {Color32::black(), Color32::white(), 0.5f, {128, 128, 128, 255}},
        {Color32::black(), Color32::white(), 0.25f, {64, 64, 64, 255}},  // 63.75 rounds to 64
        {Color32::black(), Color32::white(), -3.0f, Color32::black()},
        {Color32::black(), Color32::white(), 7.0f, Color32::white()},
        {Color32::clear(), Color32::red(), 0.5f, {128, 0, 0, 128}},
        {{200, 100, 50, 255}, {100, 200, 250, 55}, 0.5f, {150, 150, 150, 155}},
        {{200, 100, 50, 255}, {100, 200, 250, 55}, 0.1f, {190, 110, 70, 235}},
    };
    for (const auto& c : cases) {
        const Color32 got = lerp(c.a, c.b, c.t);
        // The casts make the channels print as numbers; an 8-bit channel streamed directly would
        // appear as a character.
        EXPECT_EQ(got, c.expected) << "t=" << c.t << " got " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                   << "," << int(got.a);
    }
}

}  // namespace
}  // namespace outrigger::testing
