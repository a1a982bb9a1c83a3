// Bodies, colliders, triggers and ray casts on the Bullet world, as
// components see them through their transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/physics/physics_test_world.hpp"

namespace outrigger::testing {
namespace {

TEST_F(PhysicsTest, ABoxFallsAndComesToRestOnTheGround) {
    ground();
    Rigidbody& body = box("Box", {0, 3, 0});
    frames(1);
    EXPECT_LT(body.transform().position().y, 3.0f);  // gravity acts from the first step
    EXPECT_LT(body.velocity().y, 0.0f);
    // Four seconds at 0.02 s a frame. The 2.5 m drop takes about 0.7 s of that, and the rest is
    // time to settle.
    frames(200);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(length(body.velocity()), 0.0f, 0.01f);
}

TEST_F(PhysicsTest, NoFixedStepNoMotionAtTimeScaleZero) {
    ground();
    Rigidbody& body = box("Box", {0, 3, 0});
    world->time().setTimeScale(0.0f);
    frames(30);
    // Compared exactly, because a single 0.02 s step of gravity would already lower the box by
    // about 4 mm.
    EXPECT_EQ(body.transform().position().y, 3.0f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformsAndPushDynamicOnes) {
    ground();
    Rigidbody& pusher = box("Pusher", {-3, 0.5f, 0});
    pusher.isKinematic = true;
    Rigidbody& pushed = box("Pushed", {0, 0.5f, 0});
    frames(5);
    EXPECT_EQ(pusher.transform().position().x, -3.0f);  // gravity does not move it
    // 150 moves of 0.04 m take the pusher from x = -3 to 3. Running a frame after each one makes
    // it sweep along at 2 m/s and meet the other box on the way, instead of jumping past it in one
    // step.
    for (int i = 0; i < 150; ++i) {
        pusher.transform().translate({0.04f, 0, 0}, Space::World);
        frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-4f);
    // Two unit boxes touching face to face have centres 1 m apart, which would put the pushed box
    // near x = 4. The bound leaves slack for it turning or lagging.
    EXPECT_GT(pushed.transform().position().x, 3.4f);  // shoved ahead of the pusher
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformMovesTheBody) {
    ground();
    Rigidbody& body = box("Box", {0, 0.5f, 0});
    frames(20);
    // The box has already settled, so the simulation holds a pose of its own for it. The next step
    // has to start from the pose written here and not put the old one back.
    body.transform().setPosition({10, 0.5f, 5});
    frames(1);
    EXPECT_NEAR(body.transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(body.transform().position().z, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, DisablingACollidersLetsBodiesFallThrough) {
    SceneObject& floor = ground();
    Rigidbody& body = box("Box", {0, 0.6f, 0});
    frames(20);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
    // The box is resting on the floor by now, so disabling the collider has to end a contact that
    // already exists, not just prevent new ones.
    floor.getComponent<BoxCollider>()->setEnabled(false);
    frames(40);  // 0.8 s of free fall: about 3 m
    EXPECT_LT(body.transform().position().y, -0.5f);
}

TEST_F(PhysicsTest, CentreOfMassIsTheCollidersCentreUnlessSet) {
    SceneObject& made = object("Body", {0, 5, 0});
    BoxCollider& collider = made.addComponent<BoxCollider>();
    collider.center = {0, 1, 2};
    Rigidbody& body = made.addComponent<Rigidbody>();
    frames(1);
    EXPECT_NEAR(body.centerOfMass().y, 1.0f, 1e-5f);
    EXPECT_NEAR(body.centerOfMass().z, 2.0f, 1e-5f);
    // Given in the body's own space, like the value read back: half a metre below its origin.
    body.setCenterOfMass({0, -0.5f, 0});
    frames(1);
    EXPECT_EQ(body.centerOfMass(), (Vec3{0, -0.5f, 0}));
    // Nothing holds this body up, so it is measured against its current position. Gravity gives it
    // no spin, so it stays upright and the local offset of -0.5 is also the world offset.
    const Vec3 centre = body.worldCenterOfMass();
    EXPECT_NEAR(centre.y, body.transform().position().y - 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBody) {
    ground();
    SceneObject& made = object("Body", {0, 2, 0});
    made.addComponent<Rigidbody>();
    // The position is local to the parent, so the foot starts at y = 1 in the world. The parent
    // has no collider of its own, so only the foot can hold the body up.
    SceneObject& foot = object("Foot", {0, -1, 0}, &made);
    foot.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    frames(150);
    // It rests on the child's box: body origin 1 m above the foot's centre, 0.25 above the ground.
    EXPECT_NEAR(made.transform().position().y, 1.25f, 0.03f);
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitToBothSides) {
    SceneObject& zone = object("Zone", {0, 2, 0});
    zone.addComponent<BoxCollider>().isTrigger = true;
    auto& zoneEars = zone.addComponent<TriggerListener>();
    Rigidbody& ball = box("Ball", {0, 6, 0}, {0.5f, 0.5f, 0.5f});
    auto& ballEars = ball.sceneObject().addComponent<TriggerListener>();
    frames(100);  // falls through the zone and out below it
    // Whole lists are compared, so an enter repeated on each step of the overlap would fail too.
    // The ball reaches the zone at under 9 m/s, less than 0.2 m a step, so it cannot skip over it.
    EXPECT_EQ(zoneEars.heard, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballEars.heard, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(PhysicsTest, StaticCollidersInsideAStaticTriggerReportNothing) {
    SceneObject& zone = object("Zone", {0, 0, 0});
    zone.addComponent<BoxCollider>().isTrigger = true;
    auto& ears = zone.addComponent<TriggerListener>();
    // Same place as the zone, so the two overlap from the start, but neither has a Rigidbody.
    object("Post", {0, 0, 0}).addComponent<BoxCollider>();
    frames(10);
    EXPECT_TRUE(ears.heard.empty());
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderAndItsBody) {
    ground();
    Rigidbody& body = box("Box", {0, 0.5f, 5});
    body.isKinematic = true;
    SceneObject& zone = object("Zone", {0, 0.5f, 2});
    zone.addComponent<BoxCollider>().isTrigger = true;
    frames(1);

    RaycastHit hit;
    // The last argument says whether triggers count. Without them the ray passes through the zone
    // at z = 2 and meets the near face of the box, 5 - 0.5 = 4.5 m away.
    ASSERT_TRUE(physics().raycast({0, 0.5f, 0}, {0, 0, 1}, 100.0f, hit, false));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(hit.collider, body.sceneObject().getComponent<BoxCollider>());

    ASSERT_TRUE(physics().raycast({0, 0.5f, 0}, {0, 0, 1}, 100.0f, hit, true));
    EXPECT_EQ(&hit.collider->sceneObject(), &zone);
    // The zone has no Rigidbody, and hit still held the box's from the cast before, so a hit has
    // to overwrite this field even when there is no body.
    EXPECT_EQ(hit.rigidbody, nullptr);

    EXPECT_FALSE(physics().raycast({0, 0.5f, 0}, {0, 0, 1}, 4.0f, hit, false));  // out of reach
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -2, 0}, 100.0f, hit));      // any length of direction
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    // A zero direction cannot be normalised, so the cast reports no hit.
    EXPECT_FALSE(physics().raycast({0, 10, 0}, {0, 0, 0}, 100.0f, hit));
}

TEST_F(PhysicsTest, MeshCollidersAreSolidGround) {
    SceneObject& made = object("Slab", {0, 0, 0});
    MeshCollider& mesh = made.addComponent<MeshCollider>();
    mesh.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Both triangles are wound so that their right-hand normals point up, and they share the
    // diagonal from corner 0 to corner 2. The box comes down on that seam.
    mesh.triangles = {0, 2, 1, 0, 3, 2};
    Rigidbody& body = box("Box", {0, 2, 0});
    frames(150);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, BrokenMeshesAreReportedAndIgnored) {
    struct Case {
        std::vector<Vec3> vertices;
        std::vector<std::int32_t> triangles;
        const char* complaint;
    };
    // Two indices do not make a triangle, 7 is past the last vertex, and an empty mesh gets the
    // same complaint as a wrong count although 0 divides by three.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, "three indices a triangle"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}, "index 7 is outside the 3 vertices"},
        {{}, {}, "three indices a triangle"},
    };
    for (const Case& c : cases) {
        // The first and last cases expect the same words, so an old warning left in the log could
        // pass for a new one.
        capture->clear();
        SceneObject& made = object("Broken");
        MeshCollider& mesh = made.addComponent<MeshCollider>();
        mesh.vertices = c.vertices;
        mesh.triangles = c.triangles;
        frames(1);
        EXPECT_TRUE(capture->contains(LogLevel::Warning, {"Broken", c.complaint})) << c.complaint;
    }
}

TEST_F(PhysicsTest, TheSameSceneGivesTheSamePosesBitForBit) {
    auto run = [](PhysicsTest& test) {
        test.ground();
        std::vector<Rigidbody*> bodies;
        // Uneven offsets and a different tilt for each box make the pile collide and topple, where
        // any difference in the order of solving would grow into different poses.
        for (int i = 0; i < 12; ++i) {
            bodies.push_back(&test.box("Box" + std::to_string(i),
                                       {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)}));
            bodies.back()->transform().setEulerAngles({7.0f * static_cast<float>(i), 11.0f * static_cast<float>(i), 0});
        }
        test.frames(300);
        std::vector<float> poses;
        for (Rigidbody* body : bodies) {
            const Vec3 p = body->transform().position();
            const Quat q = body->transform().rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    // A gtest fixture is abstract until TestBody is defined. The empty one lets this test build
    // fixtures by hand, each with its own host and world.
    struct Fresh : PhysicsTest {
        void TestBody() override {}
    };
    Fresh first, second;
    const std::vector<float> a = run(first);
    const std::vector<float> b = run(second);
    ASSERT_EQ(a.size(), b.size());
    // Compares bytes, not values, so even 0.0 against -0.0 counts as a difference.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_LT(a[1], 10.0f);  // they did fall
}

}  // namespace
}  // namespace outrigger::testing
