/*
 * Finds where a segment first meets a collision shape, as a fraction of the segment's length.
 * rayTestShape brings the end points into the shape's frame, picks a test by shape type, and turns
 * the local normal back to world space. The hit passed in carries the nearest fraction so far, and
 * a result replaces it only if strictly nearer. Compounds recurse into their children with the
 * same rule, which leaves the nearest child in the hit.
 */
#include "engine/physics/ray_tests.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace outrigger {

namespace {

// In the shape's own frame; fraction and normal (local) out.
bool rayBox(const btVector3& half, const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btVector3 direction = to - from;
    // The segment itself is the first limit: a box beyond its end has a near fraction above 1, so
    // enter passes leave and the test fails.
    btScalar enter = 0, leave = 1;
    int enterAxis = -1;
    btScalar enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar start = from[axis], d = direction[axis], h = half[axis];
        // Parallel to this pair of faces, where the division below would blow up. The ray is
        // either outside them for its whole length or not limited by this axis.
        if (std::fabs(d) < btScalar(1e-12)) {
            if (start < -h || start > h) return false;
            continue;
        }
        // Fractions at which the ray crosses the two face planes. With h = 1, start = -3 and d = 4
        // they are 0.5 and 1, so the ray enters halfway, through the face whose normal is -1 on
        // this axis.
        btScalar near = (-h - start) / d, far = (h - start) / d;
        btScalar sign = -1;
        // Travelling in the negative direction meets the +h face first, so the fractions swap and
        // the normal flips.
        if (near > far) {
            std::swap(near, far);
            sign = 1;
        }
        // The ray is inside the box once it has passed the last of its entry planes, so the
        // largest near fraction wins and its axis gives the normal.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    if (enterAxis < 0) return false;  // starts inside: no surface to report
    fraction = enter;
    normal.setValue(0, 0, 0);
    normal[enterAxis] = enterSign;
    return true;
}

bool raySphere(const btVector3& centre, btScalar radius, const btVector3& from, const btVector3& to, btScalar& fraction,
               btVector3& normal) {
    const btVector3 direction = to - from;
    const btVector3 offset = from - centre;
    const btScalar a = direction.length2();
    const btScalar b = 2 * offset.dot(direction);
    const btScalar c = offset.length2() - radius * radius;
    if (a <= 0 || c <= 0) return false;  // no length, or starts inside
    const btScalar disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    // The smaller root is the entry point. For radius 1 at the origin and a segment from x = -3 to
    // x = 1: a = 16, b = -24, c = 8, disc = 64, so t = (24 - 8) / 32 = 0.5. A sphere behind the
    // start gives a negative t.
    const btScalar t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0 || t > 1) return false;
    fraction = t;
    // The hit point lies one radius from the centre, so the division alone gives unit length.
    normal = (from + direction * t - centre) / radius;
    return true;
}

// Capsule along the local axis (0, 1, 2) with the given half height of its straight part.
bool rayCapsule(int axis, btScalar radius, btScalar halfHeight, const btVector3& from, const btVector3& to,
                btScalar& fraction, btVector3& normal) {
    bool found = false;
    btScalar best = 1;
    // The side: a ray against an infinite cylinder, kept within the straight part.
    const btVector3 direction = to - from;
    // Dropping the axis component reduces the cylinder to a circle, while t remains a fraction of
    // the full segment.
    btVector3 flatFrom = from, flatDirection = direction;
    flatFrom[axis] = 0;
    flatDirection[axis] = 0;
    const btScalar a = flatDirection.length2();
    const btScalar b = 2 * flatFrom.dot(flatDirection);
    const btScalar c = flatFrom.length2() - radius * radius;
    // a is zero for a ray parallel to the axis, which can meet the end caps but not the side.
    if (a > 0 && c > 0) {
        const btScalar disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const btScalar t = (-b - std::sqrt(disc)) / (2 * a);
            const btScalar along = from[axis] + direction[axis] * t;
            // Beyond the straight part the infinite cylinder is not the capsule's surface; the end
            // spheres below cover that region.
            if (t >= 0 && t <= best && std::fabs(along) <= halfHeight) {
                best = t;
                normal = (flatFrom + flatDirection * t) / radius;
                found = true;
            }
        }
    }
    for (btScalar end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        btScalar t;
        btVector3 n;
        if (raySphere(centre, radius, from, to, t, n) && t < best) {
            best = t;
            normal = n;
            found = true;
        }
    }
    if (found) fraction = best;
    return found;
}

// Keeps the nearest triangle met while Bullet walks the mesh. The returned fraction becomes
// Bullet's new limit, so farther triangles are dropped early.
class NearestTriangle final : public btTriangleRaycastCallback {
public:
    NearestTriangle(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {
        // Triangles are hit from their front side alone, so the winding of the indices decides
        // which side stops a ray.
        m_flags |= kF_FilterBackfaces;
    }
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        if (fraction < m_hitFraction) {
            m_hitFraction = fraction;
            nearestNormal = normal;
            hit = true;
        }
        return m_hitFraction;
    }
    btVector3 nearestNormal{0, 1, 0};
    bool hit = false;
};

}  // namespace

bool rayTestShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  RayHit& hit) {
    // A pose has no scale, so a fraction found in the local frame holds unchanged in the world.
    const btTransform inverse = pose.inverse();
    const btVector3 localFrom = inverse * from;
    const btVector3 localTo = inverse * to;
    btScalar fraction = 1;
    btVector3 normal(0, 0, 0);
    bool found = false;

    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            // Bullet stores a box's half extents less its collision margin; this call gives the
            // full size back.
            found = rayBox(box.getHalfExtentsWithMargin(), localFrom, localTo, fraction, normal);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto& sphere = static_cast<const btSphereShape&>(shape);
            found = raySphere({0, 0, 0}, sphere.getRadius(), localFrom, localTo, fraction, normal);
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            found = rayCapsule(capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), localFrom, localTo,
                               fraction, normal);
            break;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            // Bullet's mesh query is not marked const, though it changes nothing.
            auto& mesh = const_cast<btBvhTriangleMeshShape&>(static_cast<const btBvhTriangleMeshShape&>(shape));
            NearestTriangle callback(localFrom, localTo);
            // Starting from the caller's nearest fraction spares work on triangles that could not
            // win.
            callback.m_hitFraction = hit.fraction;
            mesh.performRaycast(&callback, localFrom, localTo);
            if (callback.hit) {
                fraction = callback.m_hitFraction;
                normal = callback.nearestNormal.normalized();
                found = true;
            }
            break;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            bool any = false;
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                // The child test starts from the best hit so far, so it returns true only when it
                // is nearer than the children before it.
                RayHit child = hit;
                if (rayTestShape(*compound.getChildShape(i), pose * compound.getChildTransform(i), from, to, child)) {
                    hit = child;
                    // The recursive call leaves its own index in the hit, so it is overwritten
                    // with this level's.
                    hit.childIndex = i;
                    any = true;
                }
            }
            return any;
        }
        default: {
            // Anything else (not made by our colliders): Bullet's own general test.
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            callback.m_closestHitFraction = hit.fraction;
            // Bullet's single-object test needs a collision object around the shape; this one
            // lives for the call and is never added to a world.
            btCollisionObject probe;
            probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
            probe.setWorldTransform(pose);
            btCollisionObjectWrapper wrapper(nullptr, &shape, &probe, pose, -1, -1);
            btCollisionWorld::rayTestSingleInternal(btTransform(btQuaternion::getIdentity(), from),
                                                    btTransform(btQuaternion::getIdentity(), to), &wrapper, callback);
            if (!callback.hasHit() || callback.m_closestHitFraction >= hit.fraction) return false;
            hit.fraction = callback.m_closestHitFraction;
            hit.normal = callback.m_hitNormalWorld;
            hit.childIndex = -1;
            return true;
        }
    }
    // Ties go to the earlier hit. With the default fraction of 1, touching a shape exactly at the
    // segment's end does not count.
    if (!found || fraction >= hit.fraction) return false;
    hit.fraction = fraction;
    // The normal is a direction, so it takes the pose's rotation without its origin.
    hit.normal = (pose.getBasis() * normal).normalized();
    hit.childIndex = -1;
    return true;
}

}  // namespace outrigger
