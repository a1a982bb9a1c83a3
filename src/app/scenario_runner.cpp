/*
 * Plays a game without a window from a script, a recording or both, and reports the result as text
 * and an exit code. The options are read and checked first, then the host, scene, screen and
 * pointers are built, and a fixed order of steps runs for each frame. Script actions and recorded
 * events are put in before the world runs, and a recorder, if asked for, notes them ahead of the
 * frame they act on. After the last frame come the trailing events, the script's end actions, the
 * closing of the recording, the shutdown and the printed settings.
 */
#include "app/scenario_runner.hpp"

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/best_run_keeper.hpp"
#include "app/game_host.hpp"
#include "app/replay_file.hpp"
#include "app/replay_player.hpp"
#include "app/replay_recorder.hpp"
#include "app/scenario_script.hpp"
#include "app/script_targets.hpp"
#include "engine/ads/ad_creatives.hpp"
#include "engine/core/bounded_file.hpp"
#include "engine/settings/settings_location.hpp"
#include "engine/ui/pointer_input.hpp"
#include "engine/ui/ui_system.hpp"

namespace outrigger {
namespace {

// Holds one run and is meant to be executed once: script_, replay_, frame_ and the raw pointers
// are filled in along the way and not reset. The pointers refer to locals of execute, so they are
// valid only while it runs.
class Run {
public:
    Run(const RunnerOptions& options, std::ostream& out, std::ostream& err) : options_(options), out_(out), err_(err) {}

    // Returns 0 for a run that went through, 1 when a script action failed or the recording could
    // not be completed, 2 when the run was refused before its first frame, and 3 when the physics
    // guard stepped in. The script and recording are read before the host is built, because the
    // checks and the ad settings depend on them.
    int execute() {
        if (!options_.scriptFile.empty() && !readScript()) return 2;
        if (!options_.replayFile.empty() && !readRecording()) return 2;
        if (!checkScriptForRecording()) return 2;
        if (replay_ && options_.frames && *options_.frames > replay_->frames) {
            err_ << replay_->file << ": the recording holds " << replay_->frames << " frames, fewer than the "
                 << *options_.frames << " asked for\n";
            return 2;
        }

        // Made before the host and the pointers it watches, so that it outlives them on every way out.
        std::unique_ptr<ReplayRecorder> recorder;
        HostOptions hostOptions;
        // The sink reads frame_ through this when a message arrives, so lines logged while the
        // host and scene load carry frame 0.
        hostOptions.logSinks = {std::make_shared<FunctionLogSink>([this](LogLevel level, std::string_view text) {
                                    out_ << '[' << frame_ << "] " << levelName(level) << ": " << text << '\n';
                                })};
        // A store in memory (a replay's) keeps no log file either.
        if (const auto logFile = options_.settingsFile.empty() ? std::nullopt : logFileFor(options_.settingsFile))
            hostOptions.logSinks.push_back(std::make_shared<FileLogSink>(*logFile));
        hostOptions.settingsFile = options_.settingsFile;
        hostOptions.sceneList = options_.sceneList;
        hostOptions.adSettingsFile = adSettingsFile();
        GameHost host(std::move(hostOptions));
        if (!host.listStatus()) {
            err_ << host.listStatus().error() << '\n';
            return 2;
        }
        // Needs the host, since the hash covers its registered classes. It is compared before the
        // scene loads, so a recording from another build is refused before anything is played.
        const std::string buildId = replayBuildId(host.classes(), sceneListText());
        if (replay_ && replay_->facts.buildId != buildId) {
            err_ << replay_->file << ":1: recorded by build " << replay_->facts.buildId << ", and this is build "
                 << buildId << ": a recording plays back only on the build that made it\n";
            return 2;
        }
        // Opening truncates the file, so it comes after the checks on script, recording and build,
        // and a run refused by those leaves an earlier recording as it was.
        if (!options_.recordFile.empty()) {
            const ReplayFacts facts{buildId, options_.scene, false, options_.adSettingsNamed, std::nullopt};
            Result<std::unique_ptr<ReplayRecorder>> opened = ReplayRecorder::open(options_.recordFile, facts);
            if (!opened) {
                err_ << opened.error() << '\n';
                return 2;
            }
            recorder = std::move(opened).value();
        }
        const std::string scene = replay_ ? replay_->facts.scene : options_.scene;
        if (Status loaded = host.load(scene); !loaded) {
            err_ << loaded.error() << '\n';
            return 2;
        }
        World& world = host.world();
        platform_ = &host.headlessPlatform();
        std::optional<ReplayPlayer> player;
        if (replay_) player.emplace(*replay_);
        // The size and dpi the recording began with take the place of the options, because layout
        // and pointer positions depend on them.
        const std::optional<ReplayEvent> screen = player ? player->firstScreen() : std::nullopt;
        const int width = screen ? screen->width : options_.width;
        const int height = screen ? screen->height : options_.height;
        const float dpi = screen ? screen->dpi : options_.dpi;
        // No font: nothing is drawn, and layout and pointers need none.
        UiSystem ui(world, {});
        ui.setScreen(width, height, dpi);
        // Nothing is drawn, but the creatives take their fingers (the close button) as on a screen.
        host.ads().setScreen(width, height, AdCreatives::densityFor(dpi));
        AdCreatives creatives(host.ads(), dpi);
        ui.setOverlay(&creatives);
        PointerInput pointers(ui, world.inputSystem());
        pointers_ = &pointers;

        if (recorder) {
            // Written before the first frame, where firstScreen looks for it. The watch begins
            // before the mouse is placed below, so that this starting position is recorded too.
            recorder->screen(width, height, dpi);
            recorder->watch(world.inputSystem(), pointers);
            recorder_ = recorder.get();
        }
        // A whole recording played back keeps no best runs: it writes nothing beside the store.
        BestRunKeeper bestRuns(
            world, BestRunStore(replay_ ? std::filesystem::path() : bestRunFolderFor(options_.settingsFile), buildId));
        // The recording holds where the mouse started.
        if (!player) pointers.mouseMoved(static_cast<float>(width) / 2, static_cast<float>(height) / 2, 0, 0);
        ReplayTargets targets{world, *platform_, pointers, ui, host.ads()};

        // Without a given count, a recording runs to its end, and a script runs to its last frame
        // but for at least 60: a script ending at frame 20 runs 60 frames, one ending at 200 runs
        // 200.
        const long frames = replay_ ? options_.frames.value_or(replay_->frames)
                                    : options_.frames.value_or(std::max(60L, script_.lastFrame()));
        std::size_t next = 0;
        std::vector<KeyCode> pressedLastFrame;
        for (long frame = 1; frame <= frames; ++frame) {
            frame_ = frame;
            // A key pressed by a script stays down for one frame. It comes up before the new
            // frame's actions, so the same key can be pressed again in the very next frame.
            for (KeyCode code : pressedLastFrame) world.inputSystem().keyUp(code, InputSource::Script);
            pressedLastFrame.clear();
            // Relies on the actions being sorted by frame, with the end ones last. next moves on
            // only while the frame matches, so an action out of order would hold back those behind
            // it until after the loop.
            for (; next < script_.actions.size() && script_.actions[next].frame == frame; ++next)
                if (!perform(world, script_.actions[next], pressedLastFrame)) return 1;
            float seconds = options_.dt;
            if (player) seconds = player->nextFrame(targets).value_or(options_.dt);
            if (recorder) {
                // Taken after the script's actions, so a condition changed for this frame stands
                // before its Frame line. The length is noted before bestRuns.beginFrame, which may
                // return another; on playback the recorded length passes through that same call.
                recorder->conditions(*platform_);
                recorder->frame(seconds);
            }
            pointers.beginFrame();
            seconds = bestRuns.beginFrame(seconds);
            world.runFrame(seconds);
            if (frame == 1 && options_.markFirstFrame) out_ << "first frame" << std::endl;
            // A quit asked of the platform while the frame ran is posted and delivered at once,
            // ahead of the check below that leaves the loop.
            if (platform_->quitRequested() && !world.quitRequested()) {
                world.postQuit();
                world.deliverPlatformEvents();
            }
            if (world.quitRequested()) break;
        }
        // A whole recording ends as its run did, with what came after its last frame.
        if (player && frames == replay_->frames && !world.quitRequested()) player->finish(targets);
        // Takes up where the loop stopped. After an early quit this includes actions for frames
        // that were not reached; they get a note and do not fail the run.
        for (; next < script_.actions.size(); ++next) {
            const ScriptAction& action = script_.actions[next];
            if (action.frame != ScriptAction::kAtEnd) {
                err_ << script_.file << ":" << action.line << ": note: frame " << action.frame
                     << " is past the end of the run; the action did not run\n";
                continue;
            }
            if (!perform(world, action, pressedLastFrame)) return 1;
        }
        if (recorder) {
            // Cleared first, so that perform has no finished recorder to write to. finish runs
            // before the shutdown, while the input system and pointers still exist to be detached
            // from, and input caused by shutting down stays out of the recording.
            recorder_ = nullptr;
            if (Status written = recorder->finish(); !written) {
                err_ << written.error() << '\n';
                return 1;
            }
            recorder.reset();
        }
        world.shutdown();
        for (const auto& [key, value] : host.settings().all())
            out_ << '[' << frame_ << "] setting " << key << " = " << value << '\n';
        // A run in which the physics guard had to stop a body did not go as the scene meant.
        if (const int stopped = host.physics().bodiesPutToRest(); stopped > 0) {
            err_ << "the physics guard put " << stopped << (stopped == 1 ? " body" : " bodies")
                 << " to rest in this run (see the log)\n";
            // Given last, when the recording is closed and the settings are printed, so the output
            // is complete even for a run that ends this way.
            return 3;
        }
        return 0;
    }

private:
    bool readScript() {
        Result<std::string> text = readBoundedFile(options_.scriptFile, "script");
        if (!text) {
            err_ << text.error() << '\n';
            return false;
        }
        Result<Script> parsed = parseScript(*text, options_.scriptFile);
        if (!parsed) {
            err_ << parsed.error() << '\n';
            return false;
        }
        script_ = std::move(parsed).value();
        return true;
    }

    bool readRecording() {
        Result<Replay> read = readReplay(options_.replayFile);
        if (!read) {
            err_ << read.error() << '\n';
            return false;
        }
        // Such a run holds operations and time scales, which ReplayPlayer passes over, so playing
        // it here would not reach the same state.
        if (read->facts.levelRun) {
            err_ << read->file << ":1: a level's best run, watched from the level selection, not a recording of play\n";
            return false;
        }
        replay_ = std::move(read).value();
        return true;
    }

    // A recorded run keeps input only, and a replay takes its input from the recording:
    // their scripts may otherwise only print.
    bool checkScriptForRecording() {
        if (options_.recordFile.empty() && !replay_) return true;
        for (const ScriptAction& action : script_.actions) {
            // Input after the last frame would reach no frame of a replay.
            const bool input = isInputAction(action.kind) && action.frame != ScriptAction::kAtEnd;
            // While recording, Hold at frame 10 is allowed, but Hold at the end is not. Beside a
            // replay both are refused, since extra input would lead the game away from what was
            // recorded.
            if (action.kind == ActionKind::Print || (input && !replay_)) continue;
            err_ << script_.file << ":" << action.line << ": "
                 << (replay_ ? "a script played beside a recording may only print"
                             : "a recorded run takes input and prints only; this action changes the game otherwise")
                 << '\n';
            return false;
        }
        return true;
    }

    // Lists the actions a recording can hold, either through the observers, the polled conditions
    // or the lines perform writes. A new kind falls to the default and is refused in recorded runs
    // until it is added here, which should happen only once the recorder can write it.
    static bool isInputAction(ActionKind kind) {
        switch (kind) {
            case ActionKind::Hold:
            case ActionKind::Release:
            case ActionKind::Press:
            case ActionKind::Axis:
            case ActionKind::Touch:
            case ActionKind::Mouse:
            case ActionKind::Back:
            case ActionKind::Focus:
            case ActionKind::LowMemory:
            case ActionKind::Quit:
            case ActionKind::Reachability:
            case ActionKind::Battery:
            case ActionKind::Memory:
            case ActionKind::Accelerometer:
            case ActionKind::Tilt:
            case ActionKind::Orientation: return true;
            default: return false;
        }
    }

    // A recording's own ad settings win over the option, because they were part of the run. This
    // needs replay_ to be set, so readRecording has to come first.
    std::filesystem::path adSettingsFile() const {
        if (replay_ && !replay_->facts.adSettings.empty()) return replay_->facts.adSettings;
        return options_.adSettingsFile;
    }

    // The text goes into the build id, so an edit to the scene list makes earlier recordings
    // refuse to play.
    std::string sceneListText() const {
        if (options_.sceneList.empty()) return {};
        Result<std::string> text = readBoundedFile(options_.sceneList, "scene list");
        return text ? *text : std::string();
    }

    bool perform(World& world, const ScriptAction& action, std::vector<KeyCode>& pressed) {
        // Platform events of a recorded script, as the window's are recorded.
        if (recorder_) {
            // Written before the action is carried out, so whatever input changes it causes follow
            // it in the file. Keys, axes and pointers need no line here, as the observers hear
            // them, and the conditions are picked up before the frame.
            if (action.kind == ActionKind::Focus) recorder_->focus(action.words[0] == "true");
            if (action.kind == ActionKind::LowMemory) recorder_->event(ReplayEventKind::LowMemory);
            if (action.kind == ActionKind::Quit) recorder_->event(ReplayEventKind::Quit);
            if (action.kind == ActionKind::Back) recorder_->event(ReplayEventKind::Back);
        }
        const Status done = ScriptTargets(world, *platform_, pointers_).perform(action, pressed, out_, frame_);
        if (done) return true;
        err_ << script_.file << ":" << action.line << ": " << done.error() << '\n';
        return false;
    }

    // Held by reference, as are the two streams, so all three must outlive the run.
    const RunnerOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    Script script_;
    // ReplayPlayer keeps a reference to the recording inside, so this must not be reset or
    // assigned again once playback has begun.
    std::optional<Replay> replay_;
    // Set only while a recording is being made; the recorder itself belongs to execute.
    ReplayRecorder* recorder_ = nullptr;
    long frame_ = 0;
    HeadlessPlatform* platform_ = nullptr;
    PointerInput* pointers_ = nullptr;
};

}  // namespace

int runHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
    return Run(options, out, err).execute();
}

}  // namespace outrigger
