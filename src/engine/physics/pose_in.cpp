#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_objects.hpp"
#include "shared/core/transform.hpp"

namespace outrigger {

btTransform poseIn(const Transform& transform, const Transform* ancestor) {
    if (&transform == ancestor) return btTransform::getIdentity();
    Vec3 position = transform.localPosition();
    Quat rotation = transform.localRotation();
    for (const Transform* node = transform.parent(); node && node != ancestor; node = node->parent()) {
        position = node->localPosition() + node->localRotation() * scale(node->localScale(), position);
        rotation = node->localRotation() * rotation;
    }
    return toBullet(position, normalized(rotation));
}

}  // namespace outrigger
