// Trigger overlaps after each step, diffed against the step before.
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/object_kinds.hpp"
#include "engine/physics/physics_world.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {


void PhysicsWorld::collectTriggerEvents() {
    std::set<std::pair<std::uint64_t, std::uint64_t>> now;
    std::vector<std::pair<PhysicsShape*, PhysicsShape*>> entered;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const bool aTrigger = a->getUserIndex() == kShapeObject && static_cast<const PhysicsShape*>(a->getUserPointer())->trigger;
        const bool bTrigger = b->getUserIndex() == kShapeObject && static_cast<const PhysicsShape*>(b->getUserPointer())->trigger;
        if (!aTrigger && !bTrigger) continue;
        for (int c = 0; c < manifold->getNumContacts(); ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            if (point.getDistance() > 0) continue;
            PhysicsShape* first = shapeOf(a, point.m_index0);
            PhysicsShape* second = shapeOf(b, point.m_index1);
            if (!first || !second || first == second) continue;
            if (!first->owner && !second->owner) continue;
            // Stored with the trigger first; two triggers are stored once, lower serial first.
            if (!first->trigger || (second->trigger && second->serial < first->serial)) std::swap(first, second);
            if (now.insert({first->serial, second->serial}).second && !overlapping_.contains({first->serial, second->serial}))
                entered.emplace_back(first, second);
        }
    }

    auto report = [this](const PhysicsShape& trigger, const PhysicsShape& other, bool enter) {
        SceneObject& triggerObject = trigger.component->sceneObject();
        SceneObject& otherObject = other.component->sceneObject();
        triggers_.queueTrigger(triggerObject, otherObject, enter);
        triggers_.queueTrigger(otherObject, triggerObject, enter);
        // A body's own object hears of contacts of its colliders on children too.
        for (const PhysicsShape* side : {&trigger, &other}) {
            const PhysicsShape* opposite = side == &trigger ? &other : &trigger;
            if (side->owner && &side->owner->component->sceneObject() != &side->component->sceneObject())
                triggers_.queueTrigger(side->owner->component->sceneObject(), opposite->component->sceneObject(), enter);
        }
    };

    for (const auto& pair : overlapping_) {
        if (now.contains(pair)) continue;
        PhysicsShape* trigger = nullptr;
        PhysicsShape* other = nullptr;
        for (auto& shape : shapes_) {
            if (shape->serial == pair.first) trigger = shape.get();
            if (shape->serial == pair.second) other = shape.get();
        }
        if (trigger && other) report(*trigger, *other, false);
    }
    for (const auto& [trigger, other] : entered) report(*trigger, *other, true);
    overlapping_ = std::move(now);
}

}  // namespace outrigger
