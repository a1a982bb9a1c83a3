#pragma once
// The running game: every scene object and component, the frame loop that
// calls their hooks, scene loads, and the services game code reaches.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_access.hpp"
#include "engine/core/frame_clock.hpp"
#include "engine/core/frame_events.hpp"
#include "engine/core/invocation_scheduler.hpp"
#include "engine/core/moved_transforms.hpp"
#include "engine/core/physics_hooks.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/input/input_system.hpp"
#include "shared/core/engine_api.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class SceneLibrary;
class PendingWrites;

// Sees every call a button of the interface makes, before it is made; false holds it back.
class ButtonCallObserver {
public:
    virtual ~ButtonCallObserver() = default;
    virtual bool buttonCall(Component& receiver, const std::string& operation, std::int32_t argument) = 0;
};

struct EngineServices {
    Log& log;
    Settings& settings;
    Audio& audio;
    Platform& platform;
    const ClassRegistry& classes;
    MobileAds& mobileAds;
    VideoAds& videoAds;
};

// What a scene load produced before it enters play: nothing of it has run yet.
struct StagedScene {
    std::string name;
    int buildIndex = -1;
    std::vector<std::unique_ptr<SceneObject>> objects;  // parents before children
};

class World final : public EngineApi, public Scenes, public TriggerSink {
public:
    explicit World(EngineServices services);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // EngineApi
    const Input& input() const override { return input_; }
    Input& input() override { return input_; }
    GameTime& time() override { return time_; }
    Log& log() override { return services_.log; }
    Settings& settings() override { return settingsInPlace_ ? *settingsInPlace_ : services_.settings; }
    Audio& audio() override { return services_.audio; }
    Physics& physics() override;
    Platform& platform() override { return services_.platform; }
    Scenes& scenes() override { return *this; }
    MobileAds& mobileAds() override { return services_.mobileAds; }
    VideoAds& videoAds() override { return services_.videoAds; }
    BestRuns& bestRuns() override { return *bestRuns_; }

    // Scenes
    void loadScene(std::string_view name) override;
    void loadScene(int buildIndex) override;
    const std::string& activeSceneName() const override { return sceneName_; }
    int activeSceneIndex() const override { return sceneIndex_; }
    int sceneCount() const override;
    void keepAcrossLoads(SceneObject& object) override;
    SceneObject* findWithTag(std::string_view tag) override;
    SceneObject* findPath(std::string_view path) override;
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr) override;
    void destroy(SceneObject& object) override;

    // One whole frame, of the given real length in seconds.
    void runFrame(float unscaledSeconds);

    // Scene building: objects made detached, filled by the loader, then put in play at once.
    std::unique_ptr<SceneObject> makeDetachedObject(std::string name);
    void setSceneLibrary(SceneLibrary* library) { library_ = library; }
    SceneLibrary* sceneLibrary() const { return library_; }
    // Replaces the current scene now (kept objects stay). Used at start-up and
    // at the end of a frame that asked for a load.
    void enterScene(StagedScene scene);
    // Runs the disabled and destroyed hooks of everything, kept objects too.
    void shutdown();

    // Platform events, delivered to components at the start of the next frame.
    void postFocus(bool focused);
    void postLowMemory();
    void postQuit();
    bool quitRequested() const { return quitRequested_; }
    // A scene load asked for in this frame, not yet done.
    bool loadPending() const { return pendingLoad_.has_value(); }
    // Delivers posted events now rather than at the next frame's start.
    void deliverPlatformEvents();

    // The physics engine: the service game code reaches, and its step. It must
    // outlive the world's components (the host destroys it after the world).
    void attachPhysics(Physics& service, FixedStepHook& step);
    // A source of outside events (the ad networks), delivered each frame after the platform events.
    void attachEventSource(FrameEventSource& source) { eventSources_.push_back(&source); }

    // TriggerSink: raised during a physics step, delivered after it.
    void queueTrigger(SceneObject& receiver, SceneObject& other, bool entered) override;

    InputSystem& inputSystem() { return inputSystem_; }

    // The best runs' keeper; null: none (nothing recorded).
    void attachBestRuns(BestRuns* bestRuns) { bestRuns_ = bestRuns ? bestRuns : &noBestRuns_; }
    // Settings that game code sees instead of the store while set (a watch's
    // copy); the store's own commits go on. Null: the store again.
    void putSettingsInPlace(Settings* settings) { settingsInPlace_ = settings; }
    Settings& storedSettings() { return services_.settings; }
    // Null: none. Whether the button's call may be made (see ButtonCallObserver).
    void setButtonCallObserver(ButtonCallObserver* observer) { buttonCalls_ = observer; }
    bool allowButtonCall(Component& receiver, const std::string& operation, std::int32_t argument) {
        return !buttonCalls_ || buttonCalls_->buttonCall(receiver, operation, argument);
    }
    double fixedStepRemainder() const { return clock_.fixedStepRemainder(); }
    void setFixedStepRemainder(double seconds) { clock_.setFixedStepRemainder(seconds); }
    // Transforms with watched colliders that changed, for the physics step.
    MovedTransforms& movedTransforms() { return movedTransforms_; }
    const ClassRegistry& classes() const { return services_.classes; }
    RoutineScheduler& routines() { return routines_; }
    InvocationScheduler& invocations() { return invocations_; }

    // Every object in play, roots in scene order, children after their parent.
    std::vector<SceneObject*> objectsInOrder() const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    std::size_t componentCount() const { return components_.size(); }

    // Called by scene objects and components when their state changes.
    void objectActivationChanged(SceneObject& object);
    void componentAttached(Component& component);
    void componentStateChanged(Component& component);
    void componentDestroyRequested(Component& component);
    void objectParentChanged(SceneObject& object, SceneObject* oldParent);

    // Runs a hook, turning an escaping exception into a warning in the log.
    template <class F>
    void guarded(Component& component, const char* hook, F&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            reportHookFailure(component, hook, error.what());
        } catch (...) {
            reportHookFailure(component, hook, "unknown exception");
        }
    }
    void reportHookFailure(Component& component, const std::string& hook, const std::string& message);

private:
    struct PendingLoad {
        std::optional<std::string> name;
        int index = -1;
    };
    struct TriggerEvent {
        SceneObject* receiver;
        SceneObject* other;
        std::weak_ptr<void> receiverAlive, otherAlive;
        bool entered;
        std::uint64_t order;
    };
    enum class PlatformEvent { FocusGained, FocusLost, LowMemory, Quit };

    void runStarts();
    template <class Hook>
    void runPhase(std::vector<Component*>& list, unsigned char quietBit, const char* name, Hook hook);
    void enlist(Component& component);
    void runFixedStep();
    void dispatchTriggers();
    void finishDestroys();
    void performPendingLoad();
    void refreshSubtree(SceneObject& object, bool parentActive);
    void markDestroyed(SceneObject& object);
    void teardown(Component& component);
    void tearDownObjects(const std::function<bool(const SceneObject&)>& which);
    void appendInOrder(SceneObject& object, std::vector<SceneObject*>& out) const;

    EngineServices services_;
    PendingWrites* pendingWrites_;  // the settings service, if it holds writes back; else null
    void commitPendingWrites();
    Physics* physics_ = nullptr;
    FixedStepHook* physicsStep_ = nullptr;
    std::vector<FrameEventSource*> eventSources_;
    NoBestRuns noBestRuns_;
    BestRuns* bestRuns_ = &noBestRuns_;
    Settings* settingsInPlace_ = nullptr;
    ButtonCallObserver* buttonCalls_ = nullptr;
    GameTime time_;
    FrameClock clock_{time_};
    Input input_;
    InputSystem inputSystem_{input_};
    RoutineScheduler routines_;
    InvocationScheduler invocations_;
    SceneLibrary* library_ = nullptr;

    // Before the objects, which take themselves off it as they go.
    MovedTransforms movedTransforms_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // ownership only; order does not matter
    std::vector<SceneObject*> roots_;                    // scene order
    std::vector<Component*> components_;                 // scene order: the order of every phase
    // Those of them whose class has something to do in the phase, in the same order.
    std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> destroyQueue_;
    std::vector<SceneObject*> objectDestroyQueue_;
    std::vector<TriggerEvent> triggers_;
    std::vector<TriggerEvent> dispatching_;  // triggers_ while they are dispatched
    std::vector<PlatformEvent> platformEvents_;
    std::optional<PendingLoad> pendingLoad_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t nextTriggerOrder_ = 0;
    bool quitRequested_ = false;
    bool componentsDirty_ = false;
};

// The world a scene object lives in: the engine behind every object is one.
inline World& worldOf(const SceneObject& object) { return static_cast<World&>(EngineAccess::engine(object)); }

}  // namespace outrigger
