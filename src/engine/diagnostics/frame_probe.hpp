#pragma once
// A component that reports its own hooks in the log. Scenes built to check
// the frame loop use it; so does the headless demo.
#include <cstdint>
#include <string>

#include "shared/core/reflect.hpp"

namespace outrigger {

class FrameProbe : public Component {
public:
    std::string label;
    bool logUpdates = false;
    bool logLateUpdates = false;
    bool logFixedSteps = false;
    // Seconds the ticker routine waits between steps; 0 waits one frame.
    float tickSeconds = 0.0f;
    // Steps after which the ticker ends; 0 ticks forever.
    std::int32_t tickCount = 0;
    bool tickOnStart = false;
    float invokeDelay = 1.0f;
    std::string sceneToLoad;

    // Counters the runner can print.
    std::int32_t updates = 0;
    std::int32_t lateUpdates = 0;
    std::int32_t fixedSteps = 0;
    std::int32_t ticks = 0;
    std::int32_t starts = 0;
    std::int32_t enables = 0;

    void Ping();
    void StartTicker();
    void StopTicker();
    void InvokePing();
    void CancelPing();
    void KeepAcrossLoads();
    void LoadScene();
    void Deactivate();
    void Disable();
    void DestroySelf();

    Routine Ticker();

    static void describe(ClassBuilder<FrameProbe>& c);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onStarted() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void onDisabled() override;
    void onDestroyed() override;
    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;
    void onApplicationFocus(bool focused) override;
    void onLowMemory() override;
    void onApplicationQuit() override;

private:
    void say(const std::string& what);
    std::string now() const;
};

// Turns its object about an axis at a steady rate.
class Spinner : public Component {
public:
    Vec3 axis = Vec3::up();
    float degreesPerSecond = 90.0f;
    void Reverse() { degreesPerSecond = -degreesPerSecond; }
    static void describe(ClassBuilder<Spinner>& c);

protected:
    void update() override;
};

void registerDiagnosticClasses(ClassRegistry& registry);

}  // namespace outrigger
