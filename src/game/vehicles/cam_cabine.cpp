/*
 * Turns the camera around the cabin pivot in each late update, then applies the freeze control.
 * The angles and speeds live here between frames, while the shared camera_rig functions do the
 * work on them.
 */
#include "vehicles/cam_cabine.hpp"

#include "vehicles/camera_rig.hpp"

namespace outrigger {

void CamCabine::describe(ClassBuilder<CamCabine>& c) {
    c.field("keyControllerScript", &CamCabine::keyControllerScript)
        .field("cabina", &CamCabine::cabina)
        .field("distance", &CamCabine::distance);
    c.readout("x", &CamCabine::yaw)
        .readout("y", &CamCabine::pitch)
        .readout("xSpeed", &CamCabine::yawSpeed)
        .readout("ySpeed", &CamCabine::pitchSpeed)
        .readout("yMinLi", &CamCabine::pitchMin)
        .readout("yMaxLi", &CamCabine::pitchMax);
}

// Only one turn is taken off: 800 becomes 440 and ends at a max of 85, and -400 becomes -40 and
// ends at a min of -30.
float CamCabine::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

void CamCabine::lateUpdate() {
    Input& keys = engine().input();
    if (const Transform* pivot = cabina.get()) {
        // Binds x and y by reference, so the turn writes into this object; the speeds are copied.
        const camera_rig::Turn turn{x, y, xSpeed, ySpeed, yMinLi, yMaxLi, kAxisStep, &CamCabine::ClampAngle};
        camera_rig::turnAndPlace(keys, turn, pivot->position(), Vec3{0.0f, 0.0f, -distance}, transform());
    }
    // Runs even without a pivot, so keyControllerScript must be set regardless of cabina.
    camera_rig::freezeControl(keys, keyControllerScript->cameraOnMouse, xSpeed, ySpeed, kYawSpeed, kPitchSpeed);
}

}  // namespace outrigger
