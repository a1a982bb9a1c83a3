#include "vehicles/car_controller_truck.hpp"

#include "shared/math.hpp"

namespace outrigger {

void CarControllerTruck::describe(ClassBuilder<CarControllerTruck>& c) {
    describeDriveFields(c);
    c.field("maxWheelCol", &CarControllerTruck::maxWheelCol)
        .field("minWheelCol", &CarControllerTruck::minWheelCol)
        .field("speedWheelCol", &CarControllerTruck::speedWheelCol)
        .field("suspension", &CarControllerTruck::suspension)
        .field("suspensionStop", &CarControllerTruck::suspensionStop);
    describeHornFields(c);
    c.field("storUpTruck", &CarControllerTruck::storUpTruck);
    describeDriveOperations(c);
    c.operation("LiftTruck", &CarControllerTruck::LiftTruck)
        .operation("CheckLiftTruck", &CarControllerTruck::CheckLiftTruck);
}

void CarControllerTruck::update() {
    WheeledCarController::update();
    runLift();
    playLiftSounds();
}

void CarControllerTruck::runLift() {
    const KeyController& keys = *keyControllerScript;
    // Both keys held: both steps run, raising first.
    if (input().held(keys.uPTruckLift) && storUpTruck && min_Bool) {
        liftTruck_Bool = true;
        LiftTruck();
        CheckLiftTruck();
    }
    if (input().held(keys.downTruckLift) && storUpTruck && max_Bool) {
        liftTruck_Bool = false;
        LiftTruck();
        CheckLiftTruck();
    }
}

// The sounds follow the keys alone, even when the lift is switched off or at a limit.
void CarControllerTruck::playLiftSounds() {
    const KeyController& keys = *keyControllerScript;
    const auto startSuspension = [this](bool looping) {
        AudioSource& source = soundSusSource();
        source.setClip(suspension);
        source.play();
        source.setLoop(looping);
    };
    const auto stopSuspension = [this] {
        AudioSource& source = soundSusSource();
        source.stop();
        source.playOneShot(suspensionStop, 1.0f);
    };
    if (input().pressed(keys.uPTruckLift))
        startSuspension(true);
    else if (input().released(keys.uPTruckLift))
        stopSuspension();
    if (input().pressed(keys.downTruckLift))
        startSuspension(false);
    else if (input().released(keys.downTruckLift))
        stopSuspension();
}

void CarControllerTruck::LiftTruck() {
    // Lowering the attachment points lifts the body on its suspension.
    const float step = liftTruck_Bool ? -speedWheelCol * time().deltaTime() : speedWheelCol * time().deltaTime();
    for (const auto& wheel : WColForward) {
        wheel->center.y += step;
        maxminWheel = wheel->center.y;  // the last front wheel's height is the one checked
    }
    for (const auto& wheel : WColBack) wheel->center.y += step;
}

void CarControllerTruck::CheckLiftTruck() {
    // The centres themselves are not clamped: they may end one step past a limit.
    maxminWheel = clamp(maxminWheel, minWheelCol, maxWheelCol);
    min_Bool = maxminWheel != minWheelCol;
    max_Bool = maxminWheel != maxWheelCol;
}

}  // namespace outrigger
