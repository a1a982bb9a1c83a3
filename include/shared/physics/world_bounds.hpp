#pragma once
// The scene's bounds for the physics world: a box given by its centre and
// size. While it is enabled, a dynamic body outside it is reported and put to
// rest; when it goes, the default bounds hold again.
#include "shared/core/component.hpp"
#include "shared/core/reflect.hpp"
#include "shared/math.hpp"

namespace outrigger {

class WorldBounds : public Component {
public:
    Vec3 center{0.0f, 0.0f, 0.0f};
    Vec3 size{1000.0f, 1000.0f, 1000.0f};

    static void describe(ClassBuilder<WorldBounds>& c) {
        c.field("center", &WorldBounds::center).within(-1e6, 1e6).field("size", &WorldBounds::size).within(0, 1e7);
    }

protected:
    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace outrigger
