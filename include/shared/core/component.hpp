#pragma once
// Base of every game component. The engine calls the hooks below in its frame
// order; a component keeps its tuning values in public fields that the scene
// sets, and lists those fields and its public operations in its class entry
// (see shared/reflect.hpp).
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/core/engine_api.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/routine.hpp"

namespace outrigger {

class ClassInfo;
class SceneObject;
class Transform;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    EngineApi& engine() const;

    const Input& input() const { return engine().input(); }
    GameTime& time() const { return engine().time(); }
    Log& log() const { return engine().log(); }
    Settings& settings() const { return engine().settings(); }
    Audio& audio() const { return engine().audio(); }
    Physics& physics() const { return engine().physics(); }
    Platform& platform() const { return engine().platform(); }
    Scenes& scenes() const { return engine().scenes(); }
    MobileAds& mobileAds() const { return engine().mobileAds(); }
    VideoAds& videoAds() const { return engine().videoAds(); }
    BestRuns& bestRuns() const { return engine().bestRuns(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    const ClassInfo& classInfo() const { return *classInfo_; }
    const std::string& className() const;

    // Calls one of this component's listed operations by name; false if it has none.
    // An operation that takes a whole number gets the argument.
    bool callOperation(std::string_view name, std::int32_t argument = 0);

    // Calls the named operation after the delay, in game seconds.
    void invoke(std::string_view operation, float delaySeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view operation);
    bool isInvoking(std::string_view operation) const;

    // Starts a listed routine by name; its first step runs before this returns.
    void startRoutine(std::string_view name);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // The component goes at the end of the frame; it gets no hooks until then.
    void destroy();
    bool destroyPending() const { return destroyPending_; }

protected:
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onStarted() {}
    // The base versions note that the class has nothing to do in that phase,
    // so the frame loop stops calling them (a class that overrides one must
    // not call the base version).
    virtual void update() { quiet_ |= kQuietUpdate; }
    virtual void lateUpdate() { quiet_ |= kQuietLateUpdate; }
    virtual void fixedUpdate() { quiet_ |= kQuietFixedUpdate; }
    virtual void onTriggerEnter(SceneObject& other) { (void)other; }
    virtual void onTriggerExit(SceneObject& other) { (void)other; }
    virtual void onDisabled() {}
    virtual void onDestroyed() {}
    virtual void onApplicationFocus(bool focused) { (void)focused; }
    virtual void onLowMemory() {}
    virtual void onApplicationQuit() {}

private:
    friend class SceneObject;
    friend class EngineAccess;  // the engine's side, defined under src/engine only

    SceneObject* owner_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledHookRan_ = false;   // onEnabled ran and onDisabled has not yet
    bool live_ = false;             // gets updates and steps: active, enabled, started
    bool destroyPending_ = false;
    bool startQueued_ = false;
    static constexpr unsigned char kQuietUpdate = 1, kQuietLateUpdate = 2, kQuietFixedUpdate = 4;
    unsigned char quiet_ = 0;  // phases whose hook is the base's empty one
};

}  // namespace outrigger
