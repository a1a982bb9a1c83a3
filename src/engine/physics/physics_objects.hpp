#pragma once
// The engine-side records behind the physics components.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/physics_access.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/math.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/physics/wheel_collider.hpp"

namespace outrigger {

class PhysicsShape;
class Transform;

// The pose of a transform in the frame of one of its ancestors (the world when
// ancestor is null or not above it), scale left out of the rotation: one walk
// up the parents, through their local values.
btTransform poseIn(const Transform& transform, const Transform* ancestor);

// The change counts of a transform and of its parents up to an ancestor (to
// the root when ancestor is null or not above it), as they were when a pose
// was derived from them: while they all match, poseIn would give that pose
// again, so it need not be walked for.
class PoseStamp {
public:
    using Link = std::pair<const Transform*, std::uint32_t>;
    bool current(const Transform& transform, const Transform* ancestor) const;
    void take(const Transform& transform, const Transform* ancestor);
    // The transform first, then each parent up to the ancestor, with their counts.
    const std::vector<Link>& chain() const { return chain_; }

private:
    // Kept from one take to the next, so that a stamp of the same depth allocates nothing.
    std::vector<Link> chain_;
    bool taken_ = false;
};

// A kinematic body's pose comes from its transform through this.
class KinematicMotionState final : public btMotionState {
public:
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform&) override {}
};

class PhysicsBody {
public:
    Rigidbody* component = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<KinematicMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<PhysicsShape*> shapes;  // children of the compound, in registration order
    Vec3 centerOfMass{};                // in the body's frame
    // The component's settings as last applied, to notice writes to its fields.
    float appliedMass = 0.0f, appliedDrag = 0.0f, appliedAngularDrag = 0.0f;
    bool appliedKinematic = false, appliedGravity = true, appliedCenterSet = false;
    Vec3 appliedCenter{};
    bool inBullet = false;
    bool needsRebuild = true;
    bool kinematic = false;
    bool hasWheels = false;
    // The pose last written to the transform, to notice moves made by game code.
    btVector3 writtenOrigin{0, 0, 0};
    btQuaternion writtenRotation = btQuaternion::getIdentity();
    bool written = false;
    // Stopped by the physics guard; game code moving it brings it back.
    bool putToRest = false;

    // The frame of the component's transform, without scale.
    btTransform objectPose() const;
    // The transform's pose of a Bullet centre-of-mass frame.
    void poseFromBullet(const btTransform& comFrame, Vec3& position, Quat& rotation) const;
    bool settingsChanged() const;
    void noteSettings();
};

class PhysicsShape {
public:
    Collider* component = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;           // the collider's own shape, centred on its centre
    std::unique_ptr<btTriangleIndexVertexArray> mesh;  // mesh colliders' triangles
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    PhysicsBody* owner = nullptr;                      // nullptr: static or a bodiless trigger
    // For shapes without a body, and for triggers, a collision object of their own.
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1;                               // in the owner's compound
    btTransform childPose = btTransform::getIdentity();  // relative to the owner's object frame
    PoseStamp childStamp;                                // of childPose
    PoseStamp objectStamp;                               // of the own collision object's pose
    btTransform centerOffset = btTransform::getIdentity();  // the collider's centre in its object's frame
    bool needsShape = true;
    bool trigger = false;
    bool meshWarned = false;
};

class WheelState {
public:
    WheelCollider* component = nullptr;
    PhysicsBody* body = nullptr;   // the body the wheel carries
    float angularVelocity = 0.0f;  // radians per second about the axle
    float spinAngle = 0.0f;        // radians, for the world pose
    bool grounded = false;
    WheelHit hit;
    float travel = 0.0f;           // from the centre down to the wheel's centre, metres
};

}  // namespace outrigger
