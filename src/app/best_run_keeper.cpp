/*
 * Records the input and button calls of a level as it is played, stores the recording when the win
 * beats the stored one, and can play a stored run back through the same input system. Events queue
 * up in pending_ between frames; beginFrame puts them in front of a Frame event holding that
 * frame's length, so reading the list in order gives the frames back one by one. levelStarted
 * builds a new run from the snapshot the latest beginFrame left, and levelWon closes it. While
 * watch_ is set nothing is recorded, and beginFrame hands over to playFrame, which goes through
 * Loading, Playing, Outcome and Leaving.
 */
#include "app/best_run_keeper.hpp"

#include <bit>
#include <cstdio>

#include "shared/ui/ui_button.hpp"

namespace outrigger {
namespace {

// The recorded form of a source, and back.
void describeSource(InputSource source, RecordedSource& recorded, std::int64_t& finger) {
    // Numbers from FirstFinger up are fingers, stored as the distance from it: FirstFinger + 2
    // becomes Finger with finger 2. For other sources finger stays 0.
    const auto number = static_cast<int>(source);
    finger = 0;
    if (number >= static_cast<int>(InputSource::FirstFinger)) {
        recorded = RecordedSource::Finger;
        finger = number - static_cast<int>(InputSource::FirstFinger);
        return;
    }
    switch (source) {
        case InputSource::Keyboard: recorded = RecordedSource::Keyboard; return;
        case InputSource::Mouse: recorded = RecordedSource::Mouse; return;
        case InputSource::Gamepad: recorded = RecordedSource::Gamepad; return;
        case InputSource::Script: recorded = RecordedSource::Script; return;
        case InputSource::TouchAxes: recorded = RecordedSource::TouchAxes; return;
        // A source without a case of its own is recorded as Direct, and sourceOf gives it back as
        // Direct.
        default: recorded = RecordedSource::Direct; return;
    }
}

// finger is read for RecordedSource::Finger alone.
InputSource sourceOf(RecordedSource recorded, std::int64_t finger) {
    switch (recorded) {
        case RecordedSource::Keyboard: return InputSource::Keyboard;
        case RecordedSource::Gamepad: return InputSource::Gamepad;
        case RecordedSource::Script: return InputSource::Script;
        case RecordedSource::Direct: return InputSource::Direct;
        case RecordedSource::Mouse: return InputSource::Mouse;
        case RecordedSource::TouchAxes: return InputSource::TouchAxes;
        case RecordedSource::Finger: return touchFinger(static_cast<int>(finger));
    }
    return InputSource::Direct;
}

// The recording is written one event per line, so a line break inside a name would split its event
// in two. Empty text is refused as well.
bool quotable(const std::string& text) { return !text.empty() && text.find_first_of("\"\n\r") == std::string::npos; }

// Three decimals, for the log only; runs are compared by their unrounded values.
std::string seconds(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

// Stricter than ==: 0.0 and -0.0 differ, while a NaN equals a NaN of the same bits. A replay has
// to repeat values exactly, so even the smallest difference counts.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Whether a button of the scene calls this operation on this component: a run
// calls nothing that no button could have (quitting, opening a web page...).
bool aButtonCalls(const World& world, const Component& receiver, const std::string& operation) {
    // The target is compared by address, so a button on another component of the same class does
    // not count. Whether the button is enabled is not asked.
    for (const SceneObject* object : world.objectsInOrder())
        for (const auto& component : object->components())
            if (const auto* button = dynamic_cast<const UiButton*>(component.get());
                button && button->target.get() == &receiver && button->operation == operation)
                return true;
    return false;
}

}  // namespace

BestRunKeeper::Watch::Watch() = default;

// The world and its input system are given this object's address here, so the keeper has to stay
// where it is until its destructor signs it off, and the world has to outlive it.
BestRunKeeper::BestRunKeeper(World& world, BestRunStore store) : world_(world), store_(std::move(store)) {
    world_.attachBestRuns(this);
    world_.inputSystem().addObserver(*this);
    world_.setButtonCallObserver(this);
}

BestRunKeeper::~BestRunKeeper() {
    // A watch may still be running. Its settings live inside watch_ and go with this object, so
    // the world must stop using them first.
    if (watch_) {
        world_.putSettingsInPlace(nullptr);
        world_.inputSystem().holdBackSources(false);
    }
    world_.setButtonCallObserver(nullptr);
    world_.inputSystem().removeObserver(*this);
    world_.attachBestRuns(nullptr);
}

void BestRunKeeper::record(ReplayEvent event) {
    if (watch_) return;  // the player's input does not act in a watch; nothing is recorded either
    pending_.push_back(std::move(event));
}

void BestRunKeeper::keyEvent(KeyCode code, bool down, InputSource source) {
    ReplayEvent event;
    event.kind = ReplayEventKind::Key;
    event.code = code;
    event.down = down;
    describeSource(source, event.source, event.id);
    record(std::move(event));
}

// The comparison with what the source last said works only if this is called before the input
// system takes in the new value; afterwards the two would be equal every time.
void BestRunKeeper::axisEvent(std::string_view name, float value, InputSource source) {
    // A source saying the same again changes nothing (the controls say theirs every frame).
    if (const float* said = world_.inputSystem().said(name, source); said && sameBits(*said, value)) return;
    ReplayEvent event;
    event.kind = ReplayEventKind::Axis;
    event.name = std::string(name);
    event.value = value;
    describeSource(source, event.source, event.id);
    record(std::move(event));
}

// During a watch only a receiver of class kWatchClass gets true, and nothing is recorded.
// Otherwise the call is noted by object path and class name instead of by pointer, because
// playback happens in a newly loaded scene, where apply looks the receiver up again.
bool BestRunKeeper::buttonCall(Component& receiver, const std::string& operation, std::int32_t argument) {
    if (watch_) return receiver.className() == kWatchClass;
    ReplayEvent event;
    event.kind = ReplayEventKind::Operation;
    event.name = receiver.sceneObject().path();
    event.className = receiver.className();
    event.operation = operation;
    event.argument = argument;
    record(std::move(event));
    return true;
}

// Returns the length the frame is to have: the given seconds, or the recorded ones while a run
// plays.
float BestRunKeeper::beginFrame(float seconds) {
    if (watch_) return playFrame(seconds);
    InputSystem& input = world_.inputSystem();
    // A level left without its win (home, the menus) is not recorded further.
    if (recording_ && world_.activeSceneName() != kPlayScene) recording_.reset();
    if (recording_) {
        Replay& run = recording_->run;
        for (ReplayEvent& event : pending_) run.events.push_back(std::move(event));
        const float scale = world_.time().timeScale();
        // The scale is written only when it changes, and before the Frame event, so that playback
        // sets it before that frame runs. Scales of 1, 1 and 0 over three frames add one event,
        // ahead of the third Frame.
        if (!sameBits(scale, recording_->lastTimeScale)) {
            ReplayEvent event;
            event.kind = ReplayEventKind::TimeScale;
            event.value = scale;
            run.events.push_back(event);
            recording_->lastTimeScale = scale;
        }
        ReplayEvent frame;
        frame.kind = ReplayEventKind::Frame;
        frame.value = seconds;
        run.events.push_back(frame);
        // Counted before the comparison: a run of exactly kMaximumFrames is still recorded, and
        // the next frame drops it.
        if (++run.frames > kMaximumFrames) {
            world_.log().info("best runs: level " + std::to_string(run.facts.levelRun->level) +
                              " played too long to keep; not recorded further");
            recording_.reset();
        }
    }
    // Kept whether or not a run is recorded: a level that starts in this frame starts from it.
    lastFrame_ = FrameStart{inputAtLastBegin_, std::move(pending_), seconds, world_.time().timeScale(),
                            world_.fixedStepRemainder()};
    pending_.clear();
    // Replaced only after lastFrame_ has taken the previous state. A run starts from the input as
    // it was before the frame's events and then applies them; the state taken here already
    // includes them.
    inputAtLastBegin_ = input.state();
    return seconds;
}

// Comes after the beginFrame of the frame in which the level starts; without an earlier beginFrame
// nothing is recorded. A recording still running, as after a restart, is thrown away.
void BestRunKeeper::levelStarted(std::int32_t level, std::int32_t vehicle) {
    if (watch_) return;
    recording_.reset();
    if (!lastFrame_) return;
    Recording recording;
    Replay& run = recording.run;
    run.facts.buildId = store_.buildId();
    run.facts.scene = world_.activeSceneName();
    LevelRunFacts facts;
    facts.level = level;
    facts.vehicle = vehicle;
    // The remainder from the frame's beginning, before the level started; startPlaying puts it
    // back so that fixed steps can fall in the same frames.
    facts.fixedStepRemainder = lastFrame_->remainder;
    // The run carries its own copy of the settings, since a watch reads these and not the player's
    // present ones.
    for (auto& [key, value] : world_.settings().all())
        if (quotable(key)) facts.stored.emplace_back(std::move(key), value);
    // No event of the run tells of a key pressed before it began. Without this list, a key held
    // since the menu would show up only when it is let go.
    for (const InputSystem::Holder& holder : lastFrame_->input.holders) {
        HeldAtStart held;
        held.code = holder.code;
        describeSource(holder.source, held.source, held.finger);
        facts.held.push_back(held);
    }
    for (const InputSystem::AxisSay& say : lastFrame_->input.axisSays) {
        SaidAtStart said;
        said.name = say.name;
        said.value = say.value;
        describeSource(say.source, said.source, said.finger);
        facts.said.push_back(said);
    }
    run.facts.levelRun = std::move(facts);
    for (const ReplayEvent& event : lastFrame_->events) {
        // The new recording is still a local variable here, so returning leaves recording_ empty
        // and the level unrecorded.
        if (event.kind == ReplayEventKind::Operation &&
            (!quotable(event.name) || !quotable(event.className) || !quotable(event.operation))) {
            world_.log().info("best runs: a button on \"" + event.name + "\" cannot be recorded; level " +
                              std::to_string(level) + " is not recorded");
            return;
        }
        run.events.push_back(event);
    }
    // Written even at the usual scale, so that playback does not depend on the scale in force when
    // the watch starts.
    ReplayEvent scale;
    scale.kind = ReplayEventKind::TimeScale;
    scale.value = lastFrame_->timeScale;
    run.events.push_back(scale);
    ReplayEvent frame;
    frame.kind = ReplayEventKind::Frame;
    frame.value = lastFrame_->seconds;
    run.events.push_back(frame);
    // The frame in which the level starts is the run's first.
    run.frames = 1;
    recording.lastTimeScale = lastFrame_->timeScale;
    // Takes the current frame's length off the clock, so that this frame counts too. With time()
    // at 10.02 and a delta of 0.02 the start is 10.00, and a win at 55.00 took 45.00 s.
    recording.startTime = world_.time().time() - world_.time().deltaTime();
    recording_ = std::move(recording);
}

void BestRunKeeper::levelWon(float secondsLeft) {
    if (watch_) {
        // Only the first win while the run is playing counts.
        if (watch_->stage != WatchStage::Playing || watch_->won) return;
        watch_->won = true;
        const LevelRunFacts& facts = *watch_->run.facts.levelRun;
        const std::string what = "best runs: the watched run of level " + std::to_string(facts.level) + " won with " +
                                 seconds(secondsLeft) + " s left in frame " + std::to_string(watch_->framesPlayed);
        // The recording ends with the frame of its win, so a faithful playback wins when
        // framesPlayed has just reached run.frames. A difference changes nothing but the log line.
        if (sameBits(secondsLeft, facts.secondsLeft) && watch_->framesPlayed == watch_->run.frames)
            world_.log().info(what + ", as recorded");
        else
            world_.log().warning(what + "; the recording won with " + seconds(facts.secondsLeft) + " s left in frame " +
                                 std::to_string(watch_->run.frames));
        return;
    }
    if (recording_) finishRecording(secondsLeft);
}

void BestRunKeeper::finishRecording(float secondsLeft) {
    // Taken out of recording_ first, so that whichever return follows, nothing more is added to
    // this run.
    Recording recording = std::move(*recording_);
    recording_.reset();
    Replay& run = recording.run;
    LevelRunFacts& facts = *run.facts.levelRun;
    facts.secondsLeft = secondsLeft;
    facts.secondsTaken = static_cast<float>(world_.time().time() - recording.startTime);
    // The events of the win's frame came before it: they are in the run; later ones belong to no frame of it.
    const std::string level = "level " + std::to_string(facts.level);
    const std::string result = "won with " + seconds(secondsLeft) + " s left after " + seconds(facts.secondsTaken) +
                               " s (" + std::to_string(run.frames) + " frames)";
    if (!store_.keeps()) {
        world_.log().info("best runs: " + level + " " + result + "; not kept: the settings are in memory");
        return;
    }
    // A stored run that cannot be read does not stand in the way: the new one is then kept without
    // a comparison.
    if (Result<Replay> kept = store_.read(facts.level); kept) {
        if (!beatsKeptRun(facts, *kept->facts.levelRun)) {
            world_.log().info("best runs: " + level + " " + result + ", not more left than the kept best's " +
                              seconds(kept->facts.levelRun->secondsLeft) + " s; the best stays");
            return;
        }
    }
    // The order of the text is header, facts, events, then an end line with the frame count.
    std::string text = formatReplayHeader(run.facts) + '\n';
    for (const std::string& line : formatReplayFacts(run.facts)) text += line + '\n';
    for (const ReplayEvent& event : run.events) text += formatReplayEvent(event) + '\n';
    text += formatReplayEnd(run.frames) + '\n';
    if (Status kept = store_.keep(facts.level, text); !kept) {
        world_.log().warning("best runs: " + level + " " + result + "; not kept: " + kept.error());
        return;
    }
    // Should the level's file be refused again later, bestRun will log it anew.
    std::erase(refusalsLogged_, facts.level);
    world_.log().info("best runs: " + level + " " + result + "; kept as the best in " + shortName(facts.level));
}

// The folder and file, without where the folder is: the same line on every machine.
std::string BestRunKeeper::shortName(std::int32_t level) const {
    const std::filesystem::path file = store_.fileFor(level);
    return (file.parent_path().filename() / file.filename()).string();
}

// Leaves the summary at its defaults when the store holds nothing for the level. Otherwise the run
// is read anew at each call.
BestRunSummary BestRunKeeper::bestRun(std::int32_t level) {
    BestRunSummary summary;
    if (!store_.holdsSomething(level)) return summary;
    Result<Replay> run = store_.read(level);
    if (!run) {
        summary.state = BestRunSummary::State::Refused;
        const std::string& error = run.error();
        // The reason is picked by words in the store's error text, and the first match wins: a
        // text with both "build" and "larger" gives "made by another build". Rewording those
        // errors can turn a reason into "broken".
        summary.problem = error.find("build") != std::string::npos       ? "made by another build"
                          : error.find("directory") != std::string::npos ? "not a file"
                          : error.find("larger") != std::string::npos    ? "too large"
                                                                         : "broken";
        // Logged once per level, however often the summary is asked for.
        if (std::ranges::find(refusalsLogged_, level) == refusalsLogged_.end()) {
            refusalsLogged_.push_back(level);
            world_.log().warning("best runs: refused " + error);
        }
        return summary;
    }
    summary.state = BestRunSummary::State::Kept;
    summary.secondsLeft = run->facts.levelRun->secondsLeft;
    summary.secondsTaken = run->facts.levelRun->secondsTaken;
    return summary;
}

// Does nothing during another watch, and a run that cannot be read leaves the game and any
// recording as they were.
void BestRunKeeper::watch(std::int32_t level) {
    if (watch_) return;
    Result<Replay> run = store_.read(level);
    if (!run) {
        world_.log().warning("best runs: refused " + run.error());
        return;
    }
    recording_.reset();
    // The world is given a pointer into this object below, so watch_ must not be replaced or reset
    // until endWatch has taken that pointer back.
    watch_.emplace();
    watch_->run = std::move(run).value();
    for (const auto& [key, value] : watch_->run.facts.levelRun->stored) watch_->settings.setInt(key, value);
    // From here the game reads and writes the run's copy: the store stays as it is.
    world_.putSettingsInPlace(&watch_->settings);
    world_.log().info("best runs: watching level " + std::to_string(level) + " (" + shortName(level) + ")");
    // This only asks for the scene; playFrame stays in Loading until it is there.
    world_.loadScene(watch_->run.facts.scene);
}

// Ignored once the watch is leaving, so that a second call does not load the selection scene
// again.
void BestRunKeeper::stopWatching() {
    if (watch_ && watch_->stage != WatchStage::Leaving) leave();
}

// Runs once the scene is in, just before the first recorded event is applied, so that the run
// meets the keys, axes and step remainder it began with.
void BestRunKeeper::startPlaying() {
    const LevelRunFacts& facts = *watch_->run.facts.levelRun;
    InputSystem::State input;
    for (const HeldAtStart& held : facts.held) input.holders.push_back({held.code, sourceOf(held.source, held.finger)});
    for (const SaidAtStart& said : facts.said)
        input.axisSays.push_back({said.name, sourceOf(said.source, said.finger), said.value});
    world_.inputSystem().restore(input);
    world_.inputSystem().holdBackSources(true);
    world_.setFixedStepRemainder(facts.fixedStepRemainder);
    watch_->stage = WatchStage::Playing;
}

float BestRunKeeper::playFrame(float seconds) {
    // record adds nothing during a watch, so only events queued before it began can be waiting
    // here.
    pending_.clear();
    Watch& watch = *watch_;
    switch (watch.stage) {
        case WatchStage::Loading:
            // The play scene comes in at the end of the frame that asked for it.
            if (world_.loadPending() || world_.activeSceneName() != watch.run.facts.scene) return seconds;
            startPlaying();
            // The run's first events belong to this very frame; waiting for the next call would
            // put an extra frame in front of them.
            [[fallthrough]];
        case WatchStage::Playing: {
            const auto& events = watch.run.events;
            // Applies events up to the next Frame and returns its recorded length in place of the
            // real one. Key, Key, Frame 0.016 feeds both keys and gives a frame of 0.016 s.
            for (; watch.next < events.size(); ++watch.next) {
                const ReplayEvent& event = events[watch.next];
                if (event.kind == ReplayEventKind::Frame) {
                    // The return skips the loop's own step; without this the same Frame would come
                    // up again at every call.
                    ++watch.next;
                    ++watch.framesPlayed;
                    return event.value;
                }
                apply(event);
            }
            if (!watch.won)
                world_.log().warning("best runs: the watched run of level " +
                                     std::to_string(watch.run.facts.levelRun->level) + " ended without its win");
            watch.stage = WatchStage::Outcome;
            [[fallthrough]];
        }
        case WatchStage::Outcome:
            // Real seconds again: the recorded frames are used up, and the scene stays on screen
            // until this time has run out.
            watch.outcomeLeft -= seconds;
            if (watch.outcomeLeft <= 0.0f) leave();
            return seconds;
        case WatchStage::Leaving:
            // The watched scene may still read settings until the selection scene has replaced it,
            // so the run's copy stays in place that long.
            if (world_.loadPending()) return seconds;
            // Destroys what the reference watch points to; it must not be used after this.
            endWatch();
            return seconds;
    }
    return seconds;
}

void BestRunKeeper::apply(const ReplayEvent& event) {
    InputSystem& input = world_.inputSystem();
    switch (event.kind) {
        case ReplayEventKind::Key: input.feedKey(event.code, event.down, sourceOf(event.source, event.id)); break;
        case ReplayEventKind::Axis: input.feedAxis(event.name, event.value, sourceOf(event.source, event.id)); break;
        case ReplayEventKind::TimeScale: world_.time().setTimeScale(event.value); break;
        case ReplayEventKind::Operation: {
            // The receiver is the first component of the recorded class on that object that is not
            // about to be destroyed.
            SceneObject* object = world_.findPath(event.name);
            Component* receiver = nullptr;
            if (object)
                for (const auto& component : object->components())
                    if (component->className() == event.className && !component->destroyPending()) {
                        receiver = component.get();
                        break;
                    }
            const std::string where = watch_->run.file + ":" + std::to_string(event.line) + ": ";
            // An event that cannot be carried out is logged with its file and line and skipped;
            // the run goes on.
            if (!receiver) {
                world_.log().warning("best runs: " + where + "no " + event.className + " on \"" + event.name +
                                     "\" to call " + event.operation + " on");
                break;
            }
            if (!aButtonCalls(world_, *receiver, event.operation)) {
                world_.log().warning("best runs: " + where + "no button of the scene calls " + event.className + " " +
                                     event.operation + " on \"" + event.name + "\"; not called");
                break;
            }
            world_.guarded(*receiver, event.operation.c_str(),
                           [&] { receiver->callOperation(event.operation, event.argument); });
            break;
        }
        default: break;  // the reader lets nothing else into a level's run
    }
}

// As leaving a level does: time and sound back on, then the level selection.
void BestRunKeeper::leave() {
    // Only starts the way out. The player's input stays held back and the run's settings in use
    // until endWatch.
    watch_->stage = WatchStage::Leaving;
    world_.time().setTimeScale(1.0f);
    world_.audio().setGlobalVolume(1.0f);
    world_.loadScene(kSelectionScene);
}

void BestRunKeeper::endWatch() {
    world_.inputSystem().holdBackSources(false);
    // An empty state lets go of the keys and axes the run still held at its end, so they do not
    // carry over into the menu.
    world_.inputSystem().restore({});
    // Has to come before watch_.reset(), which destroys the settings the world is using.
    world_.putSettingsInPlace(nullptr);
    world_.log().info("best runs: the watch of level " + std::to_string(watch_->run.facts.levelRun->level) +
                      " is over");
    watch_.reset();
}

}  // namespace outrigger
