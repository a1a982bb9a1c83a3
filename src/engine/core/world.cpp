/*
 * Drives the game frame by frame and takes components through their life: created, enabled,
 * started, updated, disabled, destroyed. A frame takes in input and events, runs starts, fixed
 * steps, updates, routines and late updates, and leaves destruction, scene changes and saved
 * writes to its end. The phase lists hold plain pointers while objects_ owns the objects, so
 * destroy requests made in hooks only set flags and join queues until finishDestroys. The flags
 * for enabled, started and destroyed together decide whether a component is live, and phase and
 * trigger hooks go to live ones only.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/settings/pending_writes.hpp"
#include "engine/core/scene_library.hpp"

namespace outrigger {

using A = EngineAccess;
void World::commitPendingWrites() {
    if (pendingWrites_) pendingWrites_->commitPending();
}

World::World(EngineServices services)
    : services_(services),
      // A store that holds a frame's writes back to commit them together; found once, not every frame.
      pendingWrites_(dynamic_cast<PendingWrites*>(&services.settings)),
      routines_(time_,
                [this](Component& owner, const std::string& name, const std::string& message) {
                    reportHookFailure(owner, "routine " + name, message);
                }),
      invocations_(time_, [this](Component& owner, const std::string& operation) {
          if (owner.destroyPending()) return;
          guarded(owner, "invoke", [&] {
              if (!owner.callOperation(operation))
                  log().warning(owner.sceneObject().path() + ": " + owner.className() + " has no operation \"" +
                                operation + "\" to invoke");
          });
      }) {}

World::~World() { shutdown(); }

Physics& World::physics() {
    if (!physics_) throw std::logic_error("this world has no physics");
    return *physics_;
}

void World::attachPhysics(Physics& service, FixedStepHook& step) {
    physics_ = &service;
    physicsStep_ = &step;
}

// ---- frame ----------------------------------------------------------------

void World::runFrame(float unscaledSeconds) {
    // Decided once, before any events are delivered: a source that takes or drops its hold in
    // deliverEvents changes the next frame, not this one.
    const bool held = std::any_of(eventSources_.begin(), eventSources_.end(),
                                  [](const FrameEventSource* source) { return source->holdsGame(); });
    int steps = 0;
    if (held)
        clock_.beginHeldFrame(unscaledSeconds);
    else
        steps = clock_.beginFrame(unscaledSeconds);
    // Sound plays out in real time: it goes on while the time scale is 0.
    services_.audio.advanceTo(time_.frameCount(), time_.unscaledTime());
    inputSystem_.sample();
    deliverPlatformEvents();
    for (FrameEventSource* source : eventSources_) source->deliverEvents(time_);
    if (held) {
        // No hook, step or routine runs: only what was asked before the hold ends.
        finishDestroys();
        performPendingLoad();
        commitPendingWrites();
        return;
    }
    // Repeated before each phase, so a component enabled by an earlier phase has had its started
    // hook before its first update or late update.
    runStarts();
    for (int i = 0; i < steps; ++i) runFixedStep();

    runStarts();
    runPhase(updaters_, A::kQuietUpdate, "update", [](Component& component) { A::update(component); });

    routines_.resumeDue();
    invocations_.runDue();

    runStarts();
    runPhase(lateUpdaters_, A::kQuietLateUpdate, "lateUpdate",
             [](Component& component) { A::lateUpdate(component); });

    // Destruction comes before the load, and the commit last, so settings written by destroyed
    // hooks or by the new scene's first hooks go out with this frame.
    finishDestroys();
    performPendingLoad();
    commitPendingWrites();
}

// One phase over its list in scene order. Components added meanwhile wait for
// the next frame; those whose class left the hook empty leave the list.
template <class Hook>
void World::runPhase(std::vector<Component*>& list, unsigned char quietBit, const char* name, Hook hook) {
    // The count is fixed before the first hook and entries are reached by index, because a hook
    // that attaches a component grows the list and may move its storage. With 5 entries and 2
    // added, the loop still ends after the fifth.
    const std::size_t count = list.size();
    bool anyQuiet = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (A::live(*component)) guarded(*component, name, [&] { hook(*component); });
        anyQuiet = anyQuiet || (A::quiet(*component) & quietBit);
    }
    if (anyQuiet) std::erase_if(list, [quietBit](const Component* component) { return A::quiet(*component) & quietBit; });
}

void World::runStarts() {
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        // Hooks may enable further components; these land in the emptied startQueue_ and are taken
        // by the next round of the loop, not by the batch being walked.
        batch.swap(startQueue_);
        for (Component* component : batch) {
            // Cleared even when the component is skipped, so one disabled before its start can
            // queue again when it is next enabled.
            A::startQueued(*component) = false;
            if (A::destroyPending(*component) || A::started(*component) || !A::enabledHookRan(*component)) continue;
            // Set before the hook runs, so the hook is called once at most, even if it disables
            // and enables its own component.
            A::started(*component) = true;
            guarded(*component, "started", [component] { A::onStarted(*component); });
            A::live(*component) = A::enabledHookRan(*component) && !A::destroyPending(*component);
        }
    }
}

void World::runFixedStep() {
    clock_.enterFixedStep();
    runStarts();
    runPhase(fixedUpdaters_, A::kQuietFixedUpdate, "fixedUpdate",
             [](Component& component) { A::fixedUpdate(component); });
    if (physicsStep_) physicsStep_->fixedStep(time_.fixedDeltaTime());
    dispatchTriggers();
    clock_.leaveFixedStep();
}

void World::queueTrigger(SceneObject& receiver, SceneObject& other, bool entered) {
    triggers_.push_back({&receiver, &other, receiver.lifeToken(), other.lifeToken(), entered, nextTriggerOrder_++});
}

void World::dispatchTriggers() {
    if (triggers_.empty()) return;
    // Dispatched from a list of the world's own, handed back empty: the physics step that queues the next
    // events then finds room for them and allocates nothing.
    std::vector<TriggerEvent>& events = dispatching_;
    events.swap(triggers_);
    // The physics engine reports contacts in its own order; ours is fixed by object ids.
    std::stable_sort(events.begin(), events.end(), [](const TriggerEvent& a, const TriggerEvent& b) {
        // Receiver and other ids (7, 2), (3, 9), (7, 1) are delivered as (3, 9), (7, 1), (7, 2).
        // The stable sort keeps an enter and an exit of the same pair in the order they were
        // queued.
        if (a.receiver->id() != b.receiver->id()) return a.receiver->id() < b.receiver->id();
        return a.other->id() < b.other->id();
    });
    for (const auto& event : events) {
        if (event.receiverAlive.expired() || event.otherAlive.expired()) continue;
        std::vector<Component*> receivers;
        for (const auto& component : event.receiver->components()) receivers.push_back(component.get());
        for (Component* component : receivers) {
            if (!A::live(*component)) continue;
            SceneObject& other = *event.other;
            if (event.entered)
                guarded(*component, "onTriggerEnter", [&] { A::onTriggerEnter(*component, other); });
            else
                guarded(*component, "onTriggerExit", [&] { A::onTriggerExit(*component, other); });
        }
    }
    events.clear();
}

void World::postFocus(bool focused) {
    platformEvents_.push_back(focused ? PlatformEvent::FocusGained : PlatformEvent::FocusLost);
    if (!focused) commitPendingWrites();
}
void World::postLowMemory() { platformEvents_.push_back(PlatformEvent::LowMemory); }
void World::postQuit() { platformEvents_.push_back(PlatformEvent::Quit); }

void World::deliverPlatformEvents() {
    std::vector<PlatformEvent> events;
    events.swap(platformEvents_);
    for (PlatformEvent event : events) {
        if (event == PlatformEvent::Quit) quitRequested_ = true;
        // A component attached during an event misses that event but can get the later ones of the
        // batch, as the count is taken anew for each.
        const std::size_t count = components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = components_[i];
            // Tests the enabled hook rather than live, so components still waiting for their start
            // hear these events too.
            if (!A::enabledHookRan(*component) || A::destroyPending(*component)) continue;
            switch (event) {
                case PlatformEvent::FocusGained:
                    guarded(*component, "onApplicationFocus", [component] { A::onApplicationFocus(*component, true); });
                    break;
                case PlatformEvent::FocusLost:
                    guarded(*component, "onApplicationFocus", [component] { A::onApplicationFocus(*component, false); });
                    break;
                case PlatformEvent::LowMemory:
                    guarded(*component, "onLowMemory", [component] { A::onLowMemory(*component); });
                    break;
                case PlatformEvent::Quit:
                    guarded(*component, "onApplicationQuit", [component] { A::onApplicationQuit(*component); });
                    break;
            }
        }
    }
}

void World::reportHookFailure(Component& component, const std::string& hook, const std::string& message) {
    log().warning(component.sceneObject().path() + ": " + component.className() + " " + hook + " failed: " + message);
}

// ---- component and object state --------------------------------------------

void World::enlist(Component& component) {
    // Each component joins the list of every phase; runPhase later drops those that turn out to
    // have no hook for it.
    components_.push_back(&component);
    updaters_.push_back(&component);
    lateUpdaters_.push_back(&component);
    fixedUpdaters_.push_back(&component);
}

void World::componentAttached(Component& component) {
    enlist(component);
    componentStateChanged(component);
}

// Compares the state a component should be in with the hooks already run and runs what is missing:
// created once, then enabled and disabled in alternation. Called again with nothing changed, it
// runs no hook.
void World::componentStateChanged(Component& component) {
    SceneObject& owner = *A::owner(component);
    if (!A::inPlay(owner)) return;
    if (A::activeInHierarchy(owner) && !A::created(component) && !A::destroyPending(component)) {
        // The flags here are set before their hooks, since a hook may change activity and come
        // back into this function: a created hook must not run twice, and an enabled hook that
        // disables its component must get its disabled call.
        A::created(component) = true;
        guarded(component, "created", [&] { A::onCreated(component); });
    }
    // The created hook may have changed what holds now.
    const bool shouldRun = A::activeInHierarchy(owner) && A::enabled(component) && !A::destroyPending(component);
    if (shouldRun && !A::enabledHookRan(component)) {
        A::enabledHookRan(component) = true;
        if (!A::started(component) && !A::startQueued(component)) {
            A::startQueued(component) = true;
            // The started hook waits for the next runStarts, so in a newly entered scene the
            // created and enabled hooks come before any started hook.
            startQueue_.push_back(&component);
        }
        guarded(component, "enabled", [&] { A::onEnabled(component); });
    } else if (!shouldRun && A::enabledHookRan(component)) {
        A::enabledHookRan(component) = false;
        guarded(component, "disabled", [&] { A::onDisabled(component); });
    }
    // A component that has started once is live again as soon as it is re-enabled, without a
    // second start.
    A::live(component) = A::enabledHookRan(component) && A::started(component) && !A::destroyPending(component);
}

void World::objectActivationChanged(SceneObject& object) {
    if (!A::inPlay(object)) return;
    refreshSubtree(object, A::parent(object) ? A::activeInHierarchy(*A::parent(object)) : true);
}

void World::refreshSubtree(SceneObject& object, bool parentActive) {
    const bool active = parentActive && A::activeSelf(object) && !A::destroyPending(object);
    if (active != A::activeInHierarchy(object)) {
        A::activeInHierarchy(object) = active;
        std::vector<Component*> own;
        for (const auto& component : A::components(object)) own.push_back(component.get());
        for (Component* component : own) {
            if (!active) routines_.stopAll(*component);  // routines end with their object's activity
            componentStateChanged(*component);
        }
    }
    // A hook may move or add children, so the walk uses a copy; the parent's flag is read again
    // for each child, as a hook may have switched it.
    const std::vector<SceneObject*> children = A::children(object);
    for (SceneObject* child : children) refreshSubtree(*child, A::activeInHierarchy(object));
}

void World::objectParentChanged(SceneObject& object, SceneObject* oldParent) {
    if (!A::inPlay(object)) return;
    // roots_ holds the in-play objects without a parent, so an object enters or leaves it only
    // when its old or new parent is null.
    if (!oldParent) std::erase(roots_, &object);
    if (!A::parent(object)) roots_.push_back(&object);
    objectActivationChanged(object);
}

void World::componentDestroyRequested(Component& component) {
    if (A::destroyPending(component)) return;
    A::destroyPending(component) = true;
    // Phases skip the component from now on, even later in the same frame, but it stays in memory
    // until finishDestroys.
    A::live(component) = false;
    destroyQueue_.push_back(&component);
}

void World::destroy(SceneObject& object) {
    if (A::destroyPending(object)) return;
    markDestroyed(object);
    // Only the top object is queued: markDestroyed has flagged its descendants, and finishDestroys
    // removes the whole subtree with it.
    objectDestroyQueue_.push_back(&object);
}

void World::markDestroyed(SceneObject& object) {
    A::destroyPending(object) = true;
    for (const auto& component : A::components(object)) componentDestroyRequested(*component);
    for (SceneObject* child : A::children(object)) markDestroyed(*child);
}

void World::teardown(Component& component) {
    routines_.stopAll(component);
    invocations_.cancel(component);
    if (A::enabledHookRan(component)) {
        A::enabledHookRan(component) = false;
        guarded(component, "disabled", [&] { A::onDisabled(component); });
    }
    // A component whose created hook never ran, for instance under an object that was never
    // active, gets no destroyed hook either.
    if (A::created(component)) guarded(component, "destroyed", [&] { A::onDestroyed(component); });
    routines_.stopAll(component);  // in case its last hooks started one
    invocations_.cancel(component);
}

void World::finishDestroys() {
    while (!destroyQueue_.empty() || !objectDestroyQueue_.empty()) {
        std::vector<Component*> goingComponents;
        goingComponents.swap(destroyQueue_);
        // The batch's last hooks run before any of its components is freed, so they can still
        // reach one another.
        for (Component* component : goingComponents) teardown(*component);

        std::unordered_set<const Component*> gone(goingComponents.begin(), goingComponents.end());
        for (auto* list : {&components_, &updaters_, &lateUpdaters_, &fixedUpdaters_})
            std::erase_if(*list, [&](Component* component) { return gone.contains(component); });
        std::erase_if(startQueue_, [&](Component* component) { return gone.contains(component); });
        // This frees the components, so it has to follow the removal of their pointers from the
        // lists and the start queue.
        for (Component* component : goingComponents)
            std::erase_if(A::components(*A::owner(*component)),
                          [component](const std::unique_ptr<Component>& own) { return own.get() == component; });

        std::vector<SceneObject*> goingObjects;
        goingObjects.swap(objectDestroyQueue_);
        for (SceneObject* object : goingObjects) {
            if (A::parent(*object))
                std::erase(A::children(*A::parent(*object)), object);
            else
                std::erase(roots_, object);
            A::parent(*object) = nullptr;
            std::vector<SceneObject*> subtree;
            appendInOrder(*object, subtree);
            std::unordered_set<const SceneObject*> doomed(subtree.begin(), subtree.end());
            std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& own) { return doomed.contains(own.get()); });
        }
    }
}

// ---- scenes -----------------------------------------------------------------

std::unique_ptr<SceneObject> World::makeDetachedObject(std::string name) {
    // The caller owns the object, and no hook runs for it until it is put in play. Ids rise with
    // each object made, which makes trigger order follow creation order.
    return A::makeObject(*this, nextObjectId_++, std::move(name));
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto made = makeDetachedObject(std::move(name));
    SceneObject& object = *made;
    objects_.push_back(std::move(made));
    // Set before setParent, because objectParentChanged ignores objects out of play; the object
    // also joins roots_ first, and objectParentChanged takes it out again when a parent is given.
    A::inPlay(object) = true;
    roots_.push_back(&object);
    if (parent) object.setParent(parent, false);
    else objectActivationChanged(object);
    return object;
}

void World::enterScene(StagedScene scene) {
    tearDownObjects([](const SceneObject& object) { return !A::keptAcrossLoads(object); });
    sceneName_ = scene.name;
    sceneIndex_ = scene.buildIndex;

    std::vector<SceneObject*> newRoots;
    for (auto& made : scene.objects) {
        if (!A::parent(*made)) newRoots.push_back(made.get());
        objects_.push_back(std::move(made));
    }
    for (SceneObject* root : newRoots) {
        roots_.push_back(root);
        std::vector<SceneObject*> ordered;
        appendInOrder(*root, ordered);
        for (SceneObject* object : ordered) {
            A::inPlay(*object) = true;
            // The scene's objects are in play and enlisted before the first hook at the end of
            // this function, so hooks can find objects under other roots. Parents are enlisted
            // ahead of their children, which sets the order of the phases.
            for (const auto& component : A::components(*object)) enlist(*component);
        }
    }
    log().info("scene \"" + sceneName_ + "\" loaded");
    for (SceneObject* root : newRoots) objectActivationChanged(*root);
}

void World::tearDownObjects(const std::function<bool(const SceneObject&)>& which) {
    const std::vector<SceneObject*> roots = roots_;
    for (SceneObject* root : roots)
        if (which(*root)) destroy(*root);
    finishDestroys();
}

void World::shutdown() {
    tearDownObjects([](const SceneObject&) { return true; });
    commitPendingWrites();
}

void World::loadScene(std::string_view name) { pendingLoad_ = PendingLoad{std::string(name), -1}; }
void World::loadScene(int buildIndex) { pendingLoad_ = PendingLoad{std::nullopt, buildIndex}; }

void World::performPendingLoad() {
    if (!pendingLoad_) return;
    PendingLoad request = *pendingLoad_;
    // Cleared before loading, so a failed request is not repeated and a load asked for by the new
    // scene's hooks is kept for the next frame.
    pendingLoad_.reset();
    if (!library_) {
        log().warning("no scene list: cannot load a scene");
        return;
    }
    Result<StagedScene> staged = request.name ? library_->stageByName(*this, *request.name)
                                              : library_->stageByIndex(*this, request.index);
    if (!staged) {
        // A broken scene file leaves the current scene running.
        log().warning(staged.error());
        return;
    }
    enterScene(std::move(staged).value());
}

int World::sceneCount() const { return library_ ? library_->count() : 0; }

void World::keepAcrossLoads(SceneObject& object) {
    // enterScene looks at the flag of roots only, so marking the topmost ancestor keeps its whole
    // tree.
    SceneObject* root = &object;
    while (A::parent(*root)) root = A::parent(*root);
    A::keptAcrossLoads(*root) = true;
}

void World::appendInOrder(SceneObject& object, std::vector<SceneObject*>& out) const {
    // Parent first, then each child's subtree: A with children B and C, where B has child D, gives
    // A, B, D, C.
    out.push_back(&object);
    for (SceneObject* child : A::children(object)) appendInOrder(*child, out);
}

std::vector<SceneObject*> World::objectsInOrder() const {
    std::vector<SceneObject*> ordered;
    for (SceneObject* root : roots_) appendInOrder(*root, ordered);
    return ordered;
}

SceneObject* World::findWithTag(std::string_view tag) {
    for (SceneObject* object : objectsInOrder())
        if (A::activeInHierarchy(*object) && !A::destroyPending(*object) && A::tag(*object) == tag) return object;
    return nullptr;
}

SceneObject* World::findPath(std::string_view path) {
    // For "A/B/C" first is "A" and findChild gets "B/C"; for "A" alone the sizes match and the
    // root itself is returned. Roots sharing a name are tried in turn.
    std::string_view first = path.substr(0, path.find('/'));
    for (SceneObject* root : roots_) {
        if (A::destroyPending(*root) || A::name(*root) != first) continue;
        if (first.size() == path.size()) return root;
        if (SceneObject* found = root->findChild(path.substr(first.size() + 1))) return found;
    }
    return nullptr;
}

}  // namespace outrigger
