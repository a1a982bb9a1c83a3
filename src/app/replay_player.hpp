#pragma once
// Feeds a recording back to a running game, frame by frame: the recorded
// events reach the input system, the pointers, the user interface and the
// platform twin as they reached them when the game was played.
#include <cstddef>
#include <optional>

#include "app/replay_file.hpp"

namespace outrigger {

class AdSimulation;
class HeadlessPlatform;
class PointerInput;
class UiSystem;
class World;

struct ReplayTargets {
    World& world;
    HeadlessPlatform& platform;
    PointerInput& pointers;
    UiSystem& ui;
    AdSimulation& ads;
};

class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}

    // The screen the recording starts on (before its first frame), if it says.
    std::optional<ReplayEvent> firstScreen() const;
    // Applies the events before the next frame and gives that frame's length;
    // nullopt once every frame has been given (the events after the last one applied).
    std::optional<float> nextFrame(ReplayTargets& targets);
    // After the last frame: the events that followed it. A quit among them
    // (the window's question answered) reaches the components at once, as it did.
    void finish(ReplayTargets& targets);
    long framesGiven() const { return framesGiven_; }

private:
    void apply(const ReplayEvent& event, ReplayTargets& targets) const;

    const Replay& replay_;
    std::size_t next_ = 0;
    long framesGiven_ = 0;
};

}  // namespace outrigger
