/*
 * Turns the live scene into a FramePlan in one pass. A recursive walk first gathers the enabled
 * meshes, lights, lines and colliders with their world matrices, and the later steps read those
 * lists. The order matters: the camera gives the eye and the view planes, the sun and the visible
 * meshes then size the shadow box, and the lights are sorted and cut before meshes refer to them
 * by index. Meshes are culled against both the view and the shadow box, then split into opaque and
 * see-through draws. Lines become triangles facing the eye, and colliders become line pairs.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/procedural_textures.hpp"
#include "engine/render/rendering_camera.hpp"
#include "engine/render/shaders.hpp"
#include "shared/render/camera.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/render/light.hpp"
#include "shared/render/line_renderer.hpp"
#include "shared/render/mesh_renderer.hpp"
#include "shared/physics/wheel_collider.hpp"

namespace outrigger {

namespace {

// What one walk of the scene gathered. The pointers are borrowed from the scene, so a Found must
// not outlive the plan() call that filled it.
struct Found {
    std::vector<std::pair<const MeshRenderer*, Mat4>> meshes;
    std::vector<std::pair<const Light*, Mat4>> lights;
    std::vector<std::pair<const LineRenderer*, Mat4>> lines;
    std::vector<std::pair<const Component*, Mat4>> colliders;
};

// Depth first, parents before children, so the lists keep the scene's order; the choice of the sun
// and ties between lights depend on it. An inactive or dying object hides its whole subtree, while
// a disabled component hides only itself.
void visit(const SceneObject& object, const Mat4& parent, bool withColliders, Found& found) {
    if (!object.activeSelf() || object.destroyPending()) return;
    const Transform& t = object.transform();
    // The parent's matrix is on the left: a point goes through the object's own scale, rotation
    // and position first, then through those of its ancestors.
    const Mat4 world = parent * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    for (const auto& owned : object.components()) {
        const Component* component = owned.get();
        if (!component->enabled() || component->destroyPending()) continue;
        if (auto* mesh = dynamic_cast<const MeshRenderer*>(component)) {
            found.meshes.emplace_back(mesh, world);
        } else if (auto* light = dynamic_cast<const Light*>(component)) {
            found.lights.emplace_back(light, world);
        } else if (auto* line = dynamic_cast<const LineRenderer*>(component)) {
            found.lines.emplace_back(line, world);
        } else if (withColliders &&
                   (dynamic_cast<const Collider*>(component) || dynamic_cast<const WheelCollider*>(component))) {
            found.colliders.emplace_back(component, world);
        }
    }
    for (const SceneObject* child : object.children()) visit(*child, world, withColliders, found);
}

// Columns 0 to 2 are the object's axes in world space, with its scale as their lengths; column 3
// is its position.
Vec3 column(const Mat4& m, int index) { return {m.at(0, index), m.at(1, index), m.at(2, index)}; }
Vec3 rgb(LinearColor c) { return {c.r, c.g, c.b}; }

// The six planes of a projection's box, each (normal, offset) with the inside positive.
std::array<std::array<float, 4>, 6> frustumPlanes(const Mat4& viewProjection) {
    // A point is inside the box while -w <= x <= w in clip space, and likewise for y and z. Each
    // pair of planes is therefore the w row plus and minus one other row: i = 0 gives w + x >= 0,
    // i = 1 gives w - x >= 0. The normals are not of unit length.
    std::array<std::array<float, 4>, 6> planes{};
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < 4; ++k) planes[i][k] = viewProjection.at(3, k) + sign * viewProjection.at(row, k);
    }
    return planes;
}

// False only when the sphere lies wholly behind one plane. Near a corner of the box a sphere
// outside may still pass, which costs a needless draw but never drops a visible mesh.
bool sphereInside(const std::array<std::array<float, 4>, 6>& planes, Vec3 centre, float radius) {
    for (const auto& p : planes) {
        // The planes are not normalised, so the radius is scaled by the normal's length instead of
        // dividing the plane by it.
        const float scale = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius * scale) return false;
    }
    return true;
}

// Taking the largest scale keeps a bounding sphere big enough under uneven scaling: axes scaled by
// 1, 3 and 2 give 3.
float largestAxisScale(const Mat4& m) {
    return std::max({length(column(m, 0)), length(column(m, 1)), length(column(m, 2))});
}

// Vertices go in by twos, as outlines is a list of separate line pairs; adding a single one would
// shift every later line.
void addOutline(std::vector<ColoredVertex>& out, Vec3 a, Vec3 b, LinearColor c) {
    out.push_back({a, c.r, c.g, c.b, 1});
    out.push_back({b, c.r, c.g, c.b, 1});
}

// A circle round centre in the plane of the unit axes u and v.
void addCircle(std::vector<ColoredVertex>& out, const Mat4& frame, Vec3 centre, Vec3 u, Vec3 v, float radius,
               LinearColor c, float fromDegrees = 0.0f, float toDegrees = 360.0f) {
    // The same number of steps serves any arc: a full circle turns 15 degrees a step, a half
    // circle 7.5. The loop visits 25 points, the first of which only starts the line.
    constexpr int kSteps = 24;
    Vec3 previous{};
    for (int i = 0; i <= kSteps; ++i) {
        const float angle = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / kSteps) * kDeg2Rad;
        // The point is worked out in local space and then transformed, so an unevenly scaled frame
        // draws an ellipse.
        const Vec3 p = transformPoint(frame, centre + u * (radius * std::cos(angle)) + v * (radius * std::sin(angle)));
        if (i > 0) addOutline(out, previous, p, c);
        previous = p;
    }
}

// Appends the outline in world space. The colour tells solid colliders, triggers and wheels apart;
// a collider of another type adds nothing.
void outlineCollider(const Component& component, const Mat4& frame, std::vector<ColoredVertex>& out) {
    const LinearColor solid{0.15f, 1.0f, 0.3f, 1}, trigger{0.2f, 0.75f, 1.0f, 1}, wheel{1.0f, 0.85f, 0.1f, 1};
    const Vec3 x = Vec3::right(), y = Vec3::up(), z = Vec3::forward();
    if (auto* box = dynamic_cast<const BoxCollider*>(&component)) {
        const LinearColor c = box->isTrigger ? trigger : solid;
        const Vec3 h = box->size * 0.5f;
        // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 is (+x, -y, +z).
        auto corner = [&](int i) {
            const Vec3 fromCentre{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
            return transformPoint(frame, box->center + fromCentre);
        };
        // An edge joins two corners that differ in one bit. Starting only from the corner where
        // the bit is clear draws each of the 12 edges once.
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4})
                if (!(i & bit)) addOutline(out, corner(i), corner(i | bit), c);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&component)) {
        const LinearColor c = sphere->isTrigger ? trigger : solid;
        addCircle(out, frame, sphere->center, x, y, sphere->radius, c);
        addCircle(out, frame, sphere->center, y, z, sphere->radius, c);
        addCircle(out, frame, sphere->center, z, x, sphere->radius, c);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&component)) {
        const LinearColor c = capsule->isTrigger ? trigger : solid;
        const Vec3 axes[3] = {x, y, z};
        // Direction 0, 1 or 2 picks x, y or z, and other values are clamped to the nearest. The
        // next two axes in cyclic order span the round cross-section.
        const Vec3 along = axes[std::clamp(capsule->direction, 0, 2)];
        const Vec3 u = axes[(std::clamp(capsule->direction, 0, 2) + 1) % 3];
        const Vec3 v = axes[(std::clamp(capsule->direction, 0, 2) + 2) % 3];
        const float r = capsule->radius;
        // The height includes both caps: height 2 with radius 0.5 leaves 0.5 from the middle to
        // each cap's centre. A height below the diameter gives 0, and the outline becomes a
        // sphere.
        const float half = std::max(0.0f, capsule->height * 0.5f - r);
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 end = capsule->center + along * (side * half);
            addCircle(out, frame, end, u, v, r, c);
            // The caps: half circles bulging away from the middle.
            addCircle(out, frame, end, u, along * side, r, c, 0, 180);
            addCircle(out, frame, end, v, along * side, r, c, 0, 180);
        }
        for (Vec3 side : {u, -u, v, -v})
            addOutline(out, transformPoint(frame, capsule->center + side * r - along * half),
                       transformPoint(frame, capsule->center + side * r + along * half), c);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&component)) {
        const LinearColor c = mesh->isTrigger ? trigger : solid;
        const auto& t = mesh->triangles;
        // An index outside the vertex list is drawn at the collider's local origin instead of
        // reading past the array.
        auto vertex = [&](std::int32_t index) {
            return index >= 0 && static_cast<std::size_t>(index) < mesh->vertices.size()
                       ? transformPoint(frame, mesh->vertices[static_cast<std::size_t>(index)])
                       : transformPoint(frame, Vec3::zero());
        };
        // Takes whole triangles only, so one or two leftover indices are ignored. An edge shared
        // by two triangles is drawn twice.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3)
            for (int k = 0; k < 3; ++k) addOutline(out, vertex(t[i + k]), vertex(t[i + (k + 1) % 3]), c);
    } else if (auto* wheelCollider = dynamic_cast<const WheelCollider*>(&component)) {
        Vec3 position;
        Quat rotation;
        wheelCollider->getWorldPose(position, rotation);
        // The tyre's circle about its axle, and the suspension's travel above it.
        const Mat4 pose = Mat4::trs(position, rotation, Vec3::one());
        // The pose is already in world space with a scale of one, so the radius is drawn as it
        // stands, untouched by the object's scale. The wheel's centre below is local and does need
        // the frame.
        addCircle(out, pose, Vec3::zero(), y, z, wheelCollider->radius, wheel);
        addOutline(out, transformPoint(frame, wheelCollider->center), position, wheel);
    }
}

// A lamp that follows a light glows while that light shines; the others by their material's switch.
bool glows(const MeshRenderer& mesh, const MeshRenderer& material) {
    // The light is looked up on the drawn mesh itself, not on the renderer that lends its
    // material, so meshes sharing one material can follow different lamps.
    if (const Light* light = mesh.emissionLight.get()) return light->isActiveAndEnabled();
    return material.emission;
}

// A light's falloff and cone for the shader.
PlannedLight planLight(const Light& light, const Mat4& frame) {
    // Anything that is not a spot becomes a point light, so callers must leave directional lights
    // out. Range is held above zero and negative intensity counts as none. The cone is stored as
    // the cosine of half its angle: a spot of 60 degrees gives cos 30, about 0.866.
    PlannedLight planned;
    planned.position = column(frame, 3);
    planned.range = std::max(light.range, 0.01f);
    planned.color = rgb(toLinear(light.color)) * std::max(light.intensity, 0.0f);
    planned.kind = light.type == Light::Spot ? Light::Spot : Light::Point;
    planned.direction = normalized(column(frame, 2));
    planned.cosHalfAngle = std::cos(0.5f * std::clamp(light.spotAngle, 1.0f, 179.0f) * kDeg2Rad);
    return planned;
}

// The part of the view that the shadow map covers: the view's slice out to
// the covered distance, cut to the heights where visible meshes are (the rest
// of the slice is under the ground or in empty sky), as the corners of that
// solid.
std::vector<Vec3> coveredCorners(const Mat4& cameraView, float fov, float aspect, float nearPlane,
                                 float coveredDistance, float lowest, float highest) {
    // The inverse of a projection whose far plane is the covered distance takes the corners of the
    // clip cube back to the slice's corners in the world. The bits of i choose the signs in x, y
    // and z.
    const Mat4 slice = inverse(Mat4::perspective(fov, aspect, nearPlane, coveredDistance) * cameraView);
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = projectPoint(slice, {i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    std::vector<Vec3> out;
    auto inside = [&](const Vec3& p) { return p.y >= lowest && p.y <= highest; };
    for (const Vec3& corner : corners)
        if (inside(corner)) out.push_back(corner);
    // A convex solid cut by two level planes: its new corners lie on its edges.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4}) {
            if (i & bit) continue;
            const Vec3 a = corners[i], b = corners[i | bit];
            for (float level : {lowest, highest}) {
                // Only an edge with its ends strictly on opposite sides of the level is cut. An
                // end exactly on a level was already taken by the inclusive test above, and level
                // edges are skipped before the division.
                if ((a.y - level) * (b.y - level) >= 0.0f || a.y == b.y) continue;
                // With a.y = 10, b.y = -10 and level 5, t is -5 / -20 = 0.25, a quarter of the way
                // from a to b.
                const float t = (level - a.y) / (b.y - a.y);
                out.push_back(a + (b - a) * t);
            }
        }
    if (out.empty()) out.assign(std::begin(corners), std::end(corners));  // nothing visible: the whole slice
    return out;
}

// An orthographic box along the sun round the covered part of the view, its
// sides whole steps of 2 m and moved in whole texels, so that the shadows'
// edges keep still while the camera moves a little. Says the size of a texel.
Mat4 shadowProjection(const FramePlan& plan, const std::vector<Vec3>& covered, int mapSize, float& texelSize) {
    // With the sun almost straight overhead or below, up would be nearly parallel to the view
    // direction and leave the rotation undefined, so forward takes its place.
    const Vec3 upHint = std::fabs(plan.towardSun.y) > 0.99f ? Vec3::forward() : Vec3::up();
    const Quat facing = lookRotation(-plan.towardSun, upHint);
    // The light's view sits at the world's origin, not at the camera, so its texel grid stays
    // fixed in the world as the camera moves.
    const Mat4 lightView = Mat4::view(Vec3::zero(), facing);
    Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    for (const Vec3& corner : covered) {
        const Vec3 p = transformPoint(lightView, corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    constexpr float kStep = 2.0f;
    // The square fits the larger of the two extents: 33.1 m by 20 m gives a side of 34 m, about
    // 1.7 cm a texel on a 2048 map. Rounding up keeps the texel size the same through small
    // changes of the view.
    const float side = std::max(kStep, std::ceil(std::max(high.x - low.x, high.y - low.y) / kStep) * kStep);
    texelSize = side / static_cast<float>(mapSize);
    // Centred on the covered part, then snapped to the texel grid.
    const float left = std::floor((0.5f * (low.x + high.x - side)) / texelSize) * texelSize;
    // Rounding down moves the box by up to one texel, so the projection is made one texel wider at
    // the far sides to keep the covered part inside.
    const float bottom = std::floor((0.5f * (low.y + high.y - side)) / texelSize) * texelSize;
    const float behind = 150.0f;  // casters between the sun and the covered area
    return Mat4::orthographic(left, left + side + texelSize, bottom, bottom + side + texelSize, low.z - behind - 1.0f,
                              high.z + 1.0f) *
           lightView;
}

}  // namespace

// Refills out from scratch while keeping its vectors' storage for the next frame. The scene is
// only read.
void FramePlanner::plan(World& world, int width, int height, const PlanOptions& options, FramePlan& out) {
    // The whole message is the key, so a message naming an object's path is logged once for that
    // object, not once for all.
    auto reportOnce = [&](const std::string& message) {
        if (reported_.insert(message).second) world.log().info(message);
    };
    Found found;
    // The previous frame's draws are a guess at this frame's mesh count, so this must come before
    // they are cleared.
    found.meshes.reserve(out.draws.size() + 16);
    for (const SceneObject* root : world.roots()) visit(*root, Mat4::identity(), options.colliderWireframe, found);

    out.width = width;
    out.height = height;
    out.draws.clear();
    out.lights.clear();
    out.ribbons.clear();
    out.outlines.clear();
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;

    // The camera, or a view from above and behind the middle of what there is to see.
    float fov = 60.0f, nearPlane = 0.3f, farPlane = 1000.0f;
    Quat cameraRotation;
    if (const Camera* chosen = findRenderingCamera(world)) {
        const Camera& camera = *chosen;
        fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
        nearPlane = std::max(camera.nearClipPlane, 0.001f);
        // Keeps the far plane at least 1% beyond the near one, since equal planes would make the
        // projection divide by zero.
        farPlane = std::max(camera.farClipPlane, nearPlane * 1.01f);
        out.eye = camera.transform().position();
        cameraRotation = camera.transform().rotation();
        out.sky = camera.skybox;
        out.background = toLinear(camera.backgroundColor);
        out.defaultView = false;
    } else {
        reportOnce("Renderer: no camera in the scene; drawing from a default view of the scene's centre");
        Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
        for (const auto& [mesh, frame] : found.meshes) {
            const Vec3 p = column(frame, 3);
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        // Only the meshes' positions are measured, not their sizes. The distance has a floor of 15
        // m for small scenes: an extent of 10 m gives 15, one of 100 m gives 90.
        const Vec3 centre = found.meshes.empty() ? Vec3::zero() : (low + high) * 0.5f;
        const float extent = found.meshes.empty() ? 0.0f : length(high - low);
        const Vec3 back = normalized(Vec3{-0.45f, 0.5f, -0.75f});
        out.eye = centre + back * std::max(15.0f, extent * 0.9f);
        cameraRotation = lookRotation(centre - out.eye);
        out.sky = true;
        out.background = toLinear(Color32{49, 77, 121, 255});
        out.defaultView = true;
    }
    out.view = Mat4::view(out.eye, cameraRotation);
    out.projection = Mat4::perspective(fov, aspect, nearPlane, farPlane);
    out.viewProjection = out.projection * out.view;
    out.inverseViewProjection = inverse(out.viewProjection);

    // The sun: the first directional light, or a bright afternoon one.
    const Light* sun = nullptr;
    Mat4 sunFrame;
    // Only the first directional light in scene order counts; further ones are left out of the
    // point and spot lights below as well.
    for (const auto& [light, frame] : found.lights)
        if (light->type == Light::Directional) {
            sun = light;
            sunFrame = frame;
            break;
        }
    if (sun) {
        // A light shines along its own forward axis, so the way to the sun is the opposite one.
        out.towardSun = normalized(-column(sunFrame, 2));
        out.sunColor = rgb(toLinear(sun->color)) * std::max(sun->intensity, 0.0f);
        out.shadows = options.shadows && sun->shadows;
    } else {
        out.towardSun = -(fromEuler(50.0f, -30.0f, 0.0f) * Vec3::forward());
        out.sunColor = Vec3{1.0f, 0.96f, 0.88f};
        out.shadows = options.shadows;
    }
    // A direction well short of unit length falls back to straight up, as the shadow box and the
    // daylight both need a real one.
    if (length(out.towardSun) < 0.5f) out.towardSun = Vec3::up();
    // The sky lights what the sun does not; it dims with the sun as it sets.
    const float daylight = std::clamp(out.towardSun.y * 2.0f + 0.3f, 0.15f, 1.0f);
    out.skyAmbient = Vec3{0.21f, 0.26f, 0.35f} * daylight;
    out.groundAmbient = Vec3{0.11f, 0.11f, 0.08f} * daylight;
    out.zenithColor = Vec3{0.09f, 0.23f, 0.60f} * daylight;
    out.horizonColor = Vec3{0.36f, 0.52f, 0.80f} * daylight;
    out.groundHazeColor = Vec3{0.34f, 0.44f, 0.58f} * daylight;
    out.fogDensity = 1.0f / 190.0f;
    out.shadowTexel = 1.0f / static_cast<float>(std::max(options.shadowMapSize, 1));
    const auto viewPlanes = frustumPlanes(out.viewProjection);
    if (out.shadows) {
        // The view is never covered beyond its own far plane.
        const float covered = std::min(options.shadowDistance, farPlane);
        // The heights of the visible meshes within the covered distance: where shadows can be seen.
        float lowest = 1e30f, highest = -1e30f;
        for (const auto& [mesh, frame] : found.meshes) {
            // The offset is applied in the mesh's own space, so it turns and scales with the
            // object.
            const Mat4 model = frame * Mat4::translation(mesh->offset);
            const Vec3 centre = column(model, 3);
            const float radius = 0.5f * length(mesh->size) * largestAxisScale(model);
            if (distance(centre, out.eye) - radius > covered || !sphereInside(viewPlanes, centre, radius)) continue;
            const Vec3 half = mesh->size * 0.5f;
            // Half the height of the turned box, summed from what each axis adds vertically. A box
            // of 2 by 1 by 2 m rolled 45 degrees about z reaches 0.71 + 0.35 = 1.06 m up and down.
            const float reach = std::fabs(model.at(1, 0)) * half.x + std::fabs(model.at(1, 1)) * half.y +
                                std::fabs(model.at(1, 2)) * half.z;
            lowest = std::min(lowest, centre.y - reach);
            highest = std::max(highest, centre.y + reach);
        }
        const int mapSize = std::max(options.shadowMapSize, 1);
        float texel = 1.0f;
        // With no visible mesh the two heights are still crossed, which coveredCorners answers
        // with the whole slice.
        out.shadowViewProjection = shadowProjection(
            out, coveredCorners(out.view, fov, aspect, nearPlane, covered, lowest, highest), mapSize, texel);
        // The offset follows the texel's size in metres, so a coarser map gets a larger one.
        out.shadowNormalOffset = 1.25f * texel;
    }

    // Spot and point lights: the ones that reach nearest the eye.
    for (const auto& [light, frame] : found.lights)
        if (light->type != Light::Directional && light->intensity > 0.0f)
            out.lights.push_back(planLight(*light, frame));
    // How far the eye is from the edge of the light's range, negative inside it. A lamp 30 m away
    // with a range of 25 scores 5 and comes before one 10 m away with a range of 2, which scores
    // 8.
    auto reachFromEye = [&](const PlannedLight& l) { return distance(l.position, out.eye) - l.range; };
    std::stable_sort(out.lights.begin(), out.lights.end(),
                     [&](const PlannedLight& a, const PlannedLight& b) { return reachFromEye(a) < reachFromEye(b); });
    // The bits of PlannedDraw::lights number this final order, so nothing may reorder the list
    // afterwards. The mask has eight bits, which kMaxLights must not exceed.
    if (out.lights.size() > static_cast<std::size_t>(shaders::kMaxLights)) out.lights.resize(shaders::kMaxLights);

    // Meshes.
    const auto shadowPlanes = frustumPlanes(out.shadowViewProjection);
    const auto& textureNames = proceduralTextureNames();
    std::vector<PlannedDraw> seeThrough;
    for (const auto& [mesh, frame] : found.meshes) {
        const auto shape = parseMeshShape(mesh->shape);
        if (!shape) {
            reportOnce("Renderer: no mesh shape named \"" + mesh->shape + "\" (" + mesh->sceneObject().path() + ")");
            continue;
        }
        PlannedDraw draw;
        // The key holds the shape's own size but not the object's scale, which stays in the model
        // matrix, so objects differing only in scale have equal keys.
        draw.key = {*shape, mesh->size, mesh->smooth};
        draw.model = frame * Mat4::translation(mesh->offset);
        draw.normalMatrix = normalMatrix(draw.model);
        // One or three negative axes turn the winding round; two cancel out and leave the
        // determinant positive.
        draw.mirrored = determinant3x3(draw.model) < 0.0f;
        draw.centre = column(draw.model, 3);
        // Half the diagonal of the size, times the largest scale: a 2 by 2 by 1 box has a diagonal
        // of 3, so a scale of 2 gives a radius of 3.
        draw.radius = 0.5f * length(mesh->size) * largestAxisScale(draw.model);
        draw.inView = sphereInside(viewPlanes, draw.centre, draw.radius);
        // A curved shape small on screen shows no difference with half its segments.
        if (*shape == MeshShape::Cylinder || *shape == MeshShape::Sphere)
            draw.key.coarse =
                options.coarseMeshes || distance(draw.centre, out.eye) > options.coarseBeyondRadii * draw.radius;
        draw.castsShadow = out.shadows && mesh->castShadows && sphereInside(shadowPlanes, draw.centre, draw.radius);
        // A mesh out of view is still kept when its shadow may fall into view.
        if (!draw.inView && !draw.castsShadow) continue;
        // Only the lamps whose range reaches the mesh are worked out for its pixels.
        for (std::size_t i = 0; i < out.lights.size(); ++i)
            if (distance(out.lights[i].position, draw.centre) < out.lights[i].range + draw.radius)
                draw.lights = static_cast<std::uint8_t>(draw.lights | (1u << i));
        const MeshRenderer& material = mesh->materialSource();
        draw.material.color = toLinear(material.color);
        const float glow = glows(*mesh, material) ? std::max(material.emissionIntensity, 0.0f) : 0.0f;
        draw.material.emission = rgb(toLinear(material.emissionColor)) * glow;
        draw.material.textureScale = material.textureScale;
        draw.material.metallic = std::clamp(material.metallic, 0.0f, 1.0f);
        draw.material.smoothness = std::clamp(material.smoothness, 0.0f, 1.0f);
        // An unknown name leaves the index at -1, so the mesh is drawn without a texture.
        if (!material.texture.empty()) {
            const auto named = std::find(textureNames.begin(), textureNames.end(), material.texture);
            if (named != textureNames.end())
                draw.material.texture = static_cast<int>(named - textureNames.begin());
            else
                reportOnce("Renderer: no texture named \"" + material.texture + "\" (" +
                           mesh->sceneObject().path() + ")");
        }
        if (draw.material.color.a < 1.0f) {
            // See-through surfaces cast a shadow only above half opacity: alpha 0.6 does, 0.5 does
            // not.
            draw.castsShadow = draw.castsShadow && draw.material.color.a > 0.5f;
            seeThrough.push_back(draw);
        } else {
            out.draws.push_back(draw);
        }
    }
    // Taken before the see-through draws are appended, so it is also the index of the first of
    // them.
    out.opaqueCount = out.draws.size();
    // Blending needs what lies behind to be drawn first. Distance is taken to the centres, and the
    // stable sort keeps equal ones in scene order.
    std::stable_sort(seeThrough.begin(), seeThrough.end(), [&](const PlannedDraw& a, const PlannedDraw& b) {
        return distance(a.centre, out.eye) > distance(b.centre, out.eye);
    });
    out.draws.insert(out.draws.end(), seeThrough.begin(), seeThrough.end());

    // Line renderers: a band per segment, turned to face the eye.
    for (const auto& entry : found.lines) {
        // Named copies rather than a structured binding: the lambdas below capture them.
        const auto* line = entry.first;
        const auto& frame = entry.second;
        const auto count = line->positions.size();
        // Fewer than two points make no segment, and the width's division by count - 1 relies on
        // this check.
        if (count < 2) continue;
        const MeshRenderer* material = line->material.get();
        // A linked material overrides the line's own colour. Its glow is added to the colour but
        // not to alpha.
        LinearColor c = toLinear(material ? material->materialSource().color : line->color);
        if (material && material->materialSource().emission) {
            const LinearColor glow = toLinear(material->materialSource().emissionColor);
            c.r += glow.r, c.g += glow.g, c.b += glow.b;
        }
        auto point = [&](std::size_t i) {
            return line->useWorldSpace ? line->positions[i] : transformPoint(frame, line->positions[i]);
        };
        // Width follows the point's index, not the length along the line: the third of five points
        // has t = 0.5, so widths from 0.2 to 0.6 give 0.4 there.
        auto widthAt = [&](std::size_t i) {
            const float t = static_cast<float>(i) / static_cast<float>(count - 1);
            return lerp(line->startWidth, line->endWidth, t) * line->widthMultiplier;
        };
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const Vec3 a = point(i), b = point(i + 1);
            const Vec3 along = b - a;
            // Points that coincide have no direction to build a band from.
            if (sqrLength(along) < 1e-12f) continue;
            // Perpendicular both to the segment and to the line from its middle to the eye, which
            // turns the band's flat side to the viewer.
            const Vec3 side = normalized(cross(along, out.eye - (a + b) * 0.5f));
            if (sqrLength(side) < 0.5f) continue;  // seen end on
            const Vec3 sa = side * (0.5f * widthAt(i)), sb = side * (0.5f * widthAt(i + 1));
            // Two triangles sharing the diagonal from a - sa to b + sb.
            for (Vec3 p : {a - sa, a + sa, b + sb, a - sa, b + sb, b - sb})
                out.ribbons.push_back({p, c.r, c.g, c.b, c.a});
        }
    }

    // The list is empty unless the wireframe option was on during the walk, so no test is needed
    // here.
    for (const auto& [collider, frame] : found.colliders) outlineCollider(*collider, frame, out.outlines);
}

}  // namespace outrigger
