#include "engine/physics/wheel_solver.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

namespace {

constexpr int kIterations = 6;
// Below this contact speed slip is measured against it, so that slip stays
// finite at a standstill and static friction holds a parked vehicle.
constexpr float kSlipReferenceSpeed = 0.5f;

// Grip available at this slip, in units of the load: the full extremum while
// the tyre grips, the falling curve once it slides.
float gripAt(const WheelFrictionCurve& curve, float slip) {
    const float magnitude = std::fabs(slip);
    const float value = magnitude <= curve.extremumSlip ? curve.extremumValue : curve.evaluate(magnitude);
    return std::max(0.0f, value * curve.stiffness);
}

float towardsZero(float value, float by) {
    if (value > 0.0f) return std::max(0.0f, value - by);
    return std::min(0.0f, value + by);
}

}  // namespace

TyreOutput solveTyre(const TyreInput& in, float dt) {
    TyreOutput out;
    const float radius = std::max(in.radius, 1e-3f);
    const float inertia = std::max(0.5f * in.wheelMass * radius * radius, 1e-3f);
    float w = in.angularVelocity + in.motorTorque * dt / inertia;
    w -= w * std::min(1.0f, std::max(0.0f, in.dampingRate) * dt / inertia);

    if (!(in.load > 0.0f) || !(in.forwardMass > 0.0f) || !(in.sidewaysMass > 0.0f)) {
        out.angularVelocity = towardsZero(w, std::max(0.0f, in.brakeTorque) * dt / inertia);
        return out;
    }

    const float reference = std::max(std::fabs(in.forwardSpeed), kSlipReferenceSpeed);
    out.forwardSlip = (w * radius - in.forwardSpeed) / reference;
    out.sidewaysSlip = in.sidewaysSpeed / reference;
    const float maxForward = gripAt(in.forward, out.forwardSlip) * in.load * dt;
    const float maxSideways = gripAt(in.sideways, out.sidewaysSlip) * in.load * dt;
    const float maxBrake = std::max(0.0f, in.brakeTorque) * dt;

    // Brake and tyre against each other by sequential impulses: the brake
    // holds the wheel, the tyre drags it towards rolling with the ground.
    const float wheelAfterMotor = w;
    const float inverseInertia = 1.0f / inertia;
    const float inverseMass = 1.0f / in.forwardMass;
    const float tyreGain = 1.0f / (radius * radius * inverseInertia + inverseMass);
    float brakeImpulse = 0.0f;
    float forwardImpulse = 0.0f;
    float contactSpeed = in.forwardSpeed;
    for (int i = 0; i < kIterations; ++i) {
        const float brakeTarget = std::clamp(brakeImpulse - w * inertia, -maxBrake, maxBrake);
        w += (brakeTarget - brakeImpulse) * inverseInertia;
        brakeImpulse = brakeTarget;

        const float tyreTarget = std::clamp(forwardImpulse + (w * radius - contactSpeed) * tyreGain, -maxForward, maxForward);
        const float delta = tyreTarget - forwardImpulse;
        w -= delta * radius * inverseInertia;
        contactSpeed += delta * inverseMass;
        forwardImpulse = tyreTarget;
        // Without a brake the tyre's one step is already the answer.
        if (maxBrake == 0.0f) break;
    }
    float sidewaysImpulse = std::clamp(-in.sidewaysSpeed * in.sidewaysMass, -maxSideways, maxSideways);

    // Both directions share one patch of grip.
    if (maxForward > 0.0f && maxSideways > 0.0f) {
        const float a = forwardImpulse / maxForward;
        const float b = sidewaysImpulse / maxSideways;
        const float used = std::sqrt(a * a + b * b);
        if (used > 1.0f) {
            forwardImpulse /= used;
            sidewaysImpulse /= used;
            w = wheelAfterMotor + (brakeImpulse - forwardImpulse * radius) / inertia;
        }
    }
    out.forwardImpulse = forwardImpulse;
    out.sidewaysImpulse = sidewaysImpulse;
    out.angularVelocity = w;
    return out;
}

namespace {

struct Contact {
    WheelState* wheel;
    RaycastHit hit;
    Vec3 up;
    Vec3 forward;
};

btRigidBody* bulletBodyOf(const Rigidbody* component) {
    if (!component || !PhysicsAccess::body(*component) || component->isKinematic) return nullptr;
    return PhysicsAccess::body(*component)->body.get();
}

btVector3 velocityAt(const btRigidBody* body, const btVector3& point) {
    if (!body) return {0, 0, 0};
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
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
    // Where each wheel casts from, and which way.
    struct Cast {
        WheelState* wheel;
        Vec3 origin, up, forward;
        float reach;
    };
    std::vector<Cast> casts;
    for (WheelState* wheel : wheels) {
        WheelCollider& collider = *wheel->component;
        wheel->grounded = false;
        wheel->travel = collider.suspensionDistance;
        PhysicsBody* owner = wheel->body;
        const float reach = std::max(0.0f, collider.suspensionDistance) + std::max(0.0f, collider.radius);
        if (!owner || !owner->inBullet || owner->kinematic || !collider.isActiveAndEnabled() || !(reach > 0.0f)) {
            spinFree(*wheel, dt);
            continue;
        }
        const Transform& frame = collider.transform();
        const Quat turn = fromBullet(poseIn(frame, nullptr).getRotation());
        const Vec3 up = turn * Vec3::up();
        casts.push_back({wheel, frame.transformPoint(collider.center), up,
                         angleAxis(collider.steerAngle(), up) * (turn * Vec3::forward()), reach});
    }

    // One look at the broad phase per body for all of its wheels, then each wheel's cast among what it found.
    std::vector<Contact> contacts;
    std::vector<const btCollisionObject*> near;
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

    const btVector3 gravity = physics.bullet().getGravity();
    const float g = static_cast<float>(gravity.length());
    for (const Contact& contact : contacts) {
        WheelState& wheel = *contact.wheel;
        WheelCollider& collider = *wheel.component;
        btRigidBody& body = *wheel.body->body;
        int sharing = 0;
        for (const Contact& other : contacts)
            if (other.wheel->body == wheel.body) ++sharing;
        const float bodyMass = body.getInvMass() > 0 ? static_cast<float>(1 / body.getInvMass()) : 0.0f;
        int wheelCount = 0;
        for (const WheelState* other : wheels)
            if (other->body == wheel.body) ++wheelCount;
        const float sprungMass = bodyMass / static_cast<float>(std::max(1, wheelCount));

        const btVector3 point = toBullet(contact.hit.point);
        const Vec3 normal = contact.hit.normal;
        btRigidBody* ground = bulletBodyOf(contact.hit.rigidbody);
        const Vec3 relative = fromBullet(velocityAt(&body, point) - velocityAt(ground, point));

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
        load = std::max(0.0f, load);

        // Tyre: in the contact plane, with gravity's pull of this step included
        // so that static friction can hold the vehicle still on a slope.
        Vec3 forward = normalized(contact.forward - normal * dot(contact.forward, normal));
        if (sqrLength(forward) == 0.0f) forward = normalized(cross(contact.up, normal));
        const Vec3 sideways = cross(normal, forward);
        const Vec3 carried = relative + fromBullet(gravity) * dt;
        const float share = static_cast<float>(std::max(1, sharing));
        auto massAlong = [&](Vec3 direction) {
            btScalar denominator = body.computeImpulseDenominator(point, toBullet(direction));
            if (ground) denominator += ground->computeImpulseDenominator(point, toBullet(direction));
            return denominator > 0 ? static_cast<float>(1 / denominator) / share : 0.0f;
        };
        TyreInput in{.load = load,
                     .forwardSpeed = dot(carried, forward),
                     .sidewaysSpeed = dot(carried, sideways),
                     .forwardMass = massAlong(forward),
                     .sidewaysMass = massAlong(sideways),
                     .angularVelocity = wheel.angularVelocity,
                     .motorTorque = collider.motorTorque(),
                     .brakeTorque = collider.brakeTorque(),
                     .radius = collider.radius,
                     .wheelMass = collider.mass,
                     .dampingRate = collider.wheelDampingRate,
                     .forward = collider.forwardFriction,
                     .sideways = collider.sidewaysFriction};
        const TyreOutput out = solveTyre(in, dt);
        wheel.angularVelocity = out.angularVelocity;

        const Vec3 force = normal * load + (forward * out.forwardImpulse + sideways * out.sidewaysImpulse) / dt;
        body.applyForce(toBullet(force), point - body.getCenterOfMassPosition());
        if (ground) {
            ground->activate(true);
            ground->applyForce(toBullet(-force), point - ground->getCenterOfMassPosition());
        }
        wheel.hit = WheelHit{contact.hit.point, normal, forward, sideways, load, out.forwardSlip, out.sidewaysSlip,
                             contact.hit.collider};
    }
}

void advanceWheelSpin(WheelState& wheel, float dt) {
    constexpr float turn = 2.0f * std::numbers::pi_v<float>;
    wheel.spinAngle = std::fmod(wheel.spinAngle + wheel.angularVelocity * dt, turn);
    if (wheel.spinAngle < 0.0f) wheel.spinAngle += turn;
}

}  // namespace outrigger
