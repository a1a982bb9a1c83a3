// The released hook on its joint, measured: it hangs at the end of its travel,
// a load fixed to it swings when the crane slews and settles when it stops,
// and the joint never stretches visibly past its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/crane/crane_test_world.hpp"

namespace outrigger::testing {
namespace {

float horizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class HookSwing : public CraneTest {
protected:
    // Where the joint holds the hook on the boom head, in the world.
    Vec3 jointPoint() const {
        return boomHead->transform().transformPoint(hook->getComponent<ConfigurableJoint>()->connectedAnchor);
    }
    // A box of cargo fixed under the hanging hook, as the capture key fixes it.
    Rigidbody& hangLoad(float mass) {
        SceneObject& cargo = world->createObject("Cargo");
        cargo.transform().setPosition(hook->transform().position() + Vec3{0, -1.0f, 0});
        cargo.transform().setRotation(hook->transform().rotation());
        cargo.addComponent<BoxCollider>().size = {1.5f, 1.2f, 1.5f};
        Rigidbody& body = cargo.addComponent<Rigidbody>();
        body.mass = mass;
        cargo.addComponent<FixedJoint>().connectedBody = hookBody;
        return body;
    }
    float stretch() const { return jointReach() - std::max(crane->limitHook, 0.0f); }
};

TEST_F(HookSwing, TheReleasedHookHangsAtTheEndOfItsTravelAndSettles) {
    switchOnAndRelease();
    winchOutTo(8.0f);
    float worstStretch = 0.0f;
    for (int i = 0; i < 500; ++i) {
        frame();
        worstStretch = std::max(worstStretch, stretch());
    }
    EXPECT_LT(worstStretch, 0.02f);
    EXPECT_NEAR(jointReach(), crane->limitHook, 0.02f);
    // Upright, straight below the joint's point on the boom head, at rest.
    const Vec3 anchor = hook->transform().transformPoint(CraneController::kHookAnchor);
    EXPECT_LT(horizontalDistance(anchor, jointPoint()), 0.01f);
    EXPECT_NEAR(anchor.y, jointPoint().y - crane->limitHook, 0.02f);
    EXPECT_LT(angleBetween(hook->transform().up(), Vec3::up()), 0.5f);
    EXPECT_LT(hookBody->speed(), 0.01f);
}

struct LoadCase {
    float mass;
    // The swing is below 0.1 m from then on. The hook's drag is the only
    // damping (the load has none of its own), so a heavier load takes longer:
    // measured 3.8 s, 8.3 s and 13.7 s (see docs/physics.md, "Crane hook").
    float settleSeconds;
};

class HookSwingWithLoad : public HookSwing, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HookSwingWithLoad, SwingsWhenTheCraneSlewsAndSettlesWhenItStops) {
    const LoadCase c = GetParam();
    switchOnAndRelease();
    winchOutTo(6.34f);  // the load's centre ends about 8 m below the boom head
    frames(150);
    Rigidbody& load = hangLoad(c.mass);
    float worstStretch = 0.0f;
    auto run = [&](int count, auto&& each) {
        for (int i = 0; i < count; ++i) {
            frame();
            worstStretch = std::max(worstStretch, stretch());
            each();
        }
    };
    run(500, [] {});
    EXPECT_NEAR(jointPoint().y - load.transform().position().y, 8.0f, 0.2f);
    EXPECT_LT(horizontalDistance(load.transform().position(), jointPoint()), 0.05f) << "hangs straight";
    EXPECT_LT(load.speed(), 0.01f) << "and still";

    // A quarter turn at full speed.
    const Quat startTurn = superstructure->transform().rotation();
    hold(keys.slewLeft);
    float swingWhileSlewing = 0.0f;
    run(static_cast<int>(std::lround(90.0f / kSlewSpeed / kStepFrame)), [&] {
        swingWhileSlewing = std::max(swingWhileSlewing, horizontalDistance(load.transform().position(), jointPoint()));
    });
    release(keys.slewLeft);
    EXPECT_NEAR(angleBetween(startTurn, superstructure->transform().rotation()), 90.0f, 0.01f);
    EXPECT_GT(swingWhileSlewing, 0.1f) << "the load lags behind the boom";

    float lastAbove = 0.0f;  // seconds after the stop at which the swing was last 0.1 m or more
    float worstSwing = 0.0f;
    int stepsAfterStop = 0;
    run(static_cast<int>(15.0f / kStepFrame), [&] {
        ++stepsAfterStop;
        const float swing = horizontalDistance(load.transform().position(), jointPoint());
        worstSwing = std::max(worstSwing, swing);
        if (swing >= 0.1f) lastAbove = static_cast<float>(stepsAfterStop) * kStepFrame;
    });
    std::printf(
        "load %.0f kg: swing while slewing %.3f m, after the stop %.3f m, below 0.1 m after %.2f s, "
        "final %.4f m, worst stretch %.4f m\n",
        c.mass, swingWhileSlewing, worstSwing, lastAbove, horizontalDistance(load.transform().position(), jointPoint()),
        worstStretch);
    EXPECT_LE(lastAbove, c.settleSeconds);
    EXPECT_LT(worstStretch, 0.02f);
    EXPECT_LT(worstSwing, 3.0f) << "nothing flew off";
}

INSTANTIATE_TEST_SUITE_P(Loads, HookSwingWithLoad,
                         ::testing::Values(LoadCase{1000.0f, 5.0f}, LoadCase{5000.0f, 10.0f},
                                           LoadCase{10000.0f, 15.0f}),
                         [](const auto& param) { return std::to_string(static_cast<int>(param.param.mass)) + "kg"; });

}  // namespace
}  // namespace outrigger::testing
