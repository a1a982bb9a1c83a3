#include "engine/physics/wheel_solver.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

namespace {

// Passes of the solver over all tyres touching the ground: the tyres of one
// body share its motion, so each pass sees what the others did.
constexpr int kPasses = 10;
// Contact speed, m/s, below which a pass's changes count as settled.
constexpr float kSettled = 1e-4f;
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

// One wheel on the ground over one step: what is fixed for the step, and the
// impulses that the solver's passes accumulate.
struct Tyre {
    float radius = 0.5f;
    float inertia = 1.0f;
    float spin = 0.0f;  // after motor and bearings, before brake and tyre
    float maxBrake = 0.0f;
    float maxForward = 0.0f;
    float maxSideways = 0.0f;
    float forwardMass = 0.0f;  // of what the tyre pushes against, at the contact
    float sidewaysMass = 0.0f;
    // Made once for the step by prepare(), so that the passes do not divide.
    float inverseInertia = 1.0f;
    float inverseForwardMass = 0.0f;
    float inverseSidewaysMass = 0.0f;
    float momentum = 0.0f;           // of the spinning wheel
    float brakedGain = 0.0f;         // impulse per contact speed with the wheel braked at its limit
    float inverseMaxForward = 0.0f;  // 0 when there is no grip that way
    float inverseMaxSideways = 0.0f;
    float brake = 0.0f;
    float forward = 0.0f;
    float sideways = 0.0f;

    void prepare() {
        inverseInertia = 1.0f / inertia;
        inverseForwardMass = 1.0f / forwardMass;
        inverseSidewaysMass = 1.0f / sidewaysMass;
        momentum = spin * inertia;
        brakedGain = 1.0f / (radius * radius * inverseInertia + inverseForwardMass);
        constexpr float tiny = std::numeric_limits<float>::min();  // keeps the inverses finite
        inverseMaxForward = maxForward >= tiny ? 1.0f / maxForward : 0.0f;
        inverseMaxSideways = maxSideways >= tiny ? 1.0f / maxSideways : 0.0f;
    }

    float spinAfter() const { return spin + (brake - forward * radius) * inverseInertia; }

    // The brake holds the wheel when it can: then the tyre stops the contact
    // within its grip, up to the tyre's static limit. A brake too weak for
    // that slips at its torque while the tyre drags the wheel towards rolling.
    // Solves the totals for the contact speeds these impulses are not yet in.
    void solve(float forwardSpeed, float sidewaysSpeed) {
        forward = std::clamp(-forwardSpeed * forwardMass, -maxForward, maxForward);
        brake = forward * radius - momentum;
        if (std::fabs(brake) > maxBrake) {
            brake = std::copysign(maxBrake, brake);
            const float braked = spin + brake * inverseInertia;
            forward = std::clamp((braked * radius - forwardSpeed) * brakedGain, -maxForward, maxForward);
        }
        sideways = std::clamp(-sidewaysSpeed * sidewaysMass, -maxSideways, maxSideways);

        // Both directions share one patch of grip.
        const float a = forward * inverseMaxForward;
        const float b = sideways * inverseMaxSideways;
        const float used = a * a + b * b;
        if (used > 1.0f && inverseMaxForward > 0.0f && inverseMaxSideways > 0.0f) {
            const float within = 1.0f / std::sqrt(used);
            forward *= within;
            sideways *= within;
            brake = std::clamp(forward * radius - momentum, -maxBrake, maxBrake);
        }
    }
};

float inertiaOf(float wheelMass, float radius) { return std::max(0.5f * wheelMass * radius * radius, 1e-3f); }

// Motor and bearings act on the wheel before anything else.
float spinAfterMotor(float spin, float motorTorque, float dampingRate, float inertia, float dt) {
    float w = spin + motorTorque * dt / inertia;
    w -= w * std::min(1.0f, std::max(0.0f, dampingRate) * dt / inertia);
    return w;
}

// The tyre's grip over the step at the slip it starts the step with.
Tyre tyreFor(const TyreInput& in, float dt, TyreOutput& out) {
    Tyre tyre;
    tyre.radius = std::max(in.radius, 1e-3f);
    tyre.inertia = inertiaOf(in.wheelMass, tyre.radius);
    tyre.spin = spinAfterMotor(in.angularVelocity, in.motorTorque, in.dampingRate, tyre.inertia, dt);
    const float reference = std::max(std::fabs(in.forwardSpeed), kSlipReferenceSpeed);
    out.forwardSlip = (tyre.spin * tyre.radius - in.forwardSpeed) / reference;
    out.sidewaysSlip = in.sidewaysSpeed / reference;
    tyre.maxForward = gripAt(in.forward, out.forwardSlip) * in.load * dt;
    tyre.maxSideways = gripAt(in.sideways, out.sidewaysSlip) * in.load * dt;
    tyre.maxBrake = std::max(0.0f, in.brakeTorque) * dt;
    tyre.forwardMass = in.forwardMass;
    tyre.sidewaysMass = in.sidewaysMass;
    tyre.prepare();
    return tyre;
}

bool onTheGround(const TyreInput& in) { return in.load > 0.0f && in.forwardMass > 0.0f && in.sidewaysMass > 0.0f; }

}  // namespace

TyreOutput solveTyre(const TyreInput& in, float dt) {
    TyreOutput out;
    if (!onTheGround(in)) {
        const float radius = std::max(in.radius, 1e-3f);
        const float inertia = inertiaOf(in.wheelMass, radius);
        const float w = spinAfterMotor(in.angularVelocity, in.motorTorque, in.dampingRate, inertia, dt);
        out.angularVelocity = towardsZero(w, std::max(0.0f, in.brakeTorque) * dt / inertia);
        return out;
    }
    Tyre tyre = tyreFor(in, dt, out);
    tyre.solve(in.forwardSpeed, in.sidewaysSpeed);
    out.forwardImpulse = tyre.forward;
    out.sidewaysImpulse = tyre.sideways;
    out.angularVelocity = tyre.spinAfter();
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

// A body's velocity as the tyre passes change it, before Bullet sees the
// forces, in plain floats, with what turns an impulse into a change of it.
struct Motion {
    btRigidBody* body = nullptr;
    Vec3 linear, angular;
    Vec3 centre;
    float inverseMass = 0.0f;
    btMatrix3x3 inverseInertia;

    Vec3 turnBy(Vec3 arm) const { return fromBullet(inverseInertia * toBullet(arm)); }
    void push(Vec3 impulse, Vec3 point) {
        linear += impulse * inverseMass;
        angular += turnBy(cross(point - centre, impulse));
    }
};

// The slot of a dynamic body among the motions, made on first use; -1 for none.
int motionOf(std::vector<Motion>& motions, btRigidBody* body, Vec3 carried) {
    if (!body) return -1;
    for (std::size_t i = 0; i < motions.size(); ++i)
        if (motions[i].body == body) return static_cast<int>(i);
    motions.push_back({body, fromBullet(body->getLinearVelocity()) + carried, fromBullet(body->getAngularVelocity()),
                       fromBullet(body->getCenterOfMassPosition()), static_cast<float>(body->getInvMass()),
                       body->getInvInertiaTensorWorld()});
    return static_cast<int>(motions.size() - 1);
}

// One direction at a contact as one body sees it, fixed for the step: the
// lever arm (r x d) through which the body's spin adds to the contact's speed
// along d, and the change of the body's velocity and spin per unit impulse.
struct Lever {
    Vec3 arm, push, turn;

    Lever() = default;
    Lever(const Motion& motion, Vec3 point, Vec3 direction)
        : arm(cross(point - motion.centre, direction)),
          push(direction * motion.inverseMass),
          turn(motion.turnBy(arm)) {}
    float speed(const Motion& motion, Vec3 direction) const {
        return dot(motion.linear, direction) + dot(motion.angular, arm);
    }
    // The inverse of the mass that the contact meets along the direction.
    float compliance(const Motion& motion) const { return motion.inverseMass + dot(arm, turn); }
    void apply(Motion& motion, float impulse) const {
        motion.linear += push * impulse;
        motion.angular += turn * impulse;
    }
};

// A tyre in the solver's passes: its directions as its body and the ground
// under it see them, and its impulses.
struct Row {
    int body, ground;  // slots among the motions; -1 for static ground
    Vec3 forward, sideways;
    Lever bodyForward, bodySideways, groundForward, groundSideways;
    Tyre tyre;

    // The contact's speeds with the impulses as they stand.
    float forwardSpeed(const std::vector<Motion>& motions) const {
        float speed = bodyForward.speed(motions[static_cast<std::size_t>(body)], forward);
        if (ground >= 0) speed -= groundForward.speed(motions[static_cast<std::size_t>(ground)], forward);
        return speed;
    }
    float sidewaysSpeed(const std::vector<Motion>& motions) const {
        float speed = bodySideways.speed(motions[static_cast<std::size_t>(body)], sideways);
        if (ground >= 0) speed -= groundSideways.speed(motions[static_cast<std::size_t>(ground)], sideways);
        return speed;
    }
    void apply(std::vector<Motion>& motions, float forwardImpulse, float sidewaysImpulse) const {
        Motion& carrier = motions[static_cast<std::size_t>(body)];
        bodyForward.apply(carrier, forwardImpulse);
        bodySideways.apply(carrier, sidewaysImpulse);
        if (ground < 0) return;
        Motion& under = motions[static_cast<std::size_t>(ground)];
        groundForward.apply(under, -forwardImpulse);
        groundSideways.apply(under, -sidewaysImpulse);
    }
};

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

    // The bodies carried by wheels move on with this step's pull of gravity,
    // so that static friction can hold a vehicle still on a slope.
    const btVector3 gravity = physics.bullet().getGravity();
    const float g = static_cast<float>(gravity.length());
    std::vector<Motion> motions;
    for (const Contact& contact : contacts)
        motionOf(motions, contact.wheel->body->body.get(), fromBullet(gravity) * dt);

    struct Patch {
        WheelState* wheel;
        Vec3 point, normal, forward, sideways;
        float load;
        int body, ground;  // slots among the motions
        Collider* collider;
        int row;  // among the rows, -1 for a tyre without grip
        TyreOutput slips;
    };
    std::vector<Patch> patches;
    std::vector<Row> rows;
    patches.reserve(contacts.size());
    rows.reserve(contacts.size());

    for (const Contact& contact : contacts) {
        WheelState& wheel = *contact.wheel;
        WheelCollider& collider = *wheel.component;
        btRigidBody& body = *wheel.body->body;
        const float bodyMass = body.getInvMass() > 0 ? static_cast<float>(1 / body.getInvMass()) : 0.0f;
        int wheelCount = 0;
        for (const WheelState* other : wheels)
            if (other->body == wheel.body) ++wheelCount;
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
        // tyres' share is theirs to settle in the passes below).
        patch.forward = normalized(contact.forward - normal * dot(contact.forward, normal));
        if (sqrLength(patch.forward) == 0.0f) patch.forward = normalized(cross(contact.up, normal));
        patch.sideways = cross(normal, patch.forward);
        Row row{patch.body, patch.ground, patch.forward, patch.sideways, {}, {}, {}, {}, {}};
        const Motion& carrier = motions[static_cast<std::size_t>(patch.body)];
        row.bodyForward = Lever(carrier, point, row.forward);
        row.bodySideways = Lever(carrier, point, row.sideways);
        float forwardCompliance = row.bodyForward.compliance(carrier);
        float sidewaysCompliance = row.bodySideways.compliance(carrier);
        if (patch.ground >= 0) {
            const Motion& under = motions[static_cast<std::size_t>(patch.ground)];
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
            patch.row = static_cast<int>(rows.size());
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

    // Sequential impulses over all tyres: each settles its totals for the
    // contact speeds without its own part, and hands the change to the bodies.
    // The passes end early once no tyre changes its contact's speed by more
    // than kSettled: the tyres then agree, and more passes would not move them.
    for (int pass = 0; pass < kPasses; ++pass) {
        float largest = 0.0f;
        for (Row& row : rows) {
            Tyre& tyre = row.tyre;
            const float forwardBefore = tyre.forward, sidewaysBefore = tyre.sideways;
            tyre.solve(row.forwardSpeed(motions) - forwardBefore * tyre.inverseForwardMass,
                       row.sidewaysSpeed(motions) - sidewaysBefore * tyre.inverseSidewaysMass);
            const float forwardChange = tyre.forward - forwardBefore;
            const float sidewaysChange = tyre.sideways - sidewaysBefore;
            largest = std::max({largest, std::fabs(forwardChange) * tyre.inverseForwardMass,
                                std::fabs(sidewaysChange) * tyre.inverseSidewaysMass});
            row.apply(motions, forwardChange, sidewaysChange);
        }
        if (!(largest > kSettled)) break;
    }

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
