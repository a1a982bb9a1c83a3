/*
 * Switches the controls canvas on and off as a whole, and publishes the component through
 * _instance once it has started.
 */
#include "controls/cntrl_on_off.hpp"

namespace outrigger {

void Cntrl_OnOff::describe(ClassBuilder<Cntrl_OnOff>& c) {
    c.field("Controls_Canvass", &Cntrl_OnOff::Controls_Canvass);
    c.operation("Off_CF", &Cntrl_OnOff::Off_CF).operation("ON_CF", &Cntrl_OnOff::ON_CF);
    c.instanceSlot("_instance", &Cntrl_OnOff::_instance);
}

// The latest instance to start takes the slot.
void Cntrl_OnOff::onStarted() { _instance = this; }

void Cntrl_OnOff::Off_CF() { Controls_Canvass->setActive(false); }

void Cntrl_OnOff::ON_CF() { Controls_Canvass->setActive(true); }

}  // namespace outrigger
