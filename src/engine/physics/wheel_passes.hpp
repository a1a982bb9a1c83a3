#pragma once
// The solver's passes over all tyres on the ground: sequential impulses
// against the motion of the bodies they push, over one step.
#include <vector>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/wheel_tyre.hpp"

namespace outrigger {

// A body's velocity as the passes change it, before Bullet sees the forces,
// with what turns an impulse into a change of it.
struct WheelMotion {
    btRigidBody* body = nullptr;
    Vec3 linear, angular;
    Vec3 centre;
    float inverseMass = 0.0f;
    btMatrix3x3 inverseInertia;
    int group = 0;  // set by the passes

    WheelMotion() = default;
    // The body's velocity, and carried on top of it.
    WheelMotion(btRigidBody& body, Vec3 carried);
    Vec3 turnBy(Vec3 arm) const { return fromBullet(inverseInertia * toBullet(arm)); }
    void push(Vec3 impulse, Vec3 point) {
        linear += impulse * inverseMass;
        angular += turnBy(cross(point - centre, impulse));
    }
};

// One direction at a contact as one body sees it, fixed for the step: the
// lever arm (r x d) through which the body's spin adds to the contact's speed
// along d, and the change of the body's velocity and spin per unit impulse.
struct Lever {
    Vec3 arm, push, turn;

    Lever() = default;
    Lever(const WheelMotion& motion, Vec3 point, Vec3 direction)
        : arm(cross(point - motion.centre, direction)),
          push(direction * motion.inverseMass),
          turn(motion.turnBy(arm)) {}
    // The inverse of the mass that the contact meets along the direction.
    float compliance(const WheelMotion& motion) const { return motion.inverseMass + dot(arm, turn); }
};

// A tyre on the ground in the passes: its directions as its body and a
// dynamic body under it see them, and its impulses.
struct TyreRow {
    int patch = -1;   // the caller's
    int body = 0;     // slot among the motions
    int ground = -1;  // the same, -1 for static ground
    Vec3 forward, sideways;
    Lever bodyForward, bodySideways, groundForward, groundSideways;
    Tyre tyre;

    // The contact's speeds over the ground with the impulses as they stand.
    float forwardSpeed(const std::vector<WheelMotion>& motions) const;
    float sidewaysSpeed(const std::vector<WheelMotion>& motions) const;
};

// Solves all rows together: each tyre settles its totals for the contact
// speeds without its own part and hands the change to the bodies, over up to
// ten passes. The rows are sorted by the bodies they push.
void solveTyreRows(std::vector<WheelMotion>& motions, std::vector<TyreRow>& rows);

}  // namespace outrigger
