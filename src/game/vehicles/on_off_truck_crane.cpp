/*
 * Keeps at most one of two engines running and switches what hangs on it. StartTruck and
 * StartCrane are toggles: startTruck_Bool or startCrane_Bool picks start or stop, and a start is
 * refused while the other vehicle's block latch is false. A start launches StartEngineIE for the
 * sounds and sets the running flag, which the headlights, the indicators and that routine read to
 * choose a vehicle. Each frame update polls four keys, whose handlers keep latches of their own;
 * stopping an engine switches off neither the headlights nor the blinking routine.
 */
#include "vehicles/on_off_truck_crane.hpp"

#include "crane/crane_controller.hpp"
#include "crane/crane_ui_handler.hpp"
#include "shared/physics/colliders.hpp"
#include "vehicles/trailer.hpp"

namespace outrigger {

namespace {
void enableLights(const std::vector<Ref<Light>>& lights, bool on) {
    for (const Ref<Light>& light : lights) light->setEnabled(on);
}
// Entries 0 and 1: the scene gives at least two.
void enableHeadlights(const std::vector<Ref<Light>>& lights, bool on) {
    // at() throws on a list shorter than two, where operator[] would read past its end.
    lights.at(0)->setEnabled(on);
    lights.at(1)->setEnabled(on);
}
}  // namespace

void ONOFFTruckCrane::describe(ClassBuilder<ONOFFTruckCrane>& c) {
    c.field("keyControllerScript", &ONOFFTruckCrane::keyControllerScript)
        .field("startEngine", &ONOFFTruckCrane::startEngine)
        .field("stopEngine", &ONOFFTruckCrane::stopEngine)
        .field("cameraCranTruck", &ONOFFTruckCrane::cameraCranTruck)
        .field("camCabine", &ONOFFTruckCrane::camCabine)
        .field("cameraOrbitCarScript", &ONOFFTruckCrane::cameraOrbitCarScript)
        .field("materialTruck", &ONOFFTruckCrane::materialTruck)
        .field("headlights_Truck", &ONOFFTruckCrane::headlights_Truck)
        .field("turnIndicatorTruck", &ONOFFTruckCrane::turnIndicatorTruck)
        .field("carControllerTruck", &ONOFFTruckCrane::carControllerTruck)
        .field("sound_Truck", &ONOFFTruckCrane::sound_Truck)
        .field("startTruck_Bool", &ONOFFTruckCrane::startTruck_Bool)
        .field("com1", &ONOFFTruckCrane::com1);
    c.field("dop1", &ONOFFTruckCrane::dop1)
        .field("dop2", &ONOFFTruckCrane::dop2)
        .field("trailer2", &ONOFFTruckCrane::trailer2)
        .field("OnTrailer2_Bool", &ONOFFTruckCrane::OnTrailer2_Bool)
        .field("trailerTruck", &ONOFFTruckCrane::trailerTruck)
        .field("trailer2Image", &ONOFFTruckCrane::trailer2Image)
        .field("iconFrame", &ONOFFTruckCrane::iconFrame)
        .field("OnImageOnTraile2", &ONOFFTruckCrane::OnImageOnTraile2);
    c.field("materialCrane", &ONOFFTruckCrane::materialCrane)
        .field("headlights_Crane", &ONOFFTruckCrane::headlights_Crane)
        .field("turnIndicatorCrane", &ONOFFTruckCrane::turnIndicatorCrane)
        .field("carControllerCrane", &ONOFFTruckCrane::carControllerCrane)
        .field("sound_Crane", &ONOFFTruckCrane::sound_Crane)
        .field("craneControllerScript", &ONOFFTruckCrane::craneControllerScript)
        .field("checkOoOffCraneTruck", &ONOFFTruckCrane::checkOoOffCraneTruck)
        .field("headlightsImage", &ONOFFTruckCrane::headlightsImage)
        .field("turnIndicatorImage", &ONOFFTruckCrane::turnIndicatorImage)
        .field("turnIndicatorSound", &ONOFFTruckCrane::turnIndicatorSound)
        .field("craneController", &ONOFFTruckCrane::craneController)
        .field("InfoPanelCraneScript", &ONOFFTruckCrane::InfoPanelCraneScript);

    // The run-time state, in declaration order, for scripts to print.
    c.readout("startEngineIE_Bool", &ONOFFTruckCrane::startRoutinePending)
        .readout("startEngineIE_Sound_Truck", &ONOFFTruckCrane::truckRunning)
        .readout("onBlockTruck_Bool", &ONOFFTruckCrane::truckOff)
        .readout("startEngineIE_Sound_Crane", &ONOFFTruckCrane::craneRunning)
        .readout("startCrane_Bool", &ONOFFTruckCrane::craneStartsNext)
        .readout("onBlockCrane_Bool", &ONOFFTruckCrane::craneOff)
        .readout("keyOnCrane_Bool", &ONOFFTruckCrane::craneOperationOff)
        .readout("onCameraCabine_Bool", &ONOFFTruckCrane::orbitCameraActive)
        .readout("keyHeadlights_Bool", &ONOFFTruckCrane::headlightsOff)
        .readout("keyTurnIndicator_Bool", &ONOFFTruckCrane::indicatorsOff)
        .readout("turnIndicatorIE_Bool", &ONOFFTruckCrane::blinkLightsNext)
        .readout("turnIndicatorIE_Start_Bool", &ONOFFTruckCrane::indicatorsAllowed);

    c.operation("StartTruck", &ONOFFTruckCrane::StartTruck)
        .operation("StartCrane", &ONOFFTruckCrane::StartCrane)
        .operation("CheckONHook", &ONOFFTruckCrane::CheckONHook)
        .operation("HeadlightsON", &ONOFFTruckCrane::HeadlightsON)
        .operation("HeadlightsOFF", &ONOFFTruckCrane::HeadlightsOFF)
        .operation("TurnIndicatorIEOn", &ONOFFTruckCrane::TurnIndicatorIEOn)
        .operation("OnTrailer2", &ONOFFTruckCrane::OnTrailer2)
        .operation("OnImageOnTraile", &ONOFFTruckCrane::OnImageOnTraile);
    // These names are the strings startRoutine and stopRoutine use below; a rename has to change
    // both.
    c.routine("StartEngineIE", &ONOFFTruckCrane::StartEngineIE)
        .routine("TurnIndicatorIE", &ONOFFTruckCrane::TurnIndicatorIE);
}

AudioSource& ONOFFTruckCrane::cameraAudio() const {
    return *Ref<AudioSource>(cameraCranTruck->sceneObject().getComponent<AudioSource>());
}

// startCrane_Bool and onBlockTruck_Bool begin true, so this call passes the guard and starts the
// carrier instead of stopping it.
void ONOFFTruckCrane::onStarted() { StartCrane(); }

void ONOFFTruckCrane::StartTruck() {
    if (startTruck_Bool) {
        if (!onBlockCrane_Bool) return;  // the carrier's engine runs
        // The routine reads the running flag only after its half-second wait, so setting the flag
        // after this call is early enough.
        startRoutine("StartEngineIE");
        startEngineIE_Sound_Truck = true;
        // Closes StartCrane's guard and the way into the cabin view until the truck is stopped.
        onBlockTruck_Bool = false;
        carControllerTruck->setEnabled(true);
        Ref<BoxCollider>(com1->getComponent<BoxCollider>())->setEnabled(true);
        carControllerTruck->keyHorn_Bool = true;
        startTruck_Bool = false;
        cameraOrbitCarScript->cameraCraneTruck = true;
        turnIndicatorIE_Start_Bool = true;
        return;
    }
    carControllerTruck->setEnabled(false);
    startEngineIE_Sound_Truck = false;
    // Rearms the routine, which clears this latch when it finishes; left false, the next start
    // would play neither starter nor running sound.
    startEngineIE_Bool = true;
    Ref<BoxCollider>(com1->getComponent<BoxCollider>())->setEnabled(false);
    sound_Truck->stop();
    cameraAudio().playOneShot(stopEngine, 1.0f);
    onBlockTruck_Bool = true;
    carControllerTruck->keyHorn_Bool = false;
    startTruck_Bool = true;
    // Bars a new start of the blinking but does not end one under way; its steps then light no
    // lamps, as they test the running flags.
    turnIndicatorIE_Start_Bool = false;
}

void ONOFFTruckCrane::StartCrane() {
    if (startCrane_Bool) {
        if (!onBlockTruck_Bool) return;  // the truck's engine runs
        startRoutine("StartEngineIE");
        startEngineIE_Sound_Crane = true;
        onBlockCrane_Bool = false;
        carControllerCrane->setEnabled(true);
        carControllerCrane->keyHorn_Bool = true;
        turnIndicatorIE_Start_Bool = true;
        cameraOrbitCarScript->cameraCraneTruck = false;
        InfoPanelCraneScript->PanelCrane();
        InfoPanelCraneScript->IconPanelCrane();
        CheckONHook();
        // Turns the next call into a stop, and lets craneOperationKey through, which refuses while
        // this is true.
        startCrane_Bool = false;
        return;
    }
    // Crane operation's latch, the carrier's block and idle pitch, the start text and the
    // control panels keep what the last operation switch made of them.
    carControllerCrane->setEnabled(false);
    startEngineIE_Sound_Crane = false;
    startEngineIE_Bool = true;
    sound_Crane->stop();
    cameraAudio().playOneShot(stopEngine, 1.0f);
    onBlockCrane_Bool = true;
    carControllerCrane->keyHorn_Bool = false;
    turnIndicatorIE_Start_Bool = false;
    craneController->onOffCrane_Bool = false;
    InfoPanelCraneScript->PanelCrane();
    InfoPanelCraneScript->IconPanelCrane();
    startCrane_Bool = true;
}

void ONOFFTruckCrane::CheckONHook() {
    // Can only set the flag: with onHook_Bool true, onOffCrane_Bool keeps its value, whatever that
    // was.
    if (!craneControllerScript->onHook_Bool) craneControllerScript->onOffCrane_Bool = true;
}

void ONOFFTruckCrane::HeadlightsON() {
    // Tests the running flags, so with both engines off a call lights nothing and leaves the icon
    // alone.
    if (startEngineIE_Sound_Truck) {
        enableHeadlights(headlights_Truck, true);
        materialTruck->EnableEmission();
        headlightsImage->color = kIconFull;
    }
    if (startEngineIE_Sound_Crane) {
        enableHeadlights(headlights_Crane, true);
        materialCrane->EnableEmission();
        headlightsImage->color = kIconFull;
    }
}

void ONOFFTruckCrane::HeadlightsOFF() {
    // Both vehicles are darkened whatever runs, since the engine may have changed hands after the
    // lights were lit.
    enableHeadlights(headlights_Truck, false);
    enableHeadlights(headlights_Crane, false);
    materialTruck->DisableEmission();
    materialCrane->DisableEmission();
    headlightsImage->color = kIconDimmed;
}

void ONOFFTruckCrane::TurnIndicatorIEOn() {
    // Each call does one half of a blink and flips the latch; at 0.35 s a step, lit and dark
    // together take 0.7 s.
    if (turnIndicatorIE_Bool) {
        // The icon is dimmed while the lamps are lit.
        turnIndicatorImage->color = kIconDimmed;
        if (startEngineIE_Sound_Truck) enableLights(turnIndicatorTruck, true);
        if (startEngineIE_Sound_Crane) enableLights(turnIndicatorCrane, true);
        turnIndicatorIE_Bool = false;
    } else {
        turnIndicatorImage->color = kIconFull;
        // Covers both vehicles, so lamps lit just before their engine stopped go out at the next
        // step too.
        enableLights(turnIndicatorTruck, false);
        enableLights(turnIndicatorCrane, false);
        turnIndicatorIE_Bool = true;
    }
}

Routine ONOFFTruckCrane::StartEngineIE() {
    // A single pass, as the latch is cleared at its end: starter at 0 s, running sound at 0.5 s,
    // then the loop ends. If the latch is already false on entry, nothing plays.
    while (startEngineIE_Bool) {
        cameraAudio().playOneShot(startEngine, 1.0f);
        co_await WaitSeconds{kRunningSoundDelay};
        // Read now: an engine stopped during the wait gets no running sound.
        if (startEngineIE_Sound_Truck) sound_Truck->play();
        if (startEngineIE_Sound_Crane) sound_Crane->play();
        startEngineIE_Bool = false;
    }
}

Routine ONOFFTruckCrane::TurnIndicatorIE() {
    // Has no exit of its own: turnIndicatorKey stops it by name. The wait gives the frame back
    // between steps; without it the loop would never yield.
    for (;;) {
        TurnIndicatorIEOn();
        co_await WaitSeconds{kBlinkStep};
    }
}

void ONOFFTruckCrane::update() {
    cabinViewKey();
    headlightsKey();
    turnIndicatorKey();
    craneOperationKey();
}

void ONOFFTruckCrane::cabinViewKey() {
    if (!input().pressed(keyControllerScript->cameraCraneA_B)) return;
    // Entering needs the truck off, but not the carrier running. Leaving has no such condition, so
    // a player still in the cabin when the truck starts can get out.
    if (onCameraCabine_Bool && onBlockTruck_Bool) {
        cameraCranTruck->setEnabled(false);
        camCabine->setEnabled(true);
        onCameraCabine_Bool = false;
    } else if (!onCameraCabine_Bool) {
        cameraCranTruck->setEnabled(true);
        camCabine->setEnabled(false);
        onCameraCabine_Bool = true;
    }
}

void ONOFFTruckCrane::headlightsKey() {
    if (!input().pressed(keyControllerScript->headlinghts)) return;
    // The latch alone decides between on and off; HeadlightsON and HeadlightsOFF called from
    // elsewhere do not move it.
    if (keyHeadlights_Bool) {
        HeadlightsON();
        keyHeadlights_Bool = false;
    } else {
        HeadlightsOFF();
        keyHeadlights_Bool = true;
    }
}

void ONOFFTruckCrane::turnIndicatorKey() {
    if (!input().pressed(keyControllerScript->turning)) return;
    if (keyTurnIndicator_Bool && turnIndicatorIE_Start_Bool) {
        startRoutine("TurnIndicatorIE");
        AudioSource& ticking = cameraAudio();
        ticking.setClip(turnIndicatorSound);
        ticking.play();
        keyTurnIndicator_Bool = false;
    } else if (!keyTurnIndicator_Bool) {
        // Stopping the routine may catch the lamps in a lit step, so they are put out here
        // directly, for both vehicles.
        stopRoutine("TurnIndicatorIE");
        turnIndicatorImage->color = kIconDimmed;
        cameraAudio().stop();
        enableLights(turnIndicatorTruck, false);
        enableLights(turnIndicatorCrane, false);
        keyTurnIndicator_Bool = true;
    }
}

void ONOFFTruckCrane::craneOperationKey() {
    // Also guards switching off: a press is ignored in either direction while the carrier is
    // stopped or the hook is not stowed.
    if (!input().pressed(keyControllerScript->onOffCrane) || startCrane_Bool || !checkOoOffCraneTruck) return;
    if (keyOnCrane_Bool) {
        craneControllerScript->onOffCrane_Bool = true;
        // False means blocked: CarControllerCrane::fixedUpdate then skips the shared wheel step,
        // though this line leaves the component enabled.
        carControllerCrane->blockCarController = false;
        carControllerCrane->minPitch = kWorkingIdlePitch;
        craneController->onOffCrane_Bool = true;
        InfoPanelCraneScript->StartCraneText();
        keyOnCrane_Bool = false;
        Crane_UI_Handler::_instance->CraneTunningON();
    } else {
        craneControllerScript->onOffCrane_Bool = false;
        carControllerCrane->blockCarController = true;
        // Sets the fixed driving value of 1.0, not the pitch found when operation was switched on.
        carControllerCrane->minPitch = kDrivingIdlePitch;
        craneController->onOffCrane_Bool = false;
        InfoPanelCraneScript->StartCraneText();
        keyOnCrane_Bool = true;
        Crane_UI_Handler::_instance->CraneTunningOFF();
    }
}

}  // namespace outrigger
