#include "engine/core/frame_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace outrigger::testing {
namespace {

struct ClockCase {
    const char* name;
    float timeScale;
    float frameSeconds;
    int steps;           // fixed steps the frame gets
    float deltaTime;     // scaled seconds it reports
};

// One frame on a fresh clock with the default 0.02 s step; the cap is 1/3 s of steps (16).
TEST(FrameClock, EveryFrameLengthAndTimeScaleGivesABoundedNumberOfSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ClockCase cases[] = {
        {"one step", 1.0f, 0.02f, 1, 0.02f},
        {"a 60 Hz frame is short of a step", 1.0f, 1.0f / 60.0f, 0, 1.0f / 60.0f},
        {"paused", 0.0f, 0.1f, 0, 0.0f},
        {"long frame cut to a third of a second", 1.0f, 5.0f, 16, 1.0f / 3.0f},
        {"double speed", 2.0f, 0.1f, 10, 0.2f},
        {"huge time scale is capped", 1e10f, 0.1f, 16, 1e9f},
        {"largest time scale is capped", std::numeric_limits<float>::max(), 0.1f, 16,
         std::numeric_limits<float>::max() * 0.1f},
        {"infinite time scale is capped", inf, 0.1f, 16, std::numeric_limits<float>::max()},
        {"NaN frame length is an empty frame", 1.0f, nan, 0, 0.0f},
        {"negative frame length is an empty frame", 1.0f, -1.0f, 0, 0.0f},
        {"infinite frame length is cut", 1.0f, inf, 16, 1.0f / 3.0f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        GameTime time;
        time.setTimeScale(row.timeScale);
        FrameClock clock(time);
        EXPECT_EQ(clock.beginFrame(row.frameSeconds), row.steps);
        EXPECT_FLOAT_EQ(time.deltaTime(), row.deltaTime);
        EXPECT_TRUE(std::isfinite(time.time()));
        // The next ordinary frame is ordinary again: nothing was left over.
        time.setTimeScale(1.0f);
        EXPECT_LE(clock.beginFrame(0.02f), 2);
    }
}

TEST(FrameClock, StepsAddUpOverManyShortFramesWithoutDrift) {
    GameTime time;
    FrameClock clock(time);
    int steps = 0;
    for (int frame = 0; frame < 6000; ++frame) steps += clock.beginFrame(1.0f / 60.0f);
    EXPECT_EQ(steps, 5000);  // 100 s of 0.02 s steps
}

}  // namespace
}  // namespace outrigger::testing
