// The physics guard: after each step, a dynamic body whose pose or velocity
// is no longer finite, or that has left the world's bounds, is reported once
// and put to rest, so that one broken body neither spreads NaN through the
// world nor falls for ever unnoticed.
#include <cmath>
#include <string>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {
namespace {

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
bool finite(const btQuaternion& q) { return finite(btVector3(q.x(), q.y(), q.z())) && std::isfinite(q.w()); }

bool inside(const btVector3& point, Vec3 low, Vec3 high) {
    return point.x() >= low.x && point.x() <= high.x && point.y() >= low.y && point.y() <= high.y &&
           point.z() >= low.z && point.z() <= high.z;
}

std::string shown(const btVector3& v) {
    auto number = [](btScalar x) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(x));
        return std::string(text);
    };
    return "(" + number(v.x()) + ", " + number(v.y()) + ", " + number(v.z()) + ")";
}

}  // namespace

void PhysicsWorld::setWorldBounds(Vec3 low, Vec3 high) {
    boundsLow_ = Vec3{std::fmin(low.x, high.x), std::fmin(low.y, high.y), std::fmin(low.z, high.z)};
    boundsHigh_ = Vec3{std::fmax(low.x, high.x), std::fmax(low.y, high.y), std::fmax(low.z, high.z)};
}

void PhysicsWorld::guardBodies() {
    for (auto& record : bodies_) {
        if (!record->inBullet || record->kinematic || record->putToRest) continue;
        btRigidBody& body = *record->body;
        const btTransform& pose = body.getWorldTransform();
        const bool sound = finite(pose.getOrigin()) && finite(pose.getRotation()) && finite(body.getLinearVelocity()) &&
                           finite(body.getAngularVelocity());
        if (sound && inside(pose.getOrigin(), boundsLow_, boundsHigh_)) continue;

        const std::string name = "\"" + record->component->sceneObject().path() + "\"";
        if (sound) {
            log_.warning("physics: " + name + " left the world's bounds at " + shown(pose.getOrigin()) +
                         "; it is put to rest there");
        } else {
            log_.warning("physics: " + name +
                         " has a pose or velocity that is not finite; it is put to rest where it last was");
            // Back to the pose the transform last took, which was sound.
            const btTransform last =
                record->written ? btTransform(record->writtenRotation, record->writtenOrigin) : record->objectPose();
            const btTransform comFrame =
                last * btTransform(btQuaternion::getIdentity(), toBullet(record->centerOfMass));
            body.setWorldTransform(comFrame);
            body.setInterpolationWorldTransform(comFrame);
        }
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
        body.forceActivationState(DISABLE_SIMULATION);
        record->putToRest = true;
        ++putToRest_;
    }
}

}  // namespace outrigger
