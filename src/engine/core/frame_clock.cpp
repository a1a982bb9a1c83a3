#include "engine/core/frame_clock.hpp"

#include <algorithm>

namespace outrigger {
namespace {
// Frame lengths such as 1/60 s do not add up exactly to step lengths such as
// 0.02 s; this slack keeps three 1/150 s frames from missing their step.
constexpr double kSlack = 1e-7;
}  // namespace

int FrameClock::beginFrame(float unscaledSeconds) {
    float real = std::clamp(unscaledSeconds, 0.0f, kMaximumFrame);
    float scaled = real * time_.timeScale_;
    time_.frameCount_ += 1;
    time_.unscaledDeltaTime_ = real;
    time_.deltaTime_ = scaled;
    time_.unscaledTime_ += real;
    time_.time_ += scaled;

    if (scaled <= 0.0f) return 0;
    accumulator_ += scaled;
    double step = time_.fixedDeltaTime_;
    int steps = 0;
    while (accumulator_ + kSlack >= step) {
        accumulator_ -= step;
        ++steps;
    }
    // A long frame at a high time scale still gets at most a capped share of steps.
    int cap = static_cast<int>(kMaximumFrame / step + kSlack);
    if (cap < 1) cap = 1;
    if (steps > cap) {
        steps = cap;
        accumulator_ = 0.0;
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

}  // namespace outrigger
