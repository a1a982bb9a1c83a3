#pragma once
// Bullet shapes for the collider components, at their objects' world scale.
#include "engine/physics/physics_objects.hpp"

namespace outrigger {

class Log;

// Fills shape.shape (nullptr if the collider describes nothing usable, with a
// warning in the log) and shape.centerOffset.
void buildShape(PhysicsShape& shape, Log& log);

}  // namespace outrigger
