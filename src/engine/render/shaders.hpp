#pragma once
// GLSL of the renderer's programs, without their version line: the same text
// compiles as "#version 300 es" and as "#version 330 core". Lighting runs in
// linear light and ends in a filmic curve and the sRGB encoding.
namespace outrigger::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyGridVertex;
extern const char* const kSkyGridFragment;
inline constexpr int kSkyGridVertices = 32 * 18 * 6;
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiAtlasFragment;

inline constexpr int kMaxLights = 8;  // spot and point lights lit in one pass
// Put before a lit shader's body: lighting per vertex (ambient, sun and lamps, no shadows or highlights).
inline constexpr const char* kVertexLightingDefine = "#define VERTEX_LIGHTING\n";

}  // namespace outrigger::shaders
