#pragma once
// A world on headless services, and a component that notes each hook it gets
// as "ObjectName.hook" in a journal, for the engine core's unit tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_host.hpp"
#include "shared/math_test_support.hpp"

namespace outrigger::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    // Where every recorder writes; the fixture points it at its own journal.
    static inline Journal* journal = nullptr;

    // Hook name -> what the test wants done inside that hook, after it is noted.
    std::map<std::string, std::function<void(Recorder&)>> reactions;
    // The hook (or routine step) that throws once noted; empty: none.
    std::string throwIn;
    float waitSeconds = 0.5f;

    // Operations note themselves like hooks, so that invocations can be seen and made to throw.
    void Ping() { hook("Ping"); }
    void Pong() { hook("Pong"); }

    // Notes a step, waits waitSeconds, notes a step, waits a frame, notes the last step.
    Routine Steps() {
        note("step 1");
        co_await WaitSeconds{waitSeconds};
        note("step 2");
        co_await NextFrame{};
        note("step 3");
    }
    // Runs until stopped, one step a frame.
    Routine Forever() {
        for (int step = 1;; ++step) {
            note("tick " + std::to_string(step));
            co_await NextFrame{};
        }
    }
    Routine Failing() {
        note("failing step");
        co_await NextFrame{};
        throw std::runtime_error("the routine broke");
    }

    static void describe(ClassBuilder<Recorder>& c) {
        c.field("throwIn", &Recorder::throwIn).field("waitSeconds", &Recorder::waitSeconds);
        c.operation("Ping", &Recorder::Ping).operation("Pong", &Recorder::Pong);
        c.routine("Steps", &Recorder::Steps).routine("Forever", &Recorder::Forever).routine("Failing",
                                                                                             &Recorder::Failing);
    }

    void note(const std::string& what) const {
        if (journal) journal->push_back(sceneObject().name() + "." + what);
    }

protected:
    void onCreated() override { hook("created"); }
    void onEnabled() override { hook("enabled"); }
    void onStarted() override { hook("started"); }
    void update() override { hook("update"); }
    void lateUpdate() override { hook("lateUpdate"); }
    void fixedUpdate() override { hook("fixedUpdate"); }
    void onDisabled() override { hook("disabled"); }
    void onDestroyed() override { hook("destroyed"); }

private:
    void hook(const std::string& name) {
        note(name);
        if (auto reaction = reactions.find(name); reaction != reactions.end()) reaction->second(*this);
        if (throwIn == name) throw std::runtime_error(name + " broke");
    }
};

// A second class, for lookups by class and references that must pick the right one.
class Marker : public Component {
public:
    std::int32_t value = 0;
    static void describe(ClassBuilder<Marker>& c) { c.field("value", &Marker::value); }
};

inline ::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << str(actual) << ", expected " << str(expected);
}

class CoreWorldTest : public ::testing::Test {
protected:
    CoreWorldTest() { Recorder::journal = &journal; }
    ~CoreWorldTest() override {
        host.reset();  // the world's last hooks still write into the journal
        Recorder::journal = nullptr;
    }

    // Only the two test classes; warnings and errors caught.
    HostOptions hostOptions() {
        HostOptions options;
        options.gameClasses = false;
        options.extraClasses = [](ClassRegistry& classes) {
            classes.add<Recorder>("Recorder");
            classes.add<Marker>("Marker");
        };
        options.logSinks = {capture};
        return options;
    }
    // A fresh world on fresh services in place of the current one.
    void restart() {
        host.reset();
        journal.clear();
        host = std::make_unique<GameHost>(hostOptions());
        world = &host->world();
    }

    SceneObject& object(const std::string& name, SceneObject* parent = nullptr) {
        return world->createObject(name, parent);
    }
    Recorder& recorder(const std::string& name, SceneObject* parent = nullptr) {
        return object(name, parent).addComponent<Recorder>();
    }
    void frames(int count, float seconds = 0.25f) {
        for (int i = 0; i < count; ++i) world->runFrame(seconds);
    }
    // What was noted since the last call, less the notes of the hooks left out ("fixedUpdate").
    Journal take(std::initializer_list<std::string_view> leaveOut = {}) {
        Journal taken;
        for (const auto& entry : journal) {
            const std::string_view hook = std::string_view(entry).substr(entry.find('.') + 1);
            if (std::find(leaveOut.begin(), leaveOut.end(), hook) == leaveOut.end()) taken.push_back(entry);
        }
        journal.clear();
        return taken;
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> found;
        for (const auto& [level, text] : capture->lines())
            if (level == LogLevel::Warning) found.push_back(text);
        return found;
    }

    std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
    Journal journal;
    std::unique_ptr<GameHost> host = std::make_unique<GameHost>(hostOptions());
    World* world = &host->world();
};

}  // namespace outrigger::testing
