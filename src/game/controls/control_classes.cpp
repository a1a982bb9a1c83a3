#include "controls/control_classes.hpp"

#include "controls/cntrl_on_off.hpp"
#include "controls/key_controller.hpp"

namespace outrigger {

void registerControlClasses(ClassRegistry& registry) {
    registry.add<KeyController>("KeyController");
    registry.add<Cntrl_OnOff>("Cntrl_OnOff");
}

}  // namespace outrigger
