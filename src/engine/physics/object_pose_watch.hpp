#pragma once
// The collision objects of static colliders and triggers, watched for moves:
// their transforms and every ancestor list themselves with the world's moved
// transforms when they change, so that a step visits only what moved (below
// each listed transform, the watched colliders) and parked colliders cost it
// nothing. Those found are pushed again if their pose stamps no longer hold.
#include <algorithm>
#include <vector>

#include "engine/core/moved_transforms.hpp"
#include "engine/physics/physics_objects.hpp"

namespace outrigger {

class SceneObject;

class ObjectPoseWatch {
public:
    // The shape's object has just taken its pose: a change of its transform, of a parent or of its
    // parenting is reported from now on.
    void watch(PhysicsShape& shape);

    // Calls moved(shape) for each shape with an object whose pose stamp no longer holds, in the order
    // of shapes (by serial); moved retakes the stamp.
    template <class Moved>
    void forEachMoved(Moved&& moved) {
        if (!moved_ || moved_->empty()) return;
        moved_->take([this](Transform& transform) { collect(transform.sceneObject()); });
        std::sort(found_.begin(), found_.end(),
                  [](const PhysicsShape* a, const PhysicsShape* b) { return a->serial < b->serial; });
        found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
        for (PhysicsShape* shape : found_)
            if (!shape->objectStamp.current(shape->component->transform(), nullptr)) moved(*shape);
        found_.clear();
    }

private:
    void collect(SceneObject& object);

    MovedTransforms* moved_ = nullptr;  // the world's, once a shape is watched
    std::vector<PhysicsShape*> found_;
};

}  // namespace outrigger
