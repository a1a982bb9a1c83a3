// Trigger overlaps after each step, diffed against the step before.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/physics/object_kinds.hpp"
#include "engine/physics/physics_world.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

namespace {
// The shape of a serial: shapes are kept in the order they were added, so by serial.
PhysicsShape* shapeBySerial(const std::vector<std::unique_ptr<PhysicsShape>>& shapes, std::uint64_t serial) {
    auto found = std::lower_bound(shapes.begin(), shapes.end(), serial,
                                  [](const auto& shape, std::uint64_t key) { return shape->serial < key; });
    return found != shapes.end() && (*found)->serial == serial ? found->get() : nullptr;
}
}  // namespace

void PhysicsWorld::collectTriggerEvents() {
    // The lists are kept from step to step, so that a step allocates nothing once they are large enough.
    std::vector<TriggerPair>& now = triggerScratch_.now;
    std::vector<std::pair<TriggerPair, std::pair<PhysicsShape*, PhysicsShape*>>>& found = triggerScratch_.found;
    now.clear();
    found.clear();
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
            found.push_back({{first->serial, second->serial}, {first, second}});
        }
    }
    // The pairs overlapping now, each once, in order; those that began, in the order they were first found.
    for (const auto& entry : found) now.push_back(entry.first);
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::vector<std::pair<PhysicsShape*, PhysicsShape*>>& entered = triggerScratch_.entered;
    entered.clear();
    if (now != overlapping_) {
        std::vector<bool>& reported = triggerScratch_.reported;
        reported.assign(now.size(), false);
        for (const auto& [pair, shapes] : found) {
            if (std::binary_search(overlapping_.begin(), overlapping_.end(), pair)) continue;
            const std::size_t index =
                static_cast<std::size_t>(std::lower_bound(now.begin(), now.end(), pair) - now.begin());
            if (reported[index]) continue;
            reported[index] = true;
            entered.push_back(shapes);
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

    for (const TriggerPair& pair : overlapping_) {
        if (std::binary_search(now.begin(), now.end(), pair)) continue;
        PhysicsShape* trigger = shapeBySerial(shapes_, pair.first);
        PhysicsShape* other = shapeBySerial(shapes_, pair.second);
        if (trigger && other) report(*trigger, *other, false);
    }
    for (const auto& [trigger, other] : entered) report(*trigger, *other, true);
    overlapping_.swap(now);
}

}  // namespace outrigger
