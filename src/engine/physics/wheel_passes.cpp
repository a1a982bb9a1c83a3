#include "engine/physics/wheel_passes.hpp"

#include <algorithm>

namespace outrigger {

namespace {

// Passes of the solver over the tyres of one group: the tyres of one body
// share its motion, so each pass sees what the others did.
constexpr int kPasses = 10;
// Contact speed, m/s, below which a pass's changes count as settled: the
// tyres then agree, and more passes would not move them.
constexpr float kSettled = 1e-4f;

// One tyre's turn in a pass: its totals for the contact speeds it sees, with
// its own impulses taken out of them; the changes go to the bodies.
struct Change {
    float forward, sideways;
};
Change settle(Tyre& tyre, float forwardSpeed, float sidewaysSpeed) {
    const float forwardBefore = tyre.forward, sidewaysBefore = tyre.sideways;
    tyre.solve(forwardSpeed - forwardBefore * tyre.inverseForwardMass,
               sidewaysSpeed - sidewaysBefore * tyre.inverseSidewaysMass);
    return {tyre.forward - forwardBefore, tyre.sideways - sidewaysBefore};
}
// How much a change moves the tyre's own contact.
float speedChange(const Tyre& tyre, Change change) {
    return std::max(std::fabs(change.forward) * tyre.inverseForwardMass,
                    std::fabs(change.sideways) * tyre.inverseSidewaysMass);
}

// The tyres of one body on static ground, the usual case: the body's motion
// stays in locals over the passes.
void solveAlone(WheelMotion& motion, TyreRow* first, TyreRow* last) {
    Vec3 linear = motion.linear, angular = motion.angular;
    for (int pass = 0; pass < kPasses; ++pass) {
        float largest = 0.0f;
        for (TyreRow* row = first; row != last; ++row) {
            const Change change = settle(row->tyre, dot(linear, row->forward) + dot(angular, row->bodyForward.arm),
                                         dot(linear, row->sideways) + dot(angular, row->bodySideways.arm));
            largest = std::max(largest, speedChange(row->tyre, change));
            linear += row->bodyForward.push * change.forward + row->bodySideways.push * change.sideways;
            angular += row->bodyForward.turn * change.forward + row->bodySideways.turn * change.sideways;
        }
        if (!(largest > kSettled)) break;
    }
    motion.linear = linear;
    motion.angular = angular;
}

void apply(WheelMotion& motion, const Lever& forward, const Lever& sideways, Change change) {
    motion.linear += forward.push * change.forward + sideways.push * change.sideways;
    motion.angular += forward.turn * change.forward + sideways.turn * change.sideways;
}

// Tyres on dynamic bodies, or of bodies resting on each other: all motions
// they push change as they go.
void solveTogether(std::vector<WheelMotion>& motions, TyreRow* first, TyreRow* last) {
    for (int pass = 0; pass < kPasses; ++pass) {
        float largest = 0.0f;
        for (TyreRow* row = first; row != last; ++row) {
            const Change change = settle(row->tyre, row->forwardSpeed(motions), row->sidewaysSpeed(motions));
            largest = std::max(largest, speedChange(row->tyre, change));
            apply(motions[static_cast<std::size_t>(row->body)], row->bodyForward, row->bodySideways, change);
            if (row->ground >= 0)
                apply(motions[static_cast<std::size_t>(row->ground)], row->groundForward, row->groundSideways,
                      {-change.forward, -change.sideways});
        }
        if (!(largest > kSettled)) break;
    }
}

}  // namespace

WheelMotion::WheelMotion(btRigidBody& of, Vec3 carried)
    : body(&of),
      linear(fromBullet(of.getLinearVelocity()) + carried),
      angular(fromBullet(of.getAngularVelocity())),
      centre(fromBullet(of.getCenterOfMassPosition())),
      inverseMass(static_cast<float>(of.getInvMass())),
      inverseInertia(of.getInvInertiaTensorWorld()) {}

float TyreRow::forwardSpeed(const std::vector<WheelMotion>& motions) const {
    const WheelMotion& carrier = motions[static_cast<std::size_t>(body)];
    float speed = dot(carrier.linear, forward) + dot(carrier.angular, bodyForward.arm);
    if (ground < 0) return speed;
    const WheelMotion& under = motions[static_cast<std::size_t>(ground)];
    return speed - (dot(under.linear, forward) + dot(under.angular, groundForward.arm));
}

float TyreRow::sidewaysSpeed(const std::vector<WheelMotion>& motions) const {
    const WheelMotion& carrier = motions[static_cast<std::size_t>(body)];
    float speed = dot(carrier.linear, sideways) + dot(carrier.angular, bodySideways.arm);
    if (ground < 0) return speed;
    const WheelMotion& under = motions[static_cast<std::size_t>(ground)];
    return speed - (dot(under.linear, sideways) + dot(under.angular, groundSideways.arm));
}

void solveTyreRows(std::vector<WheelMotion>& motions, std::vector<TyreRow>& rows) {
    // Tyres that push the same bodies, directly or through a dynamic body
    // under them, form a group; groups share nothing, and each settles on its
    // own. A group is known by the lowest slot among its bodies.
    for (std::size_t i = 0; i < motions.size(); ++i) motions[i].group = static_cast<int>(i);
    for (const TyreRow& row : rows) {
        if (row.ground < 0) continue;
        const int a = motions[static_cast<std::size_t>(row.body)].group;
        const int b = motions[static_cast<std::size_t>(row.ground)].group;
        for (WheelMotion& motion : motions)
            if (motion.group == std::max(a, b)) motion.group = std::min(a, b);
    }
    auto groupOf = [&](const TyreRow& row) { return motions[static_cast<std::size_t>(row.body)].group; };
    // Usually they come body by body already.
    auto byGroup = [&](const TyreRow& a, const TyreRow& b) { return groupOf(a) < groupOf(b); };
    if (!std::is_sorted(rows.begin(), rows.end(), byGroup)) std::stable_sort(rows.begin(), rows.end(), byGroup);

    for (std::size_t first = 0; first < rows.size();) {
        const int group = groupOf(rows[first]);
        std::size_t last = first;
        bool alone = true;
        for (; last < rows.size() && groupOf(rows[last]) == group; ++last) alone = alone && rows[last].ground < 0;
        // Only a tyre on a dynamic body joins bodies: with none, the group is one body.
        if (alone)
            solveAlone(motions[static_cast<std::size_t>(group)], rows.data() + first, rows.data() + last);
        else
            solveTogether(motions, rows.data() + first, rows.data() + last);
        first = last;
    }
}

}  // namespace outrigger
