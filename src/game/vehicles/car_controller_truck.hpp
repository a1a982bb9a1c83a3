#pragma once
// The truck's driving component: rear-wheel drive with front-wheel steering on
// wheel colliders, wheel meshes that follow them, engine pitch, horn, and a
// suspension lift that moves the wheel colliders' attachment points.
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

class CarControllerTruck : public Component {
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
    float minPitch = 0.0f;  // approached while the throttle is 0
    float maxPitch = 0.0f;  // approached while it is not
    Ref<AudioSource> audioSourceCar;

private:
    float starSCar = 0.0f;  // the "Vertical" value the last physics step applied

public:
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
    Ref<SceneObject> SoundSus;  // its audio source plays the horn and the suspension
    AudioClip horn;
    bool keyHorn_Bool = false;  // the horn sounds only while the engine runs
    bool storUpTruck = true;    // the lift works only while true

    WheelData SetupWheels(Ref<Transform> wheel, Ref<WheelCollider> col);
    void CarMove(float accel, float steer);
    void UpdateWheels();
    void SoundCar();
    void LiftTruck();
    void CheckLiftTruck();

    // Read-only views of the run-time state.
    const std::vector<WheelData>& wheelRecords() const { return wheels; }
    float appliedThrottle() const { return starSCar; }
    float measuredLiftHeight() const { return maxminWheel; }
    bool raisingOpen() const { return min_Bool; }
    bool loweringOpen() const { return max_Bool; }
    bool liftRaises() const { return liftTruck_Bool; }

    static void describe(ClassBuilder<CarControllerTruck>& c);

protected:
    void onStarted() override;
    void update() override;
    void fixedUpdate() override;

private:
    void runLift();
    void playLiftSounds();
};

}  // namespace outrigger
