/*
 * Marks the transforms of shapes to be watched and, for an object whose move was reported, gathers
 * the shapes at and below it to be checked.
 */
#include "engine/physics/object_pose_watch.hpp"

#include "engine/core/world.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

void ObjectPoseWatch::watch(PhysicsShape& shape) {
    SceneObject& object = shape.component->sceneObject();
    // Overwritten by each call, so one watch serves the shapes of a single world.
    moved_ = &worldOf(object).movedTransforms();
    EngineAccess::watchHere(object.transform());
}

// Watched colliders on the object and below it, through the children that have any.
void ObjectPoseWatch::collect(SceneObject& object) {
    // A shape can be found twice, through its own transform and a parent's; forEachMoved removes
    // the repeats.
    if (EngineAccess::watch(object.transform()) & EngineAccess::kWatchedHere)
        for (const auto& component : object.components())
            if (auto* collider = dynamic_cast<Collider*>(component.get()))
                if (PhysicsShape* shape = PhysicsAccess::shape(*collider); shape && shape->object)
                    found_.push_back(shape);
    for (SceneObject* child : object.children())
        if (EngineAccess::watch(child->transform()) & EngineAccess::kWatchedBelow) collect(*child);
}

}  // namespace outrigger
