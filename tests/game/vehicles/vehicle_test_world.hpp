#pragma once
// A world with every game class registered and a four-wheeled vehicle built in
// code: a box body, four wheel colliders, four wheel meshes, a centre-of-mass
// marker, an engine sound on the body and a SoundSus object with its own
// source, driven by a CarControllerTruck or a CarControllerCrane.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/controls/control_test_world.hpp"
#include "controls/key_controller.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/physics/wheel_collider.hpp"
#include "vehicles/car_controller_crane.hpp"
#include "vehicles/car_controller_truck.hpp"

namespace outrigger::testing {

inline constexpr KeyCode kHornKey = KeyCode::H;
inline constexpr KeyCode kHandBrakeKey = KeyCode::Space;
inline constexpr KeyCode kLiftUpKey = KeyCode::U;
inline constexpr KeyCode kLiftDownKey = KeyCode::J;
// A frame of this length runs exactly one physics step.
inline constexpr float kStepFrame = 0.02f;

template <class Car>
std::string vehicleName() {
    return std::is_same_v<Car, CarControllerTruck> ? "Truck" : "Crane";
}

template <class Car>
class VehicleTest : public ::testing::Test {
public:
    VehicleTest() {
        keys = &world->createObject("Bindings").addComponent<KeyController>();
        keys->beepSound = kHornKey;
        keys->handBrake = kHandBrakeKey;
        keys->uPTruckLift = kLiftUpKey;
        keys->downTruckLift = kLiftDownKey;
    }

    // Builds the vehicle with its body kinematic (held still, here in the air) or dynamic.
    void build(Vec3 position, bool kinematic) {
        root = &world->createObject(vehicleName<Car>());
        root->transform().setPosition(position);
        root->addComponent<BoxCollider>().size = {1.6f, 0.5f, 2.5f};
        body = &root->addComponent<Rigidbody>();
        body->mass = 1000.0f;
        body->isKinematic = kinematic;
        engineSound = &root->addComponent<AudioSource>();
        engineSound->setPlayOnAwake(false);
        engineSound->setClip(AudioClip("engine"));
        engineSound->setLoop(true);
        engineSound->setPitch(0.3f);  // start sets it to 1

        com = &child("COM", {0.0f, 0.1f, 0.3f});
        const std::pair<const char*, Vec3> corners[] = {
            {"FL", {-0.8f, -0.2f, 1.0f}}, {"FR", {0.8f, -0.2f, 1.0f}},
            {"BL", {-0.8f, -0.2f, -1.0f}}, {"BR", {0.8f, -0.2f, -1.0f}}};
        for (const auto& [corner, at] : corners) {
            SceneObject& wheelObject = child(corner, at);
            WheelCollider& wheel = wheelObject.addComponent<WheelCollider>();
            wheel.radius = 0.4f;
            wheel.suspensionDistance = 0.3f;
            wheel.spring = 30000.0f;
            wheel.damper = 3000.0f;
            colliders.push_back(&wheel);
            meshes.push_back(&child(std::string("Wheel") + corner, at + Vec3{0.0f, -0.15f, 0.0f}).transform());
        }
        SceneObject& soundHolder = child("SoundSus", {});
        sounds = &soundHolder.addComponent<AudioSource>();
        sounds->setPlayOnAwake(false);

        car = &root->addComponent<Car>();
        car->keyControllerScript = keys;
        car->rg = body;
        car->WColForward = {colliders[0], colliders[1]};
        car->WColBack = {colliders[2], colliders[3]};
        car->wheelsF = {meshes[0], meshes[1]};
        car->wheelsB = {meshes[2], meshes[3]};
        car->wheelRadius = 0.4f;
        car->COM = &com->transform();
        car->minPitch = 0.5f;
        car->maxPitch = 2.0f;
        car->audioSourceCar = engineSound;
        car->SoundSus = &soundHolder;
        car->horn = AudioClip("horn");
        car->keyHorn_Bool = true;
    }

    // A static box whose top face is at y = 0.
    void ground() {
        SceneObject& made = world->createObject("Ground");
        made.transform().setPosition({0.0f, -0.5f, 0.0f});
        made.addComponent<BoxCollider>().size = {200.0f, 1.0f, 200.0f};
    }

    void frame(float seconds = kStepFrame) { world->runFrame(seconds); }
    void frames(int count, float seconds = kStepFrame) {
        for (int i = 0; i < count; ++i) frame(seconds);
    }
    // One frame with one physics step at these axis values.
    void step(float accel, float steer = 0.0f) {
        world->inputSystem().setAxis("Vertical", accel);
        world->inputSystem().setAxis("Horizontal", steer);
        frame();
    }
    void keyDown(KeyCode code) { world->inputSystem().keyDown(code); }
    void keyUp(KeyCode code) { world->inputSystem().keyUp(code); }

    WheelCollider& front(std::size_t i) { return *colliders[i]; }
    WheelCollider& rear(std::size_t i) { return *colliders[2 + i]; }

    ControlTestWorld game;  // every game class on headless services
    World* world = &game.world;
    HeadlessAudio& audio = game.audio;
    std::shared_ptr<CaptureLogSink>& capture = game.capture;
    KeyController* keys = nullptr;

    SceneObject* root = nullptr;
    Rigidbody* body = nullptr;
    AudioSource* engineSound = nullptr;
    AudioSource* sounds = nullptr;
    SceneObject* com = nullptr;
    std::vector<WheelCollider*> colliders;  // front left, front right, back left, back right
    std::vector<Transform*> meshes;         // in the same order
    Car* car = nullptr;

private:
    SceneObject& child(const std::string& name, Vec3 local) {
        SceneObject& made = world->createObject(name, root);
        made.transform().setLocalPosition(local);
        return made;
    }
};

using DrivingClasses = ::testing::Types<CarControllerTruck, CarControllerCrane>;

struct DrivingClassNames {
    template <class Car>
    static std::string GetName(int) {
        return vehicleName<Car>();
    }
};

}  // namespace outrigger::testing
