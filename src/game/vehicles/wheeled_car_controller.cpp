#include "vehicles/wheeled_car_controller.hpp"

#include <cstddef>
#include <utility>

#include "vehicles/ui_speed_tractor.hpp"
#include "vehicles/wheeled_drive.hpp"

namespace outrigger {

namespace {
void releaseAndDrive(WheelCollider& wheel, float motorTorque) {
    wheel.setBrakeTorque(0.0f);
    wheel.setMotorTorque(motorTorque);
}
}  // namespace

void WheeledCarController::onStarted() {
    audioSourceCar->setPitch(startPitch);
    rg->setCenterOfMass(COM->localPosition());
    const std::size_t frontCount = WColForward.size();
    wheels.assign(frontCount + WColBack.size(), WheelData{});
    // at(): a scene with fewer meshes than colliders is reported, not read past the end.
    for (std::size_t i = 0; i < frontCount; ++i) wheels[i] = SetupWheels(wheelsF.at(i), WColForward[i]);
    for (std::size_t i = 0; i < WColBack.size(); ++i) wheels[frontCount + i] = SetupWheels(wheelsB.at(i), WColBack[i]);
}

WheeledCarController::WheelData WheeledCarController::SetupWheels(Ref<Transform> wheel, Ref<WheelCollider> col) {
    const Vec3 startPosition = wheel->localPosition();
    return WheelData{std::move(wheel), std::move(col), startPosition, 0.0f};
}

void WheeledCarController::fixedUpdate() {
    CarMove(input().axis("Vertical"), input().axis("Horizontal"));
    UpdateWheels();
}

// Front steering, rear throttle with the coasting brake at exactly 0, then the hand brake.
void WheeledCarController::CarMove(float accel, float steer) {
    for (const auto& wheel : WColForward) wheel->setSteerAngle(maxSteer * steer);

    // Exactly 0, not nearly: the smallest throttle releases the coasting brake.
    if (accel == 0.0f) {
        for (const auto& wheel : WColBack) wheel->setBrakeTorque(braking_on_the_go);
    } else {
        for (const auto& wheel : WColBack) releaseAndDrive(*wheel, maxAccel * accel);
    }

    const KeyController& keys = *keyControllerScript;
    if (input().held(keys.handBrake)) {
        for (const auto& wheel : WColBack) wheel->setBrakeTorque(maxBrake);
    } else if (input().released(keys.handBrake)) {
        // Letting go drives off at once, even without throttle.
        for (const auto& wheel : WColBack) releaseAndDrive(*wheel, maxAccel * accel);
    }
    starSCar = accel;
}

// Each mesh follows its collider: height from the ground contact, spin from the
// collider's rpm over one physics step, steer from its steer angle.
void WheeledCarController::UpdateWheels() {
    const float stepSeconds = time().fixedDeltaTime();
    const Vec3 vehicleUp = transform().up();
    for (WheelData& wheel : wheels) {
        Transform& mesh = *wheel.wheelTransform;
        const WheelCollider& collider = *wheel.col;
        Vec3 local = mesh.localPosition();
        WheelHit hit;
        local.y = collider.getGroundHit(hit)
                      ? wheeled_drive::groundedMeshHeight(local.y, mesh.position(), hit.point, vehicleUp, wheelRadius)
                      : wheeled_drive::airborneMeshHeight(wheel.wheelStartPos.y, wheelOffset);
        mesh.setLocalPosition(local);
        wheel.rotation = wheeled_drive::advanceSpin(wheel.rotation, collider.rpm(), stepSeconds);
        mesh.setLocalRotation(wheeled_drive::wheelMeshRotation(wheel.rotation, collider.steerAngle()));
    }
    reportSpeed();
}

void WheeledCarController::SoundCar() {
    AudioSource& engine = *audioSourceCar;
    engine.setPitch(wheeled_drive::enginePitch(engine.pitch(), starSCar, minPitch, maxPitch, time().deltaTime()));
}

void WheeledCarController::update() {
    SoundCar();
    reportSpeed();
    if (input().pressed(keyControllerScript->beepSound) && keyHorn_Bool) soundSusSource().playOneShot(horn, 1.0f);
}

void WheeledCarController::reportSpeed() const {
    UISpeedTractor::ShowSpeed(length(rg->velocity()), wheeled_drive::kReportedSpeedMin,
                              wheeled_drive::kReportedSpeedMax);
}

// A missing source is reported like any missing reference.
AudioSource& WheeledCarController::soundSusSource() const {
    return *Ref<AudioSource>(SoundSus->getComponent<AudioSource>());
}

}  // namespace outrigger
