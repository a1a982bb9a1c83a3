#pragma once
// The frame's meshes put into world space on the CPU and merged into a few
// long draws: one for each texture and set of lamps among the opaque meshes,
// runs of alike neighbours among the see-through ones, two for the shadow
// map. A draw costs a software rasteriser far more than the vertices it
// carries (each instance of an instanced draw goes through its vertex stage
// on its own), and a phone's driver likes few draws too; a frame's few
// thousand vertices are worked out here in well under a millisecond. The
// material goes with each vertex, so meshes of one texture but different
// colours share a draw; the vertices of a draw keep the meshes' near-to-far
// order, so that the depth test still passes over what is hidden.
#include <cstdint>
#include <vector>

#include "engine/render/frame_plan.hpp"
#include "engine/render/mesh_builder.hpp"

namespace outrigger {

// A procedural mesh as the renderer keeps it between frames.
struct CachedMesh {
    MeshData data;
    std::uint64_t lastUsedFrame = 0;
};

// 48 bytes: what the lit and flat programs read, packed where precision allows.
struct SceneVertex {
    float position[3];           // world
    std::uint32_t normal;        // world, unit, 10 bits a component (GL_INT_2_10_10_10_REV)
    float uv[2];                 // times the material's repeat a metre
    std::uint16_t color[4];      // linear, normalised
    float emission[3];           // linear, zero while the switch is off
    std::uint8_t surface[4];     // metallic, smoothness (normalised), two unused
};
static_assert(sizeof(SceneVertex) == 48);

// One draw of the merged vertices: its meshes share the texture and the lamps that reach them.
struct MergedRun {
    int texture = -1;            // index into proceduralTextureNames(); -1 none
    std::uint8_t lights = 0;     // the planned lights that reach its meshes, as PlannedDraw::lights
    std::uint32_t firstIndex = 0, indexCount = 0;
    std::size_t meshes = 0;
};

// One draw into the shadow map: closed shapes cast with their far faces only, open ones (planes) with both.
struct ShadowRun {
    bool closed = true;
    std::uint32_t firstIndex = 0, indexCount = 0;
    std::size_t meshes = 0;
};

struct MergedDraws {
    std::vector<SceneVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<MergedRun> opaque;      // in drawing order: each starts with the nearest mesh it has left
    std::vector<MergedRun> seeThrough;  // far to near, as planned
    std::vector<Vec3> shadowPositions;
    std::vector<std::uint32_t> shadowIndices;
    std::vector<ShadowRun> shadow;
    // Scratch kept between frames, so that merging allocates nothing once the buffers have grown.
    std::vector<std::size_t> order;
    std::vector<float> farSides;
    std::vector<std::uint32_t> runOf;
};

// Fills out from the plan's draws that have a mesh: the opaque and see-through ones in view, and the
// casters when the plan has shadows. merge false: a draw for each mesh, in the plan's order (the
// pictures must not change, only the number of draws). Triangles of a mirrored mesh are turned
// round, so every triangle winds as an unmirrored one does. The buffers keep their capacity.
void mergeDraws(const FramePlan& plan, bool merge, MergedDraws& out);
// Its two halves, for a renderer that draws the shadow map while it merges the rest: the vertices,
// indices and runs of the scene; the shadow map's.
void mergeSceneDraws(const FramePlan& plan, bool merge, MergedDraws& out);
void mergeShadowCasters(const FramePlan& plan, bool merge, MergedDraws& out);

// The packing of SceneVertex, for tests: components in -1..1, 511 steps each side.
std::uint32_t packNormal(Vec3 unit);
Vec3 unpackNormal(std::uint32_t packed);

}  // namespace outrigger
