#pragma once
// The renderer on OpenGL ES 3.0 / GL 3.3 core. Each frame walks the scene
// into a FramePlan and draws it: the sun's shadow map, the lit meshes, the
// sky behind them, see-through meshes, line ribbons, the collider outlines
// and the user interface on top. The context must be current on this thread
// while it is made, used and destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/frame_plan.hpp"
#include "engine/render/gl_api.hpp"
#include "engine/render/procedural_textures.hpp"
#include "engine/render/renderer.hpp"
#include "shared/core/result.hpp"

namespace outrigger {

class ProgramCache;

struct GpuMesh {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint64_t lastUsedFrame = 0;
};

class GlRenderer final : public Renderer {
public:
    // Fails when a program does not build or the shadow map cannot be made. With a cache, programs come
    // from it where they can and go into it once built; it is only used while create runs. The material
    // textures may come painted already (paintProceduralTextures, on a thread while the window opens);
    // none: they are painted here.
    static Result<std::unique_ptr<GlRenderer>> create(const GlApi& gl, ProgramCache* programs = nullptr,
                                                      std::vector<std::vector<TextureImage>> painted = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void render(World& world, const UiDrawList& ui, int width, int height, const RenderOptions& options) override;
    // Call after render and before the window's swap: the back buffer is what is read.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    PlanOptions& planOptions() { return planOptions_; }
    // The plan of the last frame, and drawing a plan as it stands: the same
    // draw calls with their matrices already worked out (the benchmark's bare loop).
    const FramePlan& lastPlan() const { return plan_; }
    void drawPlan(const FramePlan& plan, const UiDrawList& ui);
    std::size_t meshesCached() const { return meshes_.size(); }

private:
    struct MeshKeyHash {
        std::size_t operator()(const MeshKey& key) const;
    };
    struct LitProgram {
        GLuint id = 0;
        GLint model, normalMatrix, viewProjection, shadowMatrix, shadowNormalOffset;
        GLint color, emission, material, texture, sunColor, skyAmbient, groundAmbient;
        GLint shadowsOn, shadowMap, shadowTexel, lightCount, lightPositionRange, lightColorKind, lightDirectionCone;
        GLint eye, fogDensity, sunDirection, zenithColor, horizonColor, groundHazeColor;
    };
    struct SkyProgram {
        GLuint id = 0;
        GLint inverseViewProjection, eye, sunDirection, zenithColor, horizonColor, groundHazeColor;
    };
    struct UnlitProgram {
        GLuint id = 0;
        GLint viewProjection, eye, fogDensity, sunDirection, zenithColor, horizonColor, groundHazeColor;
    };
    struct ShadowProgram {
        GLuint id = 0;
        GLint model, lightViewProjection;
    };
    struct UiProgram {
        GLuint id = 0;
        GLint screen, texture, mode;
    };
    struct UiTextureEntry {
        GLuint id = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0, channels = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    static constexpr std::uint64_t kMeshSweepFrames = 600;

    explicit GlRenderer(const GlApi& gl) : gl_(gl) {}
    Status initialise(std::vector<std::vector<TextureImage>> painted);
    Result<GLuint> buildProgram(const char* vertex, const char* fragment, const char* name);
    const GpuMesh* meshFor(const MeshKey& key);
    void resolveMeshes(FramePlan& plan);
    void drawShadowMap(const FramePlan& plan);
    void drawLit(const FramePlan& plan, std::size_t first, std::size_t last);
    void drawSky(const FramePlan& plan);
    void drawColored(const FramePlan& plan, const std::vector<ColoredVertex>& vertices, GLenum mode);
    void drawUi(const UiDrawList& ui, int width, int height);
    GLuint uiTexture(const UiTexture& texture);

    GlApi gl_;
    ProgramCache* programCache_ = nullptr;  // while create runs
    FramePlanner planner_;
    PlanOptions planOptions_;
    FramePlan plan_;
    LitProgram lit_;
    SkyProgram sky_;
    UnlitProgram unlit_;
    ShadowProgram shadow_;
    UiProgram ui_;
    std::unordered_map<MeshKey, std::unique_ptr<GpuMesh>, MeshKeyHash> meshes_;
    std::vector<GLuint> textures_;       // by index in proceduralTextureNames()
    std::vector<bool> texturePatterns_;  // the same, for proceduralTextureIsPattern
    GLuint whiteTexture_ = 0;
    GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;
    int shadowMapSize_ = 0;
    GLuint emptyVertexArray_ = 0;
    GLuint coloredVertexArray_ = 0, coloredBuffer_ = 0;
    GLuint uiVertexArray_ = 0, uiBuffer_ = 0;
    std::unordered_map<const UiTexture*, UiTextureEntry> uiTextures_;
    struct UiVertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
    };
    std::vector<UiVertex> uiVertices_;
    std::uint64_t frame_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace outrigger
