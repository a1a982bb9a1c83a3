#pragma once
// The play camera's rig: keeps its camera on a sphere around the truck's pivot
// or the crane carrier's, whichever the power hub last selected, turned by the
// pointer axes and sized by the scroll axis. Holding the cameraOnMouse binding
// freezes it and frees the cursor.
#include "controls/key_controller.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/transform.hpp"
#include "shared/math.hpp"

namespace outrigger {

class CameraOrbitCar : public Component {
public:
    // Sensitivities while turning; the freeze control sets them to 0.
    static constexpr float kYawSpeed = 250.0f;
    static constexpr float kPitchSpeed = 120.0f;
    static constexpr float kPitchMin = -30.0f;
    static constexpr float kPitchMax = 85.0f;
    // Degrees per unit of axis and sensitivity, per frame whatever the frame rate.
    static constexpr float kAxisStep = 0.02f;

    Ref<KeyController> keyControllerScript;
    Ref<Transform> truckCam;  // pivot while following the truck
    Ref<Transform> craneCam;  // pivot while following the crane carrier
    float distance = 20.0f;   // orbit radius; the scroll axis changes it, with no bounds

private:
    float x = 0.0f;  // yaw, degrees; never wrapped
    float y = 0.0f;  // pitch, degrees; kept in [yMinLi, yMaxLi]
    float xSpeed = kYawSpeed;
    float ySpeed = kPitchSpeed;
    float yMinLi = kPitchMin;
    float yMaxLi = kPitchMax;

public:
    bool cameraCraneTruck = false;  // written by the power hub: true orbits truckCam, false craneCam
    float Xpos = 0.0f;              // sideways offset in the rig's frame, around craneCam only
    float YPos = 0.0f;              // upward offset in the rig's frame, around craneCam only
    float Xrot = 0.0f;              // initial yaw
    float YRot = 0.0f;              // initial pitch

    // Steps 1 and 2 with -360 and +360 taken once at most, then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    // Read-only views of the run-time state.
    float yaw() const { return x; }
    float pitch() const { return y; }
    float yawSpeed() const { return xSpeed; }
    float pitchSpeed() const { return ySpeed; }
    float pitchMin() const { return yMinLi; }
    float pitchMax() const { return yMaxLi; }

    static void describe(ClassBuilder<CameraOrbitCar>& c);

protected:
    void onStarted() override;
    void lateUpdate() override;
};

}  // namespace outrigger
