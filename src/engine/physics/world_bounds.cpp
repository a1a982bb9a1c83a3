/*
 * Sets the physics bounds to a centred box while enabled, the defaults once disabled.
 */
#include "shared/physics/world_bounds.hpp"

#include <cmath>

#include "shared/physics/physics.hpp"

namespace outrigger {

void WorldBounds::onEnabled() {
    // Negative sizes count as positive, keeping low below high.
    const Vec3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    physics().setWorldBounds(center - half, center + half);
}

void WorldBounds::onDisabled() { physics().setWorldBounds(kDefaultWorldBoundsLow, kDefaultWorldBoundsHigh); }

}  // namespace outrigger
