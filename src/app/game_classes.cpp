/*
 * Gathers the component classes of the engine's modules and the game's into one registry by
 * handing it to each module's register function in turn.
 */
#include "app/game_classes.hpp"

#include "ads/ads_classes.hpp"
#include "controls/control_classes.hpp"
#include "crane/crane_classes.hpp"
#include "engine/ads/native_ad_click.hpp"
#include "engine/audio/audio_classes.hpp"
#include "engine/diagnostics/frame_probe.hpp"
#include "engine/physics/physics_classes.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/ui/ui_classes.hpp"
#include "flow/flow_classes.hpp"
#include "vehicles/vehicle_classes.hpp"

namespace outrigger {

// The caller's registry is passed on by reference, so the calls all work on the same one. A new
// module's classes need their own call here.
void registerGameClasses(ClassRegistry& registry) {
    registerDiagnosticClasses(registry);
    registerPhysicsClasses(registry);
    registerRenderClasses(registry);
    registerAudioClasses(registry);
    registerUiClasses(registry);
    registerAdSimulationClasses(registry);
    registerControlClasses(registry);
    registerVehicleClasses(registry);
    registerCraneClasses(registry);
    registerFlowClasses(registry);
    registerAdsClasses(registry);
}

}  // namespace outrigger
