#pragma once
// What an object looks like: one procedural mesh in its own frame, drawn by
// the renderer; with no window it is data only.
#include <string>

#include "shared/component.hpp"
#include "shared/math.hpp"
#include "shared/reflect.hpp"

namespace outrigger {

class MeshRenderer : public Component {
public:
    // "box", "cylinder" (axis along y), "wedge" (rising along z), "sphere" or "plane" (facing +y).
    std::string shape = "box";
    Vec3 size{1.0f, 1.0f, 1.0f};  // box and wedge extents; cylinder: diameter x, height y
    Vec3 offset{};                // of the mesh's centre in the object's frame
    Color32 color{200, 200, 200, 255};
    bool smooth = false;          // smooth normals (cylinders, spheres) or flat ones

    static void describe(ClassBuilder<MeshRenderer>& c) {
        c.field("shape", &MeshRenderer::shape);
        c.field("size", &MeshRenderer::size);
        c.field("offset", &MeshRenderer::offset);
        c.field("color", &MeshRenderer::color);
        c.field("smooth", &MeshRenderer::smooth);
    }
};

}  // namespace outrigger
