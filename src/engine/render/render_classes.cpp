#include "engine/render/render_classes.hpp"

#include "shared/mesh_renderer.hpp"

namespace outrigger {

void registerRenderComponents(ClassRegistry& registry) { registry.add<MeshRenderer>("MeshRenderer"); }

}  // namespace outrigger
