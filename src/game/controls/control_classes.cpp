/*
 * Registers the three control components under string names, which are separate from the C++ class
 * names and must be unique.
 */
#include "controls/control_classes.hpp"

#include "controls/cntrl_on_off.hpp"
#include "controls/key_controller.hpp"
#include "controls/touch_comfort.hpp"

namespace outrigger {

void registerControlClasses(ClassRegistry& registry) {
    registry.add<KeyController>("KeyController");
    registry.add<Cntrl_OnOff>("Cntrl_OnOff");
    registry.add<TouchComfort>("TouchComfort");
}

}  // namespace outrigger
