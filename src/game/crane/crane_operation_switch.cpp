#include "crane/crane_operation_switch.hpp"

#include "crane/crane_ui_handler.hpp"

namespace outrigger {

void CraneOperationSwitch::describe(ClassBuilder<CraneOperationSwitch>& c) {
    c.field("keyControllerScript", &CraneOperationSwitch::keyControllerScript)
        .field("switchKey", &CraneOperationSwitch::switchKey)
        .field("craneController", &CraneOperationSwitch::craneController)
        .field("hub", &CraneOperationSwitch::hub)
        .field("carController", &CraneOperationSwitch::carController)
        .field("panel", &CraneOperationSwitch::panel);
    c.readout("operating", &CraneOperationSwitch::operating);
    c.operation("SwitchCrane", &CraneOperationSwitch::SwitchCrane);
}

void CraneOperationSwitch::onStarted() {
    operating_ = craneController->onOffCrane_Bool;
    carrierRan_ = carController->enabled();
    if (carrierRan_) {
        panel->PanelCrane();
        panel->IconPanelCrane();
    }
}

void CraneOperationSwitch::SwitchCrane() {
    // Only while the carrier's engine runs (its driving component is on) and the hook is stowed.
    if (!carController->enabled() || !hub->checkOoOffCraneTruck) return;
    craneController->onOffCrane_Bool = !operating_;
    apply(craneController->onOffCrane_Bool);
}

void CraneOperationSwitch::update() {
    // The carrier handed over (its engine stopped): the crane stops working and the driving controls come
    // back for the other vehicle. Handed back with the hook hanging, the crane works again.
    const bool carrierRuns = carController->enabled();
    if (carrierRuns != carrierRan_) {
        carrierRan_ = carrierRuns;
        const bool on = carrierRuns && !craneController->onHook_Bool;
        if (on != operating_) {
            craneController->onOffCrane_Bool = on;
            apply(on);
        }
        return;
    }
    const Input& keys = input();
    if ((keyControllerScript && keys.pressed(keyControllerScript->onOffCrane)) || keys.pressed(switchKey)) {
        SwitchCrane();
        return;
    }
    // Written from elsewhere (a script): follow it.
    if (craneController->onOffCrane_Bool != operating_) apply(craneController->onOffCrane_Bool);
}

void CraneOperationSwitch::apply(bool on) {
    operating_ = on;
    carController->blockCarController = !on;
    carController->minPitch = on ? kWorkingIdlePitch : kDrivingIdlePitch;
    panel->StartCraneText();
    if (Crane_UI_Handler* handler = Crane_UI_Handler::_instance.get()) {
        if (on)
            handler->CraneTunningON();
        else
            handler->CraneTunningOFF();
    }
    log().info(on ? "crane operation on" : "crane operation off");
}

}  // namespace outrigger
