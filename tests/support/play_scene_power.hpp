#pragma once
// Puts one vehicle of the loaded play scene in the driver's hands the way the
// player does: the level's first frame starts the carrier's engine (the power
// hub's start), and for the truck the carrier is stopped and the truck started
// through the hub's two start operations.
#include <gtest/gtest.h>

#include <string>

#include "app/game_host.hpp"
#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger::testing {

inline ONOFFTruckCrane& startEngineOf(World& world, const std::string& vehicle, float frameSeconds) {
    SceneObject* holder = world.findPath("PowerHub");
    if (!holder || !holder->getComponent<ONOFFTruckCrane>()) throw std::runtime_error("the scene has no PowerHub");
    ONOFFTruckCrane& hub = *holder->getComponent<ONOFFTruckCrane>();
    world.runFrame(frameSeconds);
    if (vehicle == "Truck") {
        hub.StartCrane();
        hub.StartTruck();
    }
    EXPECT_EQ(hub.truckRunning(), vehicle == "Truck");
    EXPECT_EQ(hub.craneRunning(), vehicle == "Crane");
    return hub;
}

}  // namespace outrigger::testing
