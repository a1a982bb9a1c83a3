// Tests for shared/math/quat.hpp against hand-computed values.
//
// Frame: x right, y up, z forward (left-handed). Standard quaternion algebra,
// so a +90 turn about up takes forward to right, about right takes up to
// forward, about forward takes right to up.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math_test_support.hpp"
#include "shared/math.hpp"

namespace outrigger::testing {
namespace {

using testing::bitwiseEqual;
using testing::kHalfSqrt2;
using testing::quatNear;
using testing::sameRotation;
using testing::str;
using testing::vecNear;

// sin 45 = cos 45, the half-angle values of a 90 degree turn: {0, h, 0, h} is 90 about up.
constexpr float h = kHalfSqrt2;

// Checked while compiling, which also requires these operations to stay constexpr.
static_assert(Quat{} == Quat::identity());
static_assert(Quat::identity() * Vec3{1, 2, 3} == Vec3{1, 2, 3});

// Negating all four components gives the same rotation. The tests use it to tell functions that
// must ignore the sign from those that must keep it.
Quat neg(Quat q) { return {-q.x, -q.y, -q.z, -q.w}; }

TEST(MathQuat, AlgebraProductInverseNormalize) {
    const Quat i{1, 0, 0, 0};
    const Quat j{0, 1, 0, 0};
    const Quat k{0, 0, 1, 0};
    const Quat one = Quat::identity();
    struct MulCase {
        Quat a, b, expected;
    };
    // The unit products fix the handedness of the algebra: i * j = k but j * i = -k. The last case
    // uses all the terms; its x is 4*5 + 1*8 + 2*7 - 3*6 = 24 and its w is 4*8 - 1*5 - 2*6 - 3*7 =
    // -6.
    const std::vector<MulCase> products = {
        {i, j, k},        {j, k, i},      {k, i, j},        {j, i, neg(k)},
        {k, j, neg(i)},   {i, k, neg(j)}, {i, i, neg(one)}, {j, j, neg(one)},
        {k, k, neg(one)}, {one, i, i},    {k, one, k},      {{1, 2, 3, 4}, {5, 6, 7, 8}, {24, 48, 48, -6}},
    };
    for (const auto& c : products) {
        // neg() leaves negative zeros in the expected values where a product may give positive
        // ones, so a difference of exactly 0 is accepted as well as equal bits.
        EXPECT_TRUE(bitwiseEqual(c.a * c.b, c.expected) || quatNear(c.a * c.b, c.expected, 0.0f))
            << str(c.a) << " * " << str(c.b) << " = " << str(c.a * c.b);
    }
    EXPECT_EQ(dot(Quat{1, 2, 3, 4}, Quat{5, 6, 7, 8}), 70.0f);

    struct InvCase {
        Quat q, expected;
    };
    // For {1, 2, 3, 4} the squared length is 1 + 4 + 9 + 16 = 30, so the conjugate is divided by
    // 30. For {0, 0, 0, 2} it is 4, and 2 / 4 = 0.5.
    const std::vector<InvCase> inverses = {
        {one, one},
        {{0, h, 0, h}, {0, -h, 0, h}},
        {{0, 0, 0, 2}, {0, 0, 0, 0.5f}},  // non-unit: conjugate / |q|^2
        {{0, 0, 2, 0}, {0, 0, -0.5f, 0}},
        {{1, 2, 3, 4}, {-1.0f / 30, -2.0f / 30, -3.0f / 30, 4.0f / 30}},
        {{0, 0, 0, 0}, one},  // documented: no inverse, identity
    };
    for (const auto& c : inverses) {
        EXPECT_TRUE(quatNear(inverse(c.q), c.expected, 1e-7f)) << str(c.q);
        // The zero quaternion is left out because its product with anything is zero and never the
        // identity. For the others the inverse has to work from both sides.
        if (dot(c.q, c.q) != 0.0f) {
            EXPECT_TRUE(quatNear(c.q * inverse(c.q), one, 1e-6f)) << str(c.q);
            EXPECT_TRUE(quatNear(inverse(c.q) * c.q, one, 1e-6f)) << str(c.q);
        }
    }

    struct NormCase {
        Quat q, expected;
    };
    // Zero and a length of 1e-8 are too short to give a direction and fall back to the identity.
    // Otherwise the length is divided out and the sign stays: {0, 3, 0, 4} has length 5, and a w
    // of -3 becomes -1, not 1.
    const std::vector<NormCase> norms = {
        {{0, 0, 0, 0}, one},
        {{1e-8f, 0, 0, 0}, one},
        {{0, 0, 0, -3}, {0, 0, 0, -1}},
        {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {{0, 3, 0, 4}, {0, 0.6f, 0, 0.8f}},
    };
    for (const auto& c : norms) EXPECT_TRUE(quatNear(normalized(c.q), c.expected, 1e-7f)) << str(c.q);

    // A quaternion and its negative count as the same rotation.
    EXPECT_TRUE(approxSameRotation({0, h, 0, h}, {0, -h, 0, -h}));
    EXPECT_TRUE(approxSameRotation({0, h, 0, h}, {0, h + 1e-6f, 0, h}));
    // sin(0.5 degrees) is 0.0087265. The default tolerance tells one degree apart, and the wider
    // 0.01 on the next line does not.
    EXPECT_FALSE(approxSameRotation(one, {0, 0.0087265f, 0, 0.9999619f}));  // 1 degree about up
    EXPECT_TRUE(approxSameRotation(one, {0, 0.0087265f, 0, 0.9999619f}, 0.01f));
    // Only y changes sign here, which makes it the opposite turn, -90 against +90, and not the
    // same one.
    EXPECT_FALSE(approxSameRotation({0, h, 0, h}, {0, -h, 0, h}));
}

TEST(MathQuat, AngleAxisAndRotatingVectors) {
    struct AxisCase {
        float degrees;
        Vec3 axis;
        Quat expected;
    };
    // The vector part is the unit axis times the sine of half the angle, and w is the cosine. For
    // 60 about forward that is sin 30 = 0.5 and cos 30 = 0.866; for 120 about {1, 1, 1} it is sin
    // 60 / sqrt 3 = 0.5 on each axis. A full turn gives w = cos 180 = -1, the negated identity,
    // and a zero axis gives the identity.
    const std::vector<AxisCase> axes = {
        {90, Vec3::up(), {0, h, 0, h}},
        {90, {0, 2, 0}, {0, h, 0, h}},  // axis normalised inside
        {-90, Vec3::up(), {0, -h, 0, h}},
        {180, Vec3::right(), {1, 0, 0, 0}},
        {60, Vec3::forward(), {0, 0, 0.5f, 0.8660254f}},
        {90, {1, 1, 0}, {0.5f, 0.5f, 0, h}},
        {120, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {30, Vec3::zero(), Quat::identity()},
        {0, Vec3::up(), Quat::identity()},
        {360, Vec3::up(), {0, 0, 0, -1}},
    };
    for (const auto& c : axes) {
        EXPECT_TRUE(quatNear(angleAxis(c.degrees, c.axis), c.expected, 1e-6f)) << c.degrees << " about " << str(c.axis);
    }

    struct RotCase {
        Quat q;
        Vec3 v, expected;
    };
    const Quat yaw90 = angleAxis(90, Vec3::up());
    const Quat pitch90 = angleAxis(90, Vec3::right());
    const Quat roll90 = angleAxis(90, Vec3::forward());
    // A third of a turn about the diagonal moves the axes round in a cycle: right to up, up to
    // forward, forward to right.
    const Quat cyc = angleAxis(120, {1, 1, 1});
    // Each quarter turn is tried on all three axes, its own included, which must stay put. For -90
    // about up, {2, 5, 0} keeps its height 5 and its 2 along right moves to forward, giving {0, 5,
    // 2}.
    const std::vector<RotCase> rotations = {
        {yaw90, Vec3::forward(), Vec3::right()},
        {yaw90, Vec3::right(), Vec3::back()},
        {yaw90, Vec3::up(), Vec3::up()},
        {pitch90, Vec3::up(), Vec3::forward()},
        {pitch90, Vec3::forward(), Vec3::down()},
        {pitch90, Vec3::right(), Vec3::right()},
        {roll90, Vec3::right(), Vec3::up()},
        {roll90, Vec3::up(), Vec3::left()},
        {cyc, Vec3::right(), Vec3::up()},
        {cyc, Vec3::up(), Vec3::forward()},
        {cyc, Vec3::forward(), Vec3::right()},
        {angleAxis(45, Vec3::up()), Vec3::forward(), {h, 0, h}},
        {angleAxis(180, Vec3::up()), {1, 2, 3}, {-1, 2, -3}},
        {angleAxis(-90, Vec3::up()), {2, 5, 0}, {0, 5, 2}},
        {Quat::identity(), {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : rotations) {
        EXPECT_TRUE(vecNear(c.q * c.v, c.expected)) << str(c.q) << " * " << str(c.v);
    }

    // "A followed by B (in A's local frame)" is A * B: yaw right 90, then pitch
    // 90 about the yawed right axis (which now points back).
    const Quat ab = yaw90 * pitch90;
    // With yaw (0, h, 0, h) and pitch (h, 0, 0, h) the terms are all h*h = 0.5. Only z is
    // negative, from -(yaw y * pitch x).
    EXPECT_TRUE(quatNear(ab, {0.5f, 0.5f, -0.5f, 0.5f}, 1e-6f));
    // Read from right to left on a vector: the pitch takes forward to down, and the yaw then
    // leaves down alone.
    EXPECT_TRUE(vecNear(ab * Vec3::forward(), Vec3::down()));
    EXPECT_TRUE(vecNear(ab * Vec3::up(), Vec3::right()));
    // The same rotation in fixed axes: yaw first, then 90 about back, which is where the yaw took
    // the right axis.
    EXPECT_TRUE(sameRotation(ab, angleAxis(90, Vec3::back()) * yaw90, 1e-6f));
    // The other order: pitch first, then yaw about the pitched up (now forward).
    const Quat ba = pitch90 * yaw90;
    // Here the yaw acts first and takes forward to right, the pitch axis, so the pitch no longer
    // moves it.
    EXPECT_TRUE(vecNear(ba * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(vecNear(ba * Vec3::up(), Vec3::forward()));
}

TEST(MathQuat, EulerCompositionOrder) {
    // fromEuler(x, y, z) = angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward):
    // z first, then x, then y, about the fixed axes. Each case is worked by hand.
    struct Case {
        Vec3 euler, v, expected;
    };
    // With {90, 90, 90}, right goes to up by z, up to forward by x, and forward to right by y,
    // ending where it began. With {-45, 90, 0}, forward first rises to {0, h, h}, then the yaw
    // swings its forward part to the right, giving {h, h, 0}. 450 is 90 plus a full turn.
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},
        {{0, -90, 0}, Vec3::forward(), Vec3::left()},
        {{0, 180, 0}, Vec3::right(), Vec3::left()},
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},  // +x pitches the nose down
        {{90, 0, 0}, Vec3::up(), Vec3::forward()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},  // +z rolls right to up
        {{0, 0, 90}, Vec3::up(), Vec3::left()},
        // Order-revealing pairs (the wrong order gives the value in the comment).
        {{90, 90, 0}, Vec3::forward(), Vec3::down()},
        {{90, 90, 0}, Vec3::up(), Vec3::right()},       // x then y; y then x gives forward
        {{0, 90, 90}, Vec3::right(), Vec3::up()},       // z then y; y then z gives back
        {{90, 0, 90}, Vec3::right(), Vec3::forward()},  // z then x; x then z gives up
        {{90, 90, 90}, Vec3::right(), Vec3::right()},
        {{90, 90, 90}, Vec3::up(), Vec3::forward()},
        {{90, 90, 90}, Vec3::forward(), Vec3::down()},
        {{45, 0, 0}, Vec3::forward(), {0, -h, h}},
        {{0, 45, 0}, Vec3::forward(), {h, 0, h}},
        {{-45, 90, 0}, Vec3::forward(), {h, h, 0}},  // nose up 45, then yaw right
        {{0, 450, 0}, Vec3::forward(), Vec3::right()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(vecNear(fromEuler(c.euler) * c.v, c.expected))
            << "fromEuler" << str(c.euler) << " * " << str(c.v) << " = " << str(fromEuler(c.euler) * c.v);
        // The overload taking three floats must give the same bits as the one taking a vector.
        EXPECT_TRUE(bitwiseEqual(fromEuler(c.euler.x, c.euler.y, c.euler.z), fromEuler(c.euler)));
    }
    // This is the same value as yaw 90 * pitch 90 in the test above, here checked on the
    // components, so the sign counts too.
    EXPECT_TRUE(quatNear(fromEuler(90, 90, 0), {0.5f, 0.5f, -0.5f, 0.5f}, 1e-6f));
    EXPECT_TRUE(quatNear(fromEuler(0, 90, 0), {0, h, 0, h}, 1e-6f));
    // Equal bits also rule out a negative zero in the result.
    EXPECT_TRUE(bitwiseEqual(fromEuler(0, 0, 0), Quat::identity()));
}

TEST(MathQuat, ToEulerValuesRangeAndGimbal) {
    struct Case {
        Vec3 in, expected;
    };
    // Angles read back in [0, 360), so -10 returns as 350. At the poles one turn is shared by y
    // and z: {90, 30, 20} keeps 30 - 20 = 10 in y, {90, 0, 45} keeps -45 and reads 315, and {-90,
    // 30, 20} keeps 30 + 20 = 50. In {-100, 30, 0} the pitch becomes -80, read as 280, with half a
    // turn added to both y and z.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{370, 380, 390}, {10, 20, 30}},
        {{-370, -380, -390}, {350, 340, 330}},
        {{720, -360, 360}, {0, 0, 0}},
        {{0, 359.99f, 0}, {0, 359.99f, 0}},
        {{0, 0, -90}, {0, 0, 270}},
        {{0, 180, 0}, {0, 180, 0}},
        // Pitch beyond 90 reads back within [-90, 90]: Rx(100) = Ry(180) Rx(80) Rz(180).
        {{100, 0, 0}, {80, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{-100, 30, 0}, {280, 210, 180}},
        // Gimbal: x = 90 leaves only y - z defined, x = -90 only y + z; all of it goes to y.
        {{90, 0, 0}, {90, 0, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{90, 0, 45}, {90, 315, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{270, 0, 0}, {270, 0, 0}},
        {{-90, -10, -20}, {270, 330, 0}},
        {{450, 100, 0}, {90, 100, 0}},
    };
    for (const auto& c : cases) {
        const Vec3 e = toEuler(fromEuler(c.in));
        EXPECT_TRUE(vecNear(e, c.expected, 2e-4f)) << "toEuler(fromEuler" << str(c.in) << ")";
    }

    // Near-zero negative results come back as +0, never 360 or -0.
    struct ZeroCase {
        Quat q;
        const char* what;
    };
    // Floats just below 360 are about 3e-5 apart, so adding 360 to -1e-5 would round to 360 itself
    // and leave the range. The negated, zero and longer quaternions must also read as no rotation.
    const std::vector<ZeroCase> zeros = {
        {fromEuler(0, -1e-5f, 0), "y = -1e-5"},
        {fromEuler(-1e-5f, 0, 0), "x = -1e-5"},
        {fromEuler(0, 0, -1e-5f), "z = -1e-5"},
        {fromEuler(-1e-6f, -1e-6f, -1e-6f), "all -1e-6"},
        {fromEuler(360, -360, 720), "multiples of 360"},
        {Quat::identity(), "identity"},
        {Quat{-0.0f, -0.0f, -0.0f, 1.0f}, "negative zeros"},
        {Quat{0, 0, 0, -1}, "negated identity"},
        {Quat{0, 0, 0, 0}, "zero quaternion"},
        {Quat{0, 0, 0, 5}, "non-unit identity"},
    };
    for (const auto& c : zeros) {
        const Vec3 e = toEuler(c.q);
        // An ordinary comparison takes -0 and +0 as equal, so the bits are compared.
        EXPECT_TRUE(bitwiseEqual(e, Vec3{0.0f, 0.0f, 0.0f})) << c.what << ": " << str(e);
    }
    // This is 90 about up with length 2 * sqrt 2, so the angle must not depend on the length.
    EXPECT_TRUE(vecNear(toEuler(Quat{0, 2, 0, 2}), {0, 90, 0}, 1e-4f));  // non-unit input
}

TEST(MathQuat, ToEulerRoundTripGrid) {
    // The angles cover the quadrants, more than a full turn either way, and values packed around
    // 90 and just below 0 and 360, where the gimbal case and the wrapping take over.
    const std::vector<float> angles = {-450,     -270, -180,     -135, -90, -45, -0.001f, 0,        15,  45, 89.9f,
                                       89.9999f, 90,   90.0001f, 135,  180, 225, 270,     359.999f, 405, 725};
    int checked = 0;
    for (float x : angles) {
        for (float y : angles) {
            for (float z : angles) {
                const Quat q = fromEuler(x, y, z);
                const Vec3 e = toEuler(q);
                for (float v : {e.x, e.y, e.z}) {
                    ASSERT_GE(v, 0.0f) << str(Vec3{x, y, z}) << " -> " << str(e);
                    ASSERT_LT(v, 360.0f) << str(Vec3{x, y, z}) << " -> " << str(e);
                    // -0 passes the check for >= 0 above, so its sign bit is tested separately.
                    ASSERT_FALSE(std::signbit(v)) << str(Vec3{x, y, z}) << " -> " << str(e);
                }
                // Pitch lies in [-90, 90], which after wrapping means [0, 90] or [270, 360).
                ASSERT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << str(Vec3{x, y, z}) << " -> " << str(e);
                // The rotations are compared and not the angles, because different angles can mean
                // one rotation: {100, 0, 0} reads back as {80, 180, 180}.
                ASSERT_TRUE(sameRotation(fromEuler(e), q, 2e-5f)) << str(Vec3{x, y, z}) << " -> " << str(e);
                ++checked;
            }
        }
    }
    // 9261 combinations; the count shows that the loops really ran over the whole grid.
    EXPECT_EQ(checked, 21 * 21 * 21);

    // Arbitrary rotations that did not come from fromEuler.
    const std::vector<Vec3> axes = {{1, 2, 3}, {-3, 1, 0.5f}, {0, 1, 0}, {1, 0, 0}, {0.2f, -1, 0.1f}};
    for (const Vec3& axis : axes) {
        // 7.5 and its multiples here are exact in float, so the loop meets both ends, 193 angles
        // per axis.
        for (float deg = -720.0f; deg <= 720.0f; deg += 7.5f) {
            const Quat q = angleAxis(deg, axis);
            EXPECT_TRUE(sameRotation(fromEuler(toEuler(q)), q, 2e-5f)) << deg << " about " << str(axis);
        }
    }
}

TEST(MathQuat, LookRotation) {
    struct Case {
        Vec3 forward, hint, expForward, expUp, expRight;
    };
    // Up is the hint minus its part along forward, normalised. For forward {1, 1, 0} and hint up
    // that leaves {-0.5, 0.5, 0}, so {-h, h, 0}. For {0, 3, 4} it is {0, 0.64, -0.48}, so {0, 0.8,
    // -0.6}. Neither the length of forward nor a slanted hint may change the result.
    const std::vector<Case> cases = {
        {Vec3::forward(), Vec3::up(), Vec3::forward(), Vec3::up(), Vec3::right()},
        {Vec3::right(), Vec3::up(), Vec3::right(), Vec3::up(), Vec3::back()},
        {Vec3::back(), Vec3::up(), Vec3::back(), Vec3::up(), Vec3::left()},
        {Vec3::left(), Vec3::up(), Vec3::left(), Vec3::up(), Vec3::forward()},
        {{1, 1, 0}, Vec3::up(), {h, h, 0}, {-h, h, 0}, Vec3::back()},
        {{0, 3, 4}, Vec3::up(), {0, 0.6f, 0.8f}, {0, 0.8f, -0.6f}, Vec3::right()},
        {{0, 0, 5}, Vec3::up(), Vec3::forward(), Vec3::up(), Vec3::right()},
        {Vec3::forward(), Vec3::right(), Vec3::forward(), Vec3::right(), Vec3::down()},  // roll
        {Vec3::forward(), {0, 1, 1}, Vec3::forward(), Vec3::up(), Vec3::right()},        // hint not orthogonal
        {Vec3::forward(), {0, 2, -6}, Vec3::forward(), Vec3::up(), Vec3::right()},
        {Vec3::forward(), {0, -1, 0}, Vec3::forward(), Vec3::down(), Vec3::left()},
        // Forward parallel to the hint: the smallest turn from identity.
        {Vec3::up(), Vec3::up(), Vec3::up(), Vec3::back(), Vec3::right()},
        {Vec3::down(), Vec3::up(), Vec3::down(), Vec3::forward(), Vec3::right()},
        {{0, 7, 0}, {0, -2, 0}, Vec3::up(), Vec3::back(), Vec3::right()},
        {Vec3::right(), Vec3::right(), Vec3::right(), Vec3::up(), Vec3::back()},
        {Vec3::back(), Vec3::forward(), Vec3::back(), Vec3::up(), Vec3::left()},
        // Zero hint: same fallback.
        {Vec3::right(), Vec3::zero(), Vec3::right(), Vec3::up(), Vec3::back()},
        // Zero forward: identity.
        {Vec3::zero(), Vec3::up(), Vec3::forward(), Vec3::up(), Vec3::right()},
        {Vec3::zero(), Vec3::right(), Vec3::forward(), Vec3::up(), Vec3::right()},
    };
    for (const auto& c : cases) {
        const Quat q = lookRotation(c.forward, c.hint);
        const auto where = "lookRotation(" + str(c.forward) + ", " + str(c.hint) + ") = " + str(q);
        // The inputs are not of unit length, but the result must be.
        EXPECT_NEAR(dot(q, q), 1.0f, 1e-6f) << where;
        // Forward and up together fix the orientation; the check on right also catches a mirrored
        // frame.
        EXPECT_TRUE(vecNear(q * Vec3::forward(), c.expForward)) << where;
        EXPECT_TRUE(vecNear(q * Vec3::up(), c.expUp)) << where;
        EXPECT_TRUE(vecNear(q * Vec3::right(), c.expRight)) << where;
    }
    // The hint is left out here and below, so these lines also cover its default.
    EXPECT_TRUE(bitwiseEqual(lookRotation(Vec3::zero()), Quat::identity()));
    EXPECT_TRUE(sameRotation(lookRotation(Vec3::forward()), Quat::identity()));
    EXPECT_TRUE(sameRotation(lookRotation(Vec3::right()), {0, h, 0, h}));
    EXPECT_TRUE(sameRotation(lookRotation(Vec3::back()), {0, 1, 0, 0}));
    // Looking up is -90 about right, since a positive pitch turns the nose down.
    EXPECT_TRUE(sameRotation(lookRotation(Vec3::up()), {-h, 0, 0, h}));
    EXPECT_TRUE(sameRotation(lookRotation(Vec3::down()), {h, 0, 0, h}));

    // Properties over a grid: forward axis exact, up axis the hint's part
    // perpendicular to forward.
    const std::vector<Vec3> dirs = {{1, 2, 3},           {-4, 0.5f, 1}, {0, -1, 0.001f},
                                    {0.3f, 0.3f, -0.9f}, {5, 0, 0},     {0, 0, -2}};
    // Pairing the list with itself also puts parallel forward and hint on the diagonal, where the
    // forward axis must still be right.
    for (const Vec3& f : dirs) {
        for (const Vec3& hint : dirs) {
            const Quat q = lookRotation(f, hint);
            const Vec3 nf = normalized(f);
            ASSERT_TRUE(vecNear(q * Vec3::forward(), nf, 2e-6f)) << str(f) << " / " << str(hint);
            const Vec3 expectedUp = normalized(projectOnPlane(hint, nf));
            // For parallel pairs the projection is zero or mere rounding noise, and the up axis
            // comes from the fallback, so only the forward axis is checked for them.
            if (expectedUp != Vec3::zero() && angleBetween(f, hint) > 0.01f && angleBetween(f, hint) < 179.99f) {
                ASSERT_TRUE(vecNear(q * Vec3::up(), expectedUp, 2e-5f)) << str(f) << " / " << str(hint);
            }
        }
    }
}

TEST(MathQuat, InterpolationClampingAndShortestPath) {
    const Quat a = Quat::identity();
    const Quat b = angleAxis(90, Vec3::up());  // (0, h, 0, h)
    struct Case {
        float t;
        Quat slerp, nlerp;
    };
    // The two agree at the ends and in the middle. At t = 0.25 slerp turns exactly 22.5 degrees, y
    // = sin 11.25 = 0.195, while nlerp normalises the straight blend {0, 0.177, 0, 0.927} to y =
    // 0.187, only about 21.6 degrees.
    const std::vector<Case> cases = {
        {0.0f, a, a},
        {1.0f, b, b},
        {0.5f, {0, 0.38268343f, 0, 0.92387953f}, {0, 0.38268343f, 0, 0.92387953f}},
        {0.25f, {0, 0.19509032f, 0, 0.98078528f}, {0, 0.18736555f, 0, 0.98229026f}},
        {-1.0f, a, a},  // t clamped
        {-0.01f, a, a},
        {2.0f, b, b},
        {1.01f, b, b},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(quatNear(slerp(a, b, c.t), c.slerp, 1e-6f)) << "slerp t=" << c.t;
        EXPECT_TRUE(quatNear(nlerp(a, b, c.t), c.nlerp, 1e-6f)) << "nlerp t=" << c.t;
        // Shortest path: -b is the same rotation, the result must not change.
        EXPECT_TRUE(sameRotation(slerp(a, neg(b), c.t), c.slerp, 1e-6f)) << "slerp(-b) t=" << c.t;
        EXPECT_TRUE(sameRotation(nlerp(a, neg(b), c.t), c.nlerp, 1e-6f)) << "nlerp(-b) t=" << c.t;
    }
    // 170 and -170 degrees about up are 20 degrees apart through 180.
    const Quat p = angleAxis(170, Vec3::up());
    const Quat m = angleAxis(-170, Vec3::up());
    EXPECT_TRUE(sameRotation(slerp(p, m, 0.5f), {0, 1, 0, 0}, 1e-6f));
    EXPECT_TRUE(sameRotation(nlerp(p, m, 0.5f), {0, 1, 0, 0}, 1e-6f));
    // A quarter of the 20 degrees is 5, so 175. Going the long way, through 0, would end far from
    // it.
    EXPECT_TRUE(sameRotation(slerp(p, m, 0.25f), angleAxis(175, Vec3::up()), 1e-6f));
    // Nearly equal rotations (the nlerp fallback inside slerp).
    EXPECT_TRUE(sameRotation(slerp(a, angleAxis(1, Vec3::up()), 0.5f), {0, 0.0043633f, 0, 0.9999905f}, 1e-6f));
    // Without the clamp t = 2 carries on past b to twice its 90 degrees.
    EXPECT_TRUE(sameRotation(slerpUnclamped(a, b, 2.0f), {0, 1, 0, 0}, 1e-6f));  // 180 about up

    struct AngleCase {
        Quat a, b;
        float degrees;
    };
    // Sign and length must not matter. For the 0.01 degree case the cosine of the half angle
    // differs from 1 by about 4e-9, which float cannot hold, so an arccosine of the plain dot
    // product would give 0.
    const std::vector<AngleCase> angles = {
        {a, b, 90},
        {b, a, 90},
        {b, neg(b), 0},
        {p, m, 20},
        {a, {1, 0, 0, 0}, 180},
        {fromEuler(0, 30, 0), fromEuler(0, 75, 0), 45},
        {a, angleAxis(0.01f, Vec3::up()), 0.01f},
        {a, a, 0},
        {{0, 0, 0, 3}, {0, 2, 0, 2}, 90},  // non-unit inputs
    };
    for (const auto& c : angles) {
        EXPECT_NEAR(angleBetween(c.a, c.b), c.degrees, 1e-4f) << str(c.a) << " vs " << str(c.b);
    }

    // rotateTowards: by at most maxDegrees, then exactly `to`.
    EXPECT_TRUE(quatNear(rotateTowards(a, b, 30), {0, 0.25881905f, 0, 0.96592583f}, 1e-6f));
    // The target is given with its other sign, yet the step still goes 30 degrees the short way.
    EXPECT_TRUE(sameRotation(rotateTowards(a, neg(b), 30), {0, 0.25881905f, 0, 0.96592583f}, 1e-6f));
    // When the step reaches the target, the target itself comes back bit for bit, so callers can
    // compare for equality to see that they have arrived.
    EXPECT_TRUE(bitwiseEqual(rotateTowards(a, b, 90), b));
    EXPECT_TRUE(bitwiseEqual(rotateTowards(a, b, 100), b));
    EXPECT_TRUE(bitwiseEqual(rotateTowards(b, b, 10), b));
    {
        const Quat from = fromEuler(10, 20, 30);
        const Quat to = neg(fromEuler(-40, 100, 5));  // also checks the sign of `to` is kept
        // A limit equal to the distance already counts as reaching it, though both numbers come
        // from rounded arithmetic.
        EXPECT_TRUE(bitwiseEqual(rotateTowards(from, to, angleBetween(from, to)), to));
    }
    EXPECT_TRUE(sameRotation(rotateTowards(a, b, 0), a, 1e-6f));
    // A negative limit turns away from the target: 90 goes to 120 when the target is 0.
    EXPECT_TRUE(sameRotation(rotateTowards(b, a, -30), angleAxis(120, Vec3::up()), 1e-6f));  // away
    // 170 + 30 would be 200, which is nearer to the target again by the other side, so it stops at
    // 180.
    EXPECT_TRUE(sameRotation(rotateTowards(p, a, -30), {0, 1, 0, 0}, 1e-6f));                // stops at 180 away
    Quat r = a;
    const Quat goal = fromEuler(30, 200, -10);
    int steps = 0;
    // Two rotations are at most 180 degrees apart, so steps of 10 need about 18 rounds. The cap of
    // 100 ends the loop if it never lands on the goal exactly.
    while (!bitwiseEqual(r, goal) && steps < 100) {
        r = rotateTowards(r, goal, 10);
        ++steps;
    }
    EXPECT_TRUE(bitwiseEqual(r, goal));
}

TEST(MathQuat, FromToRotation) {
    struct Case {
        Vec3 from, to;
        Quat expected;
    };
    // For {1, 1, 0} to {0, 1, 1} the cosine is 1 / 2, so 60 degrees about {1, -1, 1}: sin 30 /
    // sqrt 3 = 0.2887 for each axis and w = cos 30 = 0.866.
    const std::vector<Case> cases = {
        {Vec3::forward(), Vec3::right(), {0, h, 0, h}},
        {Vec3::up(), Vec3::forward(), {h, 0, 0, h}},
        {Vec3::right(), Vec3::up(), {0, 0, h, h}},
        {{0, 0, 2}, {3, 0, 0}, {0, h, 0, h}},                                          // lengths do not matter
        {{1, 1, 0}, {0, 1, 1}, {0.28867513f, -0.28867513f, 0.28867513f, 0.8660254f}},  // 60 degrees
        {Vec3::forward(), Vec3::forward(), Quat::identity()},
        {{2, 3, 4}, {4, 6, 8}, Quat::identity()},
        // Opposite: half turn about the perpendicular axis nearest up, else right.
        {Vec3::forward(), Vec3::back(), {0, 1, 0, 0}},
        {Vec3::right(), Vec3::left(), {0, 1, 0, 0}},
        {Vec3::up(), Vec3::down(), {1, 0, 0, 0}},
        {Vec3::down(), Vec3::up(), {1, 0, 0, 0}},
        // Zero input: identity.
        {Vec3::zero(), Vec3::up(), Quat::identity()},
        {Vec3::up(), Vec3::zero(), Quat::identity()},
    };
    for (const auto& c : cases) {
        const Quat q = fromToRotation(c.from, c.to);
        // Either sign is accepted, since for a half turn both name the same rotation equally well.
        EXPECT_TRUE(sameRotation(q, c.expected, 1e-6f))
            << "fromToRotation(" << str(c.from) << ", " << str(c.to) << ") = " << str(q);
        // Checks the mapping itself besides the stored quaternion. A zero vector has no direction
        // to map, so those cases are left out.
        if (c.from != Vec3::zero() && c.to != Vec3::zero()) {
            EXPECT_TRUE(vecNear(q * normalized(c.from), normalized(c.to))) << str(c.from) << " -> " << str(c.to);
        }
    }
    // Nearly opposite directions still map exactly one onto the other.
    const Vec3 from{0, 0, 1};
    // The two are about 0.006 degrees short of opposite, where their cross product is tiny and a
    // half turn about up would miss the target by more than the tolerance.
    const Vec3 to = normalized(Vec3{1e-4f, 0, -1});
    EXPECT_TRUE(vecNear(fromToRotation(from, to) * from, to, 1e-6f));
}

}  // namespace
}  // namespace outrigger::testing
