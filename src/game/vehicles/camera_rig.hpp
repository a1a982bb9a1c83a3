#pragma once
// The steps the orbit rig and the cabin rig share: the turn by the pointer
// axes with the camera placed on its sphere, and the freeze control.
#include "shared/core/transform.hpp"
#include "shared/input/input.hpp"
#include "shared/input/key_code.hpp"
#include "shared/math.hpp"

namespace outrigger::camera_rig {

struct Turn {
    float& x;  // yaw, degrees
    float& y;  // pitch, degrees
    float xSpeed, ySpeed;
    float yMin, yMax;
    float axisStep;
    float (*clampAngle)(float angle, float min, float max);
};

// Yaw and pitch from "Mouse X" and "Mouse Y", the pitch clamped, then the
// camera put at pivot + R * offset with rotation R (pitch y, then yaw x).
void turnAndPlace(const Input& input, const Turn& turn, Vec3 pivot, Vec3 offset, Transform& camera);

// Pressing the key freezes (sensitivities 0, cursor free and shown); releasing
// it turns again (the given sensitivities, cursor locked and hidden). A press
// and release in one frame counts as the press.
void freezeControl(Input& input, KeyCode key, float& xSpeed, float& ySpeed, float turningX, float turningY);

}  // namespace outrigger::camera_rig
