// The sound layers' rules case by case: the engine's load against throttle
// and speed, the tyres' levels, the reverse beeper, touchdowns of a load, and
// the fade that takes a layer in and out of silence.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vehicles/sound_layer.hpp"

namespace outrigger::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(SoundLayerRules, EngineLoadRisesWithThrottleUnderLoadAndFallsWhenCoastingOrAlreadyMoving) {
    struct Case {
        float throttle, forwardSpeed, load;
    };
    const std::vector<Case> cases{
        {0.0f, 0.0f, 0.0f},    // idling
        {0.0f, 6.0f, 0.0f},    // coasting
        {0.5f, 0.0f, 0.5f},    // half throttle from rest
        {1.0f, 0.0f, 1.0f},    // pulling from rest, or stalled on a ramp
        {1.0f, 2.0f, 0.85f},   // crawling up a ramp
        {1.0f, 8.0f, 0.4f},    // at the free speed: the lightest load
        {1.0f, 20.0f, 0.4f},   // beyond it
        {1.0f, -3.0f, 1.0f},   // rolling back against the throttle
        {-1.0f, 0.0f, 1.0f},   // reverse from rest
        {-1.0f, -4.0f, 0.7f},  // reversing
        {-1.0f, 4.0f, 1.0f},   // reverse against forward motion
        {2.0f, 0.0f, 1.0f},    // beyond full throttle counts as full
        {kNaN, 0.0f, 0.0f},   {1.0f, kNaN, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("throttle " + std::to_string(c.throttle) + " speed " + std::to_string(c.forwardSpeed));
        EXPECT_NEAR(sound_layer::engineLoad(c.throttle, c.forwardSpeed, 8.0f), c.load, 1e-5f);
    }
    // Under load the layer is louder the more throttle there is.
    for (float speed : {0.0f, 2.0f, 5.0f})
        EXPECT_LT(sound_layer::engineLoad(0.3f, speed, 8.0f), sound_layer::engineLoad(0.9f, speed, 8.0f)) << speed;
    EXPECT_EQ(sound_layer::engineLoad(1.0f, 0.0f, 0.0f), 0.0f);  // a free speed of 0 is no rule at all
}

TEST(SoundLayerRules, TyresRollFromWalkingPaceAndSkidOnlyWhenTheTreadSlides) {
    struct Case {
        float value, level;
    };
    for (const Case& c : std::vector<Case>{
             {0.0f, 0.0f}, {0.3f, 0.0f}, {6.15f, 0.5f}, {12.0f, 1.0f}, {30.0f, 1.0f}, {-6.15f, 0.5f}, {kNaN, 0.0f}})
        EXPECT_NEAR(sound_layer::rollingLevel(c.value, 0.3f, 12.0f), c.level, 1e-5f) << "rim speed " << c.value;
    for (const Case& c :
         std::vector<Case>{{0.0f, 0.0f}, {0.99f, 0.0f}, {2.0f, 0.5f}, {3.0f, 1.0f}, {9.0f, 1.0f}, {kNaN, 0.0f}})
        EXPECT_NEAR(sound_layer::skidLevel(c.value, 1.0f, 3.0f), c.level, 1e-5f) << "slip " << c.value;
    // Bounds the wrong way round make a step at the first.
    EXPECT_EQ(sound_layer::skidLevel(2.0f, 2.0f, 1.0f), 0.0f);
    EXPECT_EQ(sound_layer::skidLevel(2.1f, 2.0f, 1.0f), 1.0f);
}

TEST(SoundLayerRules, TheBeeperSoundsOnlyInReverseAndRollingBackwards) {
    struct Case {
        float throttle, forwardSpeed;
        bool sounds;
    };
    const std::vector<Case> cases{
        {-1.0f, -1.0f, true},   // backing up
        {-0.2f, -0.3f, true},   // slowly
        {-1.0f, -0.1f, false},  // not yet moving
        {-1.0f, 0.0f, false},   // standing in reverse
        {-1.0f, 2.0f, false},   // still rolling forward, braking in reverse
        {0.0f, -2.0f, false},   // rolling back with no throttle
        {1.0f, -2.0f, false},   // rolling back against forward throttle
        {1.0f, 2.0f, false},    // driving forward
        {kNaN, -2.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sound_layer::beeperSounds(c.throttle, c.forwardSpeed, 0.2f), c.sounds)
            << "throttle " << c.throttle << " speed " << c.forwardSpeed;
}

TEST(SoundLayerRules, ALoadThumpsOnceForEachTouchdownAboveTheSpeed) {
    struct Step {
        float verticalSpeed;
        bool nearGround, thumps;
    };
    struct Case {
        std::string what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"dropped onto the ground", {{-0.5f, false, false}, {-1.5f, true, false}, {0.0f, true, true}}},
        {"and bouncing on it",
         {{-1.5f, true, false}, {0.0f, true, true}, {0.6f, true, false}, {-0.9f, true, false}, {0.0f, true, false}}},
        {"lifted and set down again",
         {{-1.5f, true, false}, {0.0f, true, true}, {0.5f, false, false}, {-1.0f, true, false}, {-0.1f, true, true}}},
        {"set down gently", {{-0.3f, false, false}, {-0.3f, true, false}, {0.0f, true, false}}},
        {"stopped in the air", {{-1.5f, false, false}, {0.0f, false, false}}},
        {"slowing gradually near the ground",
         {{-1.5f, true, false},
          {-1.0f, true, false},
          {-0.6f, true, false},
          {-0.35f, true, false},
          {-0.2f, true, false}}},
        {"an undefined speed", {{-1.5f, true, false}, {kNaN, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound_layer::TouchdownWatch watch;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(watch.step(c.steps[i].verticalSpeed, c.steps[i].nearGround, 0.4f), c.steps[i].thumps)
                << "step " << i;
    }
    sound_layer::TouchdownWatch watch;
    watch.step(-2.0f, true, 0.4f);
    ASSERT_TRUE(watch.step(-0.2f, true, 0.4f));
    EXPECT_FLOAT_EQ(watch.impactSpeed(), 2.0f);
}

TEST(SoundLayerRules, LevelsFadeByAFullSwingPerFadeTime) {
    struct Case {
        float current, target, frame, fade, next;
    };
    const std::vector<Case> cases{
        {0.0f, 1.0f, 0.025f, 0.1f, 0.25f},  // a quarter of the way per quarter of the fade
        {0.9f, 1.0f, 0.025f, 0.1f, 1.0f},   // and not past the target
        {1.0f, 0.0f, 0.05f, 0.1f, 0.5f},   {0.2f, 0.0f, 0.05f, 0.1f, 0.0f},
        {0.5f, 0.5f, 0.05f, 0.1f, 0.5f},   {0.0f, 2.0f, 1.0f, 0.1f, 1.0f},  // a target past full is full
        {0.3f, 0.8f, 0.05f, 0.0f, 0.8f},                                    // no fade time: at once
        {0.3f, 0.8f, -1.0f, 0.1f, 0.3f},                                    // time running back moves nothing
        {0.3f, kNaN, 0.05f, 0.1f, 0.0f},                                    // an undefined target is silence
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sound_layer::fadedLevel(c.current, c.target, c.frame, c.fade), c.next, 1e-6f)
            << c.current << " to " << c.target;
}

}  // namespace
}  // namespace outrigger::testing
