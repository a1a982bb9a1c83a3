#pragma once
// What the truck's and the crane carrier's driving components have in common:
// the wheel-mesh placement and spin, the engine-pitch approach, and the drive
// steps that read the same fields on both. The steps are templates over the
// driving class, so each class keeps its own fields and its own WheelData.
#include <cmath>
#include <cstddef>
#include <vector>

#include "controls/key_controller.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/core/transform.hpp"
#include "shared/physics/wheel_collider.hpp"
#include "vehicles/ui_speed_tractor.hpp"

namespace outrigger::wheeled_drive {

// The speed range, in metres per second, that both vehicles report to the readout.
inline constexpr float kReportedSpeedMin = 0.0f;
inline constexpr float kReportedSpeedMax = 29.0f;
// Share of the remaining pitch gap closed per second of frame time: under throttle, and idling.
inline constexpr float kThrottlePitchRate = 0.8f;
inline constexpr float kIdlePitchRate = 1.5f;

// --- The math -------------------------------------------------------------

// The local height that puts a grounded mesh's centre wheelRadius above the
// contact point, measured along the vehicle's up axis.
inline float groundedMeshHeight(float localHeight, Vec3 meshWorld, Vec3 contact, Vec3 vehicleUp, float wheelRadius) {
    const float aboveContact = dot(meshWorld - contact, vehicleUp);
    return localHeight - (aboveContact - wheelRadius);
}

// A wheel without ground contact hangs below the height it had at setup.
inline float airborneMeshHeight(float restHeight, float wheelOffset) { return restHeight - wheelOffset; }

// The spin after `seconds` at `rpm`, kept in [0, 360): a floored remainder, so backward spin wraps upward.
inline float advanceSpin(float degrees, float rpm, float seconds) {
    return repeat(degrees + seconds * rpm * 360.0f / 60.0f, 360.0f);
}

// Meshes are modelled lying on their side: z 90 stands them up, x spins them, y steers them.
inline Quat wheelMeshRotation(float spinDegrees, float steerDegrees) {
    return fromEuler(spinDegrees, steerDegrees, 90.0f);
}

// The engine pitch one frame later: it closes a share of the gap to the throttle
// pitch or, at a throttle of exactly 0, to the idle pitch. An undefined throttle
// leaves it where it is.
inline float enginePitch(float current, float throttle, float minPitch, float maxPitch, float frameSeconds) {
    if (std::isnan(throttle)) return current;
    if (throttle != 0.0f) return lerp(current, maxPitch, frameSeconds * kThrottlePitchRate);
    return lerp(current, minPitch, frameSeconds * kIdlePitchRate);
}

// --- Steps over the fields both driving classes have ----------------------

// The audio source that SoundSus carries; a missing one is reported like any missing reference.
inline AudioSource& soundOf(const Ref<SceneObject>& holder) {
    return *Ref<AudioSource>(holder->getComponent<AudioSource>());
}

template <class Car>
void describeDriveFields(ClassBuilder<Car>& c) {
    c.field("keyControllerScript", &Car::keyControllerScript)
        .field("rg", &Car::rg)
        .field("WColForward", &Car::WColForward)
        .field("WColBack", &Car::WColBack)
        .field("wheelsF", &Car::wheelsF)
        .field("wheelsB", &Car::wheelsB)
        .field("wheelOffset", &Car::wheelOffset)
        .field("wheelRadius", &Car::wheelRadius)
        .field("maxSteer", &Car::maxSteer)
        .field("maxAccel", &Car::maxAccel)
        .field("maxBrake", &Car::maxBrake)
        .field("braking_on_the_go", &Car::braking_on_the_go)
        .field("COM", &Car::COM)
        .field("minPitch", &Car::minPitch)
        .field("maxPitch", &Car::maxPitch)
        .field("audioSourceCar", &Car::audioSourceCar);
}

template <class Car>
void describeHornFields(ClassBuilder<Car>& c) {
    c.field("SoundSus", &Car::SoundSus).field("horn", &Car::horn).field("keyHorn_Bool", &Car::keyHorn_Bool);
}

template <class Wheel>
Wheel wheelRecord(const Ref<Transform>& mesh, const Ref<WheelCollider>& collider) {
    return Wheel{mesh, collider, mesh->localPosition(), 0.0f};
}

// Engine pitch, centre of mass, and one record per collider: front wheels first, then rear.
template <class Car, class Wheel>
void setUpWheels(Car& car, std::vector<Wheel>& wheels, float startPitch) {
    car.audioSourceCar->setPitch(startPitch);
    car.rg->setCenterOfMass(car.COM->localPosition());
    const std::size_t frontCount = car.WColForward.size();
    wheels.assign(frontCount + car.WColBack.size(), Wheel{});
    // at(): a scene with fewer meshes than colliders is reported, not read past the end.
    for (std::size_t i = 0; i < frontCount; ++i) wheels[i] = car.SetupWheels(car.wheelsF.at(i), car.WColForward[i]);
    for (std::size_t i = 0; i < car.WColBack.size(); ++i)
        wheels[frontCount + i] = car.SetupWheels(car.wheelsB.at(i), car.WColBack[i]);
}

inline void releaseAndDrive(WheelCollider& wheel, float motorTorque) {
    wheel.setBrakeTorque(0.0f);
    wheel.setMotorTorque(motorTorque);
}

// Front steering, rear throttle with the coasting brake at exactly 0, then the hand brake.
template <class Car>
void steerAndDrive(const Car& car, float accel, float steer) {
    for (const auto& wheel : car.WColForward) wheel->setSteerAngle(car.maxSteer * steer);

    // Exactly 0, not nearly: the smallest throttle releases the coasting brake.
    if (accel == 0.0f) {
        for (const auto& wheel : car.WColBack) wheel->setBrakeTorque(car.braking_on_the_go);
    } else {
        for (const auto& wheel : car.WColBack) releaseAndDrive(*wheel, car.maxAccel * accel);
    }

    const KeyController& keys = *car.keyControllerScript;
    if (car.input().held(keys.handBrake)) {
        for (const auto& wheel : car.WColBack) wheel->setBrakeTorque(car.maxBrake);
    } else if (car.input().released(keys.handBrake)) {
        // Letting go drives off at once, even without throttle.
        for (const auto& wheel : car.WColBack) releaseAndDrive(*wheel, car.maxAccel * accel);
    }
}

// The physics step: the axes drive the wheels, then the meshes follow them.
template <class Car>
void driveFromAxes(Car& car) {
    car.CarMove(car.input().axis("Vertical"), car.input().axis("Horizontal"));
    car.UpdateWheels();
}

template <class Car>
void reportSpeed(const Car& car) {
    UISpeedTractor::ShowSpeed(length(car.rg->velocity()), kReportedSpeedMin, kReportedSpeedMax);
}

// Each mesh follows its collider: height from the ground contact, spin from the
// collider's rpm over one physics step, steer from its steer angle.
template <class Car, class Wheel>
void followColliders(const Car& car, std::vector<Wheel>& wheels) {
    const float stepSeconds = car.time().fixedDeltaTime();
    const Vec3 vehicleUp = car.transform().up();
    for (Wheel& wheel : wheels) {
        Transform& mesh = *wheel.wheelTransform;
        const WheelCollider& collider = *wheel.col;
        Vec3 local = mesh.localPosition();
        WheelHit hit;
        local.y = collider.getGroundHit(hit)
                      ? groundedMeshHeight(local.y, mesh.position(), hit.point, vehicleUp, car.wheelRadius)
                      : airborneMeshHeight(wheel.wheelStartPos.y, car.wheelOffset);
        mesh.setLocalPosition(local);
        wheel.rotation = advanceSpin(wheel.rotation, collider.rpm(), stepSeconds);
        mesh.setLocalRotation(wheelMeshRotation(wheel.rotation, collider.steerAngle()));
    }
    reportSpeed(car);
}

template <class Car>
void approachEnginePitch(const Car& car, float appliedThrottle) {
    AudioSource& engine = *car.audioSourceCar;
    engine.setPitch(enginePitch(engine.pitch(), appliedThrottle, car.minPitch, car.maxPitch, car.time().deltaTime()));
}

// The frame work both vehicles do: engine pitch, speed report, horn.
template <class Car>
void engineSpeedAndHorn(Car& car) {
    car.SoundCar();
    reportSpeed(car);
    if (car.input().pressed(car.keyControllerScript->beepSound) && car.keyHorn_Bool)
        soundOf(car.SoundSus).playOneShot(car.horn, 1.0f);
}

}  // namespace outrigger::wheeled_drive
