#pragma once
// Stands in for the power and driving-mode hub until it exists: one key (or
// an on-screen button calling SwitchVehicle) hands the driving from one
// vehicle to the next, with its engine sound and horn, and the main camera
// follows the vehicle being driven from behind and above.
#include <cstdint>
#include <vector>

#include "shared/input/key_code.hpp"
#include "shared/math.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/transform.hpp"
#include "vehicles/wheeled_car_controller.hpp"

namespace outrigger {

class DriveSwitch : public Component {
public:
    std::vector<Ref<WheeledCarController>> drivers;  // one driving component per vehicle
    KeyCode switchKey = KeyCode::F9;
    Ref<Transform> followCamera;              // empty: the camera stays where it is
    Vec3 cameraOffset{0.0f, 6.0f, -15.0f};    // in the driven vehicle's frame
    float followRate = 2.5f;                  // share of the gap closed per second
    std::int32_t current = 0;

    void SwitchVehicle();
    static void describe(ClassBuilder<DriveSwitch>& c);

protected:
    void onStarted() override;
    void update() override;
    void lateUpdate() override;

private:
    void drive(std::size_t index);
    int drivenIndex() const;                 // the first enabled driver, or -1
    const Transform* followed() const;
    Vec3 behind(const Transform& vehicle) const;
};

}  // namespace outrigger
