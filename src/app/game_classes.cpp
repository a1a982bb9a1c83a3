#include "app/game_classes.hpp"

#include "engine/diagnostics/frame_probe.hpp"

namespace outrigger {

void registerGameClasses(ClassRegistry& registry) {
    registerDiagnosticComponents(registry);
}

}  // namespace outrigger
