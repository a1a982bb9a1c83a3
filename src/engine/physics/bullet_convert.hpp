#pragma once
// Our vectors and rotations to Bullet's and back. Both use the same
// quaternion algebra, so the handedness of our frame carries over unchanged.
#include <btBulletDynamicsCommon.h>

#include "shared/math.hpp"

namespace outrigger {

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBullet(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat fromBullet(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
inline btTransform toBullet(Vec3 position, Quat rotation) { return btTransform(toBullet(rotation), toBullet(position)); }

}  // namespace outrigger
