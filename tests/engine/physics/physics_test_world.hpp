#pragma once
// A world on headless services with the physics components registered, and
// small builders for bodies, colliders and wheeled boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_host.hpp"
#include "engine/physics/physics_classes.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/physics/wheel_collider.hpp"

namespace outrigger::testing {

// Notes the trigger hooks it gets as "enter Other" / "exit Other".
class TriggerListener : public Component {
public:
    std::vector<std::string> heard;

protected:
    void onTriggerEnter(SceneObject& other) override { heard.push_back("enter " + other.name()); }
    void onTriggerExit(SceneObject& other) override { heard.push_back("exit " + other.name()); }
};

class PhysicsTest : public ::testing::Test {
public:
    // The physics components and the listener; warnings and errors caught.
    HostOptions hostOptions() {
        HostOptions options;
        options.classes = registerPhysicsClasses;
        options.extraClasses = [](ClassRegistry& classes) { classes.add<TriggerListener>("TriggerListener"); };
        options.logSinks = {capture};
        return options;
    }

    SceneObject& object(const std::string& name, Vec3 position = {}, SceneObject* parent = nullptr) {
        SceneObject& made = world->createObject(name, parent);
        if (parent)
            made.transform().setLocalPosition(position);
        else
            made.transform().setPosition(position);
        return made;
    }

    // A static box whose top face is at y = 0.
    SceneObject& ground(Vec3 size = {200, 1, 200}) {
        SceneObject& made = object("Ground", {0, -size.y * 0.5f, 0});
        made.addComponent<BoxCollider>().size = size;
        return made;
    }

    Rigidbody& box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, float mass = 1.0f) {
        SceneObject& made = object(name, position);
        made.addComponent<BoxCollider>().size = size;
        Rigidbody& body = made.addComponent<Rigidbody>();
        body.mass = mass;
        return body;
    }

    // A box body of the given mass on four wheels, 2.5 m long and 1.6 m wide.
    struct Cart {
        Rigidbody* body;
        std::vector<WheelCollider*> wheels;  // front left, front right, back left, back right
    };
    Cart cart(Vec3 position, float mass = 1000.0f) {
        SceneObject& made = object("Cart", position);
        made.addComponent<BoxCollider>().size = {1.6f, 0.5f, 2.5f};
        Cart result{&made.addComponent<Rigidbody>(), {}};
        result.body->mass = mass;
        const std::pair<const char*, Vec3> corners[] = {
            {"FL", {-0.8f, -0.2f, 1.0f}}, {"FR", {0.8f, -0.2f, 1.0f}},
            {"BL", {-0.8f, -0.2f, -1.0f}}, {"BR", {0.8f, -0.2f, -1.0f}}};
        for (const auto& [name, at] : corners) {
            SceneObject& wheelObject = object(name, at, &made);
            WheelCollider& wheel = wheelObject.addComponent<WheelCollider>();
            wheel.radius = 0.4f;
            wheel.suspensionDistance = 0.3f;
            wheel.spring = 30000.0f;
            wheel.damper = 3000.0f;
            result.wheels.push_back(&wheel);
        }
        return result;
    }

    void frames(int count, float seconds = 0.02f) {
        for (int i = 0; i < count; ++i) world->runFrame(seconds);
    }

    PhysicsWorld& physics() { return host.physics(); }

    std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
    GameHost host{hostOptions()};
    World* world = &host.world();
};

}  // namespace outrigger::testing
