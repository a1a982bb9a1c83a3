// A level's start poses: the vehicle or load named is put where the level
// starts it once the level is shown, and a dynamic body stays there at rest
// instead of springing back or flying off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/flow/flow_test_world.hpp"

namespace outrigger::testing {
namespace {

// A ground slab, a dynamic block resting on it at the origin, and a level
// (hidden until the test shows it) that starts the block elsewhere, turned.
std::string startScene(const std::string& target) {
    return R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
    {"name": "Block", "position": [0, 0.5, 0], "components": [
        {"type": "Rigidbody", "fields": {"mass": 1000}}, {"type": "BoxCollider", "fields": {"size": [2, 1, 4]}}]},
    {"name": "Level", "active": false, "children": [{"name": "Start", "components": [{"type": "StartPose",
        "fields": {"target": ")" +
           target + R"(", "position": [30, 0.5, -12], "eulerAngles": [0, 90, 0]}}]}]}]})";
}

TEST(StartPose, PutsItsTargetWhereTheLevelStartsItOnceTheLevelIsShown) {
    FlowTestWorld game({{"Play", startScene("Block")}});
    ASSERT_TRUE(game.host->load("Play"));
    game.frames(5);
    SceneObject& block = game.object("Block");
    EXPECT_NEAR(block.transform().position().x, 0.0f, 1e-3f) << "moved before its level was shown";

    game.object("Level").setActive(true);
    game.frames(120);
    const Vec3 at = block.transform().position();
    EXPECT_NEAR(at.x, 30.0f, 0.02f);
    EXPECT_NEAR(at.z, -12.0f, 0.02f);
    EXPECT_NEAR(at.y, 0.5f, 0.03f) << "not resting on the ground where it was put";
    // Turned a quarter round: its forward axis now points along +x.
    EXPECT_NEAR(block.transform().forward().x, 1.0f, 1e-3f);
    EXPECT_EQ(game.warnings(), 0);

    // Once only: moved on by the game afterwards, it is not put back.
    block.transform().setPosition({-40.0f, 0.5f, 5.0f});
    game.frames(30);
    EXPECT_NEAR(block.transform().position().x, -40.0f, 0.02f);
}

TEST(StartPose, WithNoTargetMovesNothing) {
    FlowTestWorld game({{"Play", startScene("")}});
    ASSERT_TRUE(game.host->load("Play"));
    game.object("Level").setActive(true);
    game.frames(30);
    EXPECT_NEAR(game.object("Block").transform().position().x, 0.0f, 1e-3f);
    EXPECT_EQ(game.warnings(), 0);
}

}  // namespace
}  // namespace outrigger::testing
