#pragma once
// A light source. A directional light shines along its object's forward axis
// from infinitely far (the first enabled one is the sun); a spot light shines
// a cone along its forward axis; a point light shines all round. Spot and
// point lights fade out to nothing at their range. Switching one on and off is
// enabling and disabling the component.
#include <cstdint>

#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class Light : public Component {
public:
    enum Kind : std::int32_t { Directional = 0, Spot = 1, Point = 2 };

    std::int32_t type = Point;      // a Kind
    Color32 color{255, 255, 255, 255};
    float intensity = 1.0f;
    float range = 10.0f;            // metres, spot and point
    float spotAngle = 30.0f;        // full width of the cone, degrees
    bool shadows = false;           // the sun casts shadows when set

    static void describe(ClassBuilder<Light>& c) {
        c.field("type", &Light::type);
        c.field("color", &Light::color);
        c.field("intensity", &Light::intensity);
        c.field("range", &Light::range);
        c.field("spotAngle", &Light::spotAngle);
        c.field("shadows", &Light::shadows);
    }
};

}  // namespace outrigger
