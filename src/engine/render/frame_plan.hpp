#pragma once
// One frame of the scene as plain data: what the scene walk found (camera,
// sun, lights, meshes with their world matrices and materials, line ribbons,
// collider outlines), ready to be drawn without looking at the scene again.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/mesh_builder.hpp"
#include "engine/render/render_math.hpp"

namespace outrigger {

class World;
struct CachedMesh;

struct MeshKey {
    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};
    bool smooth = false;
    bool coarse = false;  // fewer segments round curved shapes
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

struct MaterialParams {
    LinearColor color;
    Vec3 emission{};             // linear, zero while the emission switch is off
    int texture = -1;            // index into proceduralTextureNames(); -1 none
    float textureScale = 1.0f;
    float metallic = 0.0f;
    float smoothness = 0.3f;
};

struct PlannedDraw {
    MeshKey key;
    const CachedMesh* mesh = nullptr;  // filled by the renderer from key
    Mat4 model;
    std::array<float, 9> normalMatrix{};
    MaterialParams material;
    bool mirrored = false;          // a negative scale turns the triangles' winding round
    bool inView = true;             // inside the camera's frustum
    bool castsShadow = true;        // inside the sun's shadow box
    Vec3 centre{};                  // bounding sphere, world
    float radius = 0.0f;
    std::uint8_t lights = 0;        // bit i: plan.lights[i] reaches the bounding sphere
};

struct PlannedLight {
    Vec3 position{};
    float range = 10.0f;
    Vec3 color{};                   // linear, times intensity
    int kind = 2;                   // Light::Spot or Light::Point
    Vec3 direction{};
    float cosHalfAngle = 0.0f;
};

struct ColoredVertex {
    Vec3 position;
    float r, g, b, a;               // linear
};

struct FramePlan {
    int width = 0, height = 0;
    Vec3 eye{};
    Mat4 view, projection, viewProjection, inverseViewProjection;
    bool defaultView = false;       // no camera: a view of the scene's centre
    bool sky = true;
    LinearColor background;
    // The sun: towards it, its colour times intensity, and its shadow map's projection.
    Vec3 towardSun{0, 1, 0};
    Vec3 sunColor{};
    bool shadows = false;
    Mat4 shadowViewProjection;
    float shadowTexel = 1.0f / 2048.0f;  // of the map, in texture coordinates
    float shadowNormalOffset = 0.05f;    // metres
    // Light from the sky and from the ground, and the colours of the sky and of the haze.
    Vec3 skyAmbient{}, groundAmbient{};
    Vec3 zenithColor{}, horizonColor{}, groundHazeColor{};
    float fogDensity = 0.0f;        // per metre
    std::vector<PlannedLight> lights;
    std::vector<PlannedDraw> draws;      // opaque first, then the see-through ones far to near
    std::size_t opaqueCount = 0;
    std::vector<ColoredVertex> ribbons;  // triangles
    std::vector<ColoredVertex> outlines; // line pairs
};

struct PlanOptions {
    bool colliderWireframe = false;
    bool shadows = true;  // the sun's shadows, where the sun casts them
    // Curved shapes built coarse: always, or (when false) once they are this many of their radii away.
    bool coarseMeshes = false;
    float coarseBeyondRadii = 40.0f;
    int shadowMapSize = 2048;
    float shadowDistance = 60.0f;   // metres of the view that the shadow map covers
};

// Walks the scene into a plan. Keeps what it has already said in the log, so
// that a missing camera or an unknown texture is reported once.
class FramePlanner {
public:
    void plan(World& world, int width, int height, const PlanOptions& options, FramePlan& out);

private:
    std::unordered_set<std::string> reported_;
};

}  // namespace outrigger
