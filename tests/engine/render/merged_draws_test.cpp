// The frame's meshes merged on the CPU, with no GL: vertices in world space
// with their material, triangles of mirrored meshes turned round, runs by
// texture and lamps in near-to-far order, see-through meshes in their own
// order, the shadow casters apart, and the packed normals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/merged_draws.hpp"
#include "engine/render/render_math.hpp"

namespace outrigger::testing {
namespace {

// Builds small frame plans by hand, merges them with mergeDraws and reads the result back from the
// merged buffers. The helper add() stands in for the planner: it fills in what the merge needs and
// keeps opaque draws ahead of see-through ones. Tests may then edit the returned draw before
// merging. Runs are checked by following their index ranges to world positions and measuring the
// distance from the eye, which tells which mesh a run starts with.
class MergingDraws : public ::testing::Test {
protected:
    MergingDraws() {
        box.data = buildMesh(MeshShape::Box, {1, 1, 1}, false);
        plane.data = buildMesh(MeshShape::Plane, {2, 0, 2}, false);
        // With the eye at the origin, a box at {0, 0, z} is simply z away, so the distances in the
        // tests can be read off the positions.
        plan.eye = {0, 0, 0};
    }

    // A unit box at a position, scaled, with a texture and lamps; opaque unless alpha says otherwise.
    PlannedDraw& add(Vec3 position, int texture = -1, std::uint8_t lights = 0, Vec3 scale = {1, 1, 1},
                     float alpha = 1.0f) {
        PlannedDraw draw;
        draw.key.shape = MeshShape::Box;
        draw.mesh = &box;
        // The 30 degree turn makes a merge that skipped the rotation show up in positions and
        // normals.
        draw.model = Mat4::trs(position, fromEuler(0, 30, 0), scale);
        draw.normalMatrix = normalMatrix(draw.model);
        // Scaling by a negative factor on one axis, as in {-1, 1, 1}, makes the determinant
        // negative and reverses the triangles' winding.
        draw.mirrored = determinant3x3(draw.model) < 0.0f;
        draw.centre = position;
        // Half the diagonal of a unit cube is about 0.866, so 0.87 times the largest scale
        // encloses the box however it is turned.
        draw.radius = 0.87f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        draw.material.texture = texture;
        draw.material.color = {0.5f, 0.25f, 1.0f, alpha};
        draw.lights = lights;
        if (alpha < 1.0f) {
            plan.draws.push_back(draw);
        } else {
            // Opaque draws fill the first opaqueCount places and see-through ones follow.
            // Inserting at that boundary keeps both groups in the order they were added, even when
            // an opaque box is added last.
            plan.draws.insert(plan.draws.begin() + static_cast<std::ptrdiff_t>(plan.opaqueCount), draw);
            ++plan.opaqueCount;
        }
        // The reference points into the plan's vector, and the next add() may move the elements.
        // Edit the draw before adding another.
        return alpha < 1.0f ? plan.draws.back() : plan.draws[plan.opaqueCount - 1];
    }

    Vec3 position(std::uint32_t index) const {
        const float* p = merged.vertices[index].position;
        return {p[0], p[1], p[2]};
    }

    // The centre of each run's first triangle: where the run starts on screen.
    float firstDistance(const MergedRun& run) const {
        const Vec3 c = (position(merged.indices[run.firstIndex]) + position(merged.indices[run.firstIndex + 1]) +
                        position(merged.indices[run.firstIndex + 2])) /
                       3.0f;
        return length(c - plan.eye);
    }

    CachedMesh box, plane;
    FramePlan plan;
    MergedDraws merged;
};

TEST_F(MergingDraws, VerticesAreInWorldSpaceWithTheirMaterialAndTheTexturesRepeat) {
    // The scale differs between axes, so normals turned by the model matrix alone would come out
    // wrong.
    PlannedDraw& draw = add({3, 1, 10}, 2, 0, {2, 1, 1});
    draw.material.textureScale = 0.5f;
    draw.material.emission = {0.1f, 0.2f, 0.3f};
    draw.material.metallic = 1.0f;
    draw.material.smoothness = 0.2f;
    mergeDraws(plan, true, merged);
    const MeshData& mesh = box.data;
    // With a single mesh in the plan, merged vertex i is mesh vertex i, which the loop below
    // relies on.
    ASSERT_EQ(merged.vertices.size(), mesh.vertices.size());
    ASSERT_EQ(merged.indices.size(), mesh.indices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        SCOPED_TRACE(i);
        const SceneVertex& v = merged.vertices[i];
        const Vec3 expected = transformPoint(draw.model, mesh.vertices[i].position);
        EXPECT_NEAR(v.position[0], expected.x, 1e-5f);
        EXPECT_NEAR(v.position[1], expected.y, 1e-5f);
        EXPECT_NEAR(v.position[2], expected.z, 1e-5f);
        // Normals turn by the inverse transpose: (M^-1)^T n.
        const Mat4 inv = inverse(draw.model);
        const Vec3 n = mesh.vertices[i].normal;
        const Vec3 normal = normalized(Vec3{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                                        inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                                        inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z});
        // The slack covers packing: 0.004 is about two steps of 1/511.
        EXPECT_LT(length(unpackNormal(v.normal) - normal), 0.004f);
        EXPECT_FLOAT_EQ(v.uv[0], mesh.vertices[i].u * 0.5f);
        EXPECT_FLOAT_EQ(v.uv[1], mesh.vertices[i].v * 0.5f);
        EXPECT_EQ(v.color[0], 32768);  // 0.5 of 65535, rounded
        // 0.25 of 65535 is 16383.75, so truncating would give 16383.
        EXPECT_EQ(v.color[1], 16384);
        EXPECT_EQ(v.color[2], 65535);
        EXPECT_EQ(v.color[3], 65535);
        EXPECT_FLOAT_EQ(v.emission[1], 0.2f);
        EXPECT_EQ(v.surface[0], 255);
        // Metallic and smoothness are stored as bytes: 0.2 of 255 is 51.
        EXPECT_EQ(v.surface[1], 51);
    }
    ASSERT_EQ(merged.opaque.size(), 1u);
    EXPECT_EQ(merged.opaque[0].texture, 2);
    EXPECT_EQ(merged.opaque[0].meshes, 1u);
    EXPECT_TRUE(merged.shadow.empty()) << "the plan has no shadows";
}

TEST_F(MergingDraws, AMirroredMeshsTrianglesStillFaceOut) {
    add({0, 0, 10});
    add({4, 0, 10}, -1, 0, {-1, 1, 1});  // mirrored across x
    mergeDraws(plan, true, merged);
    ASSERT_EQ(merged.opaque.size(), 1u);
    const std::size_t perBox = box.data.indices.size();
    ASSERT_EQ(merged.indices.size(), 2 * perBox);
    // Every triangle of both boxes winds so that its edges' cross product points out of the box's centre.
    for (std::size_t t = 0; t < merged.indices.size(); t += 3) {
        const Vec3 a = position(merged.indices[t]), b = position(merged.indices[t + 1]),
                   c = position(merged.indices[t + 2]);
        // The first box is 10 from the eye and the mirrored one about 10.8, so near-to-far order
        // puts the first box's triangles in the first half of the indices.
        const Vec3 centre = t < perBox ? Vec3{0, 0, 10} : Vec3{4, 0, 10};
        // A box is convex, so the direction from its centre to a triangle's middle tells which
        // side is out. A mirrored mesh copied with its index order unchanged would give negative
        // values here.
        EXPECT_GT(dot(cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t / 3;
    }
}

TEST_F(MergingDraws, RunsGoByTextureAndLampsNearestFirst) {
    add({0, 0, 30}, 1);
    add({0, 0, 5}, -1);
    add({0, 0, 20}, 1);
    add({0, 0, 10}, -1, 0b01);  // a lamp reaches it: its own run
    add({0, 0, 40}, -1);
    mergeDraws(plan, true, merged);
    ASSERT_EQ(merged.opaque.size(), 3u);
    // This run holds the boxes at 5 and 40. It comes first because of its nearest mesh, although
    // its other box is the farthest of the five.
    EXPECT_EQ(merged.opaque[0].texture, -1);
    EXPECT_EQ(merged.opaque[0].lights, 0);
    EXPECT_EQ(merged.opaque[0].meshes, 2u);
    EXPECT_EQ(merged.opaque[1].lights, 0b01);
    EXPECT_EQ(merged.opaque[2].texture, 1);
    EXPECT_EQ(merged.opaque[2].meshes, 2u);
    // Runs in the order of their nearest mesh, and each run's meshes near to far.
    EXPECT_NEAR(firstDistance(merged.opaque[0]), 5.0f, 1.0f);
    // A triangle's middle lies within 0.87 of its box's centre, so a tolerance of 1 is enough to
    // tell the boxes apart.
    EXPECT_NEAR(firstDistance(merged.opaque[1]), 10.0f, 1.0f);
    EXPECT_NEAR(firstDistance(merged.opaque[2]), 20.0f, 1.0f);
    const MergedRun& plain = merged.opaque[0];
    // The last index of the run belongs to its farthest mesh, the box at 40.
    EXPECT_NEAR(length(position(merged.indices[plain.firstIndex + plain.indexCount - 1]) - plan.eye), 40.0f, 1.0f);
    // Together the runs hold every triangle once.
    std::uint32_t indices = 0;
    for (const MergedRun& run : merged.opaque) indices += run.indexCount;
    EXPECT_EQ(indices, merged.indices.size());
}

TEST_F(MergingDraws, WithoutMergingEachMeshIsARunInThePlansOrder) {
    add({0, 0, 30}, 1);
    add({0, 0, 5}, 1);
    add({0, 0, 20}, 1);
    // The three boxes share texture and lamps, so merging would make them one run sorted by
    // distance. With it off, the order stays 30, 5, 20.
    mergeDraws(plan, false, merged);
    ASSERT_EQ(merged.opaque.size(), 3u);
    EXPECT_NEAR(firstDistance(merged.opaque[0]), 30.0f, 1.0f);
    EXPECT_NEAR(firstDistance(merged.opaque[1]), 5.0f, 1.0f);
    EXPECT_NEAR(firstDistance(merged.opaque[2]), 20.0f, 1.0f);
}

TEST_F(MergingDraws, SeeThroughMeshesKeepTheirOrderAndOnlyNeighboursAlikeShareARun) {
    add({0, 0, 30}, -1, 0, {1, 1, 1}, 0.5f);
    add({0, 0, 25}, -1, 0, {1, 1, 1}, 0.5f);
    add({0, 0, 20}, 3, 0, {1, 1, 1}, 0.5f);
    add({0, 0, 15}, -1, 0, {1, 1, 1}, 0.5f);
    add({0, 0, 10});  // opaque
    mergeDraws(plan, true, merged);
    ASSERT_EQ(merged.opaque.size(), 1u);
    ASSERT_EQ(merged.seeThrough.size(), 3u);
    // The boxes at 30 and 25 are neighbours with equal state. The one at 15 matches them too, but
    // joining them would draw it before the textured box at 20 that lies behind it, and blending
    // depends on that order.
    EXPECT_EQ(merged.seeThrough[0].meshes, 2u);
    EXPECT_EQ(merged.seeThrough[1].texture, 3);
    EXPECT_EQ(merged.seeThrough[2].meshes, 1u);
    EXPECT_NEAR(firstDistance(merged.seeThrough[0]), 30.0f, 1.0f);
    EXPECT_NEAR(firstDistance(merged.seeThrough[2]), 15.0f, 1.0f);
}

TEST_F(MergingDraws, OutOfViewMeshesCastShadowsAndPlanesCastApart) {
    plan.shadows = true;
    PlannedDraw& hidden = add({0, 0, -10});
    hidden.inView = false;  // behind the eye, but in the sun's box
    PlannedDraw& noCaster = add({0, 0, 10});
    noCaster.castsShadow = false;
    PlannedDraw& floor = add({0, -1, 10});
    floor.key.shape = MeshShape::Plane;
    floor.mesh = &plane;
    add({0, 0, 12});
    PlannedDraw& unresolved = add({0, 0, 14});
    unresolved.mesh = nullptr;  // no mesh: drawn nowhere
    mergeDraws(plan, true, merged);

    std::size_t opaqueMeshes = 0;
    for (const MergedRun& run : merged.opaque) opaqueMeshes += run.meshes;
    // The hidden box and the one without a mesh are left out. The box that casts no shadow is
    // still drawn.
    EXPECT_EQ(opaqueMeshes, 3u) << "the two boxes in view and the plane";
    ASSERT_EQ(merged.shadow.size(), 2u);
    // Boxes are closed solids and the plane is an open sheet, so their casters go into separate
    // runs, the closed ones first.
    EXPECT_TRUE(merged.shadow[0].closed);
    EXPECT_EQ(merged.shadow[0].meshes, 2u) << "the hidden box and the last one";
    EXPECT_FALSE(merged.shadow[1].closed);
    EXPECT_EQ(merged.shadow[1].meshes, 1u);
    EXPECT_EQ(merged.shadowIndices.size(), 2 * box.data.indices.size() + plane.data.indices.size());
    EXPECT_EQ(merged.shadowPositions.size(), 2 * box.data.vertices.size() + plane.data.vertices.size());

    // The buffers are refilled, not added to.
    mergeDraws(plan, true, merged);
    EXPECT_EQ(merged.shadowPositions.size(), 2 * box.data.vertices.size() + plane.data.vertices.size());
    // The buffers still hold the last merge's casters, so turning shadows off must empty them.
    plan.shadows = false;
    mergeDraws(plan, true, merged);
    EXPECT_TRUE(merged.shadow.empty());
    EXPECT_TRUE(merged.shadowPositions.empty());
}

TEST(PackedNormals, RoundTripWithinAStepAndADegenerateOneIsUp) {
    for (Vec3 n : {Vec3{1, 0, 0}, Vec3{0, -1, 0}, Vec3{0, 0, 1}, normalized(Vec3{1, 2, -3}),
                   normalized(Vec3{-0.3f, 0.1f, 0.9f})}) {
        const Vec3 back = unpackNormal(packNormal(n));
        EXPECT_LT(std::fabs(back.x - n.x), 1.0f / 511.0f);
        EXPECT_LT(std::fabs(back.y - n.y), 1.0f / 511.0f);
        EXPECT_LT(std::fabs(back.z - n.z), 1.0f / 511.0f);
    }
    const float nan = std::nanf("");
    // None of these has a direction to normalise: the length is zero, not a number or infinite.
    // The packed result must still be usable, so it is exactly up.
    for (Vec3 bad : {Vec3{0, 0, 0}, Vec3{nan, 0, 0}, Vec3{INFINITY, 0, 0}}) {
        const Vec3 back = unpackNormal(packNormal(bad));
        EXPECT_EQ(back.x, 0.0f);
        EXPECT_EQ(back.y, 1.0f);
        EXPECT_EQ(back.z, 0.0f);
    }
}

}  // namespace
}  // namespace outrigger::testing
