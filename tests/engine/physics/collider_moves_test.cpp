// Static colliders, triggers and a body's child colliders keep their poses in
// Bullet between steps: each way of moving one must still reach Bullet at the
// next step, and one that did not move must stay where it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/scene_library.hpp"
#include "engine/physics/physics_test_world.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

// A static 1 m box with its parent (a row of static boxes), and a spare parent to hand it to.
struct ParkedBox {
    SceneObject* parent;
    SceneObject* box;
    SceneObject* other;
};

struct MoveCase {
    const char* name;
    std::function<void(ParkedBox&)> move;
    Vec3 expectedCentre;  // of the box after the move
};
void PrintTo(const MoveCase& moveCase, std::ostream* out) { *out << moveCase.name; }

class StaticColliderMoves : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {
public:
    ParkedBox park() {
        SceneObject& parent = object("Row", {10, 0, 0});
        SceneObject& box = object("Box", {0, 0, 0}, &parent);
        box.addComponent<BoxCollider>();
        SceneObject& other = object("OtherRow", {-10, 0, 5});
        return {&parent, &box, &other};
    }
    // The top of whatever static collider stands under a point, by a cast straight down; -1 for none.
    float topUnder(Vec3 point) {
        RaycastHit hit;
        if (!physics().raycast({point.x, 20.0f, point.z}, {0, -1, 0}, 40.0f, hit)) return -1.0f;
        return hit.point.y;
    }
};

TEST_P(StaticColliderMoves, BulletSeesTheNewPoseAtTheNextStep) {
    ParkedBox parked = park();
    frames(3);
    ASSERT_NEAR(topUnder({10, 0, 0}), 0.5f, 1e-4f);

    GetParam().move(parked);
    frames(1);
    const Vec3 centre = GetParam().expectedCentre;
    EXPECT_NEAR(topUnder(centre), centre.y + 0.5f, 1e-4f) << "not found at its new place";
    EXPECT_EQ(topUnder({10, 0, 0}), -1.0f) << "still found at its old place";

    // And it stays there over the steps after, moved no more.
    frames(3);
    EXPECT_NEAR(topUnder(centre), centre.y + 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    EachWayOfMovingIt, StaticColliderMoves,
    ::testing::Values(MoveCase{"ItsOwnPosition",
                               [](ParkedBox& p) {
                                   p.box->transform().setPosition({3, 1, 4});
                               },
                               {3, 1, 4}},
                      MoveCase{"ItsLocalPosition",
                               [](ParkedBox& p) {
                                   p.box->transform().setLocalPosition({0, 2, 6});
                               },
                               {10, 2, 6}},
                      MoveCase{"ItsParent",
                               [](ParkedBox& p) {
                                   p.parent->transform().translate({0, 0, 7});
                               },
                               {10, 0, 7}},
                      MoveCase{"ItsParentTurned",
                               [](ParkedBox& p) {
                                   p.box->transform().setLocalPosition({0, 0, 3});
                                   p.parent->transform().rotate({0, 1, 0}, 90.0f);  // local z now points along world x
                               },
                               {13, 0, 0}},
                      MoveCase{"ItsParentScaled",
                               [](ParkedBox& p) {
                                   p.box->transform().setLocalPosition({0, 0, 3});
                                   p.parent->transform().setLocalScale({1, 1, 2});
                               },
                               {10, 0, 6}},
                      MoveCase{"HandedToAnotherParentKeepingItsLocalPose",
                               [](ParkedBox& p) { p.box->setParent(p.other, false); },
                               {-10, 0, 5}},
                      MoveCase{"LiftedToTheRootKeepingItsLocalPose",
                               [](ParkedBox& p) { p.box->setParent(nullptr, false); },
                               {0, 0, 0}}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

// The top of whatever static collider stands under a point, by a cast straight down; -1 for none.
float topUnder(PhysicsWorld& physics, float x, float z) {
    RaycastHit hit;
    return physics.raycast({x, 20.0f, z}, {0, -1, 0}, 40.0f, hit) ? hit.point.y : -1.0f;
}

TEST_F(PhysicsTest, ARowHandedToANewParentFollowsThatParentsMovesFromThen) {
    SceneObject& row = object("Row", {10, 0, 0});
    object("Box", {0, 0, 0}, &row).addComponent<BoxCollider>();
    SceneObject& yard = object("Yard", {0, 0, 0});
    SceneObject& site = object("Site", {0, 0, 0});
    yard.setParent(&site);
    frames(2);
    row.setParent(&yard);  // keeping its world pose
    frames(1);
    EXPECT_NEAR(topUnder(physics(), 10, 0), 0.5f, 1e-4f);

    // The row's new parents had nothing watched below them before.
    yard.transform().setLocalPosition({0, 0, 5});
    frames(1);
    EXPECT_NEAR(topUnder(physics(), 10, 5), 0.5f, 1e-4f);
    EXPECT_EQ(topUnder(physics(), 10, 0), -1.0f);
    site.transform().setLocalPosition({0, 3, 0});
    frames(1);
    EXPECT_NEAR(topUnder(physics(), 10, 5), 3.5f, 1e-4f);
}

// A parked collider taken out of the world, moved while out (itself and through its parent), and brought
// back: Bullet has it only at its new place, at the next step.
struct ComebackCase {
    const char* name;
    std::function<void(SceneObject& row, SceneObject& box, bool in)> set;
};
void PrintTo(const ComebackCase& comeback, std::ostream* out) { *out << comeback.name; }

class StaticColliderComesBack : public PhysicsTest, public ::testing::WithParamInterface<ComebackCase> {};

TEST_P(StaticColliderComesBack, AtItsNewPlace) {
    SceneObject& row = object("Row", {10, 0, 0});
    SceneObject& box = object("Box", {0, 0, 0}, &row);
    box.addComponent<BoxCollider>();
    frames(2);
    GetParam().set(row, box, false);
    frames(1);
    EXPECT_EQ(topUnder(physics(), 10, 0), -1.0f) << "still in the world";
    row.transform().setPosition({0, 0, 10});
    box.transform().setLocalPosition({2, 0, 0});
    frames(2);
    EXPECT_EQ(topUnder(physics(), 2, 10), -1.0f) << "back before it was brought back";

    GetParam().set(row, box, true);
    frames(1);
    EXPECT_NEAR(topUnder(physics(), 2, 10), 0.5f, 1e-4f);
    EXPECT_EQ(topUnder(physics(), 10, 0), -1.0f);
    // And it is watched again.
    row.transform().setPosition({0, 0, -10});
    frames(1);
    EXPECT_NEAR(topUnder(physics(), 2, -10), 0.5f, 1e-4f);
    EXPECT_EQ(topUnder(physics(), 2, 10), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    EachWayOfTakingItOut, StaticColliderComesBack,
    ::testing::Values(
        ComebackCase{"ItsColliderDisabled",
                     [](SceneObject&, SceneObject& box, bool in) { box.getComponent<BoxCollider>()->setEnabled(in); }},
        ComebackCase{"ItsObjectDeactivated", [](SceneObject&, SceneObject& box, bool in) { box.setActive(in); }},
        ComebackCase{"ItsParentDeactivated", [](SceneObject& row, SceneObject&, bool in) { row.setActive(in); }}),
    [](const ::testing::TestParamInfo<ComebackCase>& param) { return std::string(param.param.name); });

// An object destroyed after it moved and before the next step (a frame without one) leaves nothing behind
// in the list of moved transforms; its neighbours go on being watched.
TEST_F(PhysicsTest, ACollidersObjectDestroyedWhileItsMoveWaitsLeavesNothingBehind) {
    const std::vector<std::pair<const char*, std::function<void(SceneObject & holder, SceneObject & box)>>> cases = {
        {"the moved box", [this](SceneObject&, SceneObject& box) { world->destroy(box); }},
        {"the moved box's holder", [this](SceneObject& holder, SceneObject&) { world->destroy(holder); }},
    };
    for (const auto& [what, destroy] : cases) {
        SCOPED_TRACE(what);
        SceneObject& row = object("Row", {0, 0, 0});
        SceneObject& holder = object("Holder", {0, 0, 0}, &row);
        object("Box", {0, 0, 0}, &holder).addComponent<BoxCollider>();
        object("Neighbour", {4, 0, 0}, &row).addComponent<BoxCollider>();
        frames(2);
        SceneObject& moved = *holder.children().front();
        moved.transform().setLocalPosition({0, 0, 2});
        ASSERT_FALSE(world->movedTransforms().empty());
        destroy(holder, moved);
        world->runFrame(0.0f);  // the destroy is done, no step taken
        EXPECT_TRUE(world->movedTransforms().empty());
        frames(1);
        EXPECT_EQ(topUnder(physics(), 0, 2), -1.0f);
        EXPECT_EQ(topUnder(physics(), 0, 0), -1.0f);
        EXPECT_NEAR(topUnder(physics(), 4, 0), 0.5f, 1e-4f);
        row.transform().setPosition({0, 0, 8});
        frames(1);
        EXPECT_NEAR(topUnder(physics(), 4, 8), 0.5f, 1e-4f);
        world->destroy(row);
        frames(1);
    }
}

// A scene load replaces the parked colliders: the old ones' pending moves go with them, the new ones are
// found where the new scene puts them and watched from then on.
TEST_F(PhysicsTest, AfterASceneLoadOnlyTheNewScenesCollidersAreThereAndWatched) {
    ScratchFolder folder;
    writeBytes(folder / "scenes.json", R"({"scenes": ["Yard", "Lot"]})");
    const char* scene = R"({"objects": [{"name": "Row", "position": [%d, 0, 0],
        "children": [{"name": "Box", "components": [{"type": "BoxCollider"}]}]}]})";
    char text[256];
    std::snprintf(text, sizeof text, scene, 10);
    writeBytes(folder / "Yard.json", text);
    std::snprintf(text, sizeof text, scene, -10);
    writeBytes(folder / "Lot.json", text);
    SceneLibrary library;
    ASSERT_EQ(library.readList(folder / "scenes.json").error(), "");
    world->setSceneLibrary(&library);

    world->loadScene("Yard");
    frames(3);
    ASSERT_NEAR(topUnder(physics(), 10, 0), 0.5f, 1e-4f);
    world->findPath("Row")->transform().setPosition({10, 0, 4});  // its move waits for a step
    world->loadScene("Lot");
    world->runFrame(0.0f);
    EXPECT_TRUE(world->movedTransforms().empty());
    frames(1);
    EXPECT_NEAR(topUnder(physics(), -10, 0), 0.5f, 1e-4f);
    EXPECT_EQ(topUnder(physics(), 10, 0), -1.0f);
    EXPECT_EQ(topUnder(physics(), 10, 4), -1.0f);

    world->findPath("Row")->transform().setPosition({-10, 0, 6});
    frames(1);
    EXPECT_NEAR(topUnder(physics(), -10, 6), 0.5f, 1e-4f);
    EXPECT_EQ(topUnder(physics(), -10, 0), -1.0f);
}

TEST_F(PhysicsTest, BoxesOfOneRowAllFollowItsMoveWhenOneOfThemMovesToo) {
    SceneObject& row = object("Row", {0, 0, 0});
    for (int i = 0; i < 3; ++i) object("Box", {3.0f * static_cast<float>(i), 0, 0}, &row).addComponent<BoxCollider>();
    frames(2);
    // In one frame the first box moves in the row, and the row moves.
    row.children().front()->transform().setLocalPosition({0, 2, 0});
    row.transform().setPosition({0, 0, 10});
    frames(1);
    auto topUnder = [&](float x, float z) {
        RaycastHit hit;
        return physics().raycast({x, 20.0f, z}, {0, -1, 0}, 40.0f, hit) ? hit.point.y : -1.0f;
    };
    EXPECT_NEAR(topUnder(0, 10), 2.5f, 1e-4f);
    EXPECT_NEAR(topUnder(3, 10), 0.5f, 1e-4f);
    EXPECT_NEAR(topUnder(6, 10), 0.5f, 1e-4f);
    for (float x : {0.0f, 3.0f, 6.0f}) EXPECT_EQ(topUnder(x, 0), -1.0f) << "a box still at x " << x;
}

TEST_F(PhysicsTest, ABodyLandsOnAStaticBoxMovedUnderIt) {
    SceneObject& row = object("Row", {0, 0, 0});
    SceneObject& step = object("Step", {0, 0, 0}, &row);
    step.addComponent<BoxCollider>().size = {2, 1, 2};
    frames(3);
    row.transform().setPosition({5, 0, 0});  // now under the body's path
    Rigidbody& body = box("Body", {5, 3, 0}, {0.5f, 0.5f, 0.5f});
    frames(100);
    EXPECT_NEAR(body.transform().position().y, 0.75f, 0.03f);  // on the step's top at 0.5
}

TEST_F(PhysicsTest, ATriggerOnAKinematicBodyFollowsItEveryStep) {
    Rigidbody& carrier = box("Carrier", {0, 0, 0});
    carrier.isKinematic = true;
    SceneObject& zone = object("Zone", {0, 3, 0}, &carrier.sceneObject());
    zone.addComponent<BoxCollider>().isTrigger = true;
    auto& ears = zone.addComponent<TriggerListener>();
    object("Post", {6, 3, 0}).addComponent<Rigidbody>().isKinematic = true;
    world->findPath("Post")->addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    frames(2);
    EXPECT_TRUE(ears.heard.empty());
    for (int i = 0; i < 6; ++i) {
        carrier.transform().translate({1, 0, 0});
        frames(1);
    }
    EXPECT_EQ(ears.heard, (std::vector<std::string>{"enter Post"}));
}

TEST_F(PhysicsTest, AChildColliderFollowsAnObjectBetweenItAndItsBody) {
    ground();
    SceneObject& made = object("Body", {0, 2, 0});
    made.addComponent<Rigidbody>().isKinematic = true;
    SceneObject& arm = object("Arm", {0, 0, 0}, &made);
    SceneObject& hand = object("Hand", {0, 0, 0}, &arm);
    hand.addComponent<BoxCollider>();
    frames(2);
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);

    arm.transform().setLocalPosition({4, 0, 0});  // the hand goes with the arm, the body stays
    frames(1);
    ASSERT_TRUE(physics().raycast({4, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
    EXPECT_EQ(&hit.collider->sceneObject(), &hand);
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(&hit.collider->sceneObject(), world->findPath("Ground"));
}

}  // namespace
}  // namespace outrigger::testing
