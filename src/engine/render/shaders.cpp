/*
 * Holds the GLSL text of the renderer's programs as constant strings, joined at compile time from
 * shared macros (sky, haze, fog, display curve) and each shader's own body. A vertex string and
 * its fragment string meet through variables of the same name and type, so a change on one side
 * needs the same change on the other. The lit, unlit and sky shaders work in linear light and
 * apply toDisplay after everything else, so what they write is ready for the screen. The macros
 * declare uniforms as well as functions, so their order matters and a string must not declare such
 * a uniform again.
 */
#include "engine/render/shaders.hpp"

namespace outrigger::shaders {

namespace {

// The sky's colour in a direction, shared by the sky, reflections and fog.
#define OUTRIGGER_SKY_FUNCTIONS                                                             \
    "uniform vec3 uSunDirection;\n"  /* towards the sun */                                  \
    "uniform vec3 uZenithColor;\n"                                                          \
    "uniform vec3 uHorizonColor;\n"                                                         \
    "uniform vec3 uGroundHazeColor;\n"                                                      \
    "vec3 skyColor(vec3 direction, bool withSun) {\n"                                       \
    "    float up = direction.y;\n"                                                         \
    /* up to the power 0.55, within 0.0014, without pow's logarithm and exponential */      \
    "    float root = sqrt(max(up, 0.0));\n"                                                \
    "    float rise = root * (0.7250453 + 2.3922472 * root) / (1.0 + 2.1172925 * root);\n"  \
    "    vec3 sky = up >= 0.0 ? mix(uHorizonColor, uZenithColor, rise)\n"                   \
    "                         : mix(uHorizonColor, uGroundHazeColor, min(1.0, -up * 6.0));\n" \
    "    float towardSun = max(dot(direction, uSunDirection), 0.0);\n"                      \
    "    float towardSun4 = towardSun * towardSun * towardSun * towardSun;\n"              \
    "    sky += vec3(1.0, 0.85, 0.6) * (0.25 * towardSun4 * towardSun4 * towardSun4);\n"     \
    "    if (withSun) sky += vec3(1.0, 0.95, 0.85) * (30.0 * smoothstep(0.9994, 0.9998, towardSun));\n" \
    "    return sky;\n"                                                                     \
    "}\n"

// Exposure, a filmic curve (a fit of the ACES one) and the display's 1/2.2 power, this last as a
// rational function of the square root (within half a level of 255 of the power, 1 at 1): pow costs a
// software rasteriser a logarithm and an exponential at every pixel. displayCurve() in render_math
// is the same on the CPU.
#define OUTRIGGER_DISPLAY_FUNCTIONS                                                         \
    "vec3 toDisplay(vec3 linear) {\n"                                                       \
    "    vec3 x = linear * 1.0;\n"                                                          \
    "    vec3 mapped = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);\n" \
    "    vec3 s = sqrt(mapped);\n"                                                          \
    "    return s * (1.3645889 + 3.3681182 * s) / (1.0 + 3.7327071 * s);\n"                 \
    "}\n"

// The haze takes the horizon's colour, warmer towards the sun. Reads uEye, uSunDirection, uHorizonColor.
#define OUTRIGGER_HAZE_FUNCTION                                                             \
    "vec3 hazeColor(vec3 worldPosition) {\n"                                                \
    "    vec3 toPoint = worldPosition - uEye;\n"                                            \
    "    float towardSun = max(dot(toPoint, uSunDirection), 0.0) / max(length(toPoint), 1e-4);\n" \
    "    return uHorizonColor + vec3(0.25, 0.21, 0.15) * (towardSun * towardSun * towardSun);\n" \
    "}\n"

// Must be pasted after OUTRIGGER_SKY_FUNCTIONS, which declares the uSunDirection and uHorizonColor
// that hazeColor reads; uEye is declared here, ahead of the haze function, for the same reason.
// Squaring the thickness keeps nearby things clear: with a density of 0.01, a point 50 units away
// gets 1 - exp(-0.25), about 22% fog, and one 100 units away about 63%. The overload with three
// arguments takes a haze colour already worked out, as the lit shader does with its interpolated
// vHaze; the one with two works it out at the pixel.
#define OUTRIGGER_FOG_FUNCTIONS                                                             \
    "uniform vec3 uEye;\n"                                                                  \
    "uniform float uFogDensity;\n"                                                          \
    OUTRIGGER_HAZE_FUNCTION                                                                 \
    "vec3 withFog(vec3 color, vec3 worldPosition, vec3 haze) {\n"                           \
    "    float thickness = length(worldPosition - uEye) * uFogDensity;\n"                   \
    "    float fog = 1.0 - exp(-thickness * thickness);\n" /* clear near, thick far */      \
    "    return mix(color, haze, fog);\n"                                                   \
    "}\n"                                                                                   \
    "vec3 withFog(vec3 color, vec3 worldPosition) { return withFog(color, worldPosition, hazeColor(worldPosition)); }\n"

}  // namespace

// VERTEX_LIGHTING changes the outputs, so it must be defined for both stages of a program or for
// neither. A lamp fades as the square of 1 - (distance / range)²: 0.5625 at half its range,
// nothing from the range outwards, and the range must not be zero. A spot whose outer cosine is
// 0.5 reaches full strength at 0.625. uLightCount must not exceed the 8 entries of the arrays. The
// flat outputs take one vertex's value for the whole triangle, so its three vertices must agree on
// the material. uSunDirection is used as it comes and must have unit length.
const char* const kLitVertex = "uniform vec3 uEye;\n"
                                "uniform vec3 uSunDirection;\n"
                                "uniform vec3 uHorizonColor;\n"
                                OUTRIGGER_HAZE_FUNCTION
                                R"(
// The merged meshes: world space, each vertex carrying its mesh's material.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;        // times the material's repeat
layout(location = 3) in vec4 aColor;     // linear
layout(location = 4) in vec3 aEmission;  // linear, zero while the switch is off
layout(location = 5) in vec2 aSurface;   // metallic, smoothness
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorldPosition;
out vec2 vUv;
// The haze's colour, which changes slowly across the view (how thick the fog is stays per pixel).
out vec3 vHaze;
#ifdef VERTEX_LIGHTING
// Ambient, sun and lamps per vertex: what a flat face shows alike all over, at a fraction of the cost.
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform mediump int uLightCount;  // as the fragment stage declares it
uniform vec4 uLightPositionRange[8];
uniform vec4 uLightColorKind[8];
uniform vec4 uLightDirectionCone[8];
out vec3 vLitColor;              // the material's colour lit, before its texture
flat out vec4 vEmissionAlpha;
#else
out vec3 vNormal;
flat out vec4 vColor;
flat out vec3 vEmission;
flat out vec2 vSurface;
out vec4 vShadowPosition;
#endif
void main() {
    vWorldPosition = aPosition;
    vUv = aUv;
    vHaze = hazeColor(aPosition);
#ifdef VERTEX_LIGHTING
    vec3 n = normalize(aNormal);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, uSunDirection), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPositionRange[i].xyz - aPosition;
        float distance = length(toLight);
        vec3 l = toLight / max(distance, 1e-4);
        float reach = clamp(1.0 - pow(distance / uLightPositionRange[i].w, 2.0), 0.0, 1.0);
        float strength = reach * reach;
        if (uLightColorKind[i].w < 1.5) {
            float outer = uLightDirectionCone[i].w;
            strength *= smoothstep(outer, mix(outer, 1.0, 0.25), dot(-l, uLightDirectionCone[i].xyz));
        }
        light += uLightColorKind[i].rgb * (strength * max(dot(n, l), 0.0));
    }
    // No reflections here: metal keeps half its colour as diffuse rather than going black.
    vLitColor = aColor.rgb * (1.0 - 0.5 * aSurface.x) * light;
    vEmissionAlpha = vec4(aEmission, aColor.a);
#else
    vNormal = aNormal;
    vColor = aColor;
    vEmission = aEmission;
    vSurface = aSurface;
    // Pushed out along the normal so that a surface does not shadow itself.
    vShadowPosition = uShadowMatrix * vec4(aPosition + normalize(aNormal) * uShadowNormalOffset, 1.0);
#endif
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The first main only textures, adds emission and fogs; the second lights each pixel. Emission
// joins after texture and light, so neither dims it, but before fog, so distance still hides it.
// Shadows reach full strength a twelfth of the map in from its edge, and anything outside the map
// counts as lit. Shininess doubles with each 0.1 of smoothness: 2 at 0, 64 at 0.5, 2048 at 1. For
// texture kind 1 the second sample, about 14 times larger, scales each channel by 0.45 to 1.11.
// Precision is highp because ES requires uniforms shared with the vertex stage to match.
const char* const kLitFragment = "precision highp float;\n"
                                 "precision mediump sampler2DShadow;\n"
                                 "in vec3 vWorldPosition;\n"
                                 "in vec2 vUv;\n"
                                 "in vec3 vHaze;\n"
                                 "#ifdef VERTEX_LIGHTING\n"
                                 "in vec3 vLitColor;\n"
                                 "flat in vec4 vEmissionAlpha;\n"
                                 "#else\n"
                                 "in vec3 vNormal;\n"
                                 "flat in vec4 vColor;\n"
                                 "flat in vec3 vEmission;\n"
                                 "flat in vec2 vSurface;\n"
                                 "in vec4 vShadowPosition;\n"
                                 "#endif\n"
                                 "out vec4 fragColor;\n"
                                 OUTRIGGER_SKY_FUNCTIONS
                                 OUTRIGGER_DISPLAY_FUNCTIONS
                                 OUTRIGGER_FOG_FUNCTIONS
                                 R"(
uniform float uTextureKind;  // 0 none, 1 a texture with its large repeat, 2 an image at its own repeat alone
uniform sampler2D uTexture;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uShadowsOn;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uShadowTaps;     // 1 or 4
uniform int uLightCount;
uniform vec4 uLightPositionRange[8];
uniform vec4 uLightColorKind[8];   // colour times intensity; 1 spot, 2 point
uniform vec4 uLightDirectionCone[8]; // spot: direction, cosine of the cone's half angle

#ifdef VERTEX_LIGHTING
void main() {
    vec3 color = vLitColor;
    if (uTextureKind > 0.5) color *= texture(uTexture, vUv).rgb;
    color += vEmissionAlpha.rgb;
    fragColor = vec4(toDisplay(withFog(color, vWorldPosition, vHaze)), vEmissionAlpha.a);
}
#else
float sunVisibility() {
    if (uShadowsOn == 0) return 1.0;
    vec3 p = vShadowPosition.xyz * 0.5 + 0.5;  // the sun's projection is orthographic: w is 1
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // Fades out towards the edge of the covered area instead of ending in a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    // One compared tap is already four texels blended; four of them soften the edge further.
    if (uShadowTaps == 1) return mix(1.0, texture(uShadowMap, p), fade);
    float t = uShadowTexel;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-t, -t), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(t, -t), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(-t, t), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(t, t), p.z));
    return mix(1.0, lit * 0.25, fade);
}

vec3 specular(vec3 n, vec3 l, vec3 v, vec3 f0, float shininess) {
    vec3 h = normalize(l + v);
    float highlight = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 8.0;
    float away = 1.0 - max(dot(h, v), 0.0);
    float away2 = away * away;
    vec3 fresnel = f0 + (1.0 - f0) * (away2 * away2 * away);
    return fresnel * highlight;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorldPosition);
    vec3 albedo = vColor.rgb;
    if (uTextureKind > 0.5) {
        // A second, much larger repeat of the same image breaks up the tiling.
        vec3 texel = texture(uTexture, vUv).rgb;
        if (uTextureKind < 1.5) texel *= mix(vec3(1.0), texture(uTexture, vUv * 0.071 + 0.37).rgb * 1.2, 0.55);
        albedo *= texel;
    }
    float metallic = vSurface.x;
    float smoothness = vSurface.y;
    float shininess = exp2(10.0 * smoothness + 1.0);
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    vec3 diffuse = albedo * (1.0 - metallic);

    float up = n.y * 0.5 + 0.5;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, up);
    vec3 color = diffuse * ambient;

    float sunFacing = max(dot(n, uSunDirection), 0.0);
    if (sunFacing > 0.0) {
        vec3 sun = uSunColor * (sunFacing * sunVisibility());
        color += diffuse * sun;
        if (smoothness > 0.15) color += specular(n, uSunDirection, v, f0, shininess) * sun * smoothness;
    }
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPositionRange[i].xyz - vWorldPosition;
        float distance = length(toLight);
        vec3 l = toLight / max(distance, 1e-4);
        float reach = clamp(1.0 - pow(distance / uLightPositionRange[i].w, 2.0), 0.0, 1.0);
        float strength = reach * reach;
        if (uLightColorKind[i].w < 1.5) {
            float cosine = dot(-l, uLightDirectionCone[i].xyz);
            float outer = uLightDirectionCone[i].w;
            strength *= smoothstep(outer, mix(outer, 1.0, 0.25), cosine);
        }
        float facing = max(dot(n, l), 0.0);
        vec3 light = uLightColorKind[i].rgb * (strength * facing);
        color += diffuse * light + specular(n, l, v, f0, shininess) * light * smoothness;
    }
    // The sky mirrored in smooth surfaces (glass, paint); rough ones show none worth the work.
    if (smoothness > 0.35) {
        vec3 reflected = reflect(-v, n);
        float facingView = 1.0 - max(dot(n, v), 0.0);
        float facingView2 = facingView * facingView;
        vec3 fresnel = f0 + (1.0 - f0) * (facingView2 * facingView2 * facingView);
        color += skyColor(reflected, false) * fresnel * (smoothness * smoothness) * 0.8;
    }
    color += vEmission;
    fragColor = vec4(toDisplay(withFog(color, vWorldPosition, vHaze)), vColor.a);
}
#endif
)";

// Reads the position alone, at the location the lit meshes use, so the same vertex data can be
// drawn from the light. The push along the normal happens in kLitVertex when the map is looked up,
// so the map itself keeps the true surface. uShadowMatrix there has to describe the same
// projection as this matrix, without a 0.5 bias of its own, since sunVisibility() adds that.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;  // world
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * vec4(aPosition, 1.0); }
)";

// The floor of the benchmark: the same triangles, each mesh in its own colour, nothing lit.
const char* const kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;  // world
layout(location = 3) in vec4 aColor;     // linear
uniform mat4 uViewProjection;
flat out vec4 vColor;
void main() {
    vColor = vec4(pow(aColor.rgb, vec3(1.0 / 2.2)), 1.0);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The colour arrives already raised to the 1/2.2 power by the vertex stage, which pays for it per
// vertex instead of per pixel, so it must not pass through toDisplay as well. The input is flat
// because the output is: ES wants the two to match.
const char* const kFlatFragment = R"(
precision mediump float;
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The scene drawn smaller (or multisampled) onto the screen: two triangles over it, an upright
// rectangle, which a software rasteriser fills without testing the triangles' edges.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
    // Corners 0 1 2, 0 2 3 of the screen, counted from its bottom left.
    int corner = gl_VertexID < 3 ? gl_VertexID : (gl_VertexID == 3 ? 0 : gl_VertexID - 2);
    vec2 at = vec2(corner == 2 || corner == 3 ? 1.0 : 0.0, corner == 1 || corner == 2 ? 1.0 : 0.0);
    vUv = at;
    gl_Position = vec4(at * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The scene's pixels already went through toDisplay, so they are copied without another curve,
// which would wash them out. Alpha is set to 1 because the scene's own alpha holds whatever its
// materials wrote. A sampler2D cannot read separate samples, so a multisampled scene has to be
// resolved into a plain texture first.
const char* const kPresentFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// Depth is written without any help from the shader, but an ES program needs a fragment stage to
// link. Nothing is discarded here, so a drawn triangle casts a solid shadow whatever the alpha of
// its material or texture.
const char* const kShadowFragment = R"(
precision mediump float;
void main() {}
)";

// Needs a draw of three vertices and no attributes: numbers 0, 1 and 2 give the corners (-1, -1),
// (3, -1) and (-1, 3), whose triangle covers the screen with no diagonal seam. Depth comes out as
// 1.0, so against a buffer cleared to 1 the depth test must accept equal values or no sky appears.
// The division by far.w comes before interpolation: points on the far plane then vary linearly
// over the screen, which lets the fragment stage recover each pixel's exact direction.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vFarPoint;
void main() {
    // One triangle over the whole screen, at the far plane.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vFarPoint = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The direction is normalised at each pixel, since unit vectors blended between corners would no
// longer point the right way. The sun's disc lies between the cosines 0.9994 and 0.9998, full
// within about 1.1 degrees of its centre and gone at about 2, a gap too fine for mediump. Its
// added brightness of 30 takes the display curve to its clamp at 1, so the centre shows as white.
// uEye is declared here because the fog macro, which would bring it, is not pasted.
const char* const kSkyFragment = "precision highp float;\n"
                                 "in vec3 vFarPoint;\n"
                                 "out vec4 fragColor;\n"
                                 "uniform vec3 uEye;\n"
                                 OUTRIGGER_SKY_FUNCTIONS
                                 OUTRIGGER_DISPLAY_FUNCTIONS
                                 R"(
void main() {
    vec3 direction = normalize(vFarPoint - uEye);
    fragColor = vec4(toDisplay(skyColor(direction, true)), 1.0);
}
)";

// The sky worked out at the corners of a grid over the screen and blended
// between them: it changes slowly enough that only the sun's disc is lost.
const char* const kSkyGridVertex = "uniform mat4 uInverseViewProjection;\n"
                                   "uniform vec3 uEye;\n"
                                   "out vec3 vColor;\n"
                                   OUTRIGGER_SKY_FUNCTIONS
                                   OUTRIGGER_DISPLAY_FUNCTIONS
                                   R"(
const int kColumns = 32;
const int kRows = 18;
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    // Two triangles a cell, both clockwise on screen as the others are drawn.
    ivec2 offset = corner == 0 ? ivec2(0, 0) : corner == 1 ? ivec2(0, 1) : corner == 2 ? ivec2(1, 1)
                 : corner == 3 ? ivec2(0, 0) : corner == 4 ? ivec2(1, 1) : ivec2(1, 0);
    vec2 grid = vec2(float(cell % kColumns + offset.x), float(cell / kColumns + offset.y));
    vec2 corner2 = grid / vec2(float(kColumns), float(kRows)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner2, 1.0, 1.0);
    vColor = toDisplay(skyColor(normalize(far.xyz / far.w - uEye), false));
    gl_Position = vec4(corner2, 1.0, 1.0);
}
)";

// The colours were put through toDisplay at the grid's corners, so blending happens between
// finished display values and this stage must not convert them again. The draw has to ask for
// kSkyGridVertices, 32 x 18 cells of 6 vertices, or 3456. Vertex 200, for example, is corner 2 of
// cell 33, which is column 1 of row 1, and lands on grid point (2, 2).
const char* const kSkyGridFragment = R"(
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Colour sits at location 1 here but at location 3 in the merged meshes, so the two vertex layouts
// cannot stand in for each other. There is no model matrix: positions must already be in world
// space, which the fog also measures from. vColor is not flat, so colour and alpha blend between
// vertices that differ.
const char* const kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vWorldPosition;
void main() {
    vColor = aColor;
    vWorldPosition = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The sky macro is pasted for the uniforms that hazeColor reads and so has to come before the fog
// macro. No haze colour comes from the vertex stage, so the two-argument withFog finds it at the
// pixel. Vertex colours are taken as linear, and fog changes only the colour: alpha passes
// through, leaving the shape's coverage as it was.
const char* const kUnlitFragment = "precision highp float;\n"
                                   "in vec4 vColor;\n"
                                   "in vec3 vWorldPosition;\n"
                                   "out vec4 fragColor;\n"
                                   OUTRIGGER_SKY_FUNCTIONS
                                   OUTRIGGER_DISPLAY_FUNCTIONS
                                   OUTRIGGER_FOG_FUNCTIONS
                                   R"(
void main() { fragColor = vec4(toDisplay(withFog(vColor.rgb, vWorldPosition)), vColor.a); }
)";

// Pixels become clip space with y turned over: on a 1280 x 720 screen (0, 0) goes to (-1, 1), the
// top left, and (320, 180) to (-0.5, 0.5). Adding 0.5 before the cast rounds the mode, so a float
// slightly under 2 still gives 2 rather than 1. vMode is flat because GLSL does not interpolate
// integers. The outputs also fit kUiAtlasFragment, which leaves vMode unread.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;  // 0 plain colour, 1 RGBA image, 2 alpha-only image
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// An alpha-only image keeps its coverage in the red channel. Spreading it over all four scales
// colour and alpha together, as premultiplied blending expects: a coverage of 0.5 turns the colour
// (1, 0.5, 0, 1) into (0.5, 0.25, 0, 0.5). Images in mode 1 and the vertex colours must therefore
// come premultiplied too. Mode 0 ignores the texture, so its coordinates do not matter.
const char* const kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    vec4 texel = vMode == 0 ? vec4(1.0) : texture(uTexture, vUv);
    if (vMode == 2) texel = vec4(texel.r);  // white, premultiplied
    fragColor = vColor * texel;
}
)";

// The interface from its atlas, premultiplied (plain quads read a white texel): the colour times
// the image and nothing else, which a software rasteriser draws on a path of its own for 2D work.
const char* const kUiAtlasFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace outrigger::shaders
