#include "engine/render/merged_draws.hpp"

#include <algorithm>
#include <cmath>

namespace outrigger {

namespace {

// Round to nearest without a call into the maths library: this runs for every vertex of every frame.
std::int32_t nearest(float value) { return static_cast<std::int32_t>(value + (value >= 0.0f ? 0.5f : -0.5f)); }

std::uint16_t unorm16(float value) { return static_cast<std::uint16_t>(nearest(std::clamp(value, 0.0f, 1.0f) * 65535.0f)); }

std::uint8_t unorm8(float value) { return static_cast<std::uint8_t>(nearest(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Appends a mesh's vertices in world space and its triangles, turned round when it is mirrored.
void appendLit(const PlannedDraw& draw, MergedDraws& out) {
    const MeshData& mesh = draw.mesh->data;
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const Mat4& m = draw.model;
    const std::array<float, 9>& n = draw.normalMatrix;
    const MaterialParams& material = draw.material;
    SceneVertex vertex{};
    vertex.color[0] = unorm16(material.color.r);
    vertex.color[1] = unorm16(material.color.g);
    vertex.color[2] = unorm16(material.color.b);
    vertex.color[3] = unorm16(material.color.a);
    vertex.emission[0] = material.emission.x;
    vertex.emission[1] = material.emission.y;
    vertex.emission[2] = material.emission.z;
    vertex.surface[0] = unorm8(material.metallic);
    vertex.surface[1] = unorm8(material.smoothness);
    const float repeat = material.textureScale;
    out.vertices.reserve(out.vertices.size() + mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        const Vec3 p = v.position;
        vertex.position[0] = m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12];
        vertex.position[1] = m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13];
        vertex.position[2] = m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14];
        const Vec3 d = v.normal;
        vertex.normal = packNormal(normalized(Vec3{n[0] * d.x + n[3] * d.y + n[6] * d.z,
                                                   n[1] * d.x + n[4] * d.y + n[7] * d.z,
                                                   n[2] * d.x + n[5] * d.y + n[8] * d.z}));
        vertex.uv[0] = v.u * repeat;
        vertex.uv[1] = v.v * repeat;
        out.vertices.push_back(vertex);
    }
    const std::vector<std::uint32_t>& indices = mesh.indices;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        out.indices.push_back(base + indices[i]);
        out.indices.push_back(base + indices[draw.mirrored ? i + 2 : i + 1]);
        out.indices.push_back(base + indices[draw.mirrored ? i + 1 : i + 2]);
    }
}

void appendShadow(const PlannedDraw& draw, MergedDraws& out) {
    const MeshData& mesh = draw.mesh->data;
    const auto base = static_cast<std::uint32_t>(out.shadowPositions.size());
    for (const MeshVertex& v : mesh.vertices) out.shadowPositions.push_back(transformPoint(draw.model, v.position));
    const std::vector<std::uint32_t>& indices = mesh.indices;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        out.shadowIndices.push_back(base + indices[i]);
        out.shadowIndices.push_back(base + indices[draw.mirrored ? i + 2 : i + 1]);
        out.shadowIndices.push_back(base + indices[draw.mirrored ? i + 1 : i + 2]);
    }
}

// How far the far side of a mesh is from the eye: the ground and other large meshes, behind most of
// what stands on them, sort late although their centres may be near.
float farSide(const PlannedDraw& draw, Vec3 eye) { return distance(draw.centre, eye) + draw.radius; }

}  // namespace

std::uint32_t packNormal(Vec3 unit) {
    auto component = [](float value) {
        return static_cast<std::uint32_t>(nearest(std::clamp(value, -1.0f, 1.0f) * 511.0f)) & 0x3FFu;
    };
    // A degenerate mesh (a zero scale) has no normal: up rather than a zero the shader cannot normalise.
    if (!(std::isfinite(unit.x) && std::isfinite(unit.y) && std::isfinite(unit.z)) || sqrLength(unit) < 0.25f)
        unit = Vec3::up();
    return component(unit.x) | component(unit.y) << 10 | component(unit.z) << 20;
}

Vec3 unpackNormal(std::uint32_t packed) {
    auto component = [&](int shift) {
        std::int32_t steps = static_cast<std::int32_t>((packed >> shift) & 0x3FFu);
        if (steps >= 512) steps -= 1024;
        return std::max(static_cast<float>(steps) / 511.0f, -1.0f);
    };
    return {component(0), component(10), component(20)};
}

void mergeDraws(const FramePlan& plan, bool merge, MergedDraws& out) {
    mergeShadowCasters(plan, merge, out);
    mergeSceneDraws(plan, merge, out);
}

void mergeSceneDraws(const FramePlan& plan, bool merge, MergedDraws& out) {
    out.vertices.clear();
    out.indices.clear();
    out.opaque.clear();
    out.seeThrough.clear();
    auto drawnAt = [&](std::size_t i) { return plan.draws[i].mesh != nullptr; };

    // Opaque: nearest first; each texture and set of lamps a run, the runs in the order of their nearest mesh.
    std::vector<std::size_t>& order = out.order;
    order.clear();
    for (std::size_t i = 0; i < plan.opaqueCount; ++i)
        if (drawnAt(i) && plan.draws[i].inView) order.push_back(i);
    if (merge) {
        std::vector<float>& far = out.farSides;
        std::vector<std::uint32_t>& runOf = out.runOf;
        far.assign(plan.opaqueCount, 0.0f);
        runOf.assign(plan.opaqueCount, 0);
        for (std::size_t i : order) far[i] = farSide(plan.draws[i], plan.eye);
        // Ties go by the plan's order, as a stable sort would leave them, without its scratch buffer.
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return far[a] < far[b] || (far[a] == far[b] && a < b); });
        // A frame has a few dozen runs at most: a look along them finds a mesh's.
        for (std::size_t i : order) {
            const PlannedDraw& draw = plan.draws[i];
            std::size_t run = 0;
            while (run < out.opaque.size() &&
                   (out.opaque[run].texture != draw.material.texture || out.opaque[run].lights != draw.lights))
                ++run;
            if (run == out.opaque.size()) out.opaque.push_back({draw.material.texture, draw.lights, 0, 0, 0});
            runOf[i] = static_cast<std::uint32_t>(run);
        }
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (runOf[a] != runOf[b]) return runOf[a] < runOf[b];
            return far[a] < far[b] || (far[a] == far[b] && a < b);
        });
        for (std::size_t i : order) {
            MergedRun& run = out.opaque[runOf[i]];
            if (run.meshes == 0) run.firstIndex = static_cast<std::uint32_t>(out.indices.size());
            appendLit(plan.draws[i], out);
            ++run.meshes;
            run.indexCount = static_cast<std::uint32_t>(out.indices.size()) - run.firstIndex;
        }
    } else {
        for (std::size_t i : order) {
            const PlannedDraw& draw = plan.draws[i];
            MergedRun run{draw.material.texture, draw.lights, static_cast<std::uint32_t>(out.indices.size()), 0, 1};
            appendLit(draw, out);
            run.indexCount = static_cast<std::uint32_t>(out.indices.size()) - run.firstIndex;
            out.opaque.push_back(run);
        }
    }

    // See-through: far to near as planned, so only neighbours alike can share a run.
    for (std::size_t i = plan.opaqueCount; i < plan.draws.size(); ++i) {
        if (!drawnAt(i) || !plan.draws[i].inView) continue;
        const PlannedDraw& draw = plan.draws[i];
        const bool joins = merge && !out.seeThrough.empty() && out.seeThrough.back().texture == draw.material.texture &&
                           out.seeThrough.back().lights == draw.lights;
        if (!joins)
            out.seeThrough.push_back(
                {draw.material.texture, draw.lights, static_cast<std::uint32_t>(out.indices.size()), 0, 0});
        appendLit(draw, out);
        MergedRun& run = out.seeThrough.back();
        ++run.meshes;
        run.indexCount = static_cast<std::uint32_t>(out.indices.size()) - run.firstIndex;
    }

}

void mergeShadowCasters(const FramePlan& plan, bool merge, MergedDraws& out) {
    out.shadowPositions.clear();
    out.shadowIndices.clear();
    out.shadow.clear();
    auto drawnAt = [&](std::size_t i) { return plan.draws[i].mesh != nullptr; };
    if (!plan.shadows) return;
    // Casters: the closed shapes in one run, the open ones in another (or one run each without merging).
    for (bool closed : {true, false}) {
        for (std::size_t i = 0; i < plan.draws.size(); ++i) {
            const PlannedDraw& draw = plan.draws[i];
            if (!drawnAt(i) || !draw.castsShadow || (draw.key.shape != MeshShape::Plane) != closed) continue;
            if (!merge || out.shadow.empty() || out.shadow.back().closed != closed)
                out.shadow.push_back({closed, static_cast<std::uint32_t>(out.shadowIndices.size()), 0, 0});
            appendShadow(draw, out);
            ShadowRun& run = out.shadow.back();
            ++run.meshes;
            run.indexCount = static_cast<std::uint32_t>(out.shadowIndices.size()) - run.firstIndex;
        }
    }
}

}  // namespace outrigger
