#pragma once
// The cabin camera's rig: the orbit of the play camera, without scroll, around
// a pivot at the driver's eye, so that a short radius looks out through the
// windscreen. It turns whether or not its camera renders.
#include "controls/key_controller.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/transform.hpp"
#include "shared/math.hpp"

namespace outrigger {

class CamCabine : public Component {
public:
    static constexpr float kYawSpeed = 250.0f;
    static constexpr float kPitchSpeed = 120.0f;
    static constexpr float kPitchMin = -30.0f;
    static constexpr float kPitchMax = 85.0f;
    static constexpr float kAxisStep = 0.02f;

    Ref<KeyController> keyControllerScript;
    Ref<Transform> cabina;  // pivot in the cabin

private:
    float x = 0.0f;  // yaw, degrees; never wrapped
    float y = 0.0f;  // pitch, degrees; kept in [yMinLi, yMaxLi]
    float xSpeed = kYawSpeed;
    float ySpeed = kPitchSpeed;
    float yMinLi = kPitchMin;
    float yMaxLi = kPitchMax;

public:
    float distance = 6.0f;  // radius around cabina; fixed at run time

    // The same rule as the orbit rig's, kept with this class.
    static float ClampAngle(float angle, float min, float max);

    float yaw() const { return x; }
    float pitch() const { return y; }
    float yawSpeed() const { return xSpeed; }
    float pitchSpeed() const { return ySpeed; }
    float pitchMin() const { return yMinLi; }
    float pitchMax() const { return yMaxLi; }

    static void describe(ClassBuilder<CamCabine>& c);

protected:
    void lateUpdate() override;
};

}  // namespace outrigger
