// The crane view's camera against what stands round the crane: a wall on the
// boom's right pulls it in front of the wall, the ground keeps it above, and
// with nothing in the way it stays where the view puts it. A crane whose panel
// is hidden has no work views.
#include <gtest/gtest.h>

#include <string>

#include "crane/crane_work_camera.hpp"
#include "game/flow/flow_test_world.hpp"

namespace outrigger::testing {
namespace {

// A crane whose boom points along +z (its right is +x) over flat ground; `extra`: more objects, as JSON.
std::string yard(const std::string& elevation, const std::string& extra) {
    return R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
      {"name": "Crane", "children": [
        {"name": "Turret", "position": [0, 1.6, 0]},
        {"name": "BoomHead", "position": [0, 10, 10]},
        {"name": "Hook", "position": [0, 6, 10]}]},
      {"name": "Panel"},
      {"name": "Work Camera", "components": [
        {"type": "Camera", "enabled": false},
        {"type": "CraneWorkCamera", "fields": {"camera": "Work Camera", "turret": "Crane/Turret",
          "boomHead": "Crane/BoomHead", "hook": "Crane/Hook", "crane": "Crane", "shownWith": "Panel",
          "elevation": )" + elevation + R"(}}]})" + extra + "]}";
}

const char* const kWall =
    R"(, {"name": "Wall", "position": [6, 10, 5], "components": [{"type": "BoxCollider", "fields": {"size": [1, 40, 40]}}]})";

struct ViewWorld : FlowTestWorld {
    explicit ViewWorld(const std::string& scene) : FlowTestWorld({{"Yard", scene}}) {
        if (!host->load("Yard")) throw std::runtime_error("the yard did not load");
        frame();
    }
    CraneWorkCamera& views() { return component<CraneWorkCamera>("Work Camera"); }
    Vec3 settled() {
        frames(180);
        return object("Work Camera").transform().position();
    }
};

TEST(CraneWorkCamera, WithNothingInTheWayTheCraneViewStandsOnTheBoomsRightAboveIt) {
    ViewWorld t(yard("28", ""));
    t.views().NextView();
    const Vec3 at = t.settled();
    EXPECT_GT(at.x, 10.0f);
    EXPECT_GT(at.y, 5.0f);
    EXPECT_TRUE(t.component<Camera>("Work Camera").enabled());
}

TEST(CraneWorkCamera, AWallOnTheBoomsRightPullsTheCameraInFrontOfIt) {
    ViewWorld t(yard("28", kWall));
    t.views().NextView();
    const Vec3 at = t.settled();
    EXPECT_LT(at.x, 5.5f - 0.5f + 0.01f) << "in front of the wall's face at x = 5.5, with room";
    EXPECT_GT(at.x, 0.0f);
}

TEST(CraneWorkCamera, AViewThatWouldGoBelowTheGroundIsKeptAboveIt) {
    ViewWorld t(yard("-60", ""));
    t.views().NextView();
    EXPECT_GE(t.settled().y, 0.99f);
}

TEST(CraneWorkCamera, CyclesCraneHookAndBackAndNeedsItsPanelShown) {
    ViewWorld t(yard("28", ""));
    t.object("Panel").setActive(false);
    t.views().NextView();
    t.frame();
    EXPECT_FALSE(t.component<Camera>("Work Camera").enabled());
    t.object("Panel").setActive(true);
    t.views().NextView();
    t.frame();
    t.views().NextView();
    t.frames(60);
    // Straight under the boom head's side, looking down at the hook.
    EXPECT_LT((t.object("Work Camera").transform().forward()).y, -0.7f);
    // Its panel going away hands the screen back after the glide.
    t.object("Panel").setActive(false);
    t.frames(60);
    EXPECT_FALSE(t.component<Camera>("Work Camera").enabled());
}

}  // namespace
}  // namespace outrigger::testing
