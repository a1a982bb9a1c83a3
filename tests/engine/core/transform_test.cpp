// Transforms against hand-computed values. Frame: x right, y up, z forward
// (left-handed). Euler (x, y, z) turns about z first, then x, then y, about the
// parent's axes: +y yaws the nose to the right, +x pitches it down, +z rolls the
// top to the left.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/core_test_world.hpp"

namespace outrigger::testing {
namespace {

constexpr float h = 0.70710678f;  // sin and cos of 45 degrees

const Vec3 kRight{1, 0, 0}, kLeft{-1, 0, 0}, kUp{0, 1, 0}, kDown{0, -1, 0}, kForward{0, 0, 1}, kBack{0, 0, -1};

class TransformTest : public CoreWorldTest {
protected:
    Transform& node(const std::string& name, Vec3 position = {}, Vec3 euler = {}, Vec3 scale = Vec3::one(),
                    Transform* parent = nullptr) {
        SceneObject& made = object(name, parent ? &parent->sceneObject() : nullptr);
        Transform& transform = made.transform();
        transform.setLocalPosition(position);
        transform.setLocalEulerAngles(euler);
        transform.setLocalScale(scale);
        return transform;
    }
};

// Euler angles agree up to whole turns (0 and 359.9999 are the same angle).
::testing::AssertionResult sameAngles(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    auto close = [tolerance](float a, float b) {
        const float difference = std::fmod(std::fabs(a - b), 360.0f);
        return difference <= tolerance || 360.0f - difference <= tolerance;
    };
    if (close(actual.x, expected.x) && close(actual.y, expected.y) && close(actual.z, expected.z))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << str(actual) << ", expected " << str(expected);
}

::testing::AssertionResult eachInFullTurn(Vec3 angles) {
    for (float angle : {angles.x, angles.y, angles.z})
        if (!(angle >= 0.0f && angle < 360.0f))
            return ::testing::AssertionFailure() << str(angles) << " has an angle outside [0, 360)";
    return ::testing::AssertionSuccess();
}

TEST_F(TransformTest, EulerAnglesTurnZThenXThenYAboutTheParentAxes) {
    struct Case {
        Vec3 euler;
        Vec3 forward, up, right;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, kForward, kUp, kRight},
        {{0, 90, 0}, kRight, kUp, kBack},
        {{0, -90, 0}, kLeft, kUp, kForward},
        {{0, 180, 0}, kBack, kUp, kLeft},
        {{90, 0, 0}, kDown, kForward, kRight},
        {{0, 0, 90}, kForward, kLeft, kUp},
        {{0, 45, 0}, {h, 0, h}, kUp, {h, 0, -h}},
        // Two turns: the order shows. Pitch then yaw: the nose points down, the top to the right.
        {{90, 90, 0}, kDown, kRight, kBack},
        // Roll then yaw: the top goes left, then the yaw turns it forward.
        {{0, 90, 90}, kRight, kForward, kUp},
        // Roll then pitch.
        {{90, 0, 90}, kDown, kLeft, kForward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("euler " + str(c.euler));
        Transform& t = node("Body", {}, c.euler);
        EXPECT_TRUE(near(t.forward(), c.forward));
        EXPECT_TRUE(near(t.up(), c.up));
        EXPECT_TRUE(near(t.right(), c.right));
        EXPECT_TRUE(near(t.rotation() * kForward, c.forward));
        // The three axes stay a left-handed frame: right = up x forward.
        EXPECT_TRUE(near(cross(t.up(), t.forward()), t.right()));
    }
}

TEST_F(TransformTest, EulerAnglesReadBackEachInAFullTurn) {
    struct Case {
        Vec3 written, readBack;
    };
    const std::vector<Case> cases = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{360, 720, -360}, {0, 0, 0}},
        {{-10, 370, 725}, {350, 10, 5}},
        // A pitch past the vertical reads back as the same rotation with the pitch inside [-90, 90].
        {{100, 0, 0}, {80, 180, 180}},
        {{0, 0, -0.0f}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("written " + str(c.written));
        Transform& t = node("Body");
        t.setLocalEulerAngles(c.written);
        EXPECT_TRUE(sameAngles(t.localEulerAngles(), c.readBack));
        EXPECT_TRUE(eachInFullTurn(t.localEulerAngles()));
        EXPECT_TRUE(sameAngles(t.eulerAngles(), c.readBack));  // a root: world and local agree
        EXPECT_TRUE(eachInFullTurn(t.eulerAngles()));

        t.setLocalEulerAngles({});
        t.setEulerAngles(c.written);
        EXPECT_TRUE(sameAngles(t.eulerAngles(), c.readBack));
    }
}

TEST_F(TransformTest, LocalRotationIsKeptAsAUnitQuaternion) {
    Transform& t = node("Body");
    t.setLocalRotation({0, 0, 0, 2});
    EXPECT_EQ(t.localRotation(), Quat::identity());
    t.setLocalRotation({0, 2, 0, 2});
    EXPECT_TRUE(near(t.forward(), kRight));
    const Quat q = t.localRotation();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
}

TEST_F(TransformTest, ChildWorldValuesComposeThroughItsParents) {
    struct Case {
        const char* name;
        Vec3 parentPosition, parentEuler, parentScale;
        Vec3 childPosition, childEuler;
        Vec3 worldPosition, worldForward, worldEuler;
    };
    const std::vector<Case> cases = {
        {"moved", {10, 0, 0}, {}, Vec3::one(), {0, 1, 0}, {}, {10, 1, 0}, kForward, {0, 0, 0}},
        {"yawed and scaled", {10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {0, 90, 0}, {12, 0, 0}, kBack, {0, 180, 0}},
        {"pitched", {0, 5, 0}, {90, 0, 0}, Vec3::one(), {0, 0, 3}, {}, {0, 2, 0}, kDown, {90, 0, 0}},
        {"yaws add up", {}, {0, 300, 0}, Vec3::one(), {}, {0, 100, 0}, {}, {0.6427876f, 0, 0.7660444f}, {0, 40, 0}},
        {"unequal scale", {}, {}, {2, 1, 3}, {1, 1, 1}, {}, {2, 1, 3}, kForward, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = node("Parent", c.parentPosition, c.parentEuler, c.parentScale);
        Transform& child = node("Child", c.childPosition, c.childEuler, Vec3::one(), &parent);
        EXPECT_TRUE(near(child.position(), c.worldPosition, 1e-4f));
        EXPECT_TRUE(near(child.forward(), c.worldForward));
        EXPECT_TRUE(sameAngles(child.eulerAngles(), c.worldEuler));
        EXPECT_TRUE(sameAngles(child.localEulerAngles(), c.childEuler));
        EXPECT_TRUE(near(child.localPosition(), c.childPosition));  // local values stay as set
    }
}

TEST_F(TransformTest, GrandchildComposesThreeLevels) {
    Transform& root = node("Root", {0, 0, 10}, {0, 90, 0});
    Transform& middle = node("Middle", {0, 0, 5}, {0, 90, 0}, Vec3::one(), &root);
    Transform& leaf = node("Leaf", {1, 0, 0}, {}, {1, 1, 1}, &middle);
    EXPECT_TRUE(near(middle.position(), {5, 0, 10}, 1e-4f));
    EXPECT_TRUE(near(leaf.position(), {4, 0, 10}, 1e-4f));
    EXPECT_TRUE(near(leaf.forward(), kBack));
    EXPECT_TRUE(sameAngles(leaf.eulerAngles(), {0, 180, 0}));
    EXPECT_EQ(leaf.parent(), &middle);
    EXPECT_EQ(root.parent(), nullptr);
}

TEST_F(TransformTest, SettingWorldValuesOnAChildWorksBackToItsLocalValues) {
    Transform& parent = node("Parent", {10, 0, 0}, {0, 90, 0}, {2, 2, 2});
    Transform& child = node("Child", {}, {}, Vec3::one(), &parent);

    child.setPosition({10, 0, -2});
    EXPECT_TRUE(near(child.localPosition(), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(near(child.position(), {10, 0, -2}, 1e-5f));

    child.setRotation(Quat::identity());
    EXPECT_TRUE(sameAngles(child.localEulerAngles(), {0, 270, 0}));
    EXPECT_TRUE(near(child.forward(), kForward));

    child.setEulerAngles({0, 45, 0});
    EXPECT_TRUE(sameAngles(child.localEulerAngles(), {0, 315, 0}));
    EXPECT_TRUE(sameAngles(child.eulerAngles(), {0, 45, 0}));
}

TEST_F(TransformTest, LossyScaleMultipliesScalesAlongParallelAxes) {
    Transform& parent = node("Parent", {}, {0, 180, 0}, {2, 3, 4});
    Transform& child = node("Child", {}, {}, {0.5f, 2, 1}, &parent);
    EXPECT_TRUE(near(parent.lossyScale(), {2, 3, 4}));
    // A half turn about y keeps every axis along a parent axis of the same name.
    EXPECT_TRUE(near(child.lossyScale(), {1, 6, 4}));
}

TEST_F(TransformTest, LossyScaleFollowsTheChildsOwnAxes) {
    // The child is turned a quarter about y, so its x axis lies along the
    // parent's z axis and its z axis along the parent's x axis.
    Transform& parent = node("Parent", {}, {}, {2, 1, 1});
    Transform& child = node("Child", {}, {0, 90, 0}, {1, 1, 3}, &parent);
    EXPECT_NEAR(length(child.transformVector(kRight)), 1.0f, 1e-5f);
    EXPECT_NEAR(length(child.transformVector(kForward)), 6.0f, 1e-5f);
    EXPECT_TRUE(near(child.lossyScale(), {1, 1, 6}, 1e-5f));
}

TEST_F(TransformTest, PointsDirectionsAndVectorsGoBetweenLocalAndWorld) {
    Transform& t = node("Body", {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
    struct Case {
        Vec3 local, worldPoint, worldDirection, worldVector;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, {3, 2, 3}, {1, 0, 0}, {2, 0, 0}},
        {{1, 0, 0}, {1, 2, 1}, {0, 0, -1}, {0, 0, -2}},
        {{0, 1, 0}, {1, 4, 3}, {0, 1, 0}, {0, 2, 0}},
        {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}},
        {{1, 1, 1}, {3, 4, 1}, {1, 1, -1}, {2, 2, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("local " + str(c.local));
        EXPECT_TRUE(near(t.transformPoint(c.local), c.worldPoint));
        EXPECT_TRUE(near(t.inverseTransformPoint(c.worldPoint), c.local));
        EXPECT_TRUE(near(t.transformDirection(c.local), c.worldDirection));  // no scale, no offset
        EXPECT_TRUE(near(t.inverseTransformDirection(c.worldDirection), c.local));
        EXPECT_TRUE(near(t.transformVector(c.local), c.worldVector));  // scale, no offset
        EXPECT_TRUE(near(t.inverseTransformVector(c.worldVector), c.local));
    }
}

TEST_F(TransformTest, ChildPointTransformsIncludeEveryParent) {
    Transform& parent = node("Parent", {10, 0, 0}, {0, 90, 0}, {1, 1, 2});
    Transform& child = node("Child", {0, 0, 1}, {90, 0, 0}, {3, 3, 3}, &parent);
    // The child's own origin, then one local step along its axes.
    EXPECT_TRUE(near(child.transformPoint({}), child.position()));
    EXPECT_TRUE(near(child.position(), {12, 0, 0}));
    // Child forward (pitched down) scaled by 3, then through the parent (scale along z does not touch y).
    EXPECT_TRUE(near(child.transformPoint({0, 0, 1}), {12, -3, 0}, 1e-4f));
    // Child up -> parent forward, scaled 3 then 2, then yawed to world right.
    EXPECT_TRUE(near(child.transformPoint({0, 1, 0}), {18, 0, 0}, 1e-4f));
    EXPECT_TRUE(near(child.inverseTransformPoint({18, 0, 0}), {0, 1, 0}, 1e-5f));
    EXPECT_TRUE(near(child.transformDirection({0, 1, 0}), kRight));
    EXPECT_TRUE(near(child.inverseTransformDirection(kRight), {0, 1, 0}));
}

TEST_F(TransformTest, RotateInWorldSpaceTurnsAboutTheWorldAxisNotTheLocalOne) {
    Transform& parent = node("Parent", {}, {0, 90, 0});

    Transform& aboutWorld = node("WorldTurn", {}, {}, Vec3::one(), &parent);
    aboutWorld.rotate(kRight, 90, Space::World);  // world x is the child's back axis here
    EXPECT_TRUE(near(aboutWorld.forward(), kRight));
    EXPECT_TRUE(near(aboutWorld.up(), kForward));

    Transform& self = node("SelfTurn", {}, {}, Vec3::one(), &parent);
    self.rotate(kRight, 90, Space::Self);  // its own x axis: the nose goes down
    EXPECT_TRUE(near(self.forward(), kDown));
    EXPECT_TRUE(near(self.up(), kRight));

    Transform& byEuler = node("EulerTurn", {}, {}, Vec3::one(), &parent);
    byEuler.rotate(Vec3{90, 0, 0}, Space::World);
    EXPECT_TRUE(near(byEuler.forward(), kRight));
    EXPECT_TRUE(near(byEuler.up(), kForward));

    Transform& root = node("Root");
    root.rotate(kUp, 90, Space::World);
    root.rotate(kUp, 45);
    EXPECT_TRUE(sameAngles(root.eulerAngles(), {0, 135, 0}));
}

TEST_F(TransformTest, RotateAroundAWorldPointMovesAndTurns) {
    struct Case {
        const char* name;
        Vec3 start, point, axis;
        float degrees;
        Vec3 position, forward, up;
    };
    const std::vector<Case> cases = {
        {"about the origin's vertical", {0, 0, 5}, {}, kUp, 90, {5, 0, 0}, kRight, kUp},
        {"about a point off the origin", {2, 0, 0}, {1, 0, 0}, kForward, 90, {1, 1, 0}, kForward, kLeft},
        {"backwards", {0, 0, 5}, {}, kUp, -90, {-5, 0, 0}, kLeft, kUp},
        {"a point on the axis stays put", {0, 3, 0}, {}, kUp, 90, {0, 3, 0}, kRight, kUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = node("Body", c.start);
        t.rotateAround(c.point, c.axis, c.degrees);
        EXPECT_TRUE(near(t.position(), c.position, 1e-5f));
        EXPECT_TRUE(near(t.forward(), c.forward));
        EXPECT_TRUE(near(t.up(), c.up));
    }

    // Under a turned parent, point and axis are still world values.
    Transform& parent = node("Parent", {10, 0, 0}, {0, 90, 0});
    Transform& child = node("Child", {0, 0, 1}, {}, Vec3::one(), &parent);
    ASSERT_TRUE(near(child.position(), {11, 0, 0}));
    child.rotateAround({10, 0, 0}, kUp, 90);
    EXPECT_TRUE(near(child.position(), {10, 0, -1}, 1e-5f));
    EXPECT_TRUE(near(child.forward(), kBack));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithUpNearTheHint) {
    struct Case {
        const char* name;
        Vec3 from, target, hint;
        Vec3 forward, up;
    };
    const std::vector<Case> cases = {
        {"to the right", {}, {10, 0, 0}, kUp, kRight, kUp},
        {"behind", {1, 1, 1}, {1, 1, -9}, kUp, kBack, kUp},
        {"up hint along x", {}, {0, 0, 10}, kRight, kForward, kRight},
        {"a slanted hint is squared up", {}, {0, 0, 10}, {0, 1, 1}, kForward, kUp},
        {"climbing", {}, {3, 4, 0}, kUp, {0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}},
        {"down hint turns it upside down", {}, {0, 0, 10}, kDown, kForward, kDown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = node("Eye", c.from);
        t.lookAt(c.target, c.hint);
        EXPECT_TRUE(near(t.forward(), c.forward));
        EXPECT_TRUE(near(t.up(), c.up));
        EXPECT_TRUE(near(t.right(), cross(c.up, c.forward)));
        EXPECT_TRUE(near(t.position(), c.from));  // turning does not move it
    }

    // The default hint is world up.
    Transform& plain = node("Plain");
    plain.lookAt({-4, 0, 0});
    EXPECT_TRUE(near(plain.forward(), kLeft));
    EXPECT_TRUE(near(plain.up(), kUp));
}

TEST_F(TransformTest, LookAtUnderATurnedParentAimsInWorldSpace) {
    Transform& parent = node("Parent", {}, {0, 90, 0});
    Transform& child = node("Child", {0, 0, 2}, {}, Vec3::one(), &parent);
    ASSERT_TRUE(near(child.position(), {2, 0, 0}));
    child.lookAt({2, 0, -5});
    EXPECT_TRUE(near(child.forward(), kBack));
    EXPECT_TRUE(sameAngles(child.localEulerAngles(), {0, 90, 0}));

    // Its own position is no direction: the rotation stays as it was.
    const Quat before = child.rotation();
    child.lookAt(child.position());
    EXPECT_TRUE(approxSameRotation(child.rotation(), before));
}

TEST_F(TransformTest, TranslateMovesAlongItsOwnAxesOrTheWorldAxes) {
    Transform& parent = node("Parent", {}, {0, 90, 0}, {2, 2, 2});
    Transform& child = node("Child", {}, {}, Vec3::one(), &parent);
    child.translate(kForward);  // its own forward is world right; metres are world metres
    EXPECT_TRUE(near(child.position(), {1, 0, 0}));
    child.translate(kForward, Space::World);
    EXPECT_TRUE(near(child.position(), {1, 0, 1}));
    EXPECT_TRUE(near(child.localPosition(), {-0.5f, 0, 0.5f}));
}

}  // namespace
}  // namespace outrigger::testing
