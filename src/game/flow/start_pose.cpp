/*
 * Overwrites the target's position and angles with the configured ones, rather than adding to its
 * current pose, and does nothing without a target.
 */
#include "flow/start_pose.hpp"

namespace outrigger {

void StartPose::describe(ClassBuilder<StartPose>& c) {
    c.field("target", &StartPose::target);
    c.field("position", &StartPose::position).within(-1e4, 1e4);
    c.field("eulerAngles", &StartPose::eulerAngles).within(-720, 720);
}

void StartPose::onStarted() {
    Transform* moved = target.get();
    if (!moved) return;
    moved->setPosition(position);
    moved->setEulerAngles(eulerAngles);
}

}  // namespace outrigger
