#pragma once
// What the truck's and the crane carrier's driving components share: rear-wheel
// drive with front-wheel steering on wheel colliders, wheel meshes that follow
// them, the engine pitch, the horn and the speed report. Each vehicle's class
// derives from it, lists these fields in its own scene order and adds its own
// differences.
#include <vector>

#include "controls/key_controller.hpp"
#include "shared/audio/audio_clip.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/core/transform.hpp"
#include "shared/math.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/physics/wheel_collider.hpp"

namespace outrigger {

class WheeledCarController : public Component {
public:
    // One wheel mesh and the collider it follows.
    struct WheelData {
        Ref<Transform> wheelTransform;
        Ref<WheelCollider> col;
        Vec3 wheelStartPos{};   // the mesh's local position when the records were built
        float rotation = 0.0f;  // accumulated spin, degrees, in [0, 360)
    };

    // Fields in their scene order; the run-time state among them is private.
    Ref<KeyController> keyControllerScript;
    Ref<Rigidbody> rg;
    std::vector<Ref<WheelCollider>> WColForward;  // steered, never driven or braked
    std::vector<Ref<WheelCollider>> WColBack;     // driven and braked, never steered
    std::vector<Ref<Transform>> wheelsF;          // entry i follows WColForward[i]
    std::vector<Ref<Transform>> wheelsB;          // entry i follows WColBack[i]
    float wheelOffset = 0.1f;                     // metres a mesh hangs below its rest height in the air
    float wheelRadius = 0.13f;                    // metres from a mesh's centre down to its contact point
    float maxSteer = 30.0f;                       // degrees at full "Horizontal"
    float maxAccel = 25.0f;                       // rear motor torque at full "Vertical"
    float maxBrake = 50.0f;                       // rear brake torque while the hand brake is held
    float braking_on_the_go = 980.0f;             // rear brake torque while "Vertical" is exactly 0
    Ref<Transform> COM;                           // its local position becomes the body's centre of mass

private:
    std::vector<WheelData> wheels;  // front wheels first, then rear
    float startPitch = 1.0f;

public:
    float minPitch = 0.0f;            // approached while the throttle is 0; the crane's working mode rewrites it
    float maxPitch = 0.0f;            // approached while it is not
    Ref<AudioSource> audioSourceCar;  // the crane's own motions move the carrier's pitch too

private:
    float starSCar = 0.0f;  // the "Vertical" value the last physics step applied

public:
    // In the truck's scene order its lift fields come before these.
    Ref<SceneObject> SoundSus;  // its audio source plays the horn (and the truck's suspension)
    AudioClip horn;
    bool keyHorn_Bool = false;  // the horn sounds only while the engine runs

    WheelData SetupWheels(Ref<Transform> wheel, Ref<WheelCollider> col);
    void CarMove(float accel, float steer);
    void UpdateWheels();
    void SoundCar();

    // Read-only views of the run-time state.
    const std::vector<WheelData>& wheelRecords() const { return wheels; }
    float appliedThrottle() const { return starSCar; }

protected:
    // The scene fields from keyControllerScript to audioSourceCar.
    template <class Car>
    static void describeDriveFields(ClassBuilder<Car>& c);
    // SoundSus, horn, keyHorn_Bool.
    template <class Car>
    static void describeHornFields(ClassBuilder<Car>& c);
    // The operations scenes may bind: UpdateWheels, SoundCar.
    template <class Car>
    static void describeDriveOperations(ClassBuilder<Car>& c);

    // Start: engine pitch, centre of mass, one record per collider.
    void onStarted() override;
    // Frame: engine pitch, speed report, horn.
    void update() override;
    // Physics step: the axes drive the wheels, then the meshes follow them.
    void fixedUpdate() override;

    // The audio source that SoundSus carries.
    AudioSource& soundSusSource() const;

private:
    void reportSpeed() const;
};

template <class Car>
void WheeledCarController::describeDriveFields(ClassBuilder<Car>& c) {
    c.field("keyControllerScript", &WheeledCarController::keyControllerScript)
        .field("rg", &WheeledCarController::rg)
        .field("WColForward", &WheeledCarController::WColForward)
        .field("WColBack", &WheeledCarController::WColBack)
        .field("wheelsF", &WheeledCarController::wheelsF)
        .field("wheelsB", &WheeledCarController::wheelsB)
        .field("wheelOffset", &WheeledCarController::wheelOffset)
        .field("wheelRadius", &WheeledCarController::wheelRadius)
        .field("maxSteer", &WheeledCarController::maxSteer)
        .field("maxAccel", &WheeledCarController::maxAccel)
        .field("maxBrake", &WheeledCarController::maxBrake)
        .field("braking_on_the_go", &WheeledCarController::braking_on_the_go)
        .field("COM", &WheeledCarController::COM)
        .field("minPitch", &WheeledCarController::minPitch)
        .field("maxPitch", &WheeledCarController::maxPitch)
        .field("audioSourceCar", &WheeledCarController::audioSourceCar);
}

template <class Car>
void WheeledCarController::describeHornFields(ClassBuilder<Car>& c) {
    c.field("SoundSus", &WheeledCarController::SoundSus)
        .field("horn", &WheeledCarController::horn)
        .field("keyHorn_Bool", &WheeledCarController::keyHorn_Bool);
}

template <class Car>
void WheeledCarController::describeDriveOperations(ClassBuilder<Car>& c) {
    c.operation("UpdateWheels", &WheeledCarController::UpdateWheels)
        .operation("SoundCar", &WheeledCarController::SoundCar);
}

}  // namespace outrigger
