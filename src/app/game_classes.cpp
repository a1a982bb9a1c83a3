#include "app/game_classes.hpp"

#include "controls/control_classes.hpp"
#include "crane/crane_classes.hpp"
#include "engine/audio/audio_components.hpp"
#include "engine/diagnostics/frame_probe.hpp"
#include "engine/physics/physics_classes.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/ui/ui_classes.hpp"
#include "vehicles/vehicle_classes.hpp"

namespace outrigger {

void registerGameClasses(ClassRegistry& registry) {
    registerDiagnosticComponents(registry);
    registerPhysicsComponents(registry);
    registerRenderComponents(registry);
    registerAudioComponents(registry);
    registerUiComponents(registry);
    registerControlClasses(registry);
    registerVehicleClasses(registry);
    registerCraneClasses(registry);
}

}  // namespace outrigger
