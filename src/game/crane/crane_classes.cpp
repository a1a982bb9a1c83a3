/*
 * Enters the crane's component classes in the registry it is given, each under a text equal to its
 * C++ name.
 */
#include "crane/crane_classes.hpp"

#include "crane/cargo_haptics.hpp"
#include "crane/crane_controller.hpp"
#include "crane/crane_motor_sound.hpp"
#include "crane/crane_ui_handler.hpp"
#include "crane/crane_work_camera.hpp"
#include "crane/hook_crane.hpp"
#include "crane/info_panel_crane.hpp"
#include "crane/load_thump.hpp"
#include "crane/props.hpp"

namespace outrigger {

void registerCraneClasses(ClassRegistry& registry) {
    // The text is written apart from the type, so renaming a class in C++ does not change the name
    // it is registered under.
    registry.add<InfoPanelCrane>("InfoPanelCrane");
    registry.add<Crane_UI_Handler>("Crane_UI_Handler");
    registry.add<CraneController>("CraneController");
    registry.add<HookCrane>("HookCrane");
    registry.add<Props>("Props");
    registry.add<CraneWorkCamera>("CraneWorkCamera");
    registry.add<CargoHaptics>("CargoHaptics");
    registry.add<CraneMotorSound>("CraneMotorSound");
    registry.add<LoadThump>("LoadThump");
}

}  // namespace outrigger
