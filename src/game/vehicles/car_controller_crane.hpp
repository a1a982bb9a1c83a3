#pragma once
// The crane carrier's driving component: the truck's drive, wheel meshes,
// engine pitch and horn, without the suspension lift, and with a switch that
// blocks the driving while the crane is operated.
#include <vector>

#include "controls/key_controller.hpp"
#include "shared/audio/audio_clip.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/math.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/core/transform.hpp"
#include "shared/physics/wheel_collider.hpp"

namespace outrigger {

class CarControllerCrane : public Component {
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
    float wheelOffset = 0.1f;   // metres a mesh hangs below its rest height in the air
    float wheelRadius = 0.13f;  // metres from a mesh's centre down to its contact point
    float maxSteer = 30.0f;     // degrees at full "Horizontal"
    float maxAccel = 25.0f;     // rear motor torque at full "Vertical"
    float maxBrake = 50.0f;     // rear brake torque while the hand brake is held
    float braking_on_the_go = 980.0f;  // rear brake torque while "Vertical" is exactly 0
    Ref<Transform> COM;         // its local position becomes the body's centre of mass

private:
    std::vector<WheelData> wheels;  // front wheels first, then rear
    float startPitch = 1.0f;

public:
    float minPitch = 0.0f;  // approached while the throttle is 0; the crane's working mode rewrites it
    float maxPitch = 0.0f;  // approached while it is not
    Ref<AudioSource> audioSourceCar;  // the crane's own motions move its pitch too

private:
    float starSCar = 0.0f;  // the "Vertical" value the last physics step applied

public:
    Ref<SceneObject> SoundSus;  // its audio source plays the horn
    AudioClip horn;
    bool keyHorn_Bool = false;       // the horn sounds only while the engine runs
    bool blockCarController = true;  // false while the crane is operated: no driving

    WheelData SetupWheels(Ref<Transform> wheel, Ref<WheelCollider> col);
    void CarMove(float accel, float steer);
    void UpdateWheels();
    void SoundCar();

    // Read-only views of the run-time state.
    const std::vector<WheelData>& wheelRecords() const { return wheels; }
    float appliedThrottle() const { return starSCar; }

    static void describe(ClassBuilder<CarControllerCrane>& c);

protected:
    void onStarted() override;
    void update() override;
    void fixedUpdate() override;
};

}  // namespace outrigger
