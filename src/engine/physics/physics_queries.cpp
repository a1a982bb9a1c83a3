// Ray casts: the broad phase finds the candidates, exact tests the nearest hit.
#include <algorithm>
#include <vector>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/object_kinds.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/ray_tests.hpp"

namespace outrigger {

namespace {
// Walks the broad phase's candidates along the ray and keeps the nearest exact hit.
class NearestAlongRay final : public btBroadphaseRayCallback {
public:
    // Prepares the fields Bullet's tree walk reads: inverse direction, signs and length. The two
    // ends must differ, because normalizing divides by their distance; both callers return early
    // on a zero direction or reach.
    NearestAlongRay(const btVector3& from, const btVector3& to, bool triggers, const PhysicsBody* ignored)
        : from_(from), to_(to), triggers_(triggers), ignored_(ignored) {
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            // A zero component gets a large finite inverse instead of a division by zero.
            // Direction (0, 0, -1) gives an inverse of (large, large, -1) and signs 0, 0, 1.
            m_rayDirectionInverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        // The direction has unit length, so this dot product is the ray's length and ends the walk
        // at the far point.
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == kBodyObject) {
            // The user pointer of a body object is its PhysicsBody record, set in addBody. A null
            // ignored_ matches no body.
            if (object->getUserPointer() == ignored_) return true;
        } else if (object->getUserIndex() == kShapeObject) {
            const auto* shape = static_cast<const PhysicsShape*>(object->getUserPointer());
            if (shape->trigger && !triggers_) return true;
            // A body's triggers are separate Bullet objects, so ignoring a body must also compare
            // owners. Without the null check, a cast that ignores nothing would skip each collider
            // that has no body.
            if (ignored_ && shape->owner == ignored_) return true;
        } else {
            return true;
        }
        // The test starts from the best hit so far, and a true result replaces it with no
        // comparison of fractions here. Working on a copy keeps the old hit intact when the test
        // fails.
        RayHit candidate = hit;
        if (rayTestShape(*object->getCollisionShape(), object->getWorldTransform(), from_, to_, candidate)) {
            hit = candidate;
            nearest = object;
        }
        return true;
    }

    RayHit hit;
    const btCollisionObject* nearest = nullptr;

private:
    btVector3 from_, to_;
    bool triggers_;
    const PhysicsBody* ignored_;
};
}  // namespace

namespace {
// Collects the collision objects whose bounds meet a box.
class InBox final : public btBroadphaseAabbCallback {
public:
    explicit InBox(std::vector<const btCollisionObject*>& out) : out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<const btCollisionObject*>& out_;
};

// Touching counts as meeting: spans 0..1 and 1..2 pass. That matters for a ray along an axis,
// whose box has no thickness on the other two.
bool boundsMeet(const btBroadphaseProxy& proxy, const btVector3& low, const btVector3& high) {
    return proxy.m_aabbMin.x() <= high.x() && proxy.m_aabbMax.x() >= low.x() && proxy.m_aabbMin.y() <= high.y() &&
           proxy.m_aabbMax.y() >= low.y() && proxy.m_aabbMin.z() <= high.z() && proxy.m_aabbMax.z() >= low.z();
}
}  // namespace

bool PhysicsWorld::fillHit(const btVector3& from, const btVector3& to, float reach, const RayHit& found,
                           const btCollisionObject* object, RaycastHit& hit) const {
    // The fraction runs from 0 at the origin to 1 at the end of the reach: 0.25 of a reach of 40
    // is a distance of 10.
    hit.point = fromBullet(from.lerp(to, found.fraction));
    hit.normal = normalized(fromBullet(found.normal));
    hit.distance = static_cast<float>(found.fraction) * reach;
    const PhysicsShape* shape = shapeOf(object, found.childIndex);
    hit.collider = shape ? shape->component : nullptr;
    hit.rigidbody = shape && shape->owner ? shape->owner->component : nullptr;
    // When no collider record gives a body, the hit object itself may be one, and its user pointer
    // leads to the component.
    if (!hit.rigidbody && object->getUserIndex() == kBodyObject)
        hit.rigidbody = static_cast<const PhysicsBody*>(object->getUserPointer())->component;
    return true;
}

bool PhysicsWorld::castRay(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                           const PhysicsBody* ignored, RaycastHit& hit) {
    // Brings in colliders and bodies added or changed since the last sync. Transforms moved by
    // game code are pushed in step, not here.
    sync();
    const float length = outrigger::length(direction);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    const Vec3 unit = direction / length;
    // An infinite distance would make the end point infinite, so the reach is capped.
    const float reach = std::min(maxDistance, 1.0e6f);
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + unit * reach);
    NearestAlongRay callback(from, to, hitTriggers, ignored);
    broadphase_->rayTest(from, to, callback);
    if (!callback.nearest) return false;
    return fillHit(from, to, reach, callback.hit, callback.nearest, hit);
}

void PhysicsWorld::collidersNear(const btVector3& low, const btVector3& high,
                                 std::vector<const btCollisionObject*>& out) {
    // The gathered pointers belong to shape and body records, so the list is good only until one
    // of those objects is removed or remade, which a later sync may do.
    sync();
    out.clear();
    InBox callback(out);
    broadphase_->aabbTest(low, high, callback);
}

// Casts against a list gathered earlier by collidersNear, with neither a sync nor a tree walk, so
// several rays can share one gathering. Triggers are left out.
bool PhysicsWorld::raycastAmong(const std::vector<const btCollisionObject*>& candidates, Vec3 origin, Vec3 direction,
                                float maxDistance, const PhysicsBody* ignored, RaycastHit& hit) {
    const float length = outrigger::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    const Vec3 unit = direction / length;
    const float reach = std::min(maxDistance, 1.0e6f);
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + unit * reach);
    // The corners are sorted per axis because the ray may run backwards: x from 5 to 2 gives low 2
    // and high 5.
    const btVector3 low(std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::min(from.z(), to.z()));
    const btVector3 high(std::max(from.x(), to.x()), std::max(from.y(), to.y()), std::max(from.z(), to.z()));
    NearestAlongRay callback(from, to, false, ignored);
    // The bounds check stands in for the tree walk of castRay. An object without a broadphase
    // handle is skipped.
    for (const btCollisionObject* object : candidates)
        if (const btBroadphaseProxy* proxy = object->getBroadphaseHandle(); proxy && boundsMeet(*proxy, low, high))
            callback.process(proxy);
    if (!callback.nearest) return false;
    return fillHit(from, to, reach, callback.hit, callback.nearest, hit);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    return castRay(origin, direction, maxDistance, hitTriggers, nullptr, hit);
}

bool PhysicsWorld::raycastIgnoring(Vec3 origin, Vec3 direction, float maxDistance, const PhysicsBody* ignored,
                                   RaycastHit& hit) {
    return castRay(origin, direction, maxDistance, false, ignored, hit);
}

}  // namespace outrigger
