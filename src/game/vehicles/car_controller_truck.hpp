#pragma once
// The truck's driving component: the shared wheeled drive, plus a suspension
// lift that moves the wheel colliders' attachment points.
#include "shared/audio/audio_clip.hpp"
#include "shared/core/reflect.hpp"
#include "vehicles/wheeled_car_controller.hpp"

namespace outrigger {

class CarControllerTruck : public WheeledCarController {
public:
    // After the shared drive fields, in their scene order; the run-time state among them is private.
    float maxWheelCol = 0.0f;    // highest local centre height: body fully lowered
    float minWheelCol = 0.0f;    // lowest local centre height: body fully raised
    float speedWheelCol = 0.0f;  // metres per second while a lift key is held

private:
    float maxminWheel = 0.0f;    // centre height measured by the last lift step
    bool min_Bool = true;        // false once raising has reached minWheelCol
    bool max_Bool = true;        // false once lowering has reached maxWheelCol
    bool liftTruck_Bool = true;  // direction of the next lift step: true raises

public:
    AudioClip suspension;
    AudioClip suspensionStop;
    // Then the shared horn fields, and last:
    bool storUpTruck = true;  // the lift works only while true

    void LiftTruck();
    void CheckLiftTruck();

    // Read-only views of the run-time state.
    float measuredLiftHeight() const { return maxminWheel; }
    bool raisingOpen() const { return min_Bool; }
    bool loweringOpen() const { return max_Bool; }
    bool liftRaises() const { return liftTruck_Bool; }

    static void describe(ClassBuilder<CarControllerTruck>& c);

protected:
    void update() override;

private:
    void runLift();
    void playLiftSounds();
};

}  // namespace outrigger
