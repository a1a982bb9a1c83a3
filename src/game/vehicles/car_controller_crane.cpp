#include "vehicles/car_controller_crane.hpp"

#include "vehicles/wheeled_drive.hpp"

namespace outrigger {

void CarControllerCrane::describe(ClassBuilder<CarControllerCrane>& c) {
    wheeled_drive::describeDriveFields(c);
    wheeled_drive::describeHornFields(c);
    c.field("blockCarController", &CarControllerCrane::blockCarController);
    c.operation("UpdateWheels", &CarControllerCrane::UpdateWheels).operation("SoundCar", &CarControllerCrane::SoundCar);
}

void CarControllerCrane::onStarted() { wheeled_drive::setUpWheels(*this, wheels, startPitch); }

CarControllerCrane::WheelData CarControllerCrane::SetupWheels(Ref<Transform> wheel, Ref<WheelCollider> col) {
    return wheeled_drive::wheelRecord<WheelData>(wheel, col);
}

void CarControllerCrane::fixedUpdate() {
    // While the crane is operated the step does nothing at all; the frame work goes on.
    if (blockCarController) wheeled_drive::driveFromAxes(*this);
}

void CarControllerCrane::CarMove(float accel, float steer) {
    wheeled_drive::steerAndDrive(*this, accel, steer);
    starSCar = accel;
}

void CarControllerCrane::UpdateWheels() { wheeled_drive::followColliders(*this, wheels); }

void CarControllerCrane::SoundCar() { wheeled_drive::approachEnginePitch(*this, starSCar); }

void CarControllerCrane::update() { wheeled_drive::engineSpeedAndHorn(*this); }

}  // namespace outrigger
