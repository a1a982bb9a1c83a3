#pragma once
// Pushes the body on its own object every physics step: world-frame and
// body-frame forces at the centre of mass, and world-frame and body-frame
// torques. Field writes take effect at the next step; a kinematic body is not
// pushed.
#include <memory>

#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class ConstantForceState;

class ConstantForce : public Component {
public:
    Vec3 force{};           // newtons, world axes
    Vec3 relativeForce{};   // newtons, the body's axes
    Vec3 torque{};          // newton metres, world axes
    Vec3 relativeTorque{};  // newton metres, the body's axes

    ConstantForce();
    ~ConstantForce() override;

    void setForce(Vec3 value) { force = value; }
    void setRelativeForce(Vec3 value) { relativeForce = value; }
    void setTorque(Vec3 value) { torque = value; }
    void setRelativeTorque(Vec3 value) { relativeTorque = value; }

    static void describe(ClassBuilder<ConstantForce>& c);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    std::unique_ptr<ConstantForceState> state_;
};

}  // namespace outrigger
