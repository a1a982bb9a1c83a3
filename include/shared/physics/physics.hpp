#pragma once
// What game code reaches of the physics world as a whole: gravity and ray
// casts. Bodies, colliders, wheels and joints are components of their own
// (shared/rigidbody.hpp, shared/colliders.hpp, shared/wheel_collider.hpp,
// shared/joints.hpp).
#include "shared/math.hpp"

namespace outrigger {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

class Physics {
public:
    virtual ~Physics() = default;
    virtual Vec3 gravity() const = 0;
    virtual void setGravity(Vec3 gravity) = 0;
    // The nearest collider along the ray within maxDistance; direction need not be unit length.
    virtual bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                         bool hitTriggers = true) = 0;

    // The box dynamic bodies must stay inside (a scene sets it with WorldBounds).
    // A body that leaves it, or whose pose or velocity stops being finite, is
    // reported once in the log and put to rest where it last was sound.
    virtual void setWorldBounds(Vec3 low, Vec3 high) = 0;
    virtual Vec3 worldBoundsLow() const = 0;
    virtual Vec3 worldBoundsHigh() const = 0;
    // Bodies put to rest so far.
    virtual int bodiesPutToRest() const = 0;
    // Joints (on other objects) that hold to this body in the physics now.
    virtual int jointsHolding(const Rigidbody& body) const = 0;
};

// The bounds that hold when a scene sets none: far beyond any level.
inline constexpr Vec3 kDefaultWorldBoundsLow{-5000.0f, -500.0f, -5000.0f};
inline constexpr Vec3 kDefaultWorldBoundsHigh{5000.0f, 5000.0f, 5000.0f};

}  // namespace outrigger
