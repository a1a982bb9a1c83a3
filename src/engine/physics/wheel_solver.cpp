#include "engine/physics/wheel_solver.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/wheel_passes.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/core/transform.hpp"

namespace outrigger {

namespace {

struct Contact {
    WheelState* wheel;
    RaycastHit hit;
    Vec3 up;
    Vec3 forward;
};

// Where a wheel casts from, and which way.
struct Cast {
    WheelState* wheel;
    Vec3 origin, up, forward;
    float reach;
};

// A wheel on the ground over the step: what its forces and hit are made of.
struct Patch {
    WheelState* wheel;
    Vec3 point, normal, forward, sideways;
    float load;
    int body, ground;  // slots among the motions
    Collider* collider;
    int row;  // among the rows, -1 for a tyre without grip
    TyreOutput slips;
};

// The step's lists, kept from one step to the next so that a step with the
// same wheels allocates nothing. Only ever used within one call.
struct Scratch {
    std::vector<Cast> casts;
    std::vector<Contact> contacts;
    std::vector<const btCollisionObject*> near;
    std::vector<std::pair<const PhysicsBody*, int>> wheelCounts;
    std::vector<WheelMotion> motions;
    std::vector<Patch> patches;
    std::vector<TyreRow> rows;
};

btRigidBody* bulletBodyOf(const Rigidbody* component) {
    if (!component || !PhysicsAccess::body(*component) || component->isKinematic) return nullptr;
    return PhysicsAccess::body(*component)->body.get();
}

btVector3 velocityAt(const btRigidBody* body, const btVector3& point) {
    if (!body) return {0, 0, 0};
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// The slot of a dynamic body among the motions, made on first use; -1 for none.
int motionOf(std::vector<WheelMotion>& motions, btRigidBody* body, Vec3 carried) {
    if (!body) return -1;
    for (std::size_t i = 0; i < motions.size(); ++i)
        if (motions[i].body == body) return static_cast<int>(i);
    motions.emplace_back(*body, carried);
    return static_cast<int>(motions.size() - 1);
}

// A point of an object and the object's turn in the world, in one walk up its
// parents (as transformPoint and rotation() would find them in two).
struct Frame {
    Vec3 point;
    Quat turn;
};
Frame worldFrameOf(const Transform& transform, Vec3 local) {
    Vec3 point = transform.localPosition() + transform.localRotation() * scale(transform.localScale(), local);
    Quat turn = transform.localRotation();
    for (const Transform* node = transform.parent(); node; node = node->parent()) {
        point = node->localPosition() + node->localRotation() * scale(node->localScale(), point);
        turn = node->localRotation() * turn;
    }
    return {point, normalized(turn)};
}

// A wheel off the ground: motor, bearings and brake act on its spin alone.
void spinFree(WheelState& wheel, float dt) {
    const WheelCollider& collider = *wheel.component;
    TyreInput in;
    in.angularVelocity = wheel.angularVelocity;
    in.motorTorque = collider.motorTorque();
    in.brakeTorque = collider.brakeTorque();
    in.radius = collider.radius;
    in.wheelMass = collider.mass;
    in.dampingRate = collider.wheelDampingRate;
    wheel.angularVelocity = solveTyre(in, dt).angularVelocity;
}

}  // namespace

void stepWheels(PhysicsWorld& physics, const std::vector<WheelState*>& wheels, float dt) {
    thread_local Scratch scratch;
    std::vector<Cast>& casts = scratch.casts;
    casts.clear();
    // How many wheels each body has, for its share of the weight.
    std::vector<std::pair<const PhysicsBody*, int>>& wheelCounts = scratch.wheelCounts;
    wheelCounts.clear();
    for (WheelState* wheel : wheels) {
        auto counted = std::find_if(wheelCounts.begin(), wheelCounts.end(),
                                    [&](const auto& entry) { return entry.first == wheel->body; });
        if (counted == wheelCounts.end())
            wheelCounts.emplace_back(wheel->body, 1);
        else
            ++counted->second;

        WheelCollider& collider = *wheel->component;
        wheel->grounded = false;
        wheel->travel = collider.suspensionDistance;
        PhysicsBody* owner = wheel->body;
        const float reach = std::max(0.0f, collider.suspensionDistance) + std::max(0.0f, collider.radius);
        if (!owner || !owner->inBullet || owner->kinematic || !collider.isActiveAndEnabled() || !(reach > 0.0f)) {
            spinFree(*wheel, dt);
            continue;
        }
        const Frame frame = worldFrameOf(collider.transform(), collider.center);
        const Vec3 up = frame.turn * Vec3::up();
        const Vec3 ahead = frame.turn * Vec3::forward();
        // Turning by no angle is the identity: the sine and cosine are not needed.
        const float steer = collider.steerAngle();
        casts.push_back({wheel, frame.point, up, steer == 0.0f ? ahead : angleAxis(steer, up) * ahead, reach});
    }

    // One look at the broad phase per body for all of its wheels, then each wheel's cast among what it found.
    std::vector<Contact>& contacts = scratch.contacts;
    contacts.clear();
    std::vector<const btCollisionObject*>& near = scratch.near;
    for (std::size_t first = 0; first < casts.size();) {
        const PhysicsBody* body = casts[first].wheel->body;
        std::size_t last = first;
        while (last < casts.size() && casts[last].wheel->body == body) ++last;
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
        for (std::size_t i = first; i < last; ++i) {
            const btVector3 from = toBullet(casts[i].origin);
            const btVector3 to = toBullet(casts[i].origin - casts[i].up * casts[i].reach);
            low.setMin(from);
            low.setMin(to);
            high.setMax(from);
            high.setMax(to);
        }
        physics.collidersNear(low, high, near);
        for (std::size_t i = first; i < last; ++i) {
            const Cast& cast = casts[i];
            WheelState& wheel = *cast.wheel;
            Contact contact{&wheel, {}, cast.up, cast.forward};
            if (physics.raycastAmong(near, cast.origin, -cast.up, cast.reach, wheel.body, contact.hit)) {
                wheel.grounded = true;
                wheel.travel = std::clamp(contact.hit.distance - wheel.component->radius, 0.0f,
                                          wheel.component->suspensionDistance);
                contacts.push_back(contact);
            } else {
                spinFree(wheel, dt);
            }
        }
        first = last;
    }

    // The bodies carried by wheels move on with this step's pull of gravity,
    // so that static friction can hold a vehicle still on a slope.
    const btVector3 gravity = physics.bullet().getGravity();
    const float g = static_cast<float>(gravity.length());
    std::vector<WheelMotion>& motions = scratch.motions;
    motions.clear();
    for (const Contact& contact : contacts)
        motionOf(motions, contact.wheel->body->body.get(), fromBullet(gravity) * dt);

    std::vector<Patch>& patches = scratch.patches;
    std::vector<TyreRow>& rows = scratch.rows;
    patches.clear();
    rows.clear();
    for (const Contact& contact : contacts) {
        WheelState& wheel = *contact.wheel;
        WheelCollider& collider = *wheel.component;
        btRigidBody& body = *wheel.body->body;
        const float bodyMass = body.getInvMass() > 0 ? static_cast<float>(1 / body.getInvMass()) : 0.0f;
        int wheelCount = 0;
        for (const auto& [owner, count] : wheelCounts)
            if (owner == wheel.body) wheelCount = count;
        const float sprungMass = bodyMass / static_cast<float>(std::max(1, wheelCount));

        Patch& patch = patches.emplace_back(
            Patch{&wheel, contact.hit.point, contact.hit.normal, {}, {}, 0.0f, -1, -1, contact.hit.collider, -1, {}});
        btRigidBody* ground = bulletBodyOf(contact.hit.rigidbody);
        patch.body = motionOf(motions, &body, {});
        patch.ground = ground == &body ? -1 : motionOf(motions, ground, {});
        const Vec3 point = patch.point;
        const Vec3 normal = patch.normal;
        const Vec3 relative = fromBullet(velocityAt(&body, toBullet(point)) - velocityAt(ground, toBullet(point)));

        // Suspension: carries the wheel's share of the weight at the target
        // position, springs and damps about it, never pulls.
        const float travelRange = std::max(0.0f, collider.suspensionDistance);
        const float compression = std::max(0.0f, collider.suspensionDistance + collider.radius - contact.hit.distance);
        const float sprung = std::min(compression, travelRange);
        const float rate = dot(relative, -contact.up);
        const float upright = std::max(0.0f, dot(contact.up, normalized(fromBullet(-gravity))));
        float load = sprungMass * g * upright + collider.spring * (sprung - collider.targetPosition * travelRange) +
                     collider.damper * rate;
        if (compression > travelRange) load += 20.0f * collider.spring * (compression - travelRange);
        patch.load = std::max(0.0f, load);

        // Tyre: in the contact plane, against all of what it pushes (the other
        // tyres' share is theirs to settle in the passes).
        patch.forward = normalized(contact.forward - normal * dot(contact.forward, normal));
        if (sqrLength(patch.forward) == 0.0f) patch.forward = normalized(cross(contact.up, normal));
        patch.sideways = cross(normal, patch.forward);
        TyreRow row;
        row.patch = static_cast<int>(patches.size() - 1);
        row.body = patch.body;
        row.ground = patch.ground;
        row.forward = patch.forward;
        row.sideways = patch.sideways;
        const WheelMotion& carrier = motions[static_cast<std::size_t>(patch.body)];
        row.bodyForward = Lever(carrier, point, row.forward);
        row.bodySideways = Lever(carrier, point, row.sideways);
        float forwardCompliance = row.bodyForward.compliance(carrier);
        float sidewaysCompliance = row.bodySideways.compliance(carrier);
        if (patch.ground >= 0) {
            const WheelMotion& under = motions[static_cast<std::size_t>(patch.ground)];
            row.groundForward = Lever(under, point, row.forward);
            row.groundSideways = Lever(under, point, row.sideways);
            forwardCompliance += row.groundForward.compliance(under);
            sidewaysCompliance += row.groundSideways.compliance(under);
        }
        auto massOf = [](float compliance) { return compliance > 0.0f ? 1.0f / compliance : 0.0f; };
        TyreInput in{.load = patch.load,
                     .forwardSpeed = row.forwardSpeed(motions),
                     .sidewaysSpeed = row.sidewaysSpeed(motions),
                     .forwardMass = massOf(forwardCompliance),
                     .sidewaysMass = massOf(sidewaysCompliance),
                     .angularVelocity = wheel.angularVelocity,
                     .motorTorque = collider.motorTorque(),
                     .brakeTorque = collider.brakeTorque(),
                     .radius = collider.radius,
                     .wheelMass = collider.mass,
                     .dampingRate = collider.wheelDampingRate,
                     .forward = collider.forwardFriction,
                     .sideways = collider.sidewaysFriction};
        if (onTheGround(in)) {
            row.tyre = tyreFor(in, dt, patch.slips);
            rows.push_back(row);
        } else {
            wheel.angularVelocity = solveTyre(in, dt).angularVelocity;
        }
    }

    // The suspension's push of this step turns the body too (front and rear
    // carry differently on a slope): the tyres solve against that motion.
    for (const Patch& patch : patches) {
        const Vec3 push = patch.normal * (patch.load * dt);
        motions[static_cast<std::size_t>(patch.body)].push(push, patch.point);
        if (patch.ground >= 0) motions[static_cast<std::size_t>(patch.ground)].push(-push, patch.point);
    }

    solveTyreRows(motions, rows);
    for (std::size_t i = 0; i < rows.size(); ++i)
        patches[static_cast<std::size_t>(rows[i].patch)].row = static_cast<int>(i);

    for (const Patch& patch : patches) {
        WheelState& wheel = *patch.wheel;
        btRigidBody& body = *wheel.body->body;
        float forwardImpulse = 0.0f, sidewaysImpulse = 0.0f;
        if (patch.row >= 0) {
            const Tyre& tyre = rows[static_cast<std::size_t>(patch.row)].tyre;
            wheel.angularVelocity = tyre.spinAfter();
            forwardImpulse = tyre.forward;
            sidewaysImpulse = tyre.sideways;
        }
        const Vec3 force =
            patch.normal * patch.load + (patch.forward * forwardImpulse + patch.sideways * sidewaysImpulse) / dt;
        const btVector3 point = toBullet(patch.point);
        body.applyForce(toBullet(force), point - body.getCenterOfMassPosition());
        if (patch.ground >= 0) {
            btRigidBody& ground = *motions[static_cast<std::size_t>(patch.ground)].body;
            ground.activate(true);
            ground.applyForce(toBullet(-force), point - ground.getCenterOfMassPosition());
        }
        wheel.hit = WheelHit{patch.point,
                             patch.normal,
                             patch.forward,
                             patch.sideways,
                             patch.load,
                             patch.slips.forwardSlip,
                             patch.slips.sidewaysSlip,
                             patch.collider};
    }
}

void advanceWheelSpin(WheelState& wheel, float dt) {
    constexpr float turn = 2.0f * std::numbers::pi_v<float>;
    wheel.spinAngle = std::fmod(wheel.spinAngle + wheel.angularVelocity * dt, turn);
    if (wheel.spinAngle < 0.0f) wheel.spinAngle += turn;
}

}  // namespace outrigger
