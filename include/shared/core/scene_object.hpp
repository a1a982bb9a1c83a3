#pragma once
// A node of the scene: a name, a tag, an active flag, a transform, children
// and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/core/component.hpp"
#include "shared/core/transform.hpp"

namespace outrigger {

class SceneObject : public Tracked {
public:
    ~SceneObject() override;

    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs the enabled or disabled hooks of everything whose state changes;
    // deactivation ends the routines of the object and of its children.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    // A descendant by relative path ("Cab/Door"), or nullptr.
    SceneObject* findChild(std::string_view path) const;
    // Names from the root down, joined with '/'.
    std::string path() const;

    EngineApi& engine() const { return *engine_; }
    bool destroyPending() const { return destroyPending_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyPending()) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyPending())
                found.push_back(typed);
        return found;
    }
    // Depth first through this object and its children; inactive ones only on request.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* own = getComponent<T>()) return own;
        for (auto* child : children_)
            if (auto* found = child->getComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* object = this; object; object = object->parent_)
            if (auto* found = object->getComponent<T>()) return found;
        return nullptr;
    }

    // Adds a component of a registered class. On an active object its created
    // and enabled hooks run before this returns; started waits for its frame.
    template <class T>
    T& addComponent() {
        return static_cast<T&>(attach(std::make_unique<T>(), std::type_index(typeid(T))));
    }
    // Adds a component by its class name; nullptr if no such class is registered.
    Component* addComponent(std::string_view className);

private:
    friend class Transform;
    friend class EngineAccess;  // the engine's side, defined under src/engine only
    SceneObject(EngineApi& engine, std::uint64_t id, std::string name);

    Component& attach(std::unique_ptr<Component> component, std::type_index type);

    EngineApi* engine_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the world once the object is in play
    bool destroyPending_ = false;
    bool inPlay_ = false;             // in the world's scene, as opposed to still being built
    bool keptAcrossLoads_ = false;
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace outrigger
