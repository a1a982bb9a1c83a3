/*
 * Walks the scene depth first from each root, parents before children, carrying the best camera so
 * far by reference.
 */
#include "engine/render/rendering_camera.hpp"

#include "engine/core/world.hpp"
#include "shared/render/camera.hpp"

namespace outrigger {

namespace {

void visit(const SceneObject& object, Camera*& best) {
    // Ends the whole branch: cameras on objects below an inactive one are not looked at.
    if (!object.activeSelf() || object.destroyPending()) return;
    for (auto* camera : object.getComponents<Camera>())
        if (camera->enabled() && (!best || camera->depth > best->depth)) best = camera;
    for (const SceneObject* child : object.children()) visit(*child, best);
}

}  // namespace

Camera* findRenderingCamera(World& world) {
    Camera* best = nullptr;
    for (const SceneObject* root : world.roots()) visit(*root, best);
    return best;
}

}  // namespace outrigger
