// Tilt steering: the screen's roll from the accelerometer's reading in either
// landscape orientation, the steer for a roll (dead zone, full lock), the
// easing that keeps sensor noise off the wheels, and the control itself:
// neutral without a reading, no fingers taken.
#include "engine/ui/tilt_steering.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/ui_test_world.hpp"

namespace outrigger::testing {
namespace {

// Follows tilt steering from a raw reading to the Horizontal axis: first the three pure steps,
// which turn a reading into a roll, a roll into a steer and a steer into an eased value, then the
// control that joins them on a canvas. The fixture feeds readings to the headless platform, and
// the axis changes only as frames run, so each check follows at least one frame. A roll to the
// right is positive throughout, in degrees, and the steer runs from -1 to 1.
constexpr float kG = 9.81f;
constexpr float kRadiansPerDegree = 0.017453292519943295f;
float sinDeg(float degrees) { return std::sin(degrees * kRadiansPerDegree); }
float cosDeg(float degrees) { return std::cos(degrees * kRadiansPerDegree); }

TEST(TiltSteering, TheRollIsTheDipOfTheScreensLongAxisAsTheDisplayIsTurned) {
    using O = ScreenOrientation;
    struct Case {
        Vec3 reading;
        O orientation;
        float roll;
        const char* what;
    };
    // In landscape the device's portrait right (+x) is up and the screen's right is its portrait bottom
    // (-y); flipped, its portrait left is up and the screen's right is its portrait top.
    const Case cases[] = {
        {{kG, 0, 0}, O::Landscape, 0, "upright like a wheel, level"},
        {{kG * cosDeg(10), kG * sinDeg(10), 0}, O::Landscape, 10, "upright, right end 10 degrees down"},
        {{kG * cosDeg(10), -kG * sinDeg(10), 0}, O::Landscape, -10, "upright, left end 10 degrees down"},
        {{0, kG * sinDeg(20), kG * cosDeg(20)}, O::Landscape, 20, "flat on the palms, right edge 20 down"},
        {{kG * 0.6f * cosDeg(25), kG * sinDeg(25), kG * 0.8f * cosDeg(25)},
         O::Landscape,
         25,
         "leant back, right end 25 down"},
        {{-kG, 0, 0}, O::LandscapeFlipped, 0, "flipped, level"},
        {{-kG * cosDeg(10), -kG * sinDeg(10), 0}, O::LandscapeFlipped, 10, "flipped, right end 10 down"},
        {{kG * cosDeg(10), kG * sinDeg(10), 0},
         O::LandscapeFlipped,
         -10,
         "the reading of a right dip in landscape is a left dip when flipped: upside down, the sides swap"},
        {{kG * cosDeg(10), kG * sinDeg(10), 0}, O::Unknown, 10, "an unknown orientation is landscape"},
        {{-kG * sinDeg(10), kG * cosDeg(10), 0}, O::Portrait, 10, "portrait, right edge 10 down"},
        {{kG * sinDeg(10), -kG * cosDeg(10), 0}, O::PortraitFlipped, 10, "upside-down portrait, right edge down"},
        {{0, 0, 0}, O::Landscape, 0, "free fall: no up, level"},
        {{0, kG, 0}, O::Landscape, 90, "on its right end"},
    };
    // The roll is the arcsine of the reading's share along the screen's right-left axis. The
    // leant-back case shows that pitch drops out: 0.6 and 0.8 split the rest between two axes, the
    // length stays kG, and sin 25 is left for the roll.
    for (const Case& c : cases) EXPECT_NEAR(screenRollDegrees(c.reading, c.orientation), c.roll, 1e-3f) << c.what;
}

TEST(TiltSteering, NothingWithinTheDeadZoneThenEvenlyToFullLock) {
    struct Case {
        float roll, steer;
        const char* what;
    };
    // With a dead zone of 3 and full lock at 30, the steer is the roll past the dead zone over a
    // span of 27: 16.5 gives 13.5 / 27 = 0.5. It starts from zero at the edge, so the wheels do
    // not jump there.
    const Case cases[] = {
        {0, 0, "level"},
        {2.9f, 0, "inside the dead zone"},
        {-3, 0, "at its edge"},
        {16.5f, 0.5f, "half way from the dead zone to full lock"},
        {-16.5f, -0.5f, "the same to the left"},
        {30, 1, "full lock"},
        {-30, -1, "full lock left"},
        {55, 1, "past full lock holds it"},
        {-90, -1, "on its end"},
    };
    for (const Case& c : cases) EXPECT_NEAR(steerForRoll(c.roll, 3, 30), c.steer, 1e-5f) << c.what;
    EXPECT_EQ(steerForRoll(std::nanf(""), 3, 30), 0.0f) << "a broken reading steers nowhere";
    // Dead zone and full lock coincide here, which leaves a span of zero to divide by; both sides
    // of the edge must still give a definite steer.
    EXPECT_EQ(steerForRoll(10, 10, 10), 0.0f) << "no span: the dead zone's edge is still level";
    EXPECT_EQ(steerForRoll(10.5f, 10, 10), 1.0f) << "no span: past the edge is full lock";
}

TEST(TiltSteering, EasingLagsBehindTheTargetWithoutOvershootAndLandsOnIt) {
    const float frame = 1.0f / 60.0f;
    // The part of the way covered is 1 - exp(-dt / lag), here 1 - exp(-0.208), or about 0.19.
    EXPECT_NEAR(easeTowards(0, 1, frame, 0.08f), 1.0f - std::exp(-frame / 0.08f), 1e-6f) << "a fifth of the way";
    // The remainders multiply, so two frames leave 0.81 * 0.81 = 0.66 of the way, as one double
    // frame does. Without this the steering would feel different at another frame rate.
    EXPECT_NEAR(easeTowards(0, 1, 2 * frame, 0.08f), easeTowards(easeTowards(0, 1, frame, 0.08f), 1, frame, 0.08f),
                1e-6f)
        << "one long frame eases as far as two short ones";
    EXPECT_EQ(easeTowards(0.3f, -1, frame, 0), -1.0f) << "no lag: straight there";
    float value = 0;
    int frames = 0;
    // Starting last at -1 lets the first step pass the check for growth, and the 600 frames end
    // the loop if the value never arrives. Pure exponential easing only nears its target, so
    // reaching exactly 1 needs a final snap.
    for (float last = -1; value != 1.0f && frames < 600; ++frames) {
        value = easeTowards(value, 1, frame, 0.08f);
        ASSERT_GT(value, last);
        ASSERT_LE(value, 1.0f);
        last = value;
    }
    EXPECT_EQ(value, 1.0f) << "lands exactly on full lock";
    EXPECT_LT(frames, 120) << "within two seconds";
}

// The control on a canvas, over a button, on the headless device.
class TiltControl : public ::testing::Test {
protected:
    void SetUp() override {
        // Listed after the horn, so it lies over it, and given no rect fields; the test on fingers
        // relies on both.
        const std::string tilt =
            R"({"name": "Tilt", "components": [{"type": "TouchTiltSteering", "fields": {"smoothingSeconds": 0.08}}]})";
        ASSERT_EQ(world_.enter(canvasScene(element("Horn", 100, 100, 200, 200, touchButton("Space")) + ", " + tilt)),
                  "");
        // The device now has a sensor but has not reported a reading, which is the state the first
        // check on the axis needs.
        platform().setAccelerometer(true);
    }
    HeadlessPlatform& platform() { return world_.game.host.headlessPlatform(); }
    float axis() const { return world_.input().axis("Horizontal"); }
    // The device upright in landscape, its right end the given degrees down.
    void roll(float degrees) { platform().setAcceleration(Vec3{kG * cosDeg(degrees), kG * sinDeg(degrees), 0}); }

    UiTestWorld world_;
};

TEST_F(TiltControl, SteersWithTheRollEasedAndIsNeutralOnceTheSensorStops) {
    world_.frame();
    EXPECT_EQ(axis(), 0.0f) << "no reading yet";
    roll(30);
    world_.frame();
    world_.frame();
    EXPECT_GT(axis(), 0.1f);
    // Two frames of easing come to about 0.34 and a single one to 0.19, so the bounds hold whether
    // or not the first frame already used the reading.
    EXPECT_LT(axis(), 0.4f) << "eased, not at once";
    for (int i = 0; i < 60; ++i) world_.frame();
    EXPECT_EQ(axis(), 1.0f) << "full lock after a second";
    // Noise of a degree each way about a steady 16.5 degrees moves the axis far less than it would unsmoothed.
    float low = 1, high = -1;
    // The first 60 frames let the axis come down from full lock to the middle; only the last 60
    // count towards the low and the high.
    for (int i = 0; i < 120; ++i) {
        roll(i % 2 ? 17.5f : 15.5f);
        world_.frame();
        if (i >= 60) low = std::min(low, axis()), high = std::max(high, axis());
    }
    EXPECT_NEAR((low + high) / 2, 0.5f, 0.02f);
    // Unsmoothed, two degrees of swing would move the axis by 2 / 27, about 0.074; the eased axis
    // must stay under a quarter of that.
    EXPECT_LT(high - low, 0.25f * (steerForRoll(17.5f, 3, 30) - steerForRoll(15.5f, 3, 30)));
    platform().setAcceleration(std::nullopt);
    world_.frame();
    world_.frame();
    // Easing down from 0.5 would still leave about 0.33 after two frames, so an exact zero shows
    // that a missing reading bypasses the easing.
    EXPECT_EQ(axis(), 0.0f) << "stopped reporting: straight to neutral";
    roll(-30);
    for (int i = 0; i < 60; ++i) world_.frame();
    EXPECT_EQ(axis(), -1.0f);
    // Hidden while the axis is at full left lock, so a value left behind would show.
    world_.object("Canvas/Tilt")->setActive(false);
    world_.frame();
    EXPECT_EQ(axis(), 0.0f) << "hidden: it feeds nothing";
}

TEST_F(TiltControl, FlippedTheSameReadingSteersTheOtherWay) {
    // This reading gives full right lock in landscape; only the orientation set next turns it into
    // full left.
    roll(30);
    platform().setScreenOrientation(ScreenOrientation::LandscapeFlipped);
    for (int i = 0; i < 60; ++i) world_.frame();
    EXPECT_EQ(axis(), -1.0f);
}

TEST_F(TiltControl, TakesNoFingersSoTheControlsUnderItStillWork) {
    const UiPixelRect horn = world_.rect("Canvas/Horn");
    // The tilt control lies on top at this point too, so finding the horn shows that the search
    // passes through it.
    EXPECT_EQ(world_.ui.targetAt(horn.centreX(), horn.centreY()), world_.component<TouchButton>("Canvas/Horn"));
    EXPECT_EQ(world_.ui.targetAt(900, 300), nullptr) << "elsewhere the tilt control fills the canvas but catches none";
    world_.ui.pointerDown(1, horn.centreX(), horn.centreY());
    world_.frame();
    EXPECT_TRUE(world_.input().held(KeyCode::Space));
    world_.ui.pointerUp(1, horn.centreX(), horn.centreY());
}

}  // namespace
}  // namespace outrigger::testing
