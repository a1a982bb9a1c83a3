#pragma once
// Collision shapes. A collider belongs to the nearest body on its object or
// above it; with none it is static. A trigger collider does not collide: it
// reports other colliders entering and leaving it to the components of both
// objects (at least one of the two must belong to a body).
#include <cstdint>
#include <vector>

#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class PhysicsShape;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0.0f;

    ~Collider() override;

    // The body this collider moves with, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    void setTrigger(bool trigger);

protected:
    void onEnabled() override;
    void onDisabled() override;
    // Tells the physics world that the shape's size changed.
    void shapeChanged();

    template <class T>
    static void describeCommon(ClassBuilder<T>& c) {
        c.field("isTrigger", &Collider::isTrigger);
        c.field("friction", &Collider::friction).within(0, 1e3);
        c.field("bounciness", &Collider::bounciness).within(0, 1);
    }

private:
    friend class PhysicsAccess;
    PhysicsShape* shape_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vec3 center{};
    Vec3 size{1.0f, 1.0f, 1.0f};
    void setSize(Vec3 value) { size = value; shapeChanged(); }
    void setCenter(Vec3 value) { center = value; shapeChanged(); }
    static void describe(ClassBuilder<BoxCollider>& c);
};

class SphereCollider : public Collider {
public:
    Vec3 center{};
    float radius = 0.5f;
    void setRadius(float value) { radius = value; shapeChanged(); }
    void setCenter(Vec3 value) { center = value; shapeChanged(); }
    static void describe(ClassBuilder<SphereCollider>& c);
};

class CapsuleCollider : public Collider {
public:
    Vec3 center{};
    float radius = 0.5f;
    float height = 2.0f;          // end to end, caps included
    std::int32_t direction = 1;   // axis of the capsule: 0 x, 1 y, 2 z
    static void describe(ClassBuilder<CapsuleCollider>& c);
};

// A static triangle mesh (ground, ramps): vertices in the object's frame and
// three indices a triangle. It cannot belong to a dynamic body.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<std::int32_t> triangles;
    static void describe(ClassBuilder<MeshCollider>& c);
};

}  // namespace outrigger
