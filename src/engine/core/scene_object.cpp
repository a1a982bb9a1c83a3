/*
 * Keeps an object's place in the tree and owns its components, and tells the world when activity,
 * parent or components change. State is changed here first and the world called last, so hooks
 * that run in answer see the new tree. Components attached outside play are just stored; the world
 * enlists them when the object enters play.
 */
#include "shared/core/scene_object.hpp"

#include <stdexcept>

#include "engine/core/world.hpp"

namespace outrigger {

SceneObject::SceneObject(EngineApi& engine, std::uint64_t id, std::string name)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // The world's moved list still refers to a listed transform, so it is taken off before its
    // memory goes.
    if (EngineAccess::watch(transform_) & EngineAccess::kWatchListed)
        worldOf(*this).movedTransforms().forget(transform_);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    worldOf(*this).objectActivationChanged(*this);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too;
    // it throws before any link has changed.
    for (SceneObject* above = parent; above; above = above->parent_)
        if (above == this) throw std::logic_error("cannot make " + path() + " a child of its own descendant");

    // Read while the old ancestors still apply; once parent_ changes, the same calls give the pose
    // under the new ones.
    const Vec3 worldPosition = transform_.position();
    const Quat worldRotation = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    SceneObject* oldParent = parent_;
    if (oldParent) std::erase(oldParent->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // What is watched here is watched through the new ancestors too.
    if (parent_ && (EngineAccess::watch(transform_) & EngineAccess::kWatchedBelow))
        EngineAccess::watchBelow(parent_->transform_);
    transform_.changed();  // its world pose now derives from other ancestors

    if (keepWorldPose) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
        // The new parents' scale along this object's own axes: its world scale at a local scale of one.
        transform_.setLocalScale(Vec3::one());
        const Vec3 parentScale = transform_.lossyScale();
        // A world scale of 6 under a parent scale of 2 becomes a local 3; where the parent scale
        // is 0, the world value is kept instead of dividing.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform_.setLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                  divide(worldScale.z, parentScale.z)});
    }
    worldOf(*this).objectParentChanged(*this, oldParent);
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    if (path.empty()) return nullptr;
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* child : children_) {
        if (child->name_ != first || child->destroyPending_) continue;
        if (slash == std::string_view::npos) return child;
        // A dead end does not stop the search: for "a/b" with two children named a, the second is
        // tried when the first has no b.
        if (SceneObject* found = child->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component* SceneObject::addComponent(std::string_view className) {
    const ClassInfo* info = worldOf(*this).classes().find(className);
    if (!info) return nullptr;
    return &attach(info->create(), info->type());
}

Component& SceneObject::attach(std::unique_ptr<Component> component, std::type_index type) {
    const ClassInfo* info = worldOf(*this).classes().find(type);
    if (!info) throw std::logic_error(std::string("component class not registered: ") + type.name());
    Component& added = *component;
    added.owner_ = this;
    added.classInfo_ = info;
    components_.push_back(std::move(component));
    if (inPlay_) worldOf(*this).componentAttached(added);
    return added;
}

}  // namespace outrigger
