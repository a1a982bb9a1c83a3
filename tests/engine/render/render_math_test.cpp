// The drawing matrices in this left-handed frame: where the camera's
// projection puts points, that the view undoes the camera's pose, and that
// normals stay perpendicular to surfaces under uneven scale, and the display
// curve the shaders share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/render_math.hpp"
#include "engine/render/shaders.hpp"

namespace outrigger::testing {
namespace {

TEST(RenderMath, PerspectiveMapsTheNearAndFarPlanesAndTheEdgesOfTheView) {
    const Mat4 p = Mat4::perspective(90.0f, 2.0f, 0.5f, 100.0f);
    struct Case {
        Vec3 view, clip;
    };
    const Case cases[] = {
        {{0, 0, 0.5f}, {0, 0, -1}},     // near plane
        {{0, 0, 100.0f}, {0, 0, 1}},    // far plane
        {{0, 10, 10}, {0, 1, 0.9095f}}, // top edge at 45 degrees up
        {{20, 0, 10}, {1, 0, 0.9095f}}, // right edge, twice as wide
        {{-20, -10, 10}, {-1, -1, 0.9095f}},
    };
    for (const Case& c : cases) EXPECT_TRUE(approxEqual(projectPoint(p, c.view), c.clip, 1e-3f)) << c.view.x;
}

TEST(RenderMath, TheViewPutsWhatTheCameraLooksAtStraightAhead) {
    const Vec3 eye{-15, 11, -19}, target{0, 1, 0};
    const Mat4 view = Mat4::view(eye, lookRotation(target - eye));
    const Vec3 ahead = transformPoint(view, target);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.z, distance(eye, target), 1e-3f);
    // A point to the camera's right is at +x in view space, one above it at +y.
    const Quat turned = fromEuler(0, 90, 0);  // looking along +x: its right is -z
    const Mat4 sideways = Mat4::view(Vec3::zero(), turned);
    EXPECT_TRUE(approxEqual(transformPoint(sideways, {0, 0, -1}), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(approxEqual(transformPoint(sideways, {0, 1, 0}), {0, 1, 0}, 1e-5f));
}

TEST(RenderMath, TrsInverseAndNormalsUnderUnevenScale) {
    const Mat4 m = Mat4::trs({1, 2, 3}, fromEuler(30, 40, 50), {2, 0.5f, 3});
    const Mat4 identity = m * inverse(m);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(identity.m[static_cast<std::size_t>(i)], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f);
    // A surface spanned by two directions keeps its normal perpendicular to both once transformed.
    const Vec3 along1 = normalized(Vec3{1, 1, 0}), along2 = Vec3::forward();
    const Vec3 normal = cross(along1, along2);
    const auto n = normalMatrix(m);
    const Vec3 turnedNormal{n[0] * normal.x + n[3] * normal.y + n[6] * normal.z,
                            n[1] * normal.x + n[4] * normal.y + n[7] * normal.z,
                            n[2] * normal.x + n[5] * normal.y + n[8] * normal.z};
    EXPECT_NEAR(dot(turnedNormal, transformDirection(m, along1)), 0.0f, 1e-4f);
    EXPECT_NEAR(dot(turnedNormal, transformDirection(m, along2)), 0.0f, 1e-4f);
    EXPECT_GT(dot(turnedNormal, transformDirection(m, normal)), 0.0f) << "still on the outside";
    // A mirrored frame flips the winding but not the outside.
    const Mat4 mirrored = Mat4::trs({}, Quat::identity(), {-1, 1, 1});
    EXPECT_LT(determinant3x3(mirrored), 0.0f);
    EXPECT_GT(normalMatrix(mirrored)[0] * -1.0f, 0.0f) << "an outward -x normal becomes an outward +x one";
}

TEST(RenderMath, SrgbDecoding) {
    EXPECT_FLOAT_EQ(srgbToLinear(0), 0.0f);
    EXPECT_FLOAT_EQ(srgbToLinear(255), 1.0f);
    EXPECT_NEAR(srgbToLinear(128), 0.2158f, 1e-4f);
    EXPECT_NEAR(srgbToLinear(10), 10.0f / 255.0f / 12.92f, 1e-6f);  // the straight part near black
}

TEST(RenderMath, TheDisplayCurveKeepsWithinHalfALevelOfThePowerItStandsFor) {
    // The filmic curve then the 1/2.2 power, as pow would give them.
    auto reference = [](double x) {
        const double mapped = std::clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
        return std::pow(mapped, 1.0 / 2.2);
    };
    double worst = 0.0;
    for (int i = 0; i <= 20000; ++i) {
        const double x = 16.0 * std::pow(i / 20000.0, 3.0);  // dense in the darks
        worst = std::max(worst, std::fabs(displayCurve(static_cast<float>(x)) - reference(x)));
    }
    EXPECT_LT(worst * 255.0, 0.5);
    EXPECT_FLOAT_EQ(displayCurve(0.0f), 0.0f);
    EXPECT_NEAR(displayCurve(1000.0f), 1.0f, 1e-6f) << "white stays white";
    EXPECT_FLOAT_EQ(displayCurve(-1.0f), 0.0f);
    // The shaders work it out with the same numbers.
    const std::string lit = shaders::kLitFragment;
    for (const char* number : {"1.3645889", "3.3681182", "3.7327071"})
        EXPECT_NE(lit.find(number), std::string::npos) << number;
}

}  // namespace
}  // namespace outrigger::testing
