/*
 * Writes a log line for the engine hooks a component receives, so the order and timing of a run
 * can be read back from the log. Hooks, operations and the ticker routine report through one
 * helper, which puts the probe's name in front. Counters go up whether or not the matching line is
 * logged. A second, smaller component turns its object, and one function at the end registers both
 * classes.
 */
#include "engine/diagnostics/frame_probe.hpp"

#include <cstdio>

#include "shared/core/scene_object.hpp"

namespace outrigger {

void FrameProbe::describe(ClassBuilder<FrameProbe>& c) {
    c.field("label", &FrameProbe::label)
        .field("logUpdates", &FrameProbe::logUpdates)
        .field("logLateUpdates", &FrameProbe::logLateUpdates)
        .field("logFixedSteps", &FrameProbe::logFixedSteps)
        .field("tickSeconds", &FrameProbe::tickSeconds)
        .field("tickCount", &FrameProbe::tickCount)
        .field("tickOnStart", &FrameProbe::tickOnStart)
        .field("invokeDelay", &FrameProbe::invokeDelay)
        .field("sceneToLoad", &FrameProbe::sceneToLoad)
        .field("updates", &FrameProbe::updates)
        .field("lateUpdates", &FrameProbe::lateUpdates)
        .field("fixedSteps", &FrameProbe::fixedSteps)
        .field("ticks", &FrameProbe::ticks)
        .field("starts", &FrameProbe::starts)
        .field("enables", &FrameProbe::enables);
    // Ping and Ticker are also asked for by these strings further down, in the invoke and routine
    // calls, so a rename has to change both places.
    c.operation("Ping", &FrameProbe::Ping)
        .operation("StartTicker", &FrameProbe::StartTicker)
        .operation("StopTicker", &FrameProbe::StopTicker)
        .operation("InvokePing", &FrameProbe::InvokePing)
        .operation("CancelPing", &FrameProbe::CancelPing)
        .operation("KeepAcrossLoads", &FrameProbe::KeepAcrossLoads)
        .operation("LoadScene", &FrameProbe::LoadScene)
        .operation("Deactivate", &FrameProbe::Deactivate)
        .operation("Disable", &FrameProbe::Disable)
        .operation("DestroySelf", &FrameProbe::DestroySelf);
    c.routine("Ticker", &FrameProbe::Ticker);
}

std::string FrameProbe::now() const {
    char text[32];
    std::snprintf(text, sizeof text, "t=%.3f", time().time());
    return text;
}

// Without a label the object's own name stands in: an unlabelled probe on "Cube" logs "Cube:
// started".
void FrameProbe::say(const std::string& what) {
    log().info((label.empty() ? sceneObject().name() : label) + ": " + what);
}

void FrameProbe::onCreated() { say("created"); }
void FrameProbe::onEnabled() {
    ++enables;
    say("enabled");
}
void FrameProbe::onStarted() {
    ++starts;
    say("started");
    if (tickOnStart) StartTicker();
}
void FrameProbe::update() {
    ++updates;
    if (logUpdates) say("update " + std::to_string(updates));
}
void FrameProbe::lateUpdate() {
    ++lateUpdates;
    if (logLateUpdates) say("late update " + std::to_string(lateUpdates));
}
void FrameProbe::fixedUpdate() {
    ++fixedSteps;
    if (logFixedSteps) say("fixed step " + std::to_string(fixedSteps));
}
void FrameProbe::onDisabled() { say("disabled"); }
void FrameProbe::onDestroyed() { say("destroyed"); }
void FrameProbe::onTriggerEnter(SceneObject& other) { say("trigger enter " + other.path() + " [" + other.tag() + "]"); }
void FrameProbe::onTriggerExit(SceneObject& other) { say("trigger exit " + other.path() + " [" + other.tag() + "]"); }
void FrameProbe::onApplicationFocus(bool focused) { say(focused ? "focus gained" : "focus lost"); }
void FrameProbe::onLowMemory() { say("low memory"); }
void FrameProbe::onApplicationQuit() { say("quitting"); }

void FrameProbe::Ping() { say("ping at " + now()); }

// The two lines bracket the call, so the log shows whether the first tick ran inside startRoutine
// or after it returned.
void FrameProbe::StartTicker() {
    say("starting ticker");
    startRoutine("Ticker");
    say("ticker start returned");
}
void FrameProbe::StopTicker() {
    stopRoutine("Ticker");
    say("ticker stopped");
}
// Ping logs its time as well, so the delay actually taken is the difference: t=2.000 here and
// t=3.016 there means 1.016 seconds.
void FrameProbe::InvokePing() {
    invoke("Ping", invokeDelay);
    say("ping asked for at " + now());
}
void FrameProbe::CancelPing() { cancelInvoke("Ping"); }
void FrameProbe::KeepAcrossLoads() { scenes().keepAcrossLoads(sceneObject()); }
void FrameProbe::LoadScene() {
    say("asking for scene \"" + sceneToLoad + "\"");
    scenes().loadScene(sceneToLoad);
}
// Reaches the whole object, while Disable below touches this component alone.
void FrameProbe::Deactivate() { sceneObject().setActive(false); }
void FrameProbe::Disable() { setEnabled(false); }
void FrameProbe::DestroySelf() { scenes().destroy(sceneObject()); }

// A count of 3 logs steps 1, 2 and 3, waits once more after the third, then logs "ticker done". A
// negative count ends at once. The step restarts at 1 with each run, while ticks keeps adding up.
Routine FrameProbe::Ticker() {
    for (std::int32_t step = 1; tickCount == 0 || step <= tickCount; ++step) {
        ++ticks;
        say("tick " + std::to_string(step) + " at " + now());
        if (tickSeconds > 0.0f)
            co_await WaitSeconds{tickSeconds};
        else
            co_await NextFrame{};
    }
    say("ticker done");
}

void Spinner::describe(ClassBuilder<Spinner>& c) {
    c.field("axis", &Spinner::axis).field("degreesPerSecond", &Spinner::degreesPerSecond);
    c.operation("Reverse", &Spinner::Reverse);
}

// Scaling by the frame's length keeps the speed independent of frame rate: 90 degrees per second
// over 0.02 seconds turns 1.8 degrees.
void Spinner::update() { transform().rotate(axis, degreesPerSecond * time().deltaTime(), Space::World); }

void registerDiagnosticClasses(ClassRegistry& registry) {
    registry.add<FrameProbe>("FrameProbe");
    registry.add<Spinner>("Spinner");
}

}  // namespace outrigger
