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
#include "engine/render/graphics_quality.hpp"
#include "engine/render/merged_draws.hpp"
#include "engine/render/procedural_textures.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/ui_atlas.hpp"
#include "shared/core/result.hpp"

namespace outrigger {

class ProgramCache;

// What the last frame drew: GL draw calls and the meshes they covered.
struct RenderStats {
    std::size_t meshDraws = 0;      // merged runs of lit meshes drawn (a long one goes in pieces)
    std::size_t meshesDrawn = 0;    // meshes they drew; the culled ones are not among them
    std::size_t shadowDraws = 0;    // draw calls into the shadow map
    std::size_t shadowCasters = 0;  // meshes drawn into it
    std::size_t uiDraws = 0;
};

// How drawPlan draws: the real frame, or the benchmark's peers (the same
// triangles in a flat colour with no shadow pass; a cleared screen alone).
enum class PlanDrawing { Lit, Flat, ClearOnly };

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
    void drawPlan(const FramePlan& plan, const UiDrawList& ui, PlanDrawing drawing = PlanDrawing::Lit);
    std::size_t meshesCached() const { return meshes_.size(); }

    // High until told otherwise.
    void setQuality(GraphicsQuality quality);
    GraphicsQuality quality() const { return quality_; }
    const QualityProfile& profile() const { return profile_; }
    // Meshes of one texture and set of lamps merged into one draw (on by default); else a draw each.
    void setBatching(bool on) { batching_ = on; }
    // The interface's images in one atlas, quads trimmed to what they show (on by default); else one by one.
    void setUiAtlas(bool on) { uiAtlasOn_ = on; }
    const RenderStats& lastStats() const { return stats_; }

private:
    struct MeshKeyHash {
        std::size_t operator()(const MeshKey& key) const;
    };
    struct LitProgram {
        GLuint id = 0;
        GLint viewProjection, shadowMatrix, shadowNormalOffset;
        GLint textureKind, texture, sunColor, skyAmbient, groundAmbient;
        GLint shadowsOn, shadowMap, shadowTexel, shadowTaps, lightCount, lightPositionRange, lightColorKind,
            lightDirectionCone;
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
        GLint lightViewProjection;
    };
    struct FlatProgram {
        GLuint id = 0;
        GLint viewProjection;
    };
    struct PresentProgram {
        GLuint id = 0;
        GLint scene;
    };
    // Where the scene is drawn when it is smaller than the screen or multisampled.
    struct SceneTarget {
        int width = 0, height = 0, samples = 0;
        GLuint framebuffer = 0, color = 0, depth = 0;        // single-sampled, sampled by the present pass
        GLint filter = 0;                                    // the colour's, as last set
        GLuint msFramebuffer = 0, msColor = 0, msDepth = 0;  // multisampled, resolved into the above
    };
    struct UiProgram {
        GLuint id = 0;
        GLint screen, texture;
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
    const CachedMesh* meshFor(const MeshKey& key);
    void resolveMeshes(FramePlan& plan);
    void locateLit(LitProgram& program);
    // Refills a vertex array's buffers with merged geometry.
    void uploadGeometry(GLuint vertexArray, GLuint vertexBuffer, const void* vertices, std::size_t vertexBytes,
                        const std::vector<std::uint32_t>& indices);
    void drawShadowMap(const FramePlan& plan);
    // Triangles of the bound vertex array, flushed every few thousand when asked (sinceFlush carries over).
    void drawInPieces(std::uint32_t firstIndex, std::uint32_t indexCount, bool flushInPieces,
                      std::uint32_t& sinceFlush);
    void setLitUniforms(const LitProgram& program, const FramePlan& plan);
    void setLitLights(const LitProgram& program, const FramePlan& plan, std::uint8_t mask);
    // flushInPieces: hands the rasteriser the runs a few thousand triangles at a time (the opaque pass).
    void drawLit(const FramePlan& plan, const std::vector<MergedRun>& runs, bool flushInPieces);
    void drawFlat(const FramePlan& plan);
    bool bindSceneTarget(int width, int height, int samples);
    void presentSceneTarget(int width, int height);
    void releaseSceneTarget();
    void drawSky(const FramePlan& plan);
    void drawColored(const FramePlan& plan, const std::vector<ColoredVertex>& vertices, GLenum mode);
    void drawUi(const UiDrawList& ui, int width, int height);
    bool prepareUiAtlas(const UiDrawList& ui);
    void uploadIntoAtlas(const UiTexture& image, const AtlasRect& rect);
    GLuint uiTexture(const UiTexture& texture);

    GlApi gl_;
    ProgramCache* programCache_ = nullptr;  // while create runs
    FramePlanner planner_;
    PlanOptions planOptions_;
    FramePlan plan_;
    LitProgram lit_, vertexLit_;
    SkyProgram sky_, skyGrid_;
    UnlitProgram unlit_;
    ShadowProgram shadow_;
    UiProgram ui_, uiAtlasProgram_;
    FlatProgram flat_;
    PresentProgram present_;
    GraphicsQuality quality_ = GraphicsQuality::High;
    QualityProfile profile_;
    bool batching_ = true;
    bool uiAtlasOn_ = true;
    RenderStats stats_;
    MergedDraws merged_;
    GLuint sceneVertexArray_ = 0, sceneVertexBuffer_ = 0, sceneIndexBuffer_ = 0;
    GLuint shadowVertexArray_ = 0, shadowVertexBuffer_ = 0, shadowIndexBuffer_ = 0;
    SceneTarget target_;
    int defaultSamples_ = 0;  // of the window's own framebuffer
    std::unordered_map<MeshKey, std::unique_ptr<CachedMesh>, MeshKeyHash> meshes_;
    std::vector<GLuint> textures_;       // by index in proceduralTextureNames()
    std::vector<bool> texturePatterns_;  // the same, for proceduralTextureIsPattern
    GLuint whiteTexture_ = 0;
    GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;
    int shadowMapSize_ = 0;
    GLuint emptyVertexArray_ = 0;
    GLuint coloredVertexArray_ = 0, coloredBuffer_ = 0;
    GLuint uiVertexArray_ = 0, uiBuffer_ = 0;
    std::unordered_map<const UiTexture*, UiTextureEntry> uiTextures_;
    // The interface's images in one texture; the images one by one where they do not fit.
    struct AtlasEntry {
        AtlasRect rect;
        std::uint32_t version = 0;
        int width = 0, height = 0, channels = 0;
        bool usable = false;  // false: too few pixels for its size, drawn in plain colour
        OpaqueBounds opaque;  // quads are trimmed to it: a dial's tick is a small part of a large image
    };
    static constexpr int kUiAtlasMaxSide = 2048;
    UiTexture uiWhite_{1, 1, 4, {255, 255, 255, 255}, 0};
    GLuint uiAtlas_ = 0;
    int uiAtlasWidth_ = 0, uiAtlasHeight_ = 0;
    std::unordered_map<const UiTexture*, AtlasEntry> atlasEntries_;
    struct UiVertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
        std::uint8_t mode[4];  // the first: 0 plain colour, 1 RGBA image, 2 alpha-only image
    };
    std::vector<UiVertex> uiVertices_;
    std::uint64_t frame_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace outrigger
