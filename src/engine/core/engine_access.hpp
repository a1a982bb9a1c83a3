#pragma once
// The engine's own access to the state it keeps in scene objects and
// components, and to their hooks: the one friend of SceneObject and
// Component, defined here only, so that game code sees none of it. Every
// call is inline, so the frame loop pays nothing for going through it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/core/component.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class EngineAccess {
public:
    // ---- components ----
    static constexpr unsigned char kQuietUpdate = Component::kQuietUpdate;
    static constexpr unsigned char kQuietLateUpdate = Component::kQuietLateUpdate;
    static constexpr unsigned char kQuietFixedUpdate = Component::kQuietFixedUpdate;

    static SceneObject*& owner(Component& c) { return c.owner_; }
    static bool& enabled(Component& c) { return c.enabled_; }
    static bool& created(Component& c) { return c.created_; }
    static bool& started(Component& c) { return c.started_; }
    static bool& enabledHookRan(Component& c) { return c.enabledHookRan_; }
    static bool& live(Component& c) { return c.live_; }
    static bool& destroyPending(Component& c) { return c.destroyPending_; }
    static bool& startQueued(Component& c) { return c.startQueued_; }
    static unsigned char quiet(const Component& c) { return c.quiet_; }

    static void onCreated(Component& c) { c.onCreated(); }
    static void onEnabled(Component& c) { c.onEnabled(); }
    static void onStarted(Component& c) { c.onStarted(); }
    static void update(Component& c) { c.update(); }
    static void lateUpdate(Component& c) { c.lateUpdate(); }
    static void fixedUpdate(Component& c) { c.fixedUpdate(); }
    static void onTriggerEnter(Component& c, SceneObject& other) { c.onTriggerEnter(other); }
    static void onTriggerExit(Component& c, SceneObject& other) { c.onTriggerExit(other); }
    static void onDisabled(Component& c) { c.onDisabled(); }
    static void onDestroyed(Component& c) { c.onDestroyed(); }
    static void onApplicationFocus(Component& c, bool focused) { c.onApplicationFocus(focused); }
    static void onLowMemory(Component& c) { c.onLowMemory(); }
    static void onApplicationQuit(Component& c) { c.onApplicationQuit(); }

    // ---- scene objects ----
    static std::unique_ptr<SceneObject> makeObject(EngineApi& engine, std::uint64_t id, std::string name) {
        return std::unique_ptr<SceneObject>(new SceneObject(engine, id, std::move(name)));
    }
    static EngineApi& engine(const SceneObject& o) { return *o.engine_; }
    static const std::string& name(const SceneObject& o) { return o.name_; }
    static const std::string& tag(const SceneObject& o) { return o.tag_; }
    static bool& activeSelf(SceneObject& o) { return o.activeSelf_; }
    static bool& activeInHierarchy(SceneObject& o) { return o.activeInHierarchy_; }
    static bool& destroyPending(SceneObject& o) { return o.destroyPending_; }
    static bool& inPlay(SceneObject& o) { return o.inPlay_; }
    static bool& keptAcrossLoads(SceneObject& o) { return o.keptAcrossLoads_; }
    static bool keptAcrossLoads(const SceneObject& o) { return o.keptAcrossLoads_; }
    static SceneObject*& parent(SceneObject& o) { return o.parent_; }
    static std::vector<SceneObject*>& children(SceneObject& o) { return o.children_; }
    static std::vector<std::unique_ptr<Component>>& components(SceneObject& o) { return o.components_; }

    // ---- transforms ----
    // Goes up by one with every write to the local values and every change of parent.
    static std::uint32_t changes(const Transform& t) { return t.changes_; }
    // Where that count is kept, to be read again while the transform lives.
    static const std::uint32_t* changeCount(const Transform& t) { return &t.changes_; }
    // Watched for moves (MovedTransforms): a collider here, at or below, listed as moved.
    static constexpr unsigned char kWatchedHere = Transform::kWatchedHere;
    static constexpr unsigned char kWatchedBelow = Transform::kWatchedBelow;
    static constexpr unsigned char kWatchListed = Transform::kWatchListed;
    static unsigned char& watch(Transform& t) { return t.watch_; }
    static unsigned char watch(const Transform& t) { return t.watch_; }
    // A collider on this object is watched from now on: it and every ancestor report their changes.
    static void watchHere(Transform& t) {
        t.watch_ |= kWatchedHere;
        watchBelow(t);
    }
    // Something at or below this transform is watched.
    static void watchBelow(Transform& t) {
        for (SceneObject* object = &t.sceneObject(); object; object = object->parent_) {
            Transform& node = object->transform_;
            if (node.watch_ & kWatchedBelow) break;  // and so are its ancestors
            node.watch_ |= kWatchedBelow;
        }
    }
};

}  // namespace outrigger
