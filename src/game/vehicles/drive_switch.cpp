/*
 * Hands the driving along a list of vehicles and moves a camera after the driven one. The drivers'
 * enabled flags are the real state: drivenIndex reads them afresh, and current only serves when
 * none is enabled. A key press or an outside call reaches SwitchVehicle, which picks the next
 * index and has drive enable that driver and disable the rest.
 */
#include "vehicles/drive_switch.hpp"

#include <algorithm>
#include <cstddef>

#include "shared/audio/audio_source.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

namespace {
// The engine sound and the horn go with the driving, as they will with the engine.
void handOver(WheeledCarController& car, bool driving) {
    car.keyHorn_Bool = driving;
    if (AudioSource* engine = car.audioSourceCar.get()) {
        if (driving && !engine->isPlaying()) engine->play();
        if (!driving) engine->stop();
    }
}
}  // namespace

void DriveSwitch::describe(ClassBuilder<DriveSwitch>& c) {
    c.field("drivers", &DriveSwitch::drivers)
        .field("switchKey", &DriveSwitch::switchKey)
        .field("followCamera", &DriveSwitch::followCamera)
        .field("cameraOffset", &DriveSwitch::cameraOffset)
        .field("followRate", &DriveSwitch::followRate)
        .field("current", &DriveSwitch::current);
    c.operation("SwitchVehicle", &DriveSwitch::SwitchVehicle);
}

void DriveSwitch::onStarted() {
    // The scene (or a script) decides who drives first; this only takes note.
    if (const int driving = drivenIndex(); driving >= 0) current = driving;
    // Places the camera at its goal at once; lateUpdate would otherwise glide there from the
    // scene's position.
    if (const Transform* vehicle = followed(); vehicle && followCamera) {
        followCamera->setPosition(behind(*vehicle));
        followCamera->setRotation(lookRotation(vehicle->position() + Vec3{0, 2, 0} - followCamera->position()));
    }
}

int DriveSwitch::drivenIndex() const {
    for (std::size_t i = 0; i < drivers.size(); ++i)
        if (drivers[i] && drivers[i]->enabled()) return static_cast<int>(i);
    return -1;
}

const Transform* DriveSwitch::followed() const {
    const int driving = drivenIndex();
    const std::size_t index = static_cast<std::size_t>(driving >= 0 ? driving : current);
    // The unsigned cast turns a negative current into a huge index, which the range check rejects.
    if (index >= drivers.size() || !drivers[index]) return nullptr;
    return &drivers[index]->transform();
}

// Behind the vehicle by its heading alone, so that the view does not roll with it.
Vec3 DriveSwitch::behind(const Transform& vehicle) const {
    const Vec3 forward = vehicle.forward();
    const Quat heading = lookRotation(Vec3{forward.x, 0.0f, forward.z});
    return vehicle.position() + heading * cameraOffset;
}

void DriveSwitch::SwitchVehicle() {
    if (drivers.empty()) return;
    const int driving = drivenIndex();
    // Wraps round: with three drivers, index 2 gives (2 + 1) % 3 = 0.
    drive((static_cast<std::size_t>(driving >= 0 ? driving : current) + 1) % drivers.size());
}

void DriveSwitch::drive(std::size_t index) {
    current = static_cast<std::int32_t>(index);
    // Walks the whole list, not just the old driver, so several enabled at once are reduced to
    // one.
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        WheeledCarController* driver = drivers[i].get();
        if (!driver) continue;
        const bool driving = i == index;
        driver->setEnabled(driving);
        handOver(*driver, driving);
    }
    log().info("driving " + drivers[index]->sceneObject().name());
}

void DriveSwitch::update() {
    if (input().pressed(switchKey)) SwitchVehicle();
}

void DriveSwitch::lateUpdate() {
    const Transform* vehicle = followed();
    if (!followCamera || !vehicle) return;
    // At 2.5 per second a 0.02 s frame closes 0.05 of the gap; the clamp keeps a frame longer than
    // 0.4 s from overshooting.
    const float share = std::clamp(followRate * time().deltaTime(), 0.0f, 1.0f);
    followCamera->setPosition(lerp(followCamera->position(), behind(*vehicle), share));
    followCamera->setRotation(lookRotation(vehicle->position() + Vec3{0, 2, 0} - followCamera->position()));
}

}  // namespace outrigger
