#include "engine/core/frame_clock.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace outrigger {
namespace {
// Frame lengths such as 1/60 s do not add up exactly to step lengths such as
// 0.02 s; this slack keeps three 1/150 s frames from missing their step.
constexpr double kSlack = 1e-7;
}  // namespace

namespace {
// A broken clock (NaN, a jump backwards or forwards) gives a frame of 0 or of the cap.
float realFrame(float unscaledSeconds) {
    return std::isnan(unscaledSeconds) ? 0.0f : std::clamp(unscaledSeconds, 0.0f, FrameClock::kMaximumFrame);
}
}  // namespace

void FrameClock::beginHeldFrame(float unscaledSeconds) {
    const float real = realFrame(unscaledSeconds);
    time_.frameCount_ += 1;
    time_.unscaledDeltaTime_ = real;
    time_.deltaTime_ = 0.0f;
    time_.unscaledTime_ += real;
}

int FrameClock::beginFrame(float unscaledSeconds) {
    float real = realFrame(unscaledSeconds);
    float scaled = real * time_.timeScale_;
    if (!std::isfinite(scaled)) scaled = scaled > 0.0f ? std::numeric_limits<float>::max() : 0.0f;
    time_.frameCount_ += 1;
    time_.unscaledDeltaTime_ = real;
    time_.deltaTime_ = scaled;
    time_.unscaledTime_ += real;
    time_.time_ += scaled;

    if (!(scaled > 0.0f)) return 0;
    double step = time_.fixedDeltaTime_;
    if (!(step > 0.0) || !std::isfinite(step)) return 0;
    // A long frame at a high time scale still gets at most a capped share of
    // steps. The cap bounds the loop too, so that a huge time scale cannot
    // keep it subtracting steps for ever.
    int cap = static_cast<int>(std::min(kMaximumFrame / step + kSlack, 1e6));
    if (cap < 1) cap = 1;
    accumulator_ += scaled;
    int steps = 0;
    while (accumulator_ + kSlack >= step && steps <= cap) {
        accumulator_ -= step;
        ++steps;
    }
    if (steps > cap) {
        steps = cap;
        accumulator_ = 0.0;
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

}  // namespace outrigger
