/*
 * Adds the drawing components to a class registry, each under a string that spells its C++ type
 * name exactly.
 */
#include "engine/render/render_classes.hpp"

#include "shared/render/camera.hpp"
#include "shared/render/light.hpp"
#include "shared/render/line_renderer.hpp"
#include "shared/render/mesh_renderer.hpp"

namespace outrigger {

void registerRenderClasses(ClassRegistry& registry) {
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Camera>("Camera");
    registry.add<Light>("Light");
    registry.add<LineRenderer>("LineRenderer");
}

}  // namespace outrigger
