/*
 * Works out a transform's pose relative to an ancestor, and stamps the nodes between the two so
 * that a later check can tell whether anything along that path has changed.
 */
#include "engine/core/engine_access.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_objects.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/core/transform.hpp"

namespace outrigger {

btTransform poseIn(const Transform& transform, const Transform* ancestor) {
    if (&transform == ancestor) return btTransform::getIdentity();
    Vec3 position = transform.localPosition();
    Quat rotation = transform.localRotation();
    for (const Transform* node = transform.parent(); node && node != ancestor; node = node->parent()) {
        // The parent scales, then rotates, then offsets the position. Under an unrotated parent at
        // (10, 0, 0) with scale 2, a child at (1, 0, 0) lands at (12, 0, 0).
        position = node->localPosition() + node->localRotation() * scale(node->localScale(), position);
        rotation = node->localRotation() * rotation;
    }
    return toBullet(position, normalized(rotation));
}

namespace {
const Transform* parentOf(const Transform& transform) {
    const SceneObject* above = transform.sceneObject().parent();
    return above ? &above->transform() : nullptr;
}
}  // namespace

bool PoseStamp::current(const Transform& transform, const Transform* ancestor) const {
    // An empty chain is a valid stamp (the transform is the ancestor itself), so a separate flag
    // records that one was taken.
    if (!taken_) return false;
    std::size_t depth = 0;
    for (const Transform* node = &transform; node && node != ancestor; node = parentOf(*node), ++depth)
        if (depth == chain_.size() || chain_[depth].first != node ||
            chain_[depth].second != EngineAccess::changes(*node))
            return false;
    // A path that has become shorter matches node by node and is caught here.
    return depth == chain_.size();
}

void PoseStamp::take(const Transform& transform, const Transform* ancestor) {
    chain_.clear();
    for (const Transform* node = &transform; node && node != ancestor; node = parentOf(*node))
        chain_.emplace_back(node, EngineAccess::changes(*node));
    taken_ = true;
}

}  // namespace outrigger
