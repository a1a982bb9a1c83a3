/*
 * Orbits the play camera around one of two pivots, picked anew in each late update from
 * cameraCraneTruck. Starting locks the cursor and takes the initial angles; after that each late
 * update places the camera first, then applies the scroll and the freeze control, so both affect
 * the next placement. The pivots share one yaw and pitch, so switching between them keeps the
 * viewing direction.
 */
#include "vehicles/camera_orbit_car.hpp"

#include "vehicles/camera_rig.hpp"

namespace outrigger {

void CameraOrbitCar::describe(ClassBuilder<CameraOrbitCar>& c) {
    c.field("keyControllerScript", &CameraOrbitCar::keyControllerScript)
        .field("truckCam", &CameraOrbitCar::truckCam)
        .field("craneCam", &CameraOrbitCar::craneCam)
        .field("distance", &CameraOrbitCar::distance)
        .field("cameraCraneTruck", &CameraOrbitCar::cameraCraneTruck)
        .field("Xpos", &CameraOrbitCar::Xpos)
        .field("YPos", &CameraOrbitCar::YPos)
        .field("Xrot", &CameraOrbitCar::Xrot)
        .field("YRot", &CameraOrbitCar::YRot);
    // The run-time state, in declaration order, for scripts to print.
    c.readout("x", &CameraOrbitCar::yaw)
        .readout("y", &CameraOrbitCar::pitch)
        .readout("xSpeed", &CameraOrbitCar::yawSpeed)
        .readout("ySpeed", &CameraOrbitCar::pitchSpeed)
        .readout("yMinLi", &CameraOrbitCar::pitchMin)
        .readout("yMaxLi", &CameraOrbitCar::pitchMax);
}

// With limits of -30 and 85, 370 wraps to 10 and is kept, while -200 is not wrapped and becomes
// -30.
float CameraOrbitCar::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

void CameraOrbitCar::onStarted() {
    Input& keys = engine().input();
    keys.setCursorLock(CursorLock::Locked);
    keys.setCursorVisible(false);
    // Taken over unclamped; the first turn brings the pitch into range, so a YRot of 100 becomes
    // 85 if the pointer is still.
    x = Xrot;
    y = YRot;
}

void CameraOrbitCar::lateUpdate() {
    const Transform* pivot = cameraCraneTruck ? truckCam.get() : craneCam.get();
    // Around the crane the offsets add to the radius: Xpos 0, YPos 3 and distance 4 put the camera
    // 5 units from the pivot.
    const Vec3 offset = cameraCraneTruck ? Vec3{0.0f, 0.0f, -distance} : Vec3{Xpos, YPos, -distance};
    Input& keys = engine().input();
    // Without a pivot the camera stays where it is, but scroll and freeze are still handled.
    if (pivot) {
        const camera_rig::Turn turn{x, y, xSpeed, ySpeed, yMinLi, yMaxLi, kAxisStep, &CameraOrbitCar::ClampAngle};
        camera_rig::turnAndPlace(keys, turn, pivot->position(), offset, transform());
    }
    // Shows from the next frame on.
    const float scroll = keys.axis("Mouse ScrollWheel");
    // Only the sign of the scroll counts: any positive value takes a distance of 20 to 19 in one
    // frame.
    if (scroll > 0.0f)
        distance -= 1.0f;
    else if (scroll < 0.0f)
        distance += 1.0f;
    camera_rig::freezeControl(keys, keyControllerScript->cameraOnMouse, xSpeed, ySpeed, kYawSpeed, kPitchSpeed);
}

}  // namespace outrigger
