#include "engine/render/gl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/mip_chain.hpp"
#include "engine/render/procedural_textures.hpp"
#include "engine/render/program_cache.hpp"
#include "engine/render/shaders.hpp"

namespace outrigger {

namespace {

float encodeSrgb(float linear) { return std::pow(std::clamp(linear, 0.0f, 1.0f), 1.0f / 2.2f); }

void setVec3(const GlApi& gl, GLint location, Vec3 v) { gl.Uniform3f(location, v.x, v.y, v.z); }

std::string shaderLog(const GlApi& gl, GLuint shader) {
    GLint size = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
    std::string text(static_cast<std::size_t>(std::max(size, 1)), '\0');
    gl.GetShaderInfoLog(shader, size, nullptr, text.data());
    return text.c_str();
}

}  // namespace

std::size_t GlRenderer::MeshKeyHash::operator()(const MeshKey& key) const {
    std::size_t h = std::hash<int>()(static_cast<int>(key.shape)) * 31u + (key.smooth ? 7u : 0u);
    // + 0.0f: -0 and +0 are equal keys and must hash alike.
    for (float f : {key.size.x, key.size.y, key.size.z}) h = h * 1000003u ^ std::hash<float>()(f + 0.0f);
    return h;
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::create(const GlApi& gl, ProgramCache* programs,
                                                       std::vector<std::vector<TextureImage>> painted) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(gl));
    renderer->programCache_ = programs;
    const Status ready = renderer->initialise(std::move(painted));
    renderer->programCache_ = nullptr;
    if (!ready) return ready.failure();
    return renderer;
}

Result<GLuint> GlRenderer::buildProgram(const char* vertex, const char* fragment, const char* name) {
    if (programCache_)
        if (const GLuint cached = programCache_->load(vertex, fragment)) return cached;
    auto compile = [&](GLenum kind, const char* body) -> Result<GLuint> {
        const GLuint shader = gl_.CreateShader(kind);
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
        gl_.DeleteShader(vs);
        return fragmentShader.failure();
    }
    const GLuint fs = *fragmentShader;
    const GLuint program = gl_.CreateProgram();
    gl_.AttachShader(program, vs);
    gl_.AttachShader(program, fs);
    gl_.LinkProgram(program);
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
    if (programCache_) programCache_->store(program, vertex, fragment);
    return program;
}

Status GlRenderer::initialise(std::vector<std::vector<TextureImage>> painted) {
    const struct {
        GLuint& id;
        const char* vertex;
        const char* fragment;
        const char* name;
    } programs[] = {
        {lit_.id, shaders::kLitVertex, shaders::kLitFragment, "lit"},
        {sky_.id, shaders::kSkyVertex, shaders::kSkyFragment, "sky"},
        {unlit_.id, shaders::kUnlitVertex, shaders::kUnlitFragment, "unlit"},
        {shadow_.id, shaders::kShadowVertex, shaders::kShadowFragment, "shadow"},
        {ui_.id, shaders::kUiVertex, shaders::kUiFragment, "ui"},
    };
    for (const auto& program : programs) {
        Result<GLuint> built = buildProgram(program.vertex, program.fragment, program.name);
        if (!built) return built.failure();
        program.id = *built;
    }

    auto at = [this](GLuint program, const char* name) { return gl_.GetUniformLocation(program, name); };
    lit_.model = at(lit_.id, "uModel");
    lit_.normalMatrix = at(lit_.id, "uNormalMatrix");
    lit_.viewProjection = at(lit_.id, "uViewProjection");
    lit_.shadowMatrix = at(lit_.id, "uShadowMatrix");
    lit_.shadowNormalOffset = at(lit_.id, "uShadowNormalOffset");
    lit_.color = at(lit_.id, "uColor");
    lit_.emission = at(lit_.id, "uEmission");
    lit_.material = at(lit_.id, "uMaterial");
    lit_.texture = at(lit_.id, "uTexture");
    lit_.sunColor = at(lit_.id, "uSunColor");
    lit_.skyAmbient = at(lit_.id, "uSkyAmbient");
    lit_.groundAmbient = at(lit_.id, "uGroundAmbient");
    lit_.shadowsOn = at(lit_.id, "uShadowsOn");
    lit_.shadowMap = at(lit_.id, "uShadowMap");
    lit_.shadowTexel = at(lit_.id, "uShadowTexel");
    lit_.lightCount = at(lit_.id, "uLightCount");
    lit_.lightPositionRange = at(lit_.id, "uLightPositionRange");
    lit_.lightColorKind = at(lit_.id, "uLightColorKind");
    lit_.lightDirectionCone = at(lit_.id, "uLightDirectionCone");
    lit_.eye = at(lit_.id, "uEye");
    lit_.fogDensity = at(lit_.id, "uFogDensity");
    lit_.sunDirection = at(lit_.id, "uSunDirection");
    lit_.zenithColor = at(lit_.id, "uZenithColor");
    lit_.horizonColor = at(lit_.id, "uHorizonColor");
    lit_.groundHazeColor = at(lit_.id, "uGroundHazeColor");
    sky_.inverseViewProjection = at(sky_.id, "uInverseViewProjection");
    sky_.eye = at(sky_.id, "uEye");
    sky_.sunDirection = at(sky_.id, "uSunDirection");
    sky_.zenithColor = at(sky_.id, "uZenithColor");
    sky_.horizonColor = at(sky_.id, "uHorizonColor");
    sky_.groundHazeColor = at(sky_.id, "uGroundHazeColor");
    unlit_.viewProjection = at(unlit_.id, "uViewProjection");
    unlit_.eye = at(unlit_.id, "uEye");
    unlit_.fogDensity = at(unlit_.id, "uFogDensity");
    unlit_.sunDirection = at(unlit_.id, "uSunDirection");
    unlit_.zenithColor = at(unlit_.id, "uZenithColor");
    unlit_.horizonColor = at(unlit_.id, "uHorizonColor");
    unlit_.groundHazeColor = at(unlit_.id, "uGroundHazeColor");
    shadow_.model = at(shadow_.id, "uModel");
    shadow_.lightViewProjection = at(shadow_.id, "uLightViewProjection");
    ui_.screen = at(ui_.id, "uScreen");
    ui_.texture = at(ui_.id, "uTexture");
    ui_.mode = at(ui_.id, "uMode");

    // Material textures, painted once; sampled as sRGB so that lighting runs in linear light.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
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
    if (painted.size() != proceduralTextureNames().size()) painted = paintProceduralTextures();
    for (std::size_t i = 0; i < painted.size(); ++i) {
        textures_.push_back(upload(painted[i]));
        painted[i].clear();  // the driver has its copy
        texturePatterns_.push_back(proceduralTextureIsPattern(proceduralTextureNames()[i]));
    }
    whiteTexture_ = upload(srgbMipChain(TextureImage{1, 1, {255, 255, 255, 255}}));

    gl_.GenVertexArrays(1, &emptyVertexArray_);
    // Line ribbons and outlines: position and linear colour, refilled each frame.
    gl_.GenVertexArrays(1, &coloredVertexArray_);
    gl_.GenBuffers(1, &coloredBuffer_);
    gl_.BindVertexArray(coloredVertexArray_);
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
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kUiStride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, rgba)));
    gl_.BindVertexArray(0);

    gl_.GenFramebuffers(1, &shadowFramebuffer_);
    if (const GLenum problem = gl_.GetError(); problem != GL_NO_ERROR)
        return fail("GL error " + std::to_string(problem) + " while setting up the renderer");
    return Status::success();
}

GlRenderer::~GlRenderer() {
    for (auto& [key, mesh] : meshes_) {
        gl_.DeleteVertexArrays(1, &mesh->vertexArray);
        gl_.DeleteBuffers(1, &mesh->vertexBuffer);
        gl_.DeleteBuffers(1, &mesh->indexBuffer);
    }
    for (auto& [texture, entry] : uiTextures_) gl_.DeleteTextures(1, &entry.id);
    if (!textures_.empty()) gl_.DeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    for (GLuint* id : {&whiteTexture_, &shadowMap_})
        if (*id) gl_.DeleteTextures(1, id);
    if (shadowFramebuffer_) gl_.DeleteFramebuffers(1, &shadowFramebuffer_);
    for (GLuint* id : {&emptyVertexArray_, &coloredVertexArray_, &uiVertexArray_})
        if (*id) gl_.DeleteVertexArrays(1, id);
    for (GLuint* id : {&coloredBuffer_, &uiBuffer_})
        if (*id) gl_.DeleteBuffers(1, id);
    for (GLuint id : {lit_.id, sky_.id, unlit_.id, shadow_.id, ui_.id})
        if (id) gl_.DeleteProgram(id);
}

const GpuMesh* GlRenderer::meshFor(const MeshKey& key) {
    if (auto found = meshes_.find(key); found != meshes_.end()) {
        found->second->lastUsedFrame = frame_;
        return found->second.get();
    }
    const MeshData data = buildMesh(key.shape, key.size, key.smooth);
    auto mesh = std::make_unique<GpuMesh>();
    gl_.GenVertexArrays(1, &mesh->vertexArray);
    gl_.GenBuffers(1, &mesh->vertexBuffer);
    gl_.GenBuffers(1, &mesh->indexBuffer);
    gl_.BindVertexArray(mesh->vertexArray);
    gl_.BindBuffer(GL_ARRAY_BUFFER, mesh->vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, u)));
    gl_.BindVertexArray(0);
    mesh->indexCount = static_cast<GLsizei>(data.indices.size());
    mesh->lastUsedFrame = frame_;
    return meshes_.emplace(key, std::move(mesh)).first->second.get();
}

void GlRenderer::resolveMeshes(FramePlan& plan) {
    for (PlannedDraw& draw : plan.draws) draw.mesh = meshFor(draw.key);
    // Sizes that changed (a stretched cable, a resized box) leave meshes nothing draws any more.
    if (frame_ % kMeshSweepFrames != 0) return;
    for (auto entry = meshes_.begin(); entry != meshes_.end();) {
        GpuMesh& mesh = *entry->second;
        if (frame_ - mesh.lastUsedFrame > kMeshSweepFrames) {
            gl_.DeleteVertexArrays(1, &mesh.vertexArray);
            gl_.DeleteBuffers(1, &mesh.vertexBuffer);
            gl_.DeleteBuffers(1, &mesh.indexBuffer);
            entry = meshes_.erase(entry);
        } else {
            ++entry;
        }
    }
}

void GlRenderer::render(World& world, const UiDrawList& ui, int width, int height, const RenderOptions& options) {
    if (width <= 0 || height <= 0) return;
    ++frame_;
    planOptions_.colliderWireframe = options.colliderWireframe;
    planner_.plan(world, width, height, planOptions_, plan_);
    resolveMeshes(plan_);
    drawPlan(plan_, ui);
}

void GlRenderer::drawShadowMap(const FramePlan& plan) {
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
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        const GLenum none = GL_NONE;
        gl_.DrawBuffers(1, &none);
        gl_.ReadBuffer(GL_NONE);
        shadowMapSize_ = size;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    gl_.Viewport(0, 0, size, size);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    // Both faces, pushed back a little: open shapes (planes) cast too, and lit faces do not shadow themselves.
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(1.5f, 2.0f);
    gl_.UseProgram(shadow_.id);
    gl_.UniformMatrix4fv(shadow_.lightViewProjection, 1, GL_FALSE, plan.shadowViewProjection.data());
    for (const PlannedDraw& draw : plan.draws) {
        if (!draw.castsShadow || !draw.mesh) continue;
        gl_.BindVertexArray(draw.mesh->vertexArray);
        gl_.UniformMatrix4fv(shadow_.model, 1, GL_FALSE, draw.model.data());
        gl_.DrawElements(GL_TRIANGLES, draw.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::drawLit(const FramePlan& plan, std::size_t first, std::size_t last) {
    gl_.UseProgram(lit_.id);
    gl_.UniformMatrix4fv(lit_.viewProjection, 1, GL_FALSE, plan.viewProjection.data());
    gl_.UniformMatrix4fv(lit_.shadowMatrix, 1, GL_FALSE, plan.shadowViewProjection.data());
    gl_.Uniform1f(lit_.shadowNormalOffset, plan.shadows ? plan.shadowNormalOffset : 0.0f);
    gl_.Uniform1i(lit_.shadowsOn, plan.shadows ? 1 : 0);
    gl_.Uniform1f(lit_.shadowTexel, plan.shadowTexel);
    gl_.Uniform1i(lit_.texture, 0);
    gl_.Uniform1i(lit_.shadowMap, 1);
    setVec3(gl_, lit_.sunColor, plan.sunColor);
    setVec3(gl_, lit_.skyAmbient, plan.skyAmbient);
    setVec3(gl_, lit_.groundAmbient, plan.groundAmbient);
    setVec3(gl_, lit_.eye, plan.eye);
    gl_.Uniform1f(lit_.fogDensity, plan.fogDensity);
    setVec3(gl_, lit_.sunDirection, plan.towardSun);
    setVec3(gl_, lit_.zenithColor, plan.zenithColor);
    setVec3(gl_, lit_.horizonColor, plan.horizonColor);
    setVec3(gl_, lit_.groundHazeColor, plan.groundHazeColor);
    float positionRange[shaders::kMaxLights * 4] = {}, colorKind[shaders::kMaxLights * 4] = {};
    float directionCone[shaders::kMaxLights * 4] = {};
    const int lightCount = static_cast<int>(std::min<std::size_t>(plan.lights.size(), shaders::kMaxLights));
    for (int i = 0; i < lightCount; ++i) {
        const PlannedLight& light = plan.lights[static_cast<std::size_t>(i)];
        const float p[4] = {light.position.x, light.position.y, light.position.z, light.range};
        const float c[4] = {light.color.x, light.color.y, light.color.z, static_cast<float>(light.kind)};
        const float d[4] = {light.direction.x, light.direction.y, light.direction.z, light.cosHalfAngle};
        std::memcpy(positionRange + 4 * i, p, sizeof p);
        std::memcpy(colorKind + 4 * i, c, sizeof c);
        std::memcpy(directionCone + 4 * i, d, sizeof d);
    }
    gl_.Uniform1i(lit_.lightCount, lightCount);
    if (lightCount > 0) {
        gl_.Uniform4fv(lit_.lightPositionRange, lightCount, positionRange);
        gl_.Uniform4fv(lit_.lightColorKind, lightCount, colorKind);
        gl_.Uniform4fv(lit_.lightDirectionCone, lightCount, directionCone);
    }
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, plan.shadows ? shadowMap_ : 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    GLuint boundTexture = 0;
    bool mirrored = false;
    for (std::size_t i = first; i < last; ++i) {
        const PlannedDraw& draw = plan.draws[i];
        if (!draw.inView || !draw.mesh) continue;
        if (draw.mirrored != mirrored) {
            mirrored = draw.mirrored;
            gl_.FrontFace(mirrored ? GL_CCW : GL_CW);
        }
        const GLuint texture =
            draw.material.texture >= 0 ? textures_[static_cast<std::size_t>(draw.material.texture)] : whiteTexture_;
        if (texture != boundTexture) {
            gl_.BindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
        }
        const MaterialParams& m = draw.material;
        gl_.UniformMatrix4fv(lit_.model, 1, GL_FALSE, draw.model.data());
        gl_.UniformMatrix3fv(lit_.normalMatrix, 1, GL_FALSE, draw.normalMatrix.data());
        gl_.Uniform4f(lit_.color, m.color.r, m.color.g, m.color.b, m.color.a);
        setVec3(gl_, lit_.emission, m.emission);
        // 0 plain, 1 a texture with its large repeat, 2 a pattern at its own repeat alone.
        const float textureKind =
            m.texture < 0 ? 0.0f : (texturePatterns_[static_cast<std::size_t>(m.texture)] ? 2.0f : 1.0f);
        gl_.Uniform4f(lit_.material, m.textureScale, m.metallic, m.smoothness, textureKind);
        gl_.BindVertexArray(draw.mesh->vertexArray);
        gl_.DrawElements(GL_TRIANGLES, draw.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    if (mirrored) gl_.FrontFace(GL_CW);
}

void GlRenderer::drawSky(const FramePlan& plan) {
    gl_.Disable(GL_CULL_FACE);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_FALSE);
    gl_.UseProgram(sky_.id);
    gl_.UniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, plan.inverseViewProjection.data());
    setVec3(gl_, sky_.eye, plan.eye);
    setVec3(gl_, sky_.sunDirection, plan.towardSun);
    setVec3(gl_, sky_.zenithColor, plan.zenithColor);
    setVec3(gl_, sky_.horizonColor, plan.horizonColor);
    setVec3(gl_, sky_.groundHazeColor, plan.groundHazeColor);
    gl_.BindVertexArray(emptyVertexArray_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.DepthMask(GL_TRUE);
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_CULL_FACE);
}

void GlRenderer::drawColored(const FramePlan& plan, const std::vector<ColoredVertex>& vertices, GLenum mode) {
    if (vertices.empty()) return;
    gl_.UseProgram(unlit_.id);
    gl_.UniformMatrix4fv(unlit_.viewProjection, 1, GL_FALSE, plan.viewProjection.data());
    setVec3(gl_, unlit_.eye, plan.eye);
    gl_.Uniform1f(unlit_.fogDensity, plan.fogDensity);
    setVec3(gl_, unlit_.sunDirection, plan.towardSun);
    setVec3(gl_, unlit_.zenithColor, plan.zenithColor);
    setVec3(gl_, unlit_.horizonColor, plan.horizonColor);
    setVec3(gl_, unlit_.groundHazeColor, plan.groundHazeColor);
    gl_.BindVertexArray(coloredVertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, coloredBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColoredVertex)), vertices.data(),
                   GL_STREAM_DRAW);
    gl_.DrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
}

GLuint GlRenderer::uiTexture(const UiTexture& texture) {
    UiTextureEntry& entry = uiTextures_[&texture];
    entry.lastUsedFrame = frame_;
    const bool changed = entry.id == 0 || entry.version != texture.version || entry.width != texture.width ||
                         entry.height != texture.height || entry.channels != texture.channels;
    if (!changed) return entry.id;
    const bool alphaOnly = texture.channels == 1;
    const std::size_t needed =
        static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * (alphaOnly ? 1 : 4);
    if (texture.width <= 0 || texture.height <= 0 || texture.pixels.size() < needed) return whiteTexture_;
    if (!entry.id) gl_.GenTextures(1, &entry.id);
    gl_.BindTexture(GL_TEXTURE_2D, entry.id);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, texture.width, texture.height, 0,
                   alphaOnly ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels.data());
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.version = texture.version;
    entry.width = texture.width;
    entry.height = texture.height;
    entry.channels = texture.channels;
    return entry.id;
}

void GlRenderer::drawUi(const UiDrawList& ui, int width, int height) {
    if (ui.quads.empty()) return;
    uiVertices_.clear();
    uiVertices_.reserve(ui.quads.size() * 6);
    for (const UiQuad& quad : ui.quads) {
        const float cx = 0.5f * (quad.x0 + quad.x1), cy = 0.5f * (quad.y0 + quad.y1);
        // Clockwise on a screen whose y runs down is the usual turn of x towards y.
        const float c = std::cos(quad.rotationDegrees * kDeg2Rad), s = std::sin(quad.rotationDegrees * kDeg2Rad);
        auto corner = [&](float x, float y, float u, float v) {
            const float dx = x - cx, dy = y - cy;
            uiVertices_.push_back({cx + dx * c - dy * s, cy + dx * s + dy * c, u, v,
                                   {quad.color.r, quad.color.g, quad.color.b, quad.color.a}});
        };
        corner(quad.x0, quad.y0, quad.u0, quad.v0);
        corner(quad.x1, quad.y0, quad.u1, quad.v0);
        corner(quad.x1, quad.y1, quad.u1, quad.v1);
        corner(quad.x0, quad.y0, quad.u0, quad.v0);
        corner(quad.x1, quad.y1, quad.u1, quad.v1);
        corner(quad.x0, quad.y1, quad.u0, quad.v1);
    }
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(ui_.id);
    gl_.Uniform2f(ui_.screen, static_cast<float>(width), static_cast<float>(height));
    gl_.Uniform1i(ui_.texture, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(uiVertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                   GL_STREAM_DRAW);
    // One draw per run of quads that sample the same texture.
    std::size_t runStart = 0;
    while (runStart < ui.quads.size()) {
        const int textureIndex = ui.quads[runStart].texture;
        std::size_t runEnd = runStart + 1;
        while (runEnd < ui.quads.size() && ui.quads[runEnd].texture == textureIndex) ++runEnd;
        const UiTexture* texture = textureIndex >= 0 && static_cast<std::size_t>(textureIndex) < ui.textures.size()
                                       ? ui.textures[static_cast<std::size_t>(textureIndex)]
                                       : nullptr;
        gl_.Uniform1i(ui_.mode, texture ? (texture->channels == 1 ? 2 : 1) : 0);
        gl_.BindTexture(GL_TEXTURE_2D, texture ? uiTexture(*texture) : whiteTexture_);
        gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(runStart * 6), static_cast<GLsizei>((runEnd - runStart) * 6));
        runStart = runEnd;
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

void GlRenderer::drawPlan(const FramePlan& plan, const UiDrawList& ui) {
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Disable(GL_BLEND);
    if (plan.shadows) drawShadowMap(plan);

    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, plan.width, plan.height);
    gl_.DepthMask(GL_TRUE);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.ClearColor(encodeSrgb(plan.background.r), encodeSrgb(plan.background.g), encodeSrgb(plan.background.b), 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Triangles wind clockwise on screen seen from the front in this left-handed frame.
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.FrontFace(GL_CW);
    drawLit(plan, 0, plan.opaqueCount);
    if (plan.sky) drawSky(plan);
    if (plan.opaqueCount < plan.draws.size() || !plan.ribbons.empty()) {
        gl_.Enable(GL_BLEND);
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl_.DepthMask(GL_FALSE);
        drawLit(plan, plan.opaqueCount, plan.draws.size());
        gl_.Disable(GL_CULL_FACE);
        drawColored(plan, plan.ribbons, GL_TRIANGLES);
        gl_.DepthMask(GL_TRUE);
        gl_.Disable(GL_BLEND);
    }
    if (!plan.outlines.empty()) {
        gl_.Disable(GL_DEPTH_TEST);
        drawColored(plan, plan.outlines, GL_LINES);
        gl_.Enable(GL_DEPTH_TEST);
    }
    drawUi(ui, plan.width, plan.height);
    gl_.BindVertexArray(0);
    gl_.UseProgram(0);
    lastWidth_ = plan.width;
    lastHeight_ = plan.height;
}

bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = lastWidth_;
    height = lastHeight_;
    if (width <= 0 || height <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    while (gl_.GetError() != GL_NO_ERROR) {
    }
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (gl_.GetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom to top.
    std::vector<std::uint8_t> swapRow(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swapRow.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swapRow.data(), row);
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace outrigger
