// The procedural meshes: how many vertices and triangles each shape has, and
// for every one of them that normals are unit length and point out of the
// solid, that triangles wind the way the renderer culls by, and that the
// bounds and texture coordinates match the size given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/mesh_builder.hpp"

namespace outrigger::testing {
namespace {

struct ShapeCase {
    std::string name;
    MeshShape shape;
    Vec3 size;
    bool smooth;
    std::size_t vertices;
    std::size_t indices;
    bool coarse = false;  // half the segments and rings, for what is small on screen
};

constexpr std::size_t kN = kCylinderSegments;
constexpr std::size_t kRings = kSphereRings, kSegments = kSphereSegments;
constexpr std::size_t kSphereTriangles = 2 * kSegments * (kRings - 1);  // no slivers at the poles
constexpr std::size_t kCoarseSphereTriangles = 2 * (kSegments / 2) * (kRings / 2 - 1);

const ShapeCase kShapes[] = {
    {"box", MeshShape::Box, {2.0f, 1.0f, 3.0f}, false, 24, 36},
    {"box_smooth_is_still_flat", MeshShape::Box, {0.5f, 4.0f, 0.25f}, true, 24, 36},
    {"plane", MeshShape::Plane, {4.0f, 0.0f, 2.0f}, false, 4, 6},
    {"wedge", MeshShape::Wedge, {8.0f, 2.0f, 20.0f}, false, 18, 24},
    {"cylinder_smooth", MeshShape::Cylinder, {1.0f, 0.35f, 1.0f}, true, 4 * kN + 4, 12 * kN},
    {"cylinder_flat_oval", MeshShape::Cylinder, {2.0f, 3.0f, 1.0f}, false, 6 * kN + 2, 12 * kN},
    {"sphere_smooth", MeshShape::Sphere, {1.0f, 1.0f, 1.0f}, true, (kRings + 1) * (kSegments + 1),
     3 * kSphereTriangles},
    {"sphere_flat_squashed", MeshShape::Sphere, {3.0f, 1.0f, 2.0f}, false, 3 * kSphereTriangles,
     3 * kSphereTriangles},
    {"cylinder_smooth_coarse", MeshShape::Cylinder, {1.0f, 0.35f, 1.0f}, true, 2 * kN + 4, 6 * kN, true},
    {"cylinder_flat_coarse", MeshShape::Cylinder, {2.0f, 3.0f, 1.0f}, false, 3 * kN + 2, 6 * kN, true},
    {"sphere_smooth_coarse", MeshShape::Sphere, {1.0f, 2.0f, 1.0f}, true, (kRings / 2 + 1) * (kSegments / 2 + 1),
     3 * kCoarseSphereTriangles, true},
    {"box_coarse_is_the_same", MeshShape::Box, {2.0f, 1.0f, 3.0f}, false, 24, 36, true},
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, CountsNormalsWindingAndBounds) {
    const ShapeCase& c = GetParam();
    const MeshData mesh = buildMesh(c.shape, c.size, c.smooth, c.coarse);
    ASSERT_EQ(mesh.vertices.size(), c.vertices);
    ASSERT_EQ(mesh.indices.size(), c.indices);
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());

    Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(length(v.normal), 1.0f, 1e-4f);
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
    }
    const Vec3 half = c.size * 0.5f;
    EXPECT_TRUE(approxEqual(high, half, 1e-4f)) << high.x << " " << high.y << " " << high.z;
    EXPECT_TRUE(approxEqual(low, -half, 1e-4f)) << low.x << " " << low.y << " " << low.z;

    const float scale = std::max({c.size.x, c.size.y, c.size.z});
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const MeshVertex& d = mesh.vertices[mesh.indices[t + 2]];
        const Vec3 face = cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(length(face), 1e-8f) << "triangle " << t / 3 << " has no area";
        const Vec3 unit = normalized(face);
        // Winding agrees with the normals the triangle is shaded with.
        for (const MeshVertex* corner : {&a, &b, &d}) EXPECT_GT(dot(unit, corner->normal), 0.0f) << t / 3;
        // Every shape is convex: the whole mesh lies behind each triangle's plane, so the faces point out.
        for (const MeshVertex& v : mesh.vertices)
            ASSERT_LE(dot(unit, v.position - a.position), 1e-4f * scale) << "triangle " << t / 3 << " faces in";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& shape) { return shape.param.name; });

TEST(MeshShapeDetails, SmoothSidesCurveAndFlatOnesDoNot) {
    // Smooth: a cylinder's side normals lie flat and point straight out from its axis; a sphere's along the radius.
    const MeshData cylinder = buildMesh(MeshShape::Cylinder, {1, 2, 1}, true);
    for (const MeshVertex& v : cylinder.vertices) {
        if (std::fabs(v.normal.y) > 0.5f) continue;  // the caps
        EXPECT_NEAR(v.normal.y, 0.0f, 1e-5f);
        EXPECT_TRUE(approxEqual(v.normal, normalized(Vec3{v.position.x, 0, v.position.z}), 1e-4f));
    }
    const MeshData sphere = buildMesh(MeshShape::Sphere, {2, 2, 2}, true);
    for (const MeshVertex& v : sphere.vertices) EXPECT_TRUE(approxEqual(v.normal, v.position, 1e-4f));
    // Flat: all three corners of a triangle share its one normal.
    const MeshData faceted = buildMesh(MeshShape::Sphere, {2, 2, 2}, false);
    for (std::size_t t = 0; t < faceted.indices.size(); t += 3) {
        const Vec3 n = faceted.vertices[faceted.indices[t]].normal;
        EXPECT_EQ(n, faceted.vertices[faceted.indices[t + 1]].normal);
        EXPECT_EQ(n, faceted.vertices[faceted.indices[t + 2]].normal);
    }
}

TEST(MeshShapeDetails, PlaneFacesUpAndTextureCoordinatesRunInMetres) {
    const MeshData plane = buildMesh(MeshShape::Plane, {4, 0, 2}, false);
    for (const MeshVertex& v : plane.vertices) {
        EXPECT_EQ(v.normal, Vec3::up());
        EXPECT_EQ(v.position.y, 0.0f);
    }
    // The top of a 2 x 1 x 3 box spans 2 m one way and 3 m the other in texture space.
    const MeshData box = buildMesh(MeshShape::Box, {2, 1, 3}, false);
    float uLow = 1e9f, uHigh = -1e9f, vLow = 1e9f, vHigh = -1e9f;
    for (const MeshVertex& v : box.vertices)
        if (v.normal == Vec3::up()) {
            uLow = std::min(uLow, v.u), uHigh = std::max(uHigh, v.u);
            vLow = std::min(vLow, v.v), vHigh = std::max(vHigh, v.v);
        }
    EXPECT_FLOAT_EQ(uHigh - uLow, 2.0f);
    EXPECT_FLOAT_EQ(vHigh - vLow, 3.0f);
}

TEST(MeshShapeDetails, WedgeRisesTowardsPlusZ) {
    const MeshData wedge = buildMesh(MeshShape::Wedge, {8, 2, 20}, false);
    for (const MeshVertex& v : wedge.vertices)
        if (v.position.y > 0.5f) {
            EXPECT_FLOAT_EQ(v.position.z, 10.0f) << "the top edge is at the far end";
        }
    // The slope's normal leans back, against the direction of the climb.
    bool slope = false;
    for (const MeshVertex& v : wedge.vertices)
        if (v.normal.y > 0.5f) {
            slope = true;
            EXPECT_LT(v.normal.z, 0.0f);
            EXPECT_NEAR(v.normal.z / v.normal.y, -2.0f / 20.0f, 1e-5f);
        }
    EXPECT_TRUE(slope);
}

TEST(MeshShapeDetails, ShapeNames) {
    const std::pair<const char*, std::optional<MeshShape>> names[] = {
        {"box", MeshShape::Box},       {"cylinder", MeshShape::Cylinder}, {"wedge", MeshShape::Wedge},
        {"plane", MeshShape::Plane},   {"sphere", MeshShape::Sphere},     {"Box", std::nullopt},
        {"cube", std::nullopt},        {"", std::nullopt},
    };
    for (const auto& [name, shape] : names) EXPECT_EQ(parseMeshShape(name), shape) << name;
}

}  // namespace
}  // namespace outrigger::testing
