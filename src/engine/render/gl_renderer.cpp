/*
 * Draws a world and its interface through OpenGL. render plans the frame, gives each planned draw
 * a cached mesh and hands the plan to drawPlan, which merges the meshes into shared buffers and
 * runs the passes in order: shadow map, opaque surfaces, sky, blended surfaces, outlines, the copy
 * of an offscreen scene to the screen, and the interface. create makes the programs, material
 * textures and vertex arrays up front, while render targets and interface textures are made when
 * first needed and kept between frames. The passes share GL's global state, so one that changes
 * depth, culling or blending either puts it back or leaves it to the next to set. The context must
 * be current for create, drawing and destruction alike.
 */
#include "engine/render/gl_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/mip_chain.hpp"
#include "engine/render/procedural_textures.hpp"
#include "engine/render/program_cache.hpp"
#include "engine/render/shaders.hpp"

namespace outrigger {

namespace {

// A power curve of 1/2.2, close to the sRGB curve: linear 0.5 becomes about 0.73. The clamp keeps
// a negative value away from pow, which would return NaN. The clear colour passes through no
// shader, so drawPlan has to encode it with this.
float encodeSrgb(float linear) { return std::pow(std::clamp(linear, 0.0f, 1.0f), 1.0f / 2.2f); }

// glUniform writes to the program in use, so the program that the location came from must be bound
// first. A location of -1 is ignored by GL, which lets a shader do without the uniform.
void setVec3(const GlApi& gl, GLint location, Vec3 v) { gl.Uniform3f(location, v.x, v.y, v.z); }

// The eye, the sun and the sky's colours: what the sky, and the fog of everything drawn under it, read.
template <typename Program>
void setSkyUniforms(const GlApi& gl, const Program& program, const FramePlan& plan) {
    // Works for any program struct that has these five locations, here the lit, sky and unlit
    // ones. Feeding them from one plan keeps the fog colour of distant surfaces in step with the
    // sky behind them.
    setVec3(gl, program.eye, plan.eye);
    setVec3(gl, program.sunDirection, plan.towardSun);
    setVec3(gl, program.zenithColor, plan.zenithColor);
    setVec3(gl, program.horizonColor, plan.horizonColor);
    setVec3(gl, program.groundHazeColor, plan.groundHazeColor);
}

// GL's log length counts the closing zero and is 0 when there is no log, so at least one byte is
// reserved. Returning through c_str cuts the text at that zero instead of carrying it along inside
// the string.
std::string shaderLog(const GlApi& gl, GLuint shader) {
    GLint size = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
    std::string text(static_cast<std::size_t>(std::max(size, 1)), '\0');
    gl.GetShaderInfoLog(shader, size, nullptr, text.data());
    return text.c_str();
}

}  // namespace

// Must agree with the equality of MeshKey: keys that compare equal have to hash alike, or the
// cache would build the same mesh twice. The two flags add 0, 3, 7 or 10, so the four variants of
// one shape start from different values. The sizes are then mixed in one at a time by a multiply
// and an exclusive or, which makes their order count.
std::size_t GlRenderer::MeshKeyHash::operator()(const MeshKey& key) const {
    std::size_t h =
        std::hash<int>()(static_cast<int>(key.shape)) * 31u + (key.smooth ? 7u : 0u) + (key.coarse ? 3u : 0u);
    // + 0.0f: -0 and +0 are equal keys and must hash alike.
    for (float f : {key.size.x, key.size.y, key.size.z}) h = h * 1000003u ^ std::hash<float>()(f + 0.0f);
    return h;
}

// The renderer is owned by the pointer from the start, so when initialise fails the destructor
// releases whatever had been made by then. An empty painted list, or one of the wrong length, is
// replaced by textures painted during initialise.
Result<std::unique_ptr<GlRenderer>> GlRenderer::create(const GlApi& gl, ProgramCache* programs,
                                                       std::vector<std::vector<TextureImage>> painted) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(gl));
    // The cache is lent for the length of initialise only. The pointer is cleared on success and
    // on failure alike, so the cache need not outlive this call.
    renderer->programCache_ = programs;
    const Status ready = renderer->initialise(std::move(painted));
    renderer->programCache_ = nullptr;
    if (!ready) return ready.failure();
    return renderer;
}

// Returns a linked program that the caller owns, from the cache if it has one for these two
// sources and otherwise compiled here. The name serves only the failure text. No attribute
// locations are bound before the link, so the fixed numbers that initialise gives its vertex
// arrays rely on the shader text declaring the same ones.
Result<GLuint> GlRenderer::buildProgram(const char* vertex, const char* fragment, const char* name) {
    if (programCache_)
        if (const GLuint cached = programCache_->load(vertex, fragment)) return cached;
    // Compiles one stage and returns a shader that the caller must delete. On failure the log is
    // copied into the message before the shader is deleted, because the log goes with it.
    auto compile = [&](GLenum kind, const char* body) -> Result<GLuint> {
        const GLuint shader = gl_.CreateShader(kind);
        // GLSL wants #version ahead of everything but comments and blanks, so the version line is
        // passed as a separate first string and the bodies must not carry one. The vertex-lighting
        // define that initialise puts in front of a body therefore still lands after the version.
        const char* parts[] = {gl_.shaderVersionLine(), body};
        gl_.ShaderSource(shader, 2, parts, nullptr);
        gl_.CompileShader(shader);
        GLint compiled = 0;
        gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            Failure problem = fail(std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                   " shader: " + shaderLog(gl_, shader));
            gl_.DeleteShader(shader);
            return problem;
        }
        return shader;
    };
    const Result<GLuint> vertexShader = compile(GL_VERTEX_SHADER, vertex);
    if (!vertexShader) return vertexShader.failure();
    const GLuint vs = *vertexShader;
    const Result<GLuint> fragmentShader = compile(GL_FRAGMENT_SHADER, fragment);
    if (!fragmentShader) {
        // The vertex shader has compiled by now and nothing else holds it, so this way out has to
        // delete it.
        gl_.DeleteShader(vs);
        return fragmentShader.failure();
    }
    const GLuint fs = *fragmentShader;
    const GLuint program = gl_.CreateProgram();
    gl_.AttachShader(program, vs);
    gl_.AttachShader(program, fs);
    gl_.LinkProgram(program);
    // A shader deleted while attached is only marked, and GL frees it together with the program.
    // Deleting both straight after the link, before its result is read, covers success and failure
    // with the same two calls.
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    GLint linked = 0;
    gl_.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint size = 0;
        gl_.GetProgramiv(program, GL_INFO_LOG_LENGTH, &size);
        std::string text(static_cast<std::size_t>(std::max(size, 1)), '\0');
        gl_.GetProgramInfoLog(program, size, nullptr, text.data());
        Failure problem = fail(std::string(name) + " program: " + text.c_str());
        gl_.DeleteProgram(program);
        return problem;
    }
    // Only a program that has linked gets this far, so a failed build is not stored. The key is
    // the two bodies without the version line.
    if (programCache_) programCache_->store(program, vertex, fragment);
    return program;
}

// Serves both lit programs, which are built from the same sources with and without a define. GL
// answers -1 for a uniform that the linker dropped as unused, and later writes to -1 do nothing,
// so one variant may lack some of these. A misspelt name shows up in the same silent way. The
// program must be linked before this runs.
void GlRenderer::locateLit(LitProgram& p) {
    auto at = [&](const char* name) { return gl_.GetUniformLocation(p.id, name); };
    p.viewProjection = at("uViewProjection");
    p.shadowMatrix = at("uShadowMatrix");
    p.shadowNormalOffset = at("uShadowNormalOffset");
    p.textureKind = at("uTextureKind");
    p.texture = at("uTexture");
    p.sunColor = at("uSunColor");
    p.skyAmbient = at("uSkyAmbient");
    p.groundAmbient = at("uGroundAmbient");
    p.shadowsOn = at("uShadowsOn");
    p.shadowMap = at("uShadowMap");
    p.shadowTexel = at("uShadowTexel");
    p.shadowTaps = at("uShadowTaps");
    p.lightCount = at("uLightCount");
    p.lightPositionRange = at("uLightPositionRange");
    p.lightColorKind = at("uLightColorKind");
    p.lightDirectionCone = at("uLightDirectionCone");
    p.eye = at("uEye");
    p.fogDensity = at("uFogDensity");
    p.sunDirection = at("uSunDirection");
    p.zenithColor = at("uZenithColor");
    p.horizonColor = at("uHorizonColor");
    p.groundHazeColor = at("uGroundHazeColor");
}

// Builds the long-lived GL objects: programs and their uniform locations first, then textures,
// vertex arrays, the shadow framebuffer and the quality settings. It may stop at the first program
// that fails, leaving later ids at zero, which the destructor allows for.
Status GlRenderer::initialise(std::vector<std::vector<TextureImage>> painted) {
    // Kept in named strings because the table below holds only pointers into them; they have to
    // live until the build loop is done.
    const std::string vertexLitVertex = std::string(shaders::kVertexLightingDefine) + shaders::kLitVertex;
    const std::string vertexLitFragment = std::string(shaders::kVertexLightingDefine) + shaders::kLitFragment;
    // Each row refers to the id field it fills, so the loop below can store a program through a
    // constant row. Adding a program takes a row here, its uniform lookups further down and its id
    // in the destructor's list.
    const struct {
        GLuint& id;
        const char* vertex;
        const char* fragment;
        const char* name;
    } programs[] = {
        {lit_.id, shaders::kLitVertex, shaders::kLitFragment, "lit"},
        {vertexLit_.id, vertexLitVertex.c_str(), vertexLitFragment.c_str(), "vertex-lit"},
        {sky_.id, shaders::kSkyVertex, shaders::kSkyFragment, "sky"},
        {skyGrid_.id, shaders::kSkyGridVertex, shaders::kSkyGridFragment, "sky grid"},
        {unlit_.id, shaders::kUnlitVertex, shaders::kUnlitFragment, "unlit"},
        {shadow_.id, shaders::kShadowVertex, shaders::kShadowFragment, "shadow"},
        {flat_.id, shaders::kFlatVertex, shaders::kFlatFragment, "flat"},
        {present_.id, shaders::kPresentVertex, shaders::kPresentFragment, "present"},
        {ui_.id, shaders::kUiVertex, shaders::kUiFragment, "ui"},
        {uiAtlasProgram_.id, shaders::kUiVertex, shaders::kUiAtlasFragment, "ui atlas"},
    };
    for (const auto& program : programs) {
        Result<GLuint> built = buildProgram(program.vertex, program.fragment, program.name);
        if (!built) return built.failure();
        program.id = *built;
    }

    auto at = [this](GLuint program, const char* name) { return gl_.GetUniformLocation(program, name); };
    locateLit(lit_);
    locateLit(vertexLit_);
    // The two sky programs differ in their shaders but read the same uniforms, so drawSky can pick
    // either one and treat it the same way.
    for (SkyProgram* sky : {&sky_, &skyGrid_}) {
        sky->inverseViewProjection = at(sky->id, "uInverseViewProjection");
        sky->eye = at(sky->id, "uEye");
        sky->sunDirection = at(sky->id, "uSunDirection");
        sky->zenithColor = at(sky->id, "uZenithColor");
        sky->horizonColor = at(sky->id, "uHorizonColor");
        sky->groundHazeColor = at(sky->id, "uGroundHazeColor");
    }
    unlit_.viewProjection = at(unlit_.id, "uViewProjection");
    unlit_.eye = at(unlit_.id, "uEye");
    unlit_.fogDensity = at(unlit_.id, "uFogDensity");
    unlit_.sunDirection = at(unlit_.id, "uSunDirection");
    unlit_.zenithColor = at(unlit_.id, "uZenithColor");
    unlit_.horizonColor = at(unlit_.id, "uHorizonColor");
    unlit_.groundHazeColor = at(unlit_.id, "uGroundHazeColor");
    flat_.viewProjection = at(flat_.id, "uViewProjection");
    present_.scene = at(present_.id, "uScene");
    shadow_.lightViewProjection = at(shadow_.id, "uLightViewProjection");
    ui_.screen = at(ui_.id, "uScreen");
    ui_.texture = at(ui_.id, "uTexture");
    uiAtlasProgram_.screen = at(uiAtlasProgram_.id, "uScreen");
    uiAtlasProgram_.texture = at(uiAtlasProgram_.id, "uTexture");

    // Material textures, painted once; sampled as sRGB so that lighting runs in linear light.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Entry 0 is the full image and each later entry the next smaller mip level. The minifying
    // filter reads mip levels, so the chain has to run down to 1x1, or GL counts the texture as
    // incomplete and does not sample it properly.
    auto upload = [this](const std::vector<TextureImage>& levels) {
        GLuint id = 0;
        gl_.GenTextures(1, &id);
        gl_.BindTexture(GL_TEXTURE_2D, id);
        for (std::size_t level = 0; level < levels.size(); ++level)
            gl_.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_SRGB8_ALPHA8, levels[level].width,
                           levels[level].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[level].rgba.data());
        // Nearest mip level: half the texel reads of blending two, which a software rasteriser feels.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return id;
    };
    // The position in the name list is the texture number that the draws use, so textures_ and
    // texturePatterns_ must keep that order and length. A list of another length cannot be matched
    // to the names and is painted anew.
    if (painted.size() != proceduralTextureNames().size()) painted = paintProceduralTextures();
    for (std::size_t i = 0; i < painted.size(); ++i) {
        textures_.push_back(upload(painted[i]));
        painted[i].clear();  // the driver has its copy
        texturePatterns_.push_back(proceduralTextureIsPattern(proceduralTextureNames()[i]));
    }
    // One opaque white texel, bound wherever a draw has no image of its own: untextured meshes,
    // plain interface quads, and interface images with too few pixels. White leaves a colour
    // multiplied by it unchanged.
    whiteTexture_ = upload(srgbMipChain(TextureImage{1, 1, {255, 255, 255, 255}}));

    // For the sky and the final copy, which draw with no vertex attributes at all. Desktop core GL
    // refuses to draw without a vertex array bound, so an empty one is needed.
    gl_.GenVertexArrays(1, &emptyVertexArray_);
    // Line ribbons and outlines: position and linear colour, refilled each frame.
    gl_.GenVertexArrays(1, &coloredVertexArray_);
    gl_.GenBuffers(1, &coloredBuffer_);
    gl_.BindVertexArray(coloredVertexArray_);
    // VertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at that moment, so this bind
    // has to come before the attribute calls. What is recorded is the buffer's name, so refilling
    // it later with BufferData leaves the vertex array valid.
    gl_.BindBuffer(GL_ARRAY_BUFFER, coloredBuffer_);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), nullptr);
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                            reinterpret_cast<const void*>(offsetof(ColoredVertex, r)));
    // The interface: pixel position, texture coordinate and an 8-bit colour, refilled each frame.
    gl_.GenVertexArrays(1, &uiVertexArray_);
    gl_.GenBuffers(1, &uiBuffer_);
    gl_.BindVertexArray(uiVertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    constexpr GLsizei kUiStride = sizeof(UiVertex);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kUiStride, nullptr);
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kUiStride, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    gl_.EnableVertexAttribArray(2);
    // Normalised, so that a colour byte of 255 reaches the shader as 1.0. The mode byte in the
    // next attribute is not, and its 0, 1 or 2 arrives as just that number.
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kUiStride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, rgba)));
    gl_.EnableVertexAttribArray(3);
    gl_.VertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, kUiStride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, mode)));
    gl_.BindVertexArray(0);

    // The merged meshes, refilled each frame: SceneVertex for the lit and flat programs, positions for the map.
    // A vertex array with a vertex and an index buffer of its own, left bound.
    auto indexedVertexArray = [this](GLuint& array, GLuint& vertices, GLuint& indices) {
        gl_.GenVertexArrays(1, &array);
        gl_.GenBuffers(1, &vertices);
        gl_.GenBuffers(1, &indices);
        gl_.BindVertexArray(array);
        gl_.BindBuffer(GL_ARRAY_BUFFER, vertices);
        // Unlike the array buffer, the index buffer binding is stored in the vertex array, so it
        // has to be made while the new array is bound. uploadGeometry counts on this to find the
        // index buffer again.
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    };
    indexedVertexArray(sceneVertexArray_, sceneVertexBuffer_, sceneIndexBuffer_);
    constexpr GLsizei kSceneStride = sizeof(SceneVertex);
    // The row number is the attribute location, so the order must match the inputs of the shaders
    // that draw from SceneVertex. The packed normal is read as four components because GL accepts
    // that 10-10-10-2 type with no other size here. Normalised integers are scaled to their full
    // range, so a colour value of 65535 arrives as 1.0.
    const struct {
        GLint size;
        GLenum type;
        GLboolean normalised;
        std::size_t offset;
    } sceneAttributes[] = {
        {3, GL_FLOAT, GL_FALSE, offsetof(SceneVertex, position)},
        {4, GL_INT_2_10_10_10_REV, GL_TRUE, offsetof(SceneVertex, normal)},
        {2, GL_FLOAT, GL_FALSE, offsetof(SceneVertex, uv)},
        {4, GL_UNSIGNED_SHORT, GL_TRUE, offsetof(SceneVertex, color)},
        {3, GL_FLOAT, GL_FALSE, offsetof(SceneVertex, emission)},
        {2, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SceneVertex, surface)},
    };
    for (GLuint location = 0; location < std::size(sceneAttributes); ++location) {
        const auto& a = sceneAttributes[location];
        gl_.EnableVertexAttribArray(location);
        gl_.VertexAttribPointer(location, a.size, a.type, a.normalised, kSceneStride,
                                reinterpret_cast<const void*>(a.offset));
    }
    // Positions only, tightly packed. The shadow pass needs no normals or colours, and a smaller
    // vertex means less to upload and fetch.
    indexedVertexArray(shadowVertexArray_, shadowVertexBuffer_, shadowIndexBuffer_);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    gl_.BindVertexArray(0);

    gl_.GenFramebuffers(1, &shadowFramebuffer_);
    // GL_SAMPLES is answered for the bound framebuffer, so the screen has to be bound before the
    // query. A screen that is already multisampled makes drawPlan skip its own multisampling.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.GetIntegerv(GL_SAMPLES, &defaultSamples_);
    // Derives profile_ and planOptions_ from the current quality, so that they agree with it
    // before the first frame is planned.
    setQuality(quality_);
    // GL keeps an error flag set until it is read, so one check at the end covers the setup above
    // it. It reports that something failed, not which call.
    if (const GLenum problem = gl_.GetError(); problem != GL_NO_ERROR)
        return fail("GL error " + std::to_string(problem) + " while setting up the renderer");
    return Status::success();
}

// The context that made the objects must still be current. Ids are tested for zero because a
// renderer whose initialise failed half way ends up here too. An interface texture entry may also
// hold id 0, when its image never had enough pixels, and GL ignores a zero in a delete.
GlRenderer::~GlRenderer() {
    for (auto& [texture, entry] : uiTextures_) gl_.DeleteTextures(1, &entry.id);
    if (!textures_.empty()) gl_.DeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    for (GLuint* id : {&whiteTexture_, &shadowMap_, &uiAtlas_})
        if (*id) gl_.DeleteTextures(1, id);
    if (shadowFramebuffer_) gl_.DeleteFramebuffers(1, &shadowFramebuffer_);
    for (GLuint* id : {&emptyVertexArray_, &coloredVertexArray_, &uiVertexArray_, &sceneVertexArray_, &shadowVertexArray_})
        if (*id) gl_.DeleteVertexArrays(1, id);
    for (GLuint* id : {&coloredBuffer_, &uiBuffer_, &sceneVertexBuffer_, &sceneIndexBuffer_, &shadowVertexBuffer_,
                       &shadowIndexBuffer_})
        if (*id) gl_.DeleteBuffers(1, id);
    releaseSceneTarget();
    for (GLuint id : {lit_.id, vertexLit_.id, sky_.id, skyGrid_.id, unlit_.id, shadow_.id, flat_.id, present_.id,
                      ui_.id, uiAtlasProgram_.id})
        if (id) gl_.DeleteProgram(id);
}

// Returns the mesh for a key, building it on this thread the first time, and marks it as used in
// this frame so that the sweep spares it. The map holds the mesh by pointer, so its address stays
// put as other meshes are added, until resolveMeshes drops it.
const CachedMesh* GlRenderer::meshFor(const MeshKey& key) {
    if (auto found = meshes_.find(key); found != meshes_.end()) {
        found->second->lastUsedFrame = frame_;
        return found->second.get();
    }
    auto mesh = std::make_unique<CachedMesh>();
    mesh->data = buildMesh(key.shape, key.size, key.smooth, key.coarse);
    mesh->lastUsedFrame = frame_;
    return meshes_.emplace(key, std::move(mesh)).first->second.get();
}

// The draws are resolved before the sweep, so the meshes of this plan have an age of 0 and the
// pointers just stored in it cannot be swept away. Pointers left in an older plan may no longer be
// valid after this.
void GlRenderer::resolveMeshes(FramePlan& plan) {
    for (PlannedDraw& draw : plan.draws) draw.mesh = meshFor(draw.key);
    // Sizes that changed (a stretched cable, a resized box) leave meshes nothing draws any more.
    if (frame_ % kMeshSweepFrames != 0) return;
    for (auto entry = meshes_.begin(); entry != meshes_.end();) {
        // With N standing for kMeshSweepFrames, the sweep runs at multiples of N and drops what
        // has been unused for more than N frames. A mesh therefore goes between N + 1 and 2N
        // frames after its last use, and one that comes and goes quickly is not rebuilt each time.
        if (frame_ - entry->second->lastUsedFrame > kMeshSweepFrames) {
            entry = meshes_.erase(entry);
        } else {
            ++entry;
        }
    }
}

// Makes no GL calls and only changes what later frames read, so call it between frames. With
// shadows off, the last map size and distance are left as they were. An existing shadow texture is
// kept, and drawShadowMap replaces it only when a later size differs.
void GlRenderer::setQuality(GraphicsQuality quality) {
    quality_ = quality;
    profile_ = qualityProfile(quality);
    planOptions_.shadows = profile_.shadows;
    planOptions_.coarseMeshes = profile_.coarseMeshes;
    if (profile_.shadows) {
        planOptions_.shadowMapSize = profile_.shadowMapSize;
        planOptions_.shadowDistance = profile_.shadowDistance;
    }
}

void GlRenderer::render(World& world, const UiDrawList& ui, int width, int height, const RenderOptions& options) {
    // A minimised window can have no area. Returning before the frame counter moves also means
    // that cached meshes and textures do not age meanwhile.
    if (width <= 0 || height <= 0) return;
    ++frame_;
    planOptions_.colliderWireframe = options.colliderWireframe;
    // The plan is written into a member that is reused from frame to frame. drawPlan looks up no
    // meshes itself, so the plan has to pass through resolveMeshes first.
    planner_.plan(world, width, height, planOptions_, plan_);
    resolveMeshes(plan_);
    drawPlan(plan_, ui);
}

// Replaces the contents of both buffers for this frame. BufferData gives a buffer new storage, so
// the driver need not wait for draws that still read the old one. The vertex array must have been
// set up by initialise with its own index buffer attached, because that buffer is reached only
// through it.
void GlRenderer::uploadGeometry(GLuint vertexArray, GLuint vertexBuffer, const void* vertices, std::size_t vertexBytes,
                                const std::vector<std::uint32_t>& indices) {
    gl_.BindVertexArray(0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
    // An index buffer belongs to its vertex array: it is filled with that one bound.
    gl_.BindVertexArray(vertexArray);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STREAM_DRAW);
    gl_.BindVertexArray(0);
}

namespace {

// With an index buffer bound, DrawElements takes a byte offset dressed up as a pointer: index 6000
// lies at byte 24000. The number is widened before it is multiplied, so a large index does not
// overflow 32 bits on a 64-bit build.
const void* indexOffset(std::uint32_t firstIndex) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * sizeof(std::uint32_t));
}

// A software rasteriser starts on the triangles it has been given when told to flush, while the rest
// are shaded and set up on this thread; one flush at the end of the pass would leave its threads idle
// until then. A GPU's driver takes the flushes in its stride.
constexpr std::uint32_t kIndicesBetweenFlushes = 6000;

}  // namespace

// Draws one run, split so that a flush falls after each 6000 indices counted across runs. With
// runs of 4000 and 5000, the first goes whole, the second as 2000, a flush, then 3000, and 3000 is
// carried on. As 6000 is a multiple of 3, runs of whole triangles are never cut inside one. Keep
// flushInPieces the same for the life of one counter: without flushes the counter grows past 6000,
// and the subtraction below would wrap.
void GlRenderer::drawInPieces(std::uint32_t firstIndex, std::uint32_t indexCount, bool flushInPieces,
                              std::uint32_t& sinceFlush) {
    for (std::uint32_t done = 0; done < indexCount;) {
        const std::uint32_t piece =
            flushInPieces ? std::min(indexCount - done, kIndicesBetweenFlushes - sinceFlush) : indexCount;
        gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(piece), GL_UNSIGNED_INT, indexOffset(firstIndex + done));
        done += piece;
        sinceFlush += piece;
        if (flushInPieces && sinceFlush >= kIndicesBetweenFlushes) {
            gl_.Flush();
            sinceFlush = 0;
        }
    }
}

// Draws the casters' depth as seen from the sun. The merged shadow geometry must already be
// uploaded, as drawPlan does just before. The texture is made on first use and again only when the
// size setting changes.
void GlRenderer::drawShadowMap(const FramePlan& plan) {
    // The floor of 16 keeps a missing or tiny setting from asking for an empty texture.
    const int size = std::max(planOptions_.shadowMapSize, 16);
    if (size != shadowMapSize_) {
        if (shadowMap_) gl_.DeleteTextures(1, &shadowMap_);
        gl_.GenTextures(1, &shadowMap_);
        gl_.BindTexture(GL_TEXTURE_2D, shadowMap_);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                       nullptr);
        // Compared in the sampler with linear filtering: four neighbours blended for free.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A lookup now compares instead of returning depth: it gives 1 where the reference is no
        // farther from the sun than the stored depth, so the point is lit, and 0 where something
        // lies in front.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // This framebuffer has depth and no colour. Desktop GL 3.3 counts it as incomplete while a
        // draw or read buffer names a missing colour attachment. The setting belongs to the
        // framebuffer, so it need not be repeated each frame.
        const GLenum none = GL_NONE;
        gl_.DrawBuffers(1, &none);
        gl_.ReadBuffer(GL_NONE);
        shadowMapSize_ = size;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    gl_.Viewport(0, 0, size, size);
    // Clear obeys the depth mask, so the mask has to be on here or the map would keep the previous
    // frame's depths.
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    // The faces turned away from the sun, pushed back a little: a closed shape's lit faces then lie in front
    // of what it casts and do not shadow themselves, and half the triangles are left out. Open shapes (planes)
    // cast with both faces.
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    // The first number scales with the slope of the face towards the light and the second is a
    // constant step in depth. Both are positive and push the stored depth away from the sun.
    gl_.PolygonOffset(1.5f, 2.0f);
    gl_.UseProgram(shadow_.id);
    gl_.UniformMatrix4fv(shadow_.lightViewProjection, 1, GL_FALSE, plan.shadowViewProjection.data());
    gl_.CullFace(GL_FRONT);
    gl_.FrontFace(GL_CW);
    gl_.BindVertexArray(shadowVertexArray_);
    std::uint32_t sinceFlush = 0;
    for (const ShadowRun& run : merged_.shadow) {
        if (run.closed)
            gl_.Enable(GL_CULL_FACE);
        else
            gl_.Disable(GL_CULL_FACE);
        drawInPieces(run.firstIndex, run.indexCount, true, sinceFlush);
        // Counts runs and not GL calls: a run that drawInPieces splits still counts as one draw.
        ++stats_.shadowDraws;
        stats_.shadowCasters += run.meshes;
    }
    // A depth offset left on would shift the scene's own triangles as well. Culling is left off
    // with its usual sides restored, and drawPlan turns it on again before the scene.
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.Disable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.FrontFace(GL_CW);
}

// Sets what holds for a whole pass. Lights, texture and texture kind change from run to run and
// are set by drawLit. The bind has to come first, because the uniform calls write to the program
// in use.
void GlRenderer::setLitUniforms(const LitProgram& program, const FramePlan& plan) {
    gl_.UseProgram(program.id);
    gl_.UniformMatrix4fv(program.viewProjection, 1, GL_FALSE, plan.viewProjection.data());
    gl_.UniformMatrix4fv(program.shadowMatrix, 1, GL_FALSE, plan.shadowViewProjection.data());
    gl_.Uniform1f(program.shadowNormalOffset, plan.shadows ? plan.shadowNormalOffset : 0.0f);
    gl_.Uniform1i(program.shadowsOn, plan.shadows ? 1 : 0);
    gl_.Uniform1f(program.shadowTexel, plan.shadowTexel);
    gl_.Uniform1i(program.shadowTaps, profile_.shadowTaps);
    // These are texture units, not texture ids, and must match the units drawLit binds to.
    // Uniforms start at 0, so without the second line the shadow lookup would read the material
    // texture.
    gl_.Uniform1i(program.texture, 0);
    gl_.Uniform1i(program.shadowMap, 1);
    setVec3(gl_, program.sunColor, plan.sunColor);
    setVec3(gl_, program.skyAmbient, plan.skyAmbient);
    setVec3(gl_, program.groundAmbient, plan.groundAmbient);
    gl_.Uniform1f(program.fogDensity, plan.fogDensity);
    setSkyUniforms(gl_, program, plan);
}

// Bit i of the mask selects plan.lights[i], and the chosen lights are packed to the front. A mask
// of 5 with three lights puts lights 0 and 2 into slots 0 and 1 and sets the count to 2. Lights
// beyond kMaxLights are left out, and an 8-bit mask cannot reach past the eighth in any case.
void GlRenderer::setLitLights(const LitProgram& program, const FramePlan& plan, std::uint8_t mask) {
    float positionRange[shaders::kMaxLights * 4] = {}, colorKind[shaders::kMaxLights * 4] = {};
    float directionCone[shaders::kMaxLights * 4] = {};
    int lightCount = 0;
    const std::size_t planned = std::min<std::size_t>(plan.lights.size(), shaders::kMaxLights);
    for (std::size_t i = 0; i < planned; ++i) {
        if (!(mask & (1u << i))) continue;
        const PlannedLight& light = plan.lights[i];
        // Three vec4 arrays carry a light, with a scalar in each fourth component: the range, the
        // kind and the cosine of the half angle.
        const float p[4] = {light.position.x, light.position.y, light.position.z, light.range};
        const float c[4] = {light.color.x, light.color.y, light.color.z, static_cast<float>(light.kind)};
        const float d[4] = {light.direction.x, light.direction.y, light.direction.z, light.cosHalfAngle};
        std::memcpy(positionRange + 4 * lightCount, p, sizeof p);
        std::memcpy(colorKind + 4 * lightCount, c, sizeof c);
        std::memcpy(directionCone + 4 * lightCount, d, sizeof d);
        ++lightCount;
    }
    gl_.Uniform1i(program.lightCount, lightCount);
    // With no lights the arrays keep the values of an earlier run, and the count of 0 is what
    // tells the shader to leave them alone.
    if (lightCount > 0) {
        gl_.Uniform4fv(program.lightPositionRange, lightCount, positionRange);
        gl_.Uniform4fv(program.lightColorKind, lightCount, colorKind);
        gl_.Uniform4fv(program.lightDirectionCone, lightCount, directionCone);
    }
}

// Draws a list of merged runs with either per-pixel or per-vertex lighting, as the quality profile
// says. Blending and depth writes are left as the caller set them, which is how the opaque and the
// see-through pass share it. The scene's merged geometry must be uploaded first.
void GlRenderer::drawLit(const FramePlan& plan, const std::vector<MergedRun>& runs, bool flushInPieces) {
    const LitProgram& program = profile_.perPixelLighting ? lit_ : vertexLit_;
    setLitUniforms(program, plan);
    gl_.ActiveTexture(GL_TEXTURE1);
    // The shadow map goes on unit 1, or nothing does when there are no shadows this frame. Unit 0
    // is made active again afterwards because the loop below binds the material textures there.
    gl_.BindTexture(GL_TEXTURE_2D, plan.shadows ? shadowMap_ : 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(sceneVertexArray_);
    // No light mask is negative, so -1 makes the first run upload its lights even when its mask is
    // 0. After that, neighbouring runs with the same mask skip the upload.
    int uploadedLights = -1;
    std::uint32_t sinceFlush = 0;
    for (const MergedRun& run : runs) {
        if (run.lights != uploadedLights) {
            setLitLights(program, plan, run.lights);
            uploadedLights = run.lights;
        }
        // For a run without a texture this cast gives a huge number. It is used only behind a test
        // that the texture number is not negative.
        const auto texture = static_cast<std::size_t>(run.texture);
        gl_.BindTexture(GL_TEXTURE_2D, run.texture >= 0 ? textures_[texture] : whiteTexture_);
        // 0 plain, 1 a texture with its large repeat, 2 an image at its own repeat alone (a pattern, or no detail).
        const bool detail = profile_.detailTexture && run.texture >= 0 && !texturePatterns_[texture];
        gl_.Uniform1f(program.textureKind, run.texture < 0 ? 0.0f : (detail ? 1.0f : 2.0f));
        drawInPieces(run.firstIndex, run.indexCount, flushInPieces, sinceFlush);
        ++stats_.meshDraws;
        stats_.meshesDrawn += run.meshes;
    }
}

// Draws see-through surfaces like solid ones, with no lights, textures, sky or shadows. drawPlan
// has blending off and depth writes on at this point, so the order of the two lists affects no
// more than speed.
void GlRenderer::drawFlat(const FramePlan& plan) {
    gl_.UseProgram(flat_.id);
    gl_.UniformMatrix4fv(flat_.viewProjection, 1, GL_FALSE, plan.viewProjection.data());
    gl_.BindVertexArray(sceneVertexArray_);
    for (const std::vector<MergedRun>* runs : {&merged_.opaque, &merged_.seeThrough})
        for (const MergedRun& run : *runs) {
            gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                             indexOffset(run.firstIndex));
            ++stats_.meshDraws;
            stats_.meshesDrawn += run.meshes;
        }
}

// The final reset clears the ids and the size along with them. A second call then deletes nothing,
// and bindSceneTarget sees that it has to build the target anew.
void GlRenderer::releaseSceneTarget() {
    for (GLuint* id : {&target_.framebuffer, &target_.msFramebuffer})
        if (*id) gl_.DeleteFramebuffers(1, id);
    if (target_.color) gl_.DeleteTextures(1, &target_.color);
    for (GLuint* id : {&target_.depth, &target_.msColor, &target_.msDepth})
        if (*id) gl_.DeleteRenderbuffers(1, id);
    target_ = SceneTarget{};
}

// Leaves bound the framebuffer that the scene should be drawn into, and returns false with the
// screen bound when the driver will not have the target. A target is kept while size and sample
// count stay the same. After a refusal nothing is kept, so the next frame that asks tries again.
bool GlRenderer::bindSceneTarget(int width, int height, int samples) {
    if (target_.framebuffer && target_.width == width && target_.height == height && target_.samples == samples) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, samples > 0 ? target_.msFramebuffer : target_.framebuffer);
        return true;
    }
    releaseSceneTarget();
    // A sample count of 0 gives ordinary storage, so the one helper serves plain and multisampled
    // buffers.
    auto renderbuffer = [&](GLenum format, int count) {
        GLuint id = 0;
        gl_.GenRenderbuffers(1, &id);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, id);
        gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
        return id;
    };
    gl_.GenTextures(1, &target_.color);
    gl_.BindTexture(GL_TEXTURE_2D, target_.color);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Remembers the filter the texture has now, so that presentSceneTarget touches it only when
    // the quality profile wants the other one.
    target_.filter = GL_LINEAR;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.GenFramebuffers(1, &target_.framebuffer);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
    // Without multisampling the scene is drawn straight into the texture's framebuffer, which then
    // needs depth. With it, that framebuffer only receives the resolved colour, and depth belongs
    // to the multisampled one below.
    if (samples == 0) {
        target_.depth = renderbuffer(GL_DEPTH_COMPONENT24, 0);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
    }
    bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (samples > 0) {
        target_.msColor = renderbuffer(GL_RGBA8, samples);
        target_.msDepth = renderbuffer(GL_DEPTH_COMPONENT24, samples);
        gl_.GenFramebuffers(1, &target_.msFramebuffer);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, target_.msFramebuffer);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.msColor);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.msDepth);
        complete = complete && gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    target_.width = width;
    target_.height = height;
    target_.samples = samples;
    if (!complete) {
        // The driver refuses the target: draw straight to the screen instead.
        releaseSceneTarget();
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    return true;
}

// Brings the offscreen scene to the screen and leaves the screen bound at full size for the
// interface. Here width and height are those of the screen, while the target may be smaller.
void GlRenderer::presentSceneTarget(int width, int height) {
    // A multisampled buffer cannot be sampled as a texture here, so its samples are first averaged
    // into the colour texture. GL asks for equal rectangles in such a resolve, so any scaling is
    // left to the draw that follows.
    if (target_.samples > 0) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, target_.msFramebuffer);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.framebuffer);
        gl_.BlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, target_.width, target_.height,
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_BLEND);
    gl_.UseProgram(present_.id);
    gl_.Uniform1i(present_.scene, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, target_.color);
    // Linear blends the enlarged pixels and nearest keeps them as hard squares. The filter belongs
    // to the texture, so it is changed only when the wanted one differs from the one remembered.
    const GLint filter = profile_.smoothUpscale ? GL_LINEAR : GL_NEAREST;
    if (target_.filter != filter) {
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        target_.filter = filter;
    }
    gl_.BindVertexArray(emptyVertexArray_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 6);
    // Only the depth test is put back. Blending was off already, and drawUi, which comes next,
    // sets the states it needs.
    gl_.Enable(GL_DEPTH_TEST);
}

// Runs after the opaque surfaces, so that sky pixels hidden behind them fail the depth test and
// need not be shaded. It must come before the blended surfaces, which mix with what is already
// there. At the end the depth and culling states of the scene are restored.
void GlRenderer::drawSky(const FramePlan& plan) {
    gl_.Disable(GL_CULL_FACE);
    // The cleared depth is 1, the far plane. A fragment at exactly that depth passes with LEQUAL
    // and would be rejected by LESS. Depth writes are off because nothing needs the sky's depth.
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_FALSE);
    const SkyProgram& sky = profile_.gridSky ? skyGrid_ : sky_;
    gl_.UseProgram(sky.id);
    gl_.UniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, plan.inverseViewProjection.data());
    setSkyUniforms(gl_, sky, plan);
    gl_.BindVertexArray(emptyVertexArray_);
    // The vertices carry no data, so the shader has to place them from their number alone. One
    // triangle can cover the whole screen, while the grid version uses many.
    gl_.DrawArrays(GL_TRIANGLES, 0, profile_.gridSky ? shaders::kSkyGridVertices : 3);
    gl_.DepthMask(GL_TRUE);
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_CULL_FACE);
}

// Draws ribbons as triangles or outlines as line pairs, depending on mode, with the caller's depth
// and blend states. Both may happen in one frame through the same buffer: BufferData gives it new
// contents for the second draw without disturbing the first.
void GlRenderer::drawColored(const FramePlan& plan, const std::vector<ColoredVertex>& vertices, GLenum mode) {
    if (vertices.empty()) return;
    gl_.UseProgram(unlit_.id);
    gl_.UniformMatrix4fv(unlit_.viewProjection, 1, GL_FALSE, plan.viewProjection.data());
    gl_.Uniform1f(unlit_.fogDensity, plan.fogDensity);
    setSkyUniforms(gl_, unlit_, plan);
    gl_.BindVertexArray(coloredVertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, coloredBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColoredVertex)), vertices.data(),
                   GL_STREAM_DRAW);
    gl_.DrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
}

// Returns a GL texture for an interface image when the atlas is not in use, uploading it only if
// needed. Entries are found by the image's address, so new pixels are noticed only through a new
// version, size or channel count. Asking for the texture also marks it as used in this frame.
GLuint GlRenderer::uiTexture(const UiTexture& texture) {
    UiTextureEntry& entry = uiTextures_[&texture];
    entry.lastUsedFrame = frame_;
    const bool changed = entry.id == 0 || entry.version != texture.version || entry.width != texture.width ||
                         entry.height != texture.height || entry.channels != texture.channels;
    if (!changed) return entry.id;
    const bool alphaOnly = texture.channels == 1;
    const std::size_t needed =
        static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * (alphaOnly ? 1 : 4);
    // With too few pixels GL would read past the end of the vector. The entry keeps its old
    // version, so the image is checked again at each use and uploaded once its pixels are there.
    if (texture.width <= 0 || texture.height <= 0 || texture.pixels.size() < needed) return whiteTexture_;
    if (!entry.id) gl_.GenTextures(1, &entry.id);
    gl_.BindTexture(GL_TEXTURE_2D, entry.id);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // RGBA premultiplied, as the interface blends; alpha-only images are white, premultiplied in the shader.
    const std::uint8_t* pixels = texture.pixels.data();
    std::vector<std::uint8_t> premultipliedPixels;
    if (!alphaOnly) {
        // The image is constant, so the colours are multiplied by alpha in a copy: red 200 at
        // alpha 128 becomes about 100. Alpha itself is not changed, so all three colours of a
        // pixel use the same value.
        premultipliedPixels.assign(texture.pixels.begin(),
                                   texture.pixels.begin() + static_cast<std::ptrdiff_t>(needed));
        for (std::size_t i = 0; i < needed; i += 4)
            for (std::size_t k = 0; k < 3; ++k)
                premultipliedPixels[i + k] = premultiplied(premultipliedPixels[i + k], premultipliedPixels[i + 3]);
        pixels = premultipliedPixels.data();
    }
    gl_.TexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, texture.width, texture.height, 0,
                   alphaOnly ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Recorded only after the upload, so that the next call with the same version, size and
    // channels returns early.
    entry.version = texture.version;
    entry.width = texture.width;
    entry.height = texture.height;
    entry.channels = texture.channels;
    return entry.id;
}

// Makes the atlas hold the images of this frame and says whether it can be used. New images, or a
// changed size, channel count or usability, cause a full repack, while a change of version alone
// sends up just that image. On false, drawUi falls back to a texture per image. Images that have
// left the list keep their place until the next repack.
bool GlRenderer::prepareUiAtlas(const UiDrawList& ui) {
    auto usable = [](const UiTexture& texture) {
        const std::size_t needed = static_cast<std::size_t>(std::max(texture.width, 0)) *
                                   static_cast<std::size_t>(std::max(texture.height, 0)) *
                                   (texture.channels == 1 ? 1 : 4);
        return texture.width > 0 && texture.height > 0 && texture.pixels.size() >= needed;
    };
    // The first call packs even if there are no images, because plain quads need the white texel.
    bool repack = uiAtlas_ == 0;
    for (const UiTexture* texture : ui.textures) {
        if (!texture) continue;
        const auto found = atlasEntries_.find(texture);
        if (found == atlasEntries_.end() || found->second.width != texture->width ||
            found->second.height != texture->height || found->second.channels != texture->channels ||
            found->second.usable != usable(*texture)) {
            repack = true;
            break;
        }
    }
    if (repack) {
        // A white texel for the plain quads, so that they draw with the images in one draw.
        std::vector<const UiTexture*> images{&uiWhite_};
        // images, sizes and the rectangles of the layout run in parallel, with the white texel at
        // index 0. An image listed twice is packed once.
        std::vector<std::pair<int, int>> sizes{{uiWhite_.width, uiWhite_.height}};
        for (const UiTexture* texture : ui.textures)
            if (texture && usable(*texture) && std::find(images.begin(), images.end(), texture) == images.end()) {
                images.push_back(texture);
                sizes.emplace_back(texture->width, texture->height);
            }
        const std::optional<AtlasLayout> layout = packAtlasTightly(sizes, kUiAtlasMaxSide, kUiAtlasMaxSide);
        // Cleared even when the packing fails, because the old rectangles no longer describe this
        // set of images. The next frame with images then finds them missing and tries to pack
        // again.
        atlasEntries_.clear();
        if (!layout) return false;
        uiAtlasWidth_ = std::max(layout->width, 1);
        uiAtlasHeight_ = std::max(layout->height, 1);
        // No copy of the whole atlas on our side (RGBA, the fonts' alpha four times over): the texture is
        // cleared a band at a time and each image goes up into its own rectangle.
        if (!uiAtlas_) gl_.GenTextures(1, &uiAtlas_);
        gl_.BindTexture(GL_TEXTURE_2D, uiAtlas_);
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, uiAtlasWidth_, uiAtlasHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       nullptr);
        constexpr int kClearRows = 64;
        // A new texture's contents are undefined, and filtering near an edge could pick them up.
        // One block of zeros serves all bands: an atlas 200 rows high is cleared by three bands of
        // 64 rows and a last one of 8.
        const std::vector<std::uint8_t> clear(static_cast<std::size_t>(uiAtlasWidth_) * kClearRows * 4, 0);
        for (int y = 0; y < uiAtlasHeight_; y += kClearRows)
            gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, uiAtlasWidth_, std::min(kClearRows, uiAtlasHeight_ - y), GL_RGBA,
                              GL_UNSIGNED_BYTE, clear.data());
        for (std::size_t i = 0; i < images.size(); ++i) {
            uploadIntoAtlas(*images[i], layout->rects[i]);
            atlasEntries_[images[i]] = {layout->rects[i],        images[i]->version,  images[i]->width,
                                        images[i]->height,       images[i]->channels, true,
                                        opaqueBounds(*images[i])};
        }
        // Unusable images get an entry too, without a rectangle. Otherwise the check above would
        // miss them and repack the atlas each frame.
        for (const UiTexture* texture : ui.textures)
            if (texture && !usable(*texture))
                atlasEntries_[texture] = {
                    {}, texture->version, texture->width, texture->height, texture->channels, false, {}};
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return true;
    }
    // Same places: only the images whose pixels changed go up again, each into its rectangle.
    gl_.BindTexture(GL_TEXTURE_2D, uiAtlas_);
    // Each image in the list has an entry by now, since a missing one would have led to the
    // repack. The visible bounds are worked out again together with the pixels, because drawUi
    // trims its quads to them.
    for (const UiTexture* texture : ui.textures) {
        if (!texture) continue;
        AtlasEntry& entry = atlasEntries_[texture];
        if (!entry.usable || entry.version == texture->version) continue;
        uploadIntoAtlas(*texture, entry.rect);
        entry.opaque = opaqueBounds(*texture);
        entry.version = texture->version;
    }
    return true;
}

// The image with its border, as it sits in the bound atlas.
void GlRenderer::uploadIntoAtlas(const UiTexture& image, const AtlasRect& rect) {
    // The rectangle includes the border, and the buffer is exactly that size, so the image is
    // placed at 0,0 here and only the upload uses the rectangle's real position. Alpha is
    // multiplied in after the copy, so the border pixels are treated like the rest. The atlas
    // texture must be bound.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) * 4);
    copyIntoAtlas(image, {0, 0, rect.width, rect.height}, pixels, rect.width);
    premultiplyAlpha(pixels, rect.width, {0, 0, rect.width, rect.height});
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels.data());
}

// Turns the quads into six vertices each on this side and draws them in list order, because later
// quads blend over earlier ones. With the atlas this takes one draw, without it one per run of
// quads that share an image. The screen must be bound, and width and height use the same pixels as
// the quads.
void GlRenderer::drawUi(const UiDrawList& ui, int width, int height) {
    if (ui.quads.empty()) return;
    // A negative number, one past the end or a null entry all give a plain quad, so the code below
    // has just one case for having no image.
    auto textureOf = [&](const UiQuad& quad) -> const UiTexture* {
        return quad.texture >= 0 && static_cast<std::size_t>(quad.texture) < ui.textures.size()
                   ? ui.textures[static_cast<std::size_t>(quad.texture)]
                   : nullptr;
    };
    const bool atlas = uiAtlasOn_ && prepareUiAtlas(ui);
    uiVertices_.clear();
    uiVertices_.reserve(ui.quads.size() * 6);
    for (const UiQuad& quad : ui.quads) {
        const UiTexture* texture = textureOf(quad);
        const AtlasEntry* entry = nullptr;
        if (atlas && texture) {
            entry = &atlasEntries_[texture];
            // An image without enough pixels has no rectangle in the atlas, so its quad is drawn
            // plain in its own colour.
            if (!entry->usable) texture = nullptr, entry = nullptr;
        }
        // In the atlas every image is RGBA (alpha-only ones white); on their own, alpha-only ones are read as such.
        const std::uint8_t mode = texture ? (!atlas && texture->channels == 1 ? 2 : 1) : 0;
        // A plain quad in the atlas reads the middle of its white texel.
        const AtlasEntry* white = atlas && !entry ? &atlasEntries_[&uiWhite_] : nullptr;
        // Maps an image's own 0 to 1 onto its rectangle in the atlas. For a plain quad the value
        // passed in is ignored, and without the atlas it goes through as it is.
        auto u = [&](float value) {
            return entry ? atlasU(entry->rect, value, uiAtlasWidth_)
                         : (white ? atlasU(white->rect, 0.5f, uiAtlasWidth_) : value);
        };
        auto v = [&](float value) {
            return entry ? atlasV(entry->rect, value, uiAtlasHeight_)
                         : (white ? atlasV(white->rect, 0.5f, uiAtlasHeight_) : value);
        };
        // The blend below adds the source colour as it is, so the colour must carry its alpha
        // already: 255 at alpha 128 becomes 128.
        const std::uint8_t alpha = quad.color.a;
        const std::uint8_t red = premultiplied(quad.color.r, alpha), green = premultiplied(quad.color.g, alpha),
                           blue = premultiplied(quad.color.b, alpha);
        // The centre is that of the untrimmed quad. Trimming moves the corners, and turning about
        // the centre of the trimmed quad would shift the image.
        const float cx = 0.5f * (quad.x0 + quad.x1), cy = 0.5f * (quad.y0 + quad.y1);
        // Clockwise on a screen whose y runs down is the usual turn of x towards y.
        const float c = std::cos(quad.rotationDegrees * kDeg2Rad), s = std::sin(quad.rotationDegrees * kDeg2Rad);
        // Turns a corner about the centre and stores it. At 90 degrees c is 0 and s is 1, so a
        // point 10 to the right of the centre moves to 10 below it.
        auto corner = [&](float x, float y, float tu, float tv) {
            const float dx = x - cx, dy = y - cy;
            uiVertices_.push_back(
                {cx + dx * c - dy * s, cy + dx * s + dy * c, tu, tv, {red, green, blue, alpha}, {mode, 0, 0, 0}});
        };
        // Trimmed to the image's visible part: what is cut off would blend nothing in.
        float x0 = quad.x0, x1 = quad.x1, y0 = quad.y0, y1 = quad.y1;
        float qu0 = quad.u0, qu1 = quad.u1, qv0 = quad.v0, qv1 = quad.v1;
        if (entry) {
            // Cuts one axis of the quad to the visible range and returns false when nothing is
            // left. A side from 100 to 200 with coordinates 0 to 1 and a visible range of 0.25 to
            // 0.5 becomes 125 to 150. If the image is mirrored, with coordinates 1 to 0, it
            // becomes 150 to 175.
            auto trim = [](float& p0, float& p1, float& t0, float& t1, float low, float high) {
                const float lowest = std::min(t0, t1), highest = std::max(t0, t1);
                const float from = std::max(lowest, low), to = std::min(highest, high);
                if (from >= to) return false;
                if (highest <= lowest) return true;
                // Positions follow the texture coordinate along the quad's side, whichever way it runs.
                auto at = [&](float t) { return p0 + (p1 - p0) * (t - t0) / (t1 - t0); };
                const float n0 = t0 < t1 ? from : to, n1 = t0 < t1 ? to : from;
                // Both ends are worked out before either is written back, because the helper reads
                // the positions and coordinates that the next line overwrites.
                const float q0 = at(n0), q1 = at(n1);
                p0 = q0, p1 = q1, t0 = n0, t1 = n1;
                return true;
            };
            const OpaqueBounds& b = entry->opaque;
            // Skipping a quad is possible only with the atlas, since entry is null without it. The
            // other path relies on this: it finds the vertices of quad i at 6 * i, so each quad
            // must have added its six.
            if (!trim(x0, x1, qu0, qu1, b.u0, b.u1) || !trim(y0, y1, qv0, qv1, b.v0, b.v1)) continue;
        }
        const float u0 = u(qu0), u1 = u(qu1), v0 = v(qv0), v1 = v(qv1);
        // Two triangles that share the diagonal from the first corner to the third. A quad with
        // swapped sides winds the other way, which is why culling is turned off before the draw.
        corner(x0, y0, u0, v0);
        corner(x1, y0, u1, v0);
        corner(x1, y1, u1, v1);
        corner(x0, y0, u0, v0);
        corner(x1, y1, u1, v1);
        corner(x0, y1, u0, v1);
    }
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
    // The two programs share the vertex shader and vertex layout and differ in the fragment
    // shader, so the same buffer serves both.
    const UiProgram& program = atlas ? uiAtlasProgram_ : ui_;
    gl_.UseProgram(program.id);
    gl_.Uniform2f(program.screen, static_cast<float>(width), static_cast<float>(height));
    gl_.Uniform1i(program.texture, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(uiVertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                   GL_STREAM_DRAW);
    if (atlas) {
        gl_.BindTexture(GL_TEXTURE_2D, uiAtlas_);
        gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size()));
        ++stats_.uiDraws;
    } else {
        // One draw per run of quads that sample one texture; plain quads ignore the texture and join any run.
        std::size_t runStart = 0;
        // With images A, plain, A, B the first run takes the first three quads as 18 vertices and
        // the second takes B. A run has no image until its first textured quad, so it always takes
        // in at least one quad and the loop moves on.
        while (runStart < ui.quads.size()) {
            const UiTexture* texture = nullptr;
            std::size_t runEnd = runStart;
            for (; runEnd < ui.quads.size(); ++runEnd) {
                const UiTexture* next = textureOf(ui.quads[runEnd]);
                if (!next) continue;
                if (texture && next != texture) break;
                texture = next;
            }
            // A run of plain quads alone binds the white texture, so that the sampler has
            // something valid to read.
            gl_.BindTexture(GL_TEXTURE_2D, texture ? uiTexture(*texture) : whiteTexture_);
            gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(runStart * 6),
                           static_cast<GLsizei>((runEnd - runStart) * 6));
            ++stats_.uiDraws;
            runStart = runEnd;
        }
    }
    gl_.Disable(GL_BLEND);
    // Images the interface has stopped drawing for a while give their memory back.
    for (auto entry = uiTextures_.begin(); entry != uiTextures_.end();) {
        if (frame_ - entry->second.lastUsedFrame > 300) {
            gl_.DeleteTextures(1, &entry->second.id);
            entry = uiTextures_.erase(entry);
        } else {
            ++entry;
        }
    }
}

// Draws a resolved plan. Lit runs all the passes, Flat draws the merged surfaces and the
// interface, and ClearOnly just clears the screen. The stats start again from zero, so they
// describe this call alone.
void GlRenderer::drawPlan(const FramePlan& plan, const UiDrawList& ui, PlanDrawing drawing) {
    stats_ = RenderStats{};
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Disable(GL_BLEND);
    const bool lit = drawing == PlanDrawing::Lit;
    if (lit && plan.shadows) {
        // The map first, handed to the rasteriser before the scene's meshes are merged on this thread.
        mergeShadowCasters(plan, batching_, merged_);
        // Has to come between the merge that fills these vectors and the draw that reads them
        // through the buffers.
        uploadGeometry(shadowVertexArray_, shadowVertexBuffer_, merged_.shadowPositions.data(),
                       merged_.shadowPositions.size() * sizeof(Vec3), merged_.shadowIndices);
        drawShadowMap(plan);
        gl_.Flush();
    }
    if (drawing != PlanDrawing::ClearOnly) {
        mergeSceneDraws(plan, batching_, merged_);
        uploadGeometry(sceneVertexArray_, sceneVertexBuffer_, merged_.vertices.data(),
                       merged_.vertices.size() * sizeof(SceneVertex), merged_.indices);
    }

    // The scene at the level's share of the screen, or multisampled where the screen is not.
    const float scale = std::clamp(profile_.renderScale, 0.25f, 1.0f);
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(plan.width) * scale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(plan.height) * scale)));
    const int samples = defaultSamples_ > 0 ? 0 : profile_.samples;
    // The target is built and bound as part of this condition, so the cheaper tests stand first
    // and keep it from happening when it is not wanted. Multisampling applies only at full width:
    // 1280 at a scale of 0.5 gets 0 samples. If the target is refused, the scene goes to the
    // screen at full size.
    const bool offscreen = drawing != PlanDrawing::ClearOnly && (scale < 1.0f || samples > 0) &&
                           bindSceneTarget(sceneWidth, sceneHeight, sceneWidth == plan.width ? samples : 0);
    if (!offscreen) gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    const int viewWidth = offscreen ? sceneWidth : plan.width, viewHeight = offscreen ? sceneHeight : plan.height;
    gl_.Viewport(0, 0, viewWidth, viewHeight);
    // Clear obeys the depth and colour masks, so both are opened first whatever state was left
    // behind.
    gl_.DepthMask(GL_TRUE);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.ClearColor(encodeSrgb(plan.background.r), encodeSrgb(plan.background.g), encodeSrgb(plan.background.b), 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Triangles wind clockwise on screen seen from the front in this left-handed frame.
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.FrontFace(GL_CW);
    if (drawing == PlanDrawing::Flat) {
        drawFlat(plan);
    } else if (lit) {
        // Opaque surfaces go first to fill the depth buffer. The sky and the blended surfaces are
        // then tested against it.
        drawLit(plan, merged_.opaque, true);
        if (plan.sky) drawSky(plan);
        if (!merged_.seeThrough.empty() || !plan.ribbons.empty()) {
            gl_.Enable(GL_BLEND);
            // Straight alpha for colour, unlike the premultiplied blend in drawUi. The separate
            // alpha factors keep a solid target solid: a surface of alpha 0.3 over 1.0 gives 0.3 +
            // 1.0 * 0.7 = 1.0.
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are hidden by opaque ones but must not hide each other, so they
            // test depth without writing it.
            gl_.DepthMask(GL_FALSE);
            drawLit(plan, merged_.seeThrough, false);
            // Ribbons are drawn whichever way their triangles wind, so culling must not remove
            // them.
            gl_.Disable(GL_CULL_FACE);
            drawColored(plan, plan.ribbons, GL_TRIANGLES);
            gl_.DepthMask(GL_TRUE);
            gl_.Disable(GL_BLEND);
        }
        if (!plan.outlines.empty()) {
            // Outlines show through whatever stands in front of them, so the depth test is off
            // while they are drawn.
            gl_.Disable(GL_DEPTH_TEST);
            drawColored(plan, plan.outlines, GL_LINES);
            gl_.Enable(GL_DEPTH_TEST);
        }
    }
    // The interface comes after the copy, so it is drawn at the screen's full resolution even when
    // the scene is scaled down.
    if (offscreen) presentSceneTarget(plan.width, plan.height);
    if (drawing != PlanDrawing::ClearOnly) drawUi(ui, plan.width, plan.height);
    gl_.BindVertexArray(0);
    gl_.UseProgram(0);
    // Kept for readPixels, which has no size of its own to go by.
    lastWidth_ = plan.width;
    lastHeight_ = plan.height;
}

// Reads the last drawn frame back from the screen, top row first. Call it before the buffers are
// swapped, since the back buffer's contents are undefined after that. Before anything has been
// drawn it returns false and leaves rgba alone, though width and height are still written.
bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = lastWidth_;
    height = lastHeight_;
    if (width <= 0 || height <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Clears out errors left by earlier calls, so that the check after the read is about the read
    // alone.
    while (gl_.GetError() != GL_NO_ERROR) {
    }
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (gl_.GetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom to top.
    std::vector<std::uint8_t> swapRow(row);
    // Swaps rows from the outside in. With 5 rows, 0 changes with 4 and 1 with 3, and the middle
    // row stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swapRow.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swapRow.data(), row);
    }
    // The screen's alpha can hold leftovers of blending or may not be stored at all, so each pixel
    // is made opaque for whoever uses the image.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace outrigger
