/*
 * Copies the crane controller's limitHook to the joint on this same object and sets the constant
 * force beside it, looking both components up at each call.
 */
#include "crane/hook_crane.hpp"

#include "crane/crane_controller.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/physics/constant_force.hpp"
#include "shared/physics/joints.hpp"

namespace outrigger {

void HookCrane::describe(ClassBuilder<HookCrane>& c) {
    c.field("craneControllerScript", &HookCrane::craneControllerScript);
    c.operation("UpDownHook", &HookCrane::UpDownHook)
        .operation("Imp", &HookCrane::Imp)
        .operation("RotationHook", &HookCrane::RotationHook);
}

void HookCrane::UpDownHook() {
    // With onHook_Bool set, neither joint nor force is touched.
    if (craneControllerScript->onHook_Bool) return;
    Ref<ConfigurableJoint> joint = sceneObject().getComponent<ConfigurableJoint>();
    joint->setLinearLimit(craneControllerScript->limitHook, 0.0f, 0.0f);
    Imp();
}

// Sets a fixed force instead of adding to it, so repeated calls don't accumulate.
void HookCrane::Imp() {
    Ref<ConstantForce> force = sceneObject().getComponent<ConstantForce>();
    force->setForce(CraneController::kWinchForce);
}

void HookCrane::RotationHook() {}

}  // namespace outrigger
