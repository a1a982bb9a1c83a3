#pragma once
// Records every level played in the background, from the play scene's first
// frame to the level's win, and keeps the best run of each level; plays a kept
// run back when the level selection asks (docs/replay.md, "Best runs").
//
// A run keeps what the game acts on, not the pointers: the keys and axes as
// the input system gets them (the touch controls' among them) and the
// operations the interface's buttons call, by object path. So a watch plays
// the same on any screen, each frame its recorded length, from the settings,
// input state and frame clock remainder the level started with.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/best_run_store.hpp"
#include "app/replay_file.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/settings/memory_settings.hpp"
#include "shared/core/best_runs.hpp"

namespace outrigger {

class BestRunKeeper final : public BestRuns, public InputObserver, public ButtonCallObserver {
public:
    // The play scene that levels are played in, and the scene a watch goes back to.
    static constexpr const char* kPlayScene = "MyGame";
    static constexpr const char* kSelectionScene = "LevelSelection";
    // How long a watch's outcome shows before the level selection comes back, in real seconds.
    static constexpr float kOutcomeSeconds = 3.0f;
    // A level left alone for longer is not recorded further (ten minutes at 60 frames a second).
    static constexpr long kMaximumFrames = 36000;
    // The class whose operations a button may call during a watch (its STOP).
    static constexpr const char* kWatchClass = "BestRunWatch";

    // Attaches itself to the world (as its best runs, an input observer and the buttons' observer).
    BestRunKeeper(World& world, BestRunStore store);
    ~BestRunKeeper() override;
    BestRunKeeper(const BestRunKeeper&) = delete;
    BestRunKeeper& operator=(const BestRunKeeper&) = delete;

    // Called just before each World::runFrame with the frame's length; gives the
    // length to run: a watched frame's recorded one, else the same.
    float beginFrame(float seconds);

    // BestRuns
    void levelStarted(std::int32_t level, std::int32_t vehicle) override;
    void levelWon(float secondsLeft) override;
    bool watching() const override { return watch_.has_value(); }
    BestRunSummary bestRun(std::int32_t level) override;
    void watch(std::int32_t level) override;
    void stopWatching() override;

    // InputObserver
    void keyEvent(KeyCode code, bool down, InputSource source) override;
    void axisEvent(std::string_view name, float value, InputSource source) override;
    // ButtonCallObserver
    bool buttonCall(Component& receiver, const std::string& operation, std::int32_t argument) override;

private:
    // The frame that just began, as a run would start with it.
    struct FrameStart {
        InputSystem::State input;
        std::vector<ReplayEvent> events;
        float seconds = 0.0f;
        float timeScale = 1.0f;
        double remainder = 0.0;
    };
    struct Recording {
        Replay run;
        double startTime = 0.0;  // game time before the first frame
        float lastTimeScale = 1.0f;
    };
    enum class WatchStage { Loading, Playing, Outcome, Leaving };
    struct Watch {
        Watch();  // out of line: clang 14 cannot default it here, inside the class it is nested in
        Replay run;
        WatchStage stage = WatchStage::Loading;
        std::size_t next = 0;
        long framesPlayed = 0;
        float outcomeLeft = kOutcomeSeconds;
        bool won = false;
        MemorySettings settings;  // what the watched level sees instead of the store
    };

    void record(ReplayEvent event);
    void finishRecording(float secondsLeft);
    float playFrame(float seconds);
    void apply(const ReplayEvent& event);
    void startPlaying();
    void leave();
    void endWatch();
    std::string shortName(std::int32_t level) const;

    World& world_;
    BestRunStore store_;
    std::vector<ReplayEvent> pending_;  // since the last frame began
    std::optional<FrameStart> lastFrame_;
    InputSystem::State inputAtLastBegin_;  // as the last frame began, its events applied
    std::optional<Recording> recording_;
    std::optional<Watch> watch_;
    std::vector<std::int32_t> refusalsLogged_;  // levels whose refused file has been reported
};

}  // namespace outrigger
