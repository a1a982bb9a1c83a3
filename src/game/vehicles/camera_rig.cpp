/*
 * Keeps no state of its own: the calling rig owns the angles and speeds, which are changed here
 * through references.
 */
#include "vehicles/camera_rig.hpp"

namespace outrigger::camera_rig {

void turnAndPlace(const Input& input, const Turn& turn, Vec3 pivot, Vec3 offset, Transform& camera) {
    // At speed 250 and step 0.02, one axis unit turns 5 degrees; a frozen speed of 0 turns none.
    turn.x += input.axis("Mouse X") * turn.xSpeed * turn.axisStep;
    // Moving the pointer up lowers the pitch.
    turn.y -= input.axis("Mouse Y") * turn.ySpeed * turn.axisStep;
    turn.y = turn.clampAngle(turn.y, turn.yMin, turn.yMax);
    const Quat rotation = fromEuler(turn.y, turn.x, 0.0f);
    // Position and view share one rotation, so an offset of (0, 0, -6) keeps the pivot on the
    // camera's own z axis.
    camera.setPosition(pivot + rotation * offset);
    camera.setRotation(rotation);
}

void freezeControl(Input& input, KeyCode key, float& xSpeed, float& ySpeed, float turningX, float turningY) {
    if (input.pressed(key)) {
        xSpeed = 0.0f;
        ySpeed = 0.0f;
        input.setCursorLock(CursorLock::None);
        input.setCursorVisible(true);
    } else if (input.released(key)) {
        xSpeed = turningX;
        ySpeed = turningY;
        input.setCursorLock(CursorLock::Locked);
        input.setCursorVisible(false);
    }
}

}  // namespace outrigger::camera_rig
