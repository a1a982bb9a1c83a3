#pragma once
// Stands in for the power hub's crane-operation switch until the hub exists.
// The crane-operation binding (or a desktop debug key) switches crane
// operation on and off while the carrier's driving component runs and the
// hook is stowed; a script that writes the controller's onOffCrane_Bool
// switches it too. Either way the carrier's driving is blocked while the
// crane works, the instrument panel's state letter changes and the two
// control panels swap. Handing the driving to the other vehicle switches
// crane operation off; handing it back with the hook hanging switches it on
// again. When it starts, the panel and the crane icon are shown, as the
// carrier's engine start will show them.
#include "controls/key_controller.hpp"
#include "crane/crane_controller.hpp"
#include "crane/info_panel_crane.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/input/key_code.hpp"
#include "vehicles/car_controller_crane.hpp"
#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger {

class CraneOperationSwitch : public Component {
public:
    // The carrier's idle pitch while the crane works and after it is switched off.
    static constexpr float kWorkingIdlePitch = 0.75f;
    static constexpr float kDrivingIdlePitch = 1.0f;

    Ref<KeyController> keyControllerScript;  // its onOffCrane binding switches
    KeyCode switchKey = KeyCode::F11;        // desktop debug key, switches as the binding does
    Ref<CraneController> craneController;
    Ref<ONOFFTruckCrane> hub;  // its checkOoOffCraneTruck: the hook is stowed
    Ref<CarControllerCrane> carController;
    Ref<InfoPanelCrane> panel;

    void SwitchCrane();
    bool operating() const { return operating_; }

    static void describe(ClassBuilder<CraneOperationSwitch>& c);

protected:
    void onStarted() override;
    void update() override;

private:
    void apply(bool on);

    bool operating_ = false;   // the mode last applied
    bool carrierRan_ = false;  // the carrier's driving component was on last frame
};

}  // namespace outrigger
