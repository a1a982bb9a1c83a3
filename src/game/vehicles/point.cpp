/*
 * Turns the object towards the target's current position on each update, skipping an empty
 * reference.
 */
#include "vehicles/point.hpp"

namespace outrigger {

void Point::describe(ClassBuilder<Point>& c) { c.field("target", &Point::target); }

void Point::update() {
    if (const Transform* aim = target.get()) transform().lookAt(aim->position(), Vec3::up());
}

}  // namespace outrigger
