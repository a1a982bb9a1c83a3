#pragma once
// The truck's trailer: couples to the truck's fifth wheel through a
// configurable joint while the coupling points are close and the truck's
// engine runs, raises its stand legs while coupled, and puts its wheel meshes
// where its wheel colliders' rays meet the ground.
#include <vector>

#include "controls/key_controller.hpp"
#include "shared/audio/audio_clip.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/core/transform.hpp"
#include "shared/math.hpp"
#include "shared/physics/joints.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/physics/wheel_collider.hpp"
#include "shared/ui/ui_image.hpp"

namespace outrigger {

class ONOFFTruckCrane;

class Trailer : public Component {
public:
    // Closer than this (metres, strictly) the coupling points can be joined.
    static constexpr float kCouplingDistance = 0.1f;
    // Motor torque on the grounded wheels while coupled: just enough to keep them off their bearings' drag.
    static constexpr float kCoupledMotorTorque = 0.01f;
    // Degrees a wheel mesh turns per second for each revolution per minute of its collider.
    static constexpr float kSpinDegreesPerRpmSecond = 4.0f;

    // Fields in their scene order.
    Ref<KeyController> keyControllerScript;
    Ref<ONOFFTruckCrane> oNOFFTruckCraneScript;  // its startTruck_Bool is false while the truck's engine runs
    std::vector<Ref<Transform>> wTransform;      // entry i follows wCol[i]
    std::vector<Ref<WheelCollider>> wCol;
    Ref<Transform> centerOfMass;  // its local position, scaled by the trailer's, becomes the body's centre of mass
    float motorTrailer = 0.0f;
    std::vector<float> rotValue;  // accumulated spin of each wheel mesh, degrees, not wrapped
    Ref<UiImage> iconPoint;       // the coupling hint
    Ref<SceneObject> pointTruck;
    Ref<SceneObject> pointTrailer;
    float dist = 0.0f;                 // last measured distance between the coupling points
    bool onKey = false;                // coupling is possible this frame
    bool key_joinTrailer_Bool = true;  // true while uncoupled
    Ref<Rigidbody> truck;
    Ref<ConfigurableJoint> trailerJoint;
    Ref<SceneObject> standTrailer;
    Vec3 standTrailer_UP{};    // the legs' local position while coupled
    Vec3 standTrailer_DOWN{};  // and while uncoupled
    Ref<AudioSource> soundTrailer;
    AudioClip soundTrailer_Clip;

    void WheelTrailer();
    void JointTrailerTruckON();
    void JointTrailerTruckOFF();

    static void describe(ClassBuilder<Trailer>& c);

protected:
    void onStarted() override;
    void update() override;
    void fixedUpdate() override;

private:
    bool truckRunning() const;
    void playCouplingSound();
};

}  // namespace outrigger
