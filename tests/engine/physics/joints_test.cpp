// Configurable and fixed joints and constant forces on the Bullet world, as
// game code uses them: added, tuned and removed at run time, with bodies that
// come and go around them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/physics_test_world.hpp"
#include "shared/physics/constant_force.hpp"
#include "shared/physics/joints.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger::testing {
namespace {

using Motion = ConfigurableJointMotion;
// Used as the threshold that no load can exceed, so a case can test the force and the torque limit
// apart.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Degrees of the rotation q about a unit axis, signed by angleAxis's convention.
float degreesAbout(Quat q, Vec3 axis) {
    // A unit quaternion holds the sine of half the angle times the axis in x, y, z and the cosine
    // of it in w. For 30 degrees about y that is y = 0.259, w = 0.966, so atan2 gives 15 degrees
    // and the doubling 30. The axis must have unit length, and the result can reach past 180
    // degrees: the same rotation with all four signs flipped reads as -330.
    const float along = q.x * axis.x + q.y * axis.y + q.z * axis.z;
    return 2.0f * std::atan2(along, q.w) * 180.0f / 3.14159265f;
}

// True when any contact between the two bodies is being solved.
bool touching(PhysicsWorld& physics, const Rigidbody& a, const Rigidbody& b) {
    // Goes through Bullet's own manifolds, so the answer describes the last step that was run;
    // call it after a frame, not right after moving a body.
    btDispatcher& dispatcher = *physics.bullet().getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        // Bullet does not promise which of the two bodies comes first in a manifold, so both
        // orders count as the pair.
        const bool pair = (first == PhysicsAccess::body(a)->body.get() && second == PhysicsAccess::body(b)->body.get()) ||
                          (first == PhysicsAccess::body(b)->body.get() && second == PhysicsAccess::body(a)->body.get());
        // A manifold can outlive its contact points while the bounds of two bodies still overlap,
        // so its mere existence does not mean that they touch.
        if (pair && manifold->getNumContacts() > 0) return true;
    }
    return false;
}

// Every linear and angular axis locked; a case frees or limits what it needs.
void lockAll(ConfigurableJoint& joint) {
    // Overwrites all six motions, so a case must call this first and free or limit its axes
    // afterwards.
    joint.setXMotion(Motion::Locked);
    joint.setYMotion(Motion::Locked);
    joint.setZMotion(Motion::Locked);
    joint.setAngularXMotion(Motion::Locked);
    joint.setAngularYMotion(Motion::Locked);
    joint.setAngularZMotion(Motion::Locked);
}

// Holds the two set-ups that the cases share: a hook hanging under a beam, and a body held to the
// world. The helpers are public because the table cases call them on a separate Fresh object,
// which a test body could not do with protected members.
class JointTest : public PhysicsTest {
public:
    // A kinematic beam at 10 m and a 0.5 m box below it whose joint sits on
    // the box's top face, 2 m under the beam: x and z locked, y limited.
    struct Hanging {
        Rigidbody* boom;
        Rigidbody* hook;
        ConfigurableJoint* joint;
        Vec3 rest;  // where the anchor was when the joint was made
    };
    // Makes the hook exactly at its rest point, so the anchor's offset starts at zero and gravity
    // then takes it down to the limit. Only y may move; all turning is locked until a case frees
    // it. Fields can still be changed on the returned joint before the first frame.
    Hanging hang(float limit, float mass = 5.0f) {
        Rigidbody& boom = box("Boom", {0, 10, 0}, {1, 0.2f, 1});
        boom.isKinematic = true;
        Rigidbody& hook = box("Hook", {0, 7.75f, 0}, {0.5f, 0.5f, 0.5f}, mass);
        ConfigurableJoint& joint = hook.sceneObject().addComponent<ConfigurableJoint>();
        joint.connectedBody = &boom;
        joint.anchor = {0, 0.25f, 0};
        lockAll(joint);
        joint.setYMotion(Motion::Limited);
        joint.setLinearLimit(limit);
        // The hook's centre at 7.75 plus the anchor's 0.25 puts the rest point at y = 8, which is
        // -2 in the boom's frame.
        return {&boom, &hook, &joint, {0, 8.0f, 0}};
    }

    // A free-floating unit box held to the world at its centre, all axes locked.
    ConfigurableJoint& pinned(Rigidbody& body) {
        // Without gravity and angular drag, only the velocity that a case sets moves the body, so
        // the expected travel is plain speed times time. With no connected body given, the joint
        // holds to the world.
        body.useGravity = false;
        body.angularDrag = 0.0f;
        ConfigurableJoint& joint = body.sceneObject().addComponent<ConfigurableJoint>();
        lockAll(joint);
        return joint;
    }

    // Takes the anchor from the hook's frame to the world through the hook's present transform.
    // Subtracting h.rest gives the travel along each axis: with the hook's centre at y = 7.25 the
    // anchor is at 7.5, an offset of -0.5.
    static Vec3 anchorOf(const Hanging& h) { return h.hook->transform().transformPoint(h.joint->anchor); }

    // Counts every constraint in the Bullet world, not those of one joint. The cases use it to see
    // that a joint has exactly one, and that none stays behind when a joint is removed or remade.
    std::size_t constraints() { return static_cast<std::size_t>(physics().bullet().getNumConstraints()); }
};

// A world of its own for each case of a table.
struct Fresh : JointTest {
    // gtest leaves TestBody pure virtual, so this empty override is what lets a case create the
    // fixture as a local variable. gtest does not run SetUp or TearDown on such an object; its
    // world comes and goes with construction and destruction.
    void TestBody() override {}
};

// The hook falls from its rest point and must settle at the limit: with 0.8 the anchor ends at y =
// 7.2. A frame is 0.02 s, so the 150 frames give 3 s, while even the 2 m drop takes only about
// 0.64 s.
TEST_F(JointTest, ALimitedAxisKeepsTheBodyWithinTheLimitOfItsRestPoint) {
    struct Case {
        float limit;
        float expectedDrop;  // where it comes to rest below the rest point
    };
    // The limit is a distance, so the negative row must behave as zero and hold the anchor at the
    // rest point.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.8f, 0.8f}, {2.0f, 2.0f}, {-0.02f, 0.0f}};
    for (const Case& c : cases) {
        Fresh test;
        Hanging h = test.hang(c.limit);
        // The joint enters the Bullet world during a frame, so one is run before the push; the
        // velocity then meets a joint that already holds.
        test.frames(1);
        h.hook->setVelocity({2.0f, 0, 1.5f});  // locked axes take none of it
        float lowest = 0.0f;
        float sideways = 0.0f;
        for (int i = 0; i < 150; ++i) {
            test.frames(1);
            const Vec3 offset = anchorOf(h) - h.rest;
            lowest = std::min(lowest, offset.y);
            sideways = std::max({sideways, std::fabs(offset.x), std::fabs(offset.z)});
        }
        const Vec3 offset = anchorOf(h) - h.rest;
        EXPECT_NEAR(offset.y, -c.expectedDrop, 0.01f) << "limit " << c.limit;
        // The lowest point of the whole fall is checked as well as the final one, because a limit
        // that lets the body through and pulls it back would pass the check on the resting place
        // alone.
        EXPECT_GT(lowest, -c.expectedDrop - 0.005f) << "limit " << c.limit;  // never past it
        EXPECT_LT(sideways, 2e-3f) << "limit " << c.limit;
        EXPECT_NEAR(h.joint->connectedAnchor.y, -2.0f, 1e-4f);  // the anchor's point on the boom, made at start
    }
}

// The limit is measured from the point where the joint was made, not from where the body hangs
// when the limit changes. Going from 0.5 to 1.5 must end 1.5 m below rest, not 2 m.
TEST_F(JointTest, ANewLimitMovesTheBodyAgainstTheSameRestPoint) {
    Hanging h = hang(0.5f);
    frames(100);
    EXPECT_NEAR((anchorOf(h) - h.rest).y, -0.5f, 0.01f);
    h.joint->setLinearLimit(1.5f);  // paying the winch out
    frames(100);
    EXPECT_NEAR((anchorOf(h) - h.rest).y, -1.5f, 0.01f);
    // Unlike the setter, a bare write tells the joint nothing, so this holds only if the field is
    // compared with what was last applied.
    h.joint->linearLimit = 0.25f;  // and drawing it in, by a plain field write
    frames(100);
    EXPECT_NEAR((anchorOf(h) - h.rest).y, -0.25f, 0.01f);
    // Still one constraint: changing the limit must not leave an earlier one in the world beside
    // the new.
    EXPECT_EQ(constraints(), 1u);
}

// Falling 0.5 m gives about 3.1 m/s. With a bounciness of 0.8 the hook leaves the limit at about
// 2.5 m/s and rises some 0.32 m, to about -0.18, well above the -0.3 asked for. Without bounce it
// must stay near -0.5.
TEST_F(JointTest, ABouncyLimitThrowsTheBodyBack) {
    for (const float bounciness : {0.0f, 0.8f}) {
        Fresh test;
        Hanging h = test.hang(0.5f);
        h.joint->setLinearLimit(0.5f, bounciness);
        float lowest = 0.0f;
        // Starts below any height the hook can reach, so the first counted frame always replaces
        // it. If the limit were never reached, it would stay at -1 and fail the bouncy row.
        float reboundHeight = -1.0f;  // the highest point after the first time at the limit
        for (int i = 0; i < 60; ++i) {
            test.frames(1);
            const float y = (anchorOf(h) - h.rest).y;
            lowest = std::min(lowest, y);
            // Tests the lowest point so far and not the present one, so once the limit has been
            // reached all later frames count, the rise included.
            if (lowest < -0.45f) reboundHeight = std::max(reboundHeight, y);
        }
        if (bounciness > 0.0f)
            EXPECT_GT(reboundHeight, -0.3f) << bounciness;
        else
            EXPECT_LT(reboundHeight, -0.47f) << bounciness;
    }
}

// The body gets 1 m/s along each world axis for 25 frames, so a free axis travels 0.5 m, a locked
// one nothing, and a limited one stops at 0.2 m. The last two rows turn the joint's axes away from
// the world's.
TEST_F(JointTest, EachLinearMotionHoldsOrFreesItsAxis) {
    struct Case {
        const char* name;
        Motion x, y, z;
        Vec3 axis, secondaryAxis;
        Vec3 expected;  // world displacement after 0.5 s at (1, 1, 1) m/s
    };
    const Vec3 defaultAxis{1, 0, 0}, defaultSecondary{0, 1, 0};
    const Case cases[] = {
        {"all locked", Motion::Locked, Motion::Locked, Motion::Locked, defaultAxis, defaultSecondary, {0, 0, 0}},
        {"x free", Motion::Free, Motion::Locked, Motion::Locked, defaultAxis, defaultSecondary, {0.5f, 0, 0}},
        {"y free", Motion::Locked, Motion::Free, Motion::Locked, defaultAxis, defaultSecondary, {0, 0.5f, 0}},
        {"z limited", Motion::Locked, Motion::Locked, Motion::Limited, defaultAxis, defaultSecondary, {0, 0, 0.2f}},
        {"all free", Motion::Free, Motion::Free, Motion::Free, defaultAxis, defaultSecondary, {0.5f, 0.5f, 0.5f}},
        // The joint's x along the world's z: its free x lets the body go along z only.
        {"x free along world z", Motion::Free, Motion::Locked, Motion::Locked, {0, 0, 1}, {0, 1, 0}, {0, 0, 0.5f}},
        // With x along z and y along y, the joint's z is the world's -x (axes need not be unit length).
        {"z limited along world x", Motion::Locked, Motion::Locked, Motion::Limited, {0, 0, 2}, {0, 3, 0},
         {0.2f, 0, 0}},
    };
    for (const Case& c : cases) {
        Fresh test;
        Rigidbody& body = test.box("Body", {0, 5, 0});
        ConfigurableJoint& joint = test.pinned(body);
        // The motions are stored as integers and written here without the setters, over the locked
        // state that pinned left. They are in place before the first frame.
        joint.xMotion = toInt(c.x);
        joint.yMotion = toInt(c.y);
        joint.zMotion = toInt(c.z);
        joint.axis = c.axis;
        joint.secondaryAxis = c.secondaryAxis;
        // Set in every row, though it matters only where an axis is Limited; locked and free axes
        // must ignore it.
        joint.linearLimit = 0.2f;
        test.frames(1);
        body.setVelocity({1, 1, 1});
        test.frames(25);
        const Vec3 moved = body.transform().position() - Vec3{0, 5, 0};
        EXPECT_NEAR(moved.x, c.expected.x, 0.03f) << c.name;
        EXPECT_NEAR(moved.y, c.expected.y, 0.03f) << c.name;
        EXPECT_NEAR(moved.z, c.expected.z, 0.03f) << c.name;
    }
}

// A free axis leaves the body's own axis of that name in place and swings the other two. With x
// free, the body turns 1.5 rad/s for 0.5 s, about 43 degrees, so right stays while up and forward
// move.
TEST_F(JointTest, EachAngularMotionHoldsOrFreesItsAxis) {
    struct Case {
        const char* name;
        Motion x, y, z;
        // The flags name the axes that must not move, so a row with one free motion has exactly
        // one true.
        bool rightStays, upStays, forwardStays;  // the body's own axes after spinning about (1, 1, 1)
    };
    const Case cases[] = {
        {"all locked", Motion::Locked, Motion::Locked, Motion::Locked, true, true, true},
        {"x free", Motion::Free, Motion::Locked, Motion::Locked, true, false, false},
        {"y free", Motion::Locked, Motion::Free, Motion::Locked, false, true, false},
        {"z free", Motion::Locked, Motion::Locked, Motion::Free, false, false, true},
        {"all free", Motion::Free, Motion::Free, Motion::Free, false, false, false},
    };
    for (const Case& c : cases) {
        Fresh test;
        Rigidbody& body = test.box("Body", {0, 5, 0});
        ConfigurableJoint& joint = test.pinned(body);
        joint.setAngularXMotion(c.x);
        joint.setAngularYMotion(c.y);
        joint.setAngularZMotion(c.z);
        test.frames(1);
        body.setAngularVelocity({1.5f, 1.5f, 1.5f});
        test.frames(25);
        const Transform& frame = body.transform();
        auto stays = [](Vec3 now, Vec3 before) { return angleBetween(now, before) < 0.5f; };
        EXPECT_EQ(stays(frame.right(), Vec3::right()), c.rightStays) << c.name;
        EXPECT_EQ(stays(frame.up(), Vec3::up()), c.upStays) << c.name;
        EXPECT_EQ(stays(frame.forward(), Vec3::forward()), c.forwardStays) << c.name;
        EXPECT_LT(length(frame.position() - Vec3{0, 5, 0}), 1e-3f) << c.name;  // linear axes stay locked
    }
}

// The x axis has separate low and high ends, -20 and 45, while y and z each have one limit that
// works both ways. At 1 rad/s the 60 frames would turn a free body about 69 degrees, past every
// limit in the table.
TEST_F(JointTest, AngularLimitsStopTheTurnAtTheirEnds) {
    struct Case {
        const char* name;
        Vec3 spin;       // radians per second, world axes
        Vec3 axis;       // about which the turn is measured
        float limit;     // degrees
    };
    const Case cases[] = {
        {"x up to high", {1, 0, 0}, Vec3::right(), 45.0f},
        {"x down to low", {-1, 0, 0}, Vec3::right(), -20.0f},
        {"y either way", {0, -1, 0}, Vec3::up(), -30.0f},
        {"z either way", {0, 0, 1}, Vec3::forward(), 15.0f},
    };
    for (const Case& c : cases) {
        Fresh test;
        Rigidbody& body = test.box("Body", {0, 5, 0});
        ConfigurableJoint& joint = test.pinned(body);
        joint.setAngularXMotion(Motion::Limited);
        joint.setAngularYMotion(Motion::Limited);
        joint.setAngularZMotion(Motion::Limited);
        joint.lowAngularXLimit = -20.0f;
        joint.highAngularXLimit = 45.0f;
        joint.angularYLimit = 30.0f;
        joint.angularZLimit = 15.0f;
        test.frames(1);
        body.setAngularVelocity(c.spin);
        float farthest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            test.frames(1);
            // Taken without sign, so it bounds the overshoot in either direction; the signed check
            // after the loop shows that the body stopped at the right end.
            farthest = std::max(farthest, std::fabs(degreesAbout(body.transform().rotation(), c.axis)));
        }
        // It stops at the end, or short of it by at most one step's turn (1.15 degrees).
        EXPECT_LT(farthest, std::fabs(c.limit) + 0.1f) << c.name;
        EXPECT_GT(farthest, std::fabs(c.limit) - 1.2f) << c.name;
        EXPECT_NEAR(degreesAbout(body.transform().rotation(), c.axis), c.limit, 1.2f) << c.name;
    }
}

// The cargo starts off-centre and turned against the hook, so the joint has to keep the pose the
// two had when it was made, not bring them into line.
TEST_F(JointTest, AFixedJointCarriesTheCargoWithAMovingHook) {
    Rigidbody& hook = box("Hook", {0, 5, 0}, {0.6f, 0.6f, 0.6f});
    hook.isKinematic = true;
    hook.transform().setEulerAngles({10, 30, 0});
    Rigidbody& cargo = box("Cargo", {0.3f, 3.5f, -0.2f}, {1, 1, 1}, 200.0f);
    cargo.transform().setEulerAngles({0, 20, 0});
    FixedJoint& joint = cargo.sceneObject().addComponent<FixedJoint>();
    joint.connectedBody = &hook;
    // Both measures are taken in the hook's frame before the first frame runs. They stay constant
    // for as long as the joint holds, however the hook moves and turns.
    const Vec3 heldAt = hook.transform().inverseTransformPoint(cargo.transform().position());
    const Quat heldAs = inverse(hook.transform().rotation()) * cargo.transform().rotation();
    frames(1);
    const Vec3 stepOfTheHook{0.03f, 0.01f, 0.02f};
    float worst = 0.0f;
    // The hook moves 0.0374 m a frame. It also turns 0.5 degrees, and at the cargo's 0.36 m from
    // the hook's vertical axis that adds about 0.003 m, which the extra 0.005 allowed below leaves
    // room for.
    for (int i = 0; i < 150; ++i) {
        hook.transform().translate(stepOfTheHook, Space::World);
        hook.transform().rotate({0, 0.5f, 0}, Space::World);
        frames(1);
        worst = std::max(worst, distance(hook.transform().inverseTransformPoint(cargo.transform().position()), heldAt));
    }
    EXPECT_NEAR(hook.transform().position().x, 4.5f, 1e-3f);  // it did go somewhere
    // Bullet solves against where the kinematic hook is at the end of the
    // step, so while it moves the cargo leads it by up to one step of travel.
    EXPECT_LT(worst, length(stepOfTheHook) + 0.005f);
    // With the hook standing still the lead is gone, so position and rotation must match the first
    // pose closely again.
    frames(10);
    EXPECT_LT(distance(hook.transform().inverseTransformPoint(cargo.transform().position()), heldAt), 0.005f);
    EXPECT_LT(angleBetween(inverse(hook.transform().rotation()) * cargo.transform().rotation(), heldAs), 0.5f);
}

// The second load weighs a hundred times as much as the 20 kg hook that carries it, a ratio at
// which an iterative solver easily lets joints stretch. Both the limit and the fixed joint must
// hold under it.
TEST_F(JointTest, AHeavyLoadStaysOnALightHookWhileItSwings) {
    for (const float loadMass : {50.0f, 2000.0f}) {
        Fresh test;
        Hanging h = test.hang(1.0f, 20.0f);
        h.joint->setAngularXMotion(Motion::Free);
        h.joint->setAngularZMotion(Motion::Free);
        Rigidbody& load = test.box("Load", {0, 6.5f, 0}, {2, 1, 2}, loadMass);
        load.sceneObject().addComponent<FixedJoint>().connectedBody = h.hook;
        // The load's centre at 6.5 less the hook's at 7.75, neither of them turned.
        const Vec3 heldAt{0, -1.25f, 0};  // in the hook's frame
        test.frames(200);
        EXPECT_NEAR((anchorOf(h) - h.rest).y, -1.0f, 0.005f) << loadMass;
        EXPECT_LT(distance(h.hook->transform().inverseTransformPoint(load.transform().position()), heldAt), 0.015f)
            << loadMass;
        for (int i = 0; i < 100; ++i) {  // the boom slews off: hook and load swing behind it
            h.boom->transform().translate({0.02f, 0, 0}, Space::World);
            test.frames(1);
        }
        test.frames(50);
        // The boom has gone 100 times 0.02 m, so an anchor hanging plumb would be at x = 2. Being
        // away from there shows that the last check is made on a moving load.
        EXPECT_GT(std::fabs((anchorOf(h) - h.rest).x - 2.0f), 0.05f) << loadMass;  // still swinging
        EXPECT_LT(distance(h.hook->transform().inverseTransformPoint(load.transform().position()), heldAt), 0.015f)
            << loadMass;
    }
}

// The cargo's top is at 1.0 and the hook's bottom at 1.29 - 0.3 = 0.99, so they overlap by 1 cm
// before the joint exists. The joint must then end that contact, or keep it when enableCollision
// is set.
TEST_F(JointTest, JoinedBodiesDoNotCollideUnlessAsked) {
    for (const bool enableCollision : {false, true}) {
        Fresh test;
        test.ground();
        Rigidbody& cargo = test.box("Cargo", {0, 0.5f, 0}, {1, 1, 1}, 50.0f);
        // The hook comes down onto the cargo's top and presses into it a little.
        Rigidbody& hook = test.box("Hook", {0, 1.29f, 0}, {0.6f, 0.6f, 0.6f});
        hook.isKinematic = true;
        test.frames(5);
        // Without a contact beforehand, the row with collision off would pass without showing
        // anything.
        ASSERT_TRUE(touching(test.physics(), hook, cargo));

        FixedJoint& joint = cargo.sceneObject().addComponent<FixedJoint>();
        joint.connectedBody = &hook;
        joint.enableCollision = enableCollision;
        test.frames(2);
        EXPECT_EQ(touching(test.physics(), hook, cargo), enableCollision) << enableCollision;
        for (int i = 0; i < 50; ++i) {
            // Raises the hook by 50 times 0.02 m, 1 m in all, which takes the cargo from 0.5 to
            // the 1.5 checked below.
            hook.transform().translate({0, 0.02f, 0}, Space::World);
            test.frames(1);
        }
        test.frames(10);
        EXPECT_NEAR(cargo.transform().position().y, 1.5f, 0.02f) << enableCollision;  // lifted with the hook
    }
}

// Follows a joint through its life in a running world: made when a stowed hook turns dynamic, left
// until the hook sleeps, then destroyed. The anchor starts at y = 8, so a limit of 0.6 puts it at
// 7.4.
TEST_F(JointTest, AJointAddedAtRunTimeHoldsAndLetsGoWhenDestroyed) {
    Rigidbody& boom = box("Boom", {0, 10, 0}, {1, 0.2f, 1});
    boom.isKinematic = true;
    Rigidbody& hook = box("Hook", {0, 7.75f, 0}, {0.5f, 0.5f, 0.5f}, 5.0f);
    hook.isKinematic = true;  // stowed
    frames(10);

    // Released: the body goes dynamic and hangs on a joint made now.
    hook.setKinematic(false);
    auto& joint = hook.sceneObject().addComponent<ConfigurableJoint>();
    joint.connectedBody = &boom;
    joint.anchor = {0, 0.25f, 0};
    joint.setXMotion(Motion::Locked);
    joint.setYMotion(Motion::Limited);
    joint.setZMotion(Motion::Locked);
    joint.setAngularYMotion(Motion::Locked);
    joint.setLinearLimit(0.6f);
    frames(150);  // long enough to fall asleep hanging
    EXPECT_NEAR(hook.transform().transformPoint({0, 0.25f, 0}).y, 7.4f, 0.01f);
    EXPECT_EQ(constraints(), 1u);

    joint.destroy();
    world->runFrame(0.1f);  // its steps come before the end of the frame, and the joint no longer acts in them
    // The 0.1 s of free fall gives about 1 m/s. A hook that stayed asleep once its joint was gone
    // would show zero here.
    EXPECT_LT(hook.velocity().y, -0.5f);
    EXPECT_EQ(hook.sceneObject().getComponent<ConfigurableJoint>(), nullptr);
    EXPECT_EQ(constraints(), 0u);
    frames(40);
    EXPECT_LT(hook.transform().position().y, 5.0f);  // falling freely: about 3 m in 0.8 s
}

// Bullet does not step a sleeping body by itself, so moving the boom has to wake the hook. At
// 0.005 m a frame the boom goes 0.25 m/s and ends at x = 0.5; a hook left asleep would still be at
// 0.
TEST_F(JointTest, AHangingBodyFollowsAKinematicBodyAfterFallingAsleep) {
    Hanging h = hang(0.5f);
    frames(250);
    EXPECT_TRUE(h.hook->isSleeping());
    for (int i = 0; i < 100; ++i) {
        h.boom->transform().translate({0.005f, 0, 0}, Space::World);  // slower than Bullet's sleeping speed
        frames(1);
    }
    EXPECT_NEAR(anchorOf(h).x, 0.5f, 0.01f);
    EXPECT_NEAR(anchorOf(h).y, 7.5f, 0.01f);
}

// Bullet places a constraint relative to the body's centre of mass, while the anchor is given in
// the object's frame. Moving the centre from -0.1 to -0.2 without adapting the constraint would
// shift the anchor by 0.1 m, ten times the tolerance.
TEST_F(JointTest, TheAnchorStaysOnItsBodyPointWhereverTheCentreOfMassIs) {
    Hanging h = hang(0.3f);
    h.hook->sceneObject().getComponent<BoxCollider>()->setCenter({0, -0.1f, 0});  // off the origin from the start
    frames(60);
    EXPECT_NEAR((anchorOf(h) - h.rest).y, -0.3f, 0.01f);
    h.hook->setCenterOfMass({0, -0.2f, 0});
    frames(100);
    EXPECT_NEAR((anchorOf(h) - h.rest).y, -0.3f, 0.01f);
    EXPECT_NEAR(anchorOf(h).x, 0.0f, 2e-3f);
}

// Takes away either body, or both, in different ways while the joint is live. In each row the
// constraint must leave the Bullet world; where the hook keeps its body, it must also fall.
TEST_F(JointTest, ABodyThatGoesAwayFirstLeavesTheJointInert) {
    enum class Gone { ConnectedObject, ConnectedRigidbody, ConnectedDisabled, OwnRigidbody, OwnObject, BothObjects };
    struct Case {
        const char* name;
        Gone gone;
        bool hookFalls;
    };
    const Case cases[] = {
        {"connected object destroyed", Gone::ConnectedObject, true},
        {"connected rigidbody destroyed", Gone::ConnectedRigidbody, true},
        {"connected rigidbody disabled", Gone::ConnectedDisabled, true},
        {"own rigidbody destroyed", Gone::OwnRigidbody, false},
        {"own object destroyed", Gone::OwnObject, false},
        {"both objects destroyed", Gone::BothObjects, false},
    };
    for (const Case& c : cases) {
        Fresh test;
        Hanging h = test.hang(0.4f);
        test.frames(60);
        ASSERT_EQ(test.constraints(), 1u);
        switch (c.gone) {
            case Gone::ConnectedObject: test.world->destroy(h.boom->sceneObject()); break;
            case Gone::ConnectedRigidbody: h.boom->destroy(); break;
            case Gone::ConnectedDisabled: h.boom->setEnabled(false); break;
            case Gone::OwnRigidbody: h.hook->destroy(); break;
            case Gone::OwnObject: test.world->destroy(h.hook->sceneObject()); break;
            case Gone::BothObjects:
                test.world->destroy(h.hook->sceneObject());
                test.world->destroy(h.boom->sceneObject());
                break;
        }
        // Found by path again, because some rows destroy the hook or its Rigidbody, after which
        // h.hook must not be used.
        SceneObject* hookObject = test.world->findPath("Hook");
        test.frames(40);
        EXPECT_EQ(test.constraints(), 0u) << c.name;
        if (c.hookFalls) {
            ASSERT_NE(hookObject, nullptr);
            // The hook hangs at about 7.35, and 0.8 s of free fall takes it some 3 m down. A joint
            // that fell back to holding the world would have kept it near 7.35.
            EXPECT_LT(hookObject->transform().position().y, 5.5f) << c.name;  // fell, not held to the world instead
            // The joint component itself stays on the object; it only stops acting.
            EXPECT_NE(hookObject->getComponent<ConfigurableJoint>(), nullptr) << c.name;
        }
    }
}

// A joint that lost its connected body must not quietly turn into one held to the world. Writing
// null to a field that already reads as null changes nothing, so only the setter can express that
// wish.
TEST_F(JointTest, AJointWhoseBodyWentAwayJoinsTheWorldOnlyWhenTold) {
    Hanging h = hang(0.4f);
    frames(30);
    world->destroy(h.boom->sceneObject());
    frames(5);
    EXPECT_EQ(constraints(), 0u);
    h.joint->connectedBody = nullptr;  // reads as it did: still nothing to hold to
    frames(5);
    EXPECT_EQ(constraints(), 0u);
    h.joint->setConnectedBody(nullptr);
    frames(1);
    EXPECT_EQ(constraints(), 1u);
    // Read one frame after the joint is made. The hook was already falling at about 2 m/s and may
    // have gone 0.04 m by then, which the tolerance of 0.05 below takes in.
    const float heldAt = h.hook->transform().position().y;
    frames(30);
    EXPECT_NEAR(h.hook->transform().position().y, heldAt - 0.4f, 0.05f);  // hangs from the world now
}

// Disabling the boom removes the constraint, but the joint keeps its reference and takes hold
// again once the boom is enabled, without being told.
TEST_F(JointTest, AConnectedBodyThatComesBackIsHeldAgain) {
    Hanging h = hang(0.4f);
    frames(30);
    h.boom->setEnabled(false);
    frames(1);
    EXPECT_EQ(constraints(), 0u);
    // Clears the speed picked up while nothing held the hook, then puts the anchor back at y = 8,
    // so the limit of 0.4 leads to 7.6.
    h.hook->setVelocity({});
    h.hook->transform().setPosition({0, 7.75f, 0});
    h.boom->setEnabled(true);
    frames(100);
    EXPECT_EQ(constraints(), 1u);
    EXPECT_NEAR(anchorOf(h).y, 7.6f, 0.01f);  // made anew where it was put back
}

// Takes one joint from the world to the truck and back to the world by plain field writes. There
// is no ground, so the trailer keeps its height only while the joint holds it.
TEST_F(JointTest, ChangingTheConnectedBodyMakesTheJointAnew) {
    Rigidbody& truck = box("Truck", {0, 1, 0}, {2, 1, 4});
    truck.isKinematic = true;
    Rigidbody& trailer = box("Trailer", {0, 1, -5}, {2, 1, 4}, 500.0f);
    ConfigurableJoint& joint = trailer.sceneObject().addComponent<ConfigurableJoint>();
    joint.setXMotion(Motion::Locked);
    joint.setYMotion(Motion::Locked);
    joint.setZMotion(Motion::Locked);
    joint.setAngularXMotion(Motion::Locked);
    joint.setAngularYMotion(Motion::Locked);
    joint.setAngularZMotion(Motion::Locked);
    joint.anchor = {0, 0, 2.5f};

    frames(50);  // no connected body: held to the world
    EXPECT_NEAR(trailer.transform().position().y, 1.0f, 0.01f);

    joint.connectedBody = &truck;  // coupled where both stand
    frames(1);
    for (int i = 0; i < 100; ++i) {
        truck.transform().translate({0, 0, 0.02f}, Space::World);
        frames(1);
    }
    // The trailer's anchor is at z = -5 + 2.5 = -2.5 and the truck stood at 0 when they were
    // coupled. The truck then drives 2 m, which takes the anchor to -0.5.
    EXPECT_NEAR(joint.connectedAnchor.z, -2.5f, 1e-4f);
    EXPECT_NEAR(joint.transform().transformPoint(joint.anchor).z, 2.0f - 2.5f, 0.02f);

    joint.connectedBody = nullptr;  // uncoupled: held to the world where it is now
    // Read before the next frame, so it is the pose in which the joint to the world is made. The
    // truck then drives another 2 m, and the trailer must not follow.
    const Vec3 uncoupledAt = trailer.transform().position();
    for (int i = 0; i < 100; ++i) {
        truck.transform().translate({0, 0, 0.02f}, Space::World);
        frames(1);
    }
    EXPECT_LT(distance(trailer.transform().position(), uncoupledAt), 0.02f);
    EXPECT_EQ(constraints(), 1u);
}

// With a connected anchor given by hand, the joint starts out violated and must pull the body
// over. In the second row the holder's turn takes its local x to the world's -z, so (1, -3, 0)
// from (0, 8, 0) is (0, 5, -1).
TEST_F(JointTest, AConnectedAnchorOfItsOwnDrawsTheBodyToIt) {
    struct Case {
        const char* name;
        bool toABody;          // a kinematic body at (0, 8, 0) turned 90 degrees about y, or the world
        Vec3 connectedAnchor;  // in that body's frame, or the world's
        Vec3 expected;         // where the body's centre ends up
    };
    const Case cases[] = {
        {"in the world", false, {1, 5, 0}, {1, 5, 0}},
        {"on a turned body", true, {1, -3, 0}, {0, 5, -1}},
    };
    for (const Case& c : cases) {
        Fresh test;
        Rigidbody& body = test.box("Body", {0, 5, 0});
        ConfigurableJoint& joint = test.pinned(body);
        joint.setAngularXMotion(Motion::Free);
        joint.setAngularYMotion(Motion::Free);
        joint.setAngularZMotion(Motion::Free);
        // Left on, the joint would work out the connected anchor from the present poses, and the
        // body would have nowhere to go.
        joint.autoConfigureConnectedAnchor = false;
        joint.connectedAnchor = c.connectedAnchor;
        if (c.toABody) {
            Rigidbody& holder = test.box("Holder", {0, 8, 0});
            holder.isKinematic = true;
            holder.transform().setEulerAngles({0, 90, 0});
            joint.connectedBody = &holder;
        }
        test.frames(100);
        EXPECT_LT(distance(body.transform().position(), c.expected), 0.01f) << c.name;
        EXPECT_EQ(joint.connectedAnchor, c.connectedAnchor) << c.name;  // left as given
    }
}

// Neither joint can be made: one object has no Rigidbody, the other names its own body as the
// connected one. Both must leave a warning that names the object, and the second body must fall as
// if it had no joint.
TEST_F(JointTest, AJointWithoutABodyOfItsOwnOrJoinedToItselfHoldsNothing) {
    SceneObject& loose = object("Loose", {0, 5, 0});
    loose.addComponent<BoxCollider>();
    loose.addComponent<FixedJoint>();
    Rigidbody& body = box("Body", {3, 5, 0});
    body.sceneObject().addComponent<FixedJoint>().connectedBody = &body;
    frames(30);
    EXPECT_EQ(constraints(), 0u);
    EXPECT_LT(body.transform().position().y, 4.0f);  // falls
    EXPECT_TRUE(capture->contains(LogLevel::Warning, {"Loose", "needs a Rigidbody on its own object"}));
    EXPECT_TRUE(capture->contains(LogLevel::Warning, {"Body", "cannot connect a body to itself"}));
}

// Each row keeps one threshold infinite, so only the other can break the joint. The last row
// allows just 1 N m and still holds, since a body hung at its centre puts no torque on the anchor.
TEST_F(JointTest, AJointBreaksAboveItsBreakForceOrTorque) {
    struct Case {
        const char* name;
        float breakForce, breakTorque;
        Vec3 anchor;  // the 2 kg body hangs from the world here, all axes locked
        bool breaks;
    };
    // Its weight is 19.6 N; held 1 m to the side, the joint also takes 19.6 N m about its anchor.
    const Case cases[] = {
        {"force over", 15.0f, kInfinity, {0, 0, 0}, true},
        {"force within", 30.0f, kInfinity, {0, 0, 0}, false},
        {"torque over", kInfinity, 15.0f, {1, 0, 0}, true},
        {"torque within", kInfinity, 30.0f, {1, 0, 0}, false},
        {"no torque at the centre", kInfinity, 1.0f, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        Fresh test;
        Rigidbody& body = test.box("Body", {0, 5, 0}, {1, 1, 1}, 2.0f);
        ConfigurableJoint& joint = test.pinned(body);
        // Turned on again after pinned switched it off, because here the weight is the load.
        body.useGravity = true;
        joint.anchor = c.anchor;
        joint.breakForce = c.breakForce;
        joint.breakTorque = c.breakTorque;
        test.frames(30);
        // Breaking removes the component, so the joint reference above must not be used from here
        // on; the test asks the object instead.
        const bool broken = body.sceneObject().getComponent<ConfigurableJoint>() == nullptr;
        EXPECT_EQ(broken, c.breaks) << c.name;
        EXPECT_EQ(body.transform().position().y < 4.5f, c.breaks) << c.name;
        EXPECT_EQ(test.constraints(), c.breaks ? 0u : 1u) << c.name;
    }
}

// Builds the hanging hook through class and field names alone, the way that data without
// compile-time types has to. Ending 0.7 m below y = 8 shows that the written fields took effect.
TEST_F(JointTest, JointsMadeFromTheirClassNamesTakeTheirFields) {
    Rigidbody& boom = box("Boom", {0, 10, 0}, {1, 0.2f, 1});
    boom.isKinematic = true;
    Rigidbody& hook = box("Hook", {0, 7.75f, 0}, {0.5f, 0.5f, 0.5f}, 5.0f);
    Component* joint = hook.sceneObject().addComponent("ConfigurableJoint");
    ASSERT_NE(joint, nullptr);
    const ClassInfo& info = joint->classInfo();
    // Writes through an untyped address, so the value's type must be exactly the field's: an
    // integer passed for a float field would store the wrong bits. That is why the calls spell out
    // std::int32_t and 0.7f. The ASSERT inside only leaves the lambda, not the test.
    auto set = [&](const char* name, auto value) {
        const FieldInfo* field = info.field(name);
        ASSERT_NE(field, nullptr) << name;
        *static_cast<decltype(value)*>(field->address(*joint)) = value;
    };
    const FieldInfo* connected = info.field("connectedBody");
    ASSERT_NE(connected, nullptr);
    // A reference to a component goes through the field's type rather than a raw write, and the
    // call reports whether it was accepted.
    ASSERT_TRUE(connected->type->assignComponent(connected->address(*joint), &boom));
    set("anchor", Vec3{0, 0.25f, 0});
    set("xMotion", std::int32_t{0});
    set("yMotion", std::int32_t{1});
    set("zMotion", std::int32_t{0});
    set("angularYMotion", std::int32_t{0});
    set("linearLimit", 0.7f);
    ASSERT_NE(hook.sceneObject().addComponent("ConstantForce"), nullptr);
    ASSERT_NE(object("Other").addComponent("FixedJoint"), nullptr);
    frames(100);
    EXPECT_NEAR(hook.transform().transformPoint({0, 0.25f, 0}).y, 7.3f, 0.01f);
}

// After exactly 1 s from rest the velocity equals the acceleration in number: 4 N on 2 kg gives 2
// m/s. Turned 90 degrees about y, the body's x points along the world's -z, so a relative force of
// 4 gives -2 along z.
TEST_F(JointTest, AConstantForceAcceleratesItsBodyByForceOverMass) {
    struct Case {
        const char* name;
        Vec3 euler;  // the body's rotation, degrees
        Vec3 force, relativeForce, torque, relativeTorque;
        Vec3 acceleration;         // m/s², world axes
        Vec3 torqueInWorld;        // the torque the body feels, world axes
    };
    const Case cases[] = {
        {"force", {0, 0, 0}, {4, 0, -2}, {}, {}, {}, {2, 0, -1}, {}},
        {"relative force on a turned body", {0, 90, 0}, {}, {4, 0, 0}, {}, {}, {0, 0, -2}, {}},
        {"both forces add", {0, 90, 0}, {0, 1, 0}, {4, 0, 0}, {}, {}, {0, 0.5f, -2}, {}},
        {"torque", {0, 0, 0}, {}, {}, {0, 0.5f, 0}, {}, {}, {0, 0.5f, 0}},
        {"relative torque on a turned body", {0, 90, 0}, {}, {}, {}, {0.5f, 0, 0}, {}, {0, 0, -0.5f}},
    };
    for (const Case& c : cases) {
        Fresh test;
        Rigidbody& body = test.box("Body", {0, 5, 0}, {1, 1, 1}, 2.0f);
        body.useGravity = false;
        body.angularDrag = 0.0f;
        body.transform().setEulerAngles(c.euler);
        ConstantForce& push = body.sceneObject().addComponent<ConstantForce>();
        push.setForce(c.force);
        push.setRelativeForce(c.relativeForce);
        push.setTorque(c.torque);
        push.setRelativeTorque(c.relativeTorque);
        test.frames(50);  // 1 s
        const Vec3 v = body.velocity();
        EXPECT_NEAR(v.x, c.acceleration.x, 1e-3f) << c.name;
        EXPECT_NEAR(v.y, c.acceleration.y, 1e-3f) << c.name;
        EXPECT_NEAR(v.z, c.acceleration.z, 1e-3f) << c.name;
        // A cube turns alike about every axis: one inverse inertia for all.
        const float inverseInertia = static_cast<float>(PhysicsAccess::body(body)->body->getInvInertiaDiagLocal().x());
        // The 2 kg unit cube has an inertia of 1/3, so 0.5 N m turns it at 1.5 rad/s after 1 s.
        // The relative torque acts about the body's own x, which that spin leaves in place, so its
        // world direction stays constant.
        const Vec3 w = body.angularVelocity();
        EXPECT_NEAR(w.x, c.torqueInWorld.x * inverseInertia, 1e-3f) << c.name;
        EXPECT_NEAR(w.y, c.torqueInWorld.y * inverseInertia, 1e-3f) << c.name;
        EXPECT_NEAR(w.z, c.torqueInWorld.z * inverseInertia, 1e-3f) << c.name;
    }
}

// The 100 N must not move the kinematic body at all, hence the exact comparison. The other body
// gains 1 m/s from 2 N in 0.5 s and must keep that speed once the component is gone.
TEST_F(JointTest, AConstantForceLeavesKinematicBodiesAndStopsWhenRemoved) {
    Rigidbody& held = box("Held", {0, 5, 0});
    held.isKinematic = true;
    held.sceneObject().addComponent<ConstantForce>().force = {0, 100, 0};
    Rigidbody& pushed = box("Pushed", {5, 5, 0});
    pushed.useGravity = false;
    ConstantForce& push = pushed.sceneObject().addComponent<ConstantForce>();
    push.force = {2, 0, 0};
    frames(25);
    EXPECT_EQ(held.transform().position().y, 5.0f);
    EXPECT_NEAR(pushed.velocity().x, 1.0f, 1e-3f);
    push.destroy();
    frames(25);
    EXPECT_NEAR(pushed.velocity().x, 1.0f, 1e-3f);  // coasting, no longer pushed
}

// Runs one scene twice, with a chain, a moving boom and changes made on the way, and compares the
// raw floats. Any order or value that differs from run to run would show up in the poses.
TEST_F(JointTest, AJointedSceneGivesTheSamePosesBitForBit) {
    auto run = [](Fresh& test) {
        test.ground();
        Hanging h = test.hang(1.0f);
        h.joint->setAngularXMotion(Motion::Free);
        h.joint->setAngularZMotion(Motion::Free);
        h.hook->sceneObject().addComponent<ConstantForce>().force = {0, 0.01f, 0};
        Rigidbody& cargo = test.box("Cargo", {0, 7.0f, 0}, {0.8f, 0.5f, 0.8f}, 20.0f);
        std::vector<Rigidbody*> bodies{h.hook, &cargo};
        Rigidbody* previous = &cargo;
        for (int i = 0; i < 4; ++i) {
            // The links stand 0.6 m apart with anchors 0.3 m above their centres, so each anchor
            // lies midway to the link above. Their turning is left as the joint has it by default.
            Rigidbody& link = test.box("Link" + std::to_string(i), {0, 6.2f - 0.6f * static_cast<float>(i), 0},
                                       {0.2f, 0.5f, 0.2f}, 2.0f);
            ConfigurableJoint& joint = link.sceneObject().addComponent<ConfigurableJoint>();
            joint.connectedBody = previous;
            joint.anchor = {0, 0.3f, 0};
            joint.setXMotion(Motion::Locked);
            joint.setYMotion(Motion::Locked);
            joint.setZMotion(Motion::Locked);
            previous = &link;
            bodies.push_back(&link);
        }
        test.frames(20);
        // After 0.4 s the hook has fallen about 0.8 m of its 1 m limit, so the cargo is coupled to
        // it while both are still falling.
        cargo.sceneObject().addComponent<FixedJoint>().connectedBody = h.hook;
        for (int i = 0; i < 200; ++i) {
            h.boom->transform().translate({0.02f, 0, 0.01f}, Space::World);
            h.boom->transform().rotate({0, 0.3f, 0}, Space::World);
            // Shortens the hang from 1 m to 0.4 m in the middle of the motion, so a limit changed
            // at run time is part of what must repeat.
            if (i == 120) h.joint->setLinearLimit(0.4f);
            test.frames(1);
        }
        std::vector<float> poses;
        // The order is fixed, hook first, then cargo and links, with seven floats for each body.
        for (Rigidbody* body : bodies) {
            const Vec3 p = body->transform().position();
            const Quat q = body->transform().rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    // Both worlds exist at the same time, so their objects lie at different addresses; a result
    // that depended on pointer order could differ between them.
    Fresh first, second;
    const std::vector<float> a = run(first);
    const std::vector<float> b = run(second);
    ASSERT_EQ(a.size(), b.size());
    // Compares bits, not values, so even 0.0 against -0.0 counts as a difference. The sizes are
    // checked first because the length is taken from a alone.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // The first float is the hook's x, and the boom travels 200 times 0.02 = 4 m. Without this
    // check, two scenes in which nothing moved would also match.
    EXPECT_GT(a[0], 3.0f);  // the hook went along with the boom
}

}  // namespace
}  // namespace outrigger::testing
