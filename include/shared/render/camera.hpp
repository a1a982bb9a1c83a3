#pragma once
// A view into the scene from its object's position, looking along its forward
// axis. Of the cameras that are enabled on active objects, the one with the
// highest depth renders (the first of them in scene order on a tie).
#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;     // metres
    float farClipPlane = 1000.0f;
    Color32 backgroundColor{49, 77, 121, 255};
    bool skybox = true;             // a sky behind the scene; false: plain backgroundColor
    float depth = 0.0f;

    static void describe(ClassBuilder<Camera>& c) {
        c.field("fieldOfView", &Camera::fieldOfView);
        c.field("nearClipPlane", &Camera::nearClipPlane);
        c.field("farClipPlane", &Camera::farClipPlane);
        c.field("backgroundColor", &Camera::backgroundColor);
        c.field("skybox", &Camera::skybox);
        c.field("depth", &Camera::depth);
    }
};

}  // namespace outrigger
