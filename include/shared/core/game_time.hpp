#pragma once
// Frame time, physics step time and the global time scale. The engine's frame
// clock advances it; game code reads it and may set the scale and step.
#include <cstdint>

namespace outrigger {

class GameTime {
public:
    // Scaled seconds of this frame; inside a physics step, the step's length.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds) {
        if (seconds > 0.0f) fixedDeltaTime_ = seconds;
    }
    float timeScale() const { return timeScale_; }
    // Negative scales make no sense for a clock; they read as 0.
    void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    // Scaled seconds since the start: the clock that delays and waits count.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // Frames run so far; the frame in progress has this number.
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class FrameClock;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace outrigger
