#pragma once
// The play scene's one table of control bindings. Every component that reads
// a control holds a reference to it and reads the key code from the matching
// field at the moment it asks, so the scene alone decides which key does what.
#include "shared/input/key_code.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class KeyController : public Component {
public:
    // All bindings come from the scene; one left unset stays KeyCode::None and never acts.
    // Names ending in _A, _B and _AB form groups of three (see controls/key_pairing.hpp).
    KeyCode cameraOnMouse{};
    KeyCode cameraCraneA_B{};  // a single key that switches cameras, not a group
    KeyCode beepSound{};
    KeyCode handBrake{};
    KeyCode headlinghts{};
    KeyCode turning{};
    KeyCode uPTruckLift{};
    KeyCode downTruckLift{};
    KeyCode rotationCraneLeft{};
    KeyCode rotationCraneRight{};
    KeyCode arrowUp{};
    KeyCode arrowDown{};
    KeyCode arrowForward_A{};
    KeyCode arrowBack_B{};
    KeyCode arrow_AB{};
    KeyCode hookUp_A{};
    KeyCode hookDown_B{};
    KeyCode hook_AB{};
    KeyCode onOffHook{};
    KeyCode cargoCapture{};
    KeyCode rotationHookLeft{};   // bound, but nothing reads it
    KeyCode rotationHookRight{};  // bound, but nothing reads it
    KeyCode onOffCrane{};
    KeyCode supportsFL_A{};
    KeyCode supportsFL_B{};
    KeyCode supportsFL_AB{};
    KeyCode supportsFR_A{};
    KeyCode supportsFR_B{};
    KeyCode supportsFR_AB{};
    KeyCode supportsBL_A{};
    KeyCode supportsBL_B{};
    KeyCode supportsBL_AB{};
    KeyCode supportsBR_A{};
    KeyCode supportsBR_B{};
    KeyCode supportsBR_AB{};
    KeyCode supportsLiftFL_A{};
    KeyCode supportsLiftFL_B{};
    KeyCode supportsLiftFL_AB{};
    KeyCode supportsLiftFR_A{};
    KeyCode supportsLiftFR_B{};
    KeyCode supportsLiftFR_AB{};
    KeyCode supportsLiftBL_A{};
    KeyCode supportsLiftBL_B{};
    KeyCode supportsLiftBL_AB{};
    KeyCode supportsLiftBR_A{};
    KeyCode supportsLiftBR_B{};
    KeyCode supportsLiftBR_AB{};
    KeyCode joinTrailer{};
    KeyCode openTrailer{};

    static void describe(ClassBuilder<KeyController>& c);
};

}  // namespace outrigger
