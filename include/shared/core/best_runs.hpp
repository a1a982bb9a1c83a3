#pragma once
// A level's best run: the game says when a level in play starts and is won,
// the engine side records it in the background and keeps the best one of each
// level; the level selection asks what is kept and starts a watch of it.
#include <cstdint>
#include <string>

namespace outrigger {

// What is kept for one level.
struct BestRunSummary {
    enum class State { None, Kept, Refused };
    State state = State::None;
    float secondsTaken = 0.0f;  // game time from the level's start to its win
    float secondsLeft = 0.0f;   // on the countdown at the win
    std::string problem;        // Refused: why, in a few words
};

class BestRuns {
public:
    virtual ~BestRuns() = default;
    // The play scene's level has started: its number and the vehicle chosen.
    virtual void levelStarted(std::int32_t level, std::int32_t vehicle) = 0;
    // The level in play is won with this much left on its countdown.
    virtual void levelWon(float secondsLeft) = 0;
    // A kept run plays instead of the player: nothing is stored, no ad is asked for.
    virtual bool watching() const = 0;
    virtual BestRunSummary bestRun(std::int32_t level) = 0;
    // Loads the play scene with the kept run of the level; a refused run logs why and does nothing.
    virtual void watch(std::int32_t level) = 0;
    // Ends a watch now: back to the level selection.
    virtual void stopWatching() = 0;
};

// Where nothing records: no run is kept, none is watched.
class NoBestRuns final : public BestRuns {
public:
    void levelStarted(std::int32_t, std::int32_t) override {}
    void levelWon(float) override {}
    bool watching() const override { return false; }
    BestRunSummary bestRun(std::int32_t) override { return {}; }
    void watch(std::int32_t) override {}
    void stopWatching() override {}
};

}  // namespace outrigger
