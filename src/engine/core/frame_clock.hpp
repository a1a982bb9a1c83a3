#pragma once
// Advances game time once per frame and says how many physics steps the frame
// gets. Frame lengths come from outside (a real clock or the scenario runner),
// so the same lengths always give the same steps.
#include "shared/core/game_time.hpp"

namespace outrigger {

class FrameClock {
public:
    // Longest frame the simulation follows; a longer one is cut to this.
    static constexpr float kMaximumFrame = 1.0f / 3.0f;

    explicit FrameClock(GameTime& time) : time_(time) {}

    // Starts a frame of the given real length; returns its number of fixed steps.
    int beginFrame(float unscaledSeconds);
    // Starts a frame in which the game waits: real time goes on, game time stands.
    void beginHeldFrame(float unscaledSeconds);
    void enterFixedStep() { time_.inFixedStep_ = true; }
    void leaveFixedStep() { time_.inFixedStep_ = false; }
    // Scaled time not yet stepped: where the next frame's steps fall. A run
    // replayed from its middle starts from the remainder it had.
    double fixedStepRemainder() const { return accumulator_; }
    void setFixedStepRemainder(double seconds) { accumulator_ = seconds >= 0.0 ? seconds : 0.0; }

private:
    GameTime& time_;
    double accumulator_ = 0.0;
};

}  // namespace outrigger
