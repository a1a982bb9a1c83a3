#pragma once
// The procedural meshes that MeshRenderer names, built on the CPU at their
// real size (so that texture coordinates run in metres) and centred on the
// origin. Triangles wind so that the cross product of their first two edges
// points out of the solid, along their normals.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "shared/math.hpp"

namespace outrigger {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    float u = 0.0f, v = 0.0f;  // metres along the surface
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three a triangle
};

enum class MeshShape { Box, Cylinder, Wedge, Plane, Sphere };

// "box", "cylinder", "wedge", "plane", "sphere"; nothing for any other name.
std::optional<MeshShape> parseMeshShape(std::string_view name);

inline constexpr int kCylinderSegments = 24;
inline constexpr int kSphereSegments = 24;  // round the equator
inline constexpr int kSphereRings = 12;     // pole to pole

// Box: extents. Cylinder: axis along y, diameters x and z, height y. Wedge:
// the box's extents, its top edge at +z, rising from the bottom edge at -z.
// Plane: facing +y, x by z (size.y unused). Sphere: diameters. Smooth normals
// round the curved sides of cylinders and spheres; boxes, wedges and planes
// are flat either way. Coarse: half the segments and rings, for what is small
// on screen (boxes, wedges and planes are the same either way).
MeshData buildMesh(MeshShape shape, Vec3 size, bool smooth, bool coarse = false);

}  // namespace outrigger
