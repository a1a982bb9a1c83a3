#include "engine/render/render_classes.hpp"

#include "shared/camera.hpp"
#include "shared/light.hpp"
#include "shared/line_renderer.hpp"
#include "shared/mesh_renderer.hpp"

namespace outrigger {

void registerRenderComponents(ClassRegistry& registry) {
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Camera>("Camera");
    registry.add<Light>("Light");
    registry.add<LineRenderer>("LineRenderer");
}

}  // namespace outrigger
