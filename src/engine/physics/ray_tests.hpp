#pragma once
// Exact ray tests against the shapes our colliders make. Bullet answers ray
// queries on convex shapes by a general convex cast that is both slow and off
// by millimetres on boxes; a wheel casts a ray every step, so these do it
// analytically (boxes, spheres, capsules, compounds) or through the mesh's own
// tree (triangle meshes).
#include <btBulletDynamicsCommon.h>

namespace outrigger {

struct RayHit {
    btScalar fraction = 1;     // along from -> to
    btVector3 normal{0, 0, 0}; // world
    int childIndex = -1;       // within a compound
};

// Tests the segment from -> to (world) against a shape at pose; true if it hits
// nearer than hit.fraction, which it then lowers.
bool rayTestShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  RayHit& hit);

}  // namespace outrigger
