#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/physics_test_world.hpp"
#include "shared/physics/world_bounds.hpp"

namespace outrigger::testing {
namespace {

class PhysicsGuardTest : public PhysicsTest {
protected:
    int warningsAbout(const std::string& fragment) const {
        int count = 0;
        for (const auto& [level, text] : capture->lines())
            if (level == LogLevel::Warning && text.find(fragment) != std::string::npos) ++count;
        return count;
    }
};

TEST_F(PhysicsGuardTest, ABodyLeavingTheBoundsIsReportedOnceAndPutToRest) {
    SceneObject& boundsHolder = object("World");
    WorldBounds& bounds = boundsHolder.addComponent<WorldBounds>();
    bounds.center = {0, 0, 0};
    bounds.size = {100, 40, 100};
    // Re-applied on enable: the fields were set after it was added.
    bounds.setEnabled(false);
    bounds.setEnabled(true);
    EXPECT_EQ(physics().worldBoundsLow(), (Vec3{-50, -20, -50}));
    EXPECT_EQ(physics().worldBoundsHigh(), (Vec3{50, 20, 50}));

    Rigidbody& faller = box("Faller", {0, 5, 0});  // nothing below it
    frames(150);                                   // 3 s: about 44 m of fall
    EXPECT_EQ(warningsAbout("physics: \"Faller\" left the world's bounds at (0.0, -2"), 1) << capture->lines().size();
    EXPECT_EQ(physics().bodiesPutToRest(), 1);
    const Vec3 stopped = faller.transform().position();
    EXPECT_LT(stopped.y, -20.0f);
    EXPECT_GT(stopped.y, -21.0f);
    frames(50);
    EXPECT_EQ(faller.transform().position(), stopped);  // at rest, not falling on
    EXPECT_EQ(faller.velocity(), (Vec3{0, 0, 0}));
    EXPECT_EQ(warningsAbout("left the world's bounds"), 1);

    // Moved back by game code (a retry), it falls again like any body.
    faller.transform().setPosition({0, 5, 0});
    frames(10);
    EXPECT_LT(faller.transform().position().y, 5.0f);

    // Without the component the default bounds hold again.
    bounds.setEnabled(false);
    EXPECT_EQ(physics().worldBoundsLow(), kDefaultWorldBoundsLow);
}

TEST_F(PhysicsGuardTest, ABodyWhoseVelocityIsNotFiniteStopsWhereItLastWasSound) {
    ground();
    Rigidbody& body = box("Broken", {3, 0.5f, 0});
    frames(20);
    const Vec3 before = body.transform().position();
    body.setVelocity({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    frames(5);
    EXPECT_EQ(warningsAbout("physics: \"Broken\" has a pose or velocity that is not finite"), 1);
    const Vec3 after = body.transform().position();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_EQ(physics().bodiesPutToRest(), 1);

    // A body that stays sound is never touched.
    Rigidbody& other = box("Sound", {-3, 3, 0});
    frames(100);
    EXPECT_LT(other.transform().position().y, 1.0f);
    EXPECT_EQ(physics().bodiesPutToRest(), 1);
}

}  // namespace
}  // namespace outrigger::testing
