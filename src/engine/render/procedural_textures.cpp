#include "engine/render/procedural_textures.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/render/mip_chain.hpp"
#include "shared/math.hpp"

namespace outrigger {

namespace {

constexpr int kSize = 256;

struct Rgb {
    float r, g, b;  // 0..1, sRGB
};

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float lattice(int x, int y, int period, std::uint32_t seed) {
    const auto wrap = [period](int v) { return static_cast<std::uint32_t>(((v % period) + period) % period); };
    return static_cast<float>(hash(wrap(x), wrap(y), seed) & 0xffffu) / 65535.0f;
}

// Smooth value noise in [0, 1] that tiles over the image, with `period` cells across it.
float valueNoise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
    const float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
    return lerpUnclamped(lerpUnclamped(a, b, sx), lerpUnclamped(c, d, sx), sy);
}

// Octaves of value noise from `period` cells up, each half as strong; in [0, 1].
float fractalNoise(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise(u, v, period << i, seed + static_cast<std::uint32_t>(i));
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

// Per-pixel white noise in [0, 1].
float grain(int x, int y, std::uint32_t seed) {
    return static_cast<float>(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) & 0xffffu) /
           65535.0f;
}

Rgb mix(Rgb a, Rgb b, float t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)}; }
Rgb scaled(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }

Rgb grass(int x, int y, float u, float v) {
    const float patches = fractalNoise(u, v, 4, 3, 11);
    const float blades = grain(x, y, 12);
    const float clumps = fractalNoise(u, v, 32, 2, 13);
    Rgb c = mix(Rgb{0.72f, 0.86f, 0.62f}, Rgb{1.0f, 0.95f, 0.72f}, patches);  // lusher and drier patches
    c = scaled(c, 0.74f + 0.32f * clumps);
    if (blades > 0.93f) c = mix(c, Rgb{1.0f, 1.0f, 0.80f}, 0.5f);  // light blade tips
    if (blades < 0.08f) c = scaled(c, 0.78f);                    // shadows between blades
    return c;
}

Rgb asphalt(int x, int y, float u, float v) {
    const float stain = fractalNoise(u, v, 4, 3, 21);
    const float stones = grain(x, y, 22);
    float shade = 0.78f + 0.14f * stain;
    if (stones > 0.9f) shade += 0.16f;
    if (stones < 0.1f) shade -= 0.12f;
    return {shade, shade, shade * 1.01f};
}

Rgb checker(int x, int y, float, float) {
    const bool dark = ((x / (kSize / 2)) + (y / (kSize / 2))) % 2 == 1;
    return dark ? Rgb{0.55f, 0.55f, 0.55f} : Rgb{1.0f, 1.0f, 1.0f};
}

Rgb concrete(int x, int y, float u, float v) {
    const float mottling = fractalNoise(u, v, 4, 4, 31);
    const float pores = grain(x, y, 32);
    float shade = 0.80f + 0.16f * mottling;
    if (pores > 0.96f) shade -= 0.15f;
    shade += (pores - 0.5f) * 0.05f;
    // A seam between slabs along two edges of the tile.
    if (x < 2 || y < 2) shade *= 0.72f;
    return {shade, shade * 0.99f, shade * 0.96f};
}

Rgb metal(int x, int y, float u, float v) {
    // Brushed: streaks along the u direction.
    const float streak = 0.7f * fractalNoise(0.0f, v, 64, 2, 41) + 0.3f * valueNoise(u, v, 4, 43);
    const float speck = grain(x, y, 42);
    const float shade = 0.86f + 0.1f * streak + 0.03f * (speck - 0.5f);
    return {shade, shade, shade};
}

Rgb tread(int x, int y, float u, float v) {
    // Blocks of rubber between grooves, crossed by a zig-zag.
    const int block = kSize / 8;
    const int bx = x % block, by = y % (kSize / 2);
    const int zig = static_cast<int>(std::abs((y % block) - block / 2));
    const bool groove = bx < 3 || std::abs(by - kSize / 4) < 3 || (bx > 10 && bx < 14 && zig < 6);
    const float wear = fractalNoise(u, v, 8, 2, 51);
    const float shade = groove ? 0.45f : 0.9f + 0.1f * wear;
    return {shade, shade, shade};
}

// The fraction of a coordinate within its tile, in [0, 1).
float fraction(float t) { return t - std::floor(t); }

// How near t is to the middle of a band [from, to], for soft edges a pixel or two wide: 1 inside, 0 outside.
float band(float t, float from, float to, float soft) {
    return std::clamp(std::min(t - from, to - t) / soft + 0.5f, 0.0f, 1.0f);
}

Rgb corrugation(float u, float v, int ribs, std::uint32_t seed) {
    // Trapezoid ribs across u: flat faces, lit and shaded flanks.
    const float phase = fraction(u * static_cast<float>(ribs));
    float shade = 0.86f;
    if (phase < 0.15f)
        shade = 0.97f;
    else if (phase < 0.5f)
        shade = 0.9f;
    else if (phase < 0.65f)
        shade = 0.72f;
    const float dirt = fractalNoise(u, v, 4, 3, seed);
    shade *= 0.9f + 0.12f * dirt;
    return {shade, shade * 0.99f, shade * 0.97f};
}

Rgb container(int, int, float u, float v) {
    // A box container's side, one container high a tile: ribs, and the dark seam where two containers
    // stacked meet (the middle row of the tile, which is where a box centred on its stack puts its edges).
    Rgb c = corrugation(u, v, 14, 61);
    const float seam = band(v, 0.49f, 0.51f, 0.004f);
    const float rail = band(v, 0.475f, 0.525f, 0.004f);
    c = scaled(c, 1.0f - 0.12f * rail - 0.55f * seam);
    return c;
}

Rgb cladding(int, int, float u, float v) { return corrugation(u, v, 16, 71); }

Rgb road(int x, int y, float u, float v) {
    // One lane road a tile across: asphalt, a solid line at each edge, a dashed line in the middle (the
    // middle of a road box centred on the road is its tile's edge).
    const Rgb tarmac = asphalt(x, y, u, v);
    const float wear = 0.85f + 0.15f * fractalNoise(u, v, 16, 2, 81);
    const float edge = std::max(band(u, 0.455f, 0.475f, 0.002f), band(u, 0.525f, 0.545f, 0.002f));
    const float dash =
        std::max(band(u, -0.01f, 0.008f, 0.002f), band(u, 0.992f, 1.01f, 0.002f)) * band(v, 0.05f, 0.45f, 0.004f);
    const float paint = std::max(edge, dash) * wear;
    return mix(scaled(tarmac, 0.9f), Rgb{1.0f, 1.0f, 0.96f}, paint);
}

Rgb hazard(int, int, float u, float v) {
    // Yellow and black diagonal stripes, the marking of a barrier or a quay's edge.
    const float stripe = band(fraction((u + v) * 4.0f), 0.0f, 0.5f, 0.01f);
    const float grime = 0.85f + 0.15f * fractalNoise(u, v, 8, 2, 91);
    return scaled(mix(Rgb{0.16f, 0.15f, 0.13f}, Rgb{1.0f, 0.82f, 0.12f}, stripe), grime);
}

Rgb windows(int, int, float u, float v) {
    // A facade a storey high and a bay wide a tile, the window in its middle: light wall, dark glass with a
    // little of the sky in its top.
    const float glass = band(u, 0.2f, 0.8f, 0.004f) * band(v, 0.3f, 0.8f, 0.004f);
    const float mullion = band(u, 0.495f, 0.505f, 0.003f) * glass;
    const float mottling = 0.9f + 0.1f * fractalNoise(u, v, 4, 2, 101);
    const Rgb wall = scaled(Rgb{0.95f, 0.94f, 0.9f}, mottling);
    const Rgb pane = mix(Rgb{0.2f, 0.25f, 0.32f}, Rgb{0.42f, 0.5f, 0.6f}, std::clamp((v - 0.3f) * 1.6f, 0.0f, 1.0f));
    return mix(mix(wall, pane, glass), Rgb{0.55f, 0.56f, 0.58f}, mullion);
}

Rgb water(int x, int y, float u, float v) {
    // Ripples: stretched noise, light crests.
    const float swell = fractalNoise(u, v * 0.5f, 4, 3, 111);
    const float ripple = fractalNoise(u * 0.5f, v, 16, 2, 112);
    float shade = 0.8f + 0.14f * swell + 0.1f * ripple;
    if (grain(x, y, 113) > 0.985f) shade += 0.12f;
    return {shade * 0.96f, shade, shade};
}

using Painter = std::function<Rgb(int, int, float, float)>;

const Painter* painterFor(std::string_view name) {
    static const std::vector<std::pair<std::string, Painter>> painters = {
        {"grass", grass}, {"asphalt", asphalt}, {"checker", checker},     {"concrete", concrete},
        {"metal", metal}, {"tread", tread},     {"container", container}, {"cladding", cladding},
        {"road", road},   {"hazard", hazard},   {"windows", windows},     {"water", water},
    };
    for (const auto& [painterName, painter] : painters)
        if (painterName == name) return &painter;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& proceduralTextureNames() {
    static const std::vector<std::string> names = {"grass",     "asphalt",  "checker", "concrete", "metal",   "tread",
                                                   "container", "cladding", "road",    "hazard",   "windows", "water"};
    return names;
}

bool proceduralTextureIsPattern(std::string_view name) {
    return name == "container" || name == "road" || name == "hazard" || name == "windows";
}

std::optional<TextureImage> paintProceduralTexture(std::string_view name) {
    const Painter* painter = painterFor(name);
    if (!painter) return std::nullopt;
    TextureImage image;
    image.width = image.height = kSize;
    image.rgba.resize(static_cast<std::size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            const Rgb c = (*painter)(x, y, u, v);
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
            pixel[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            pixel[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            pixel[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            pixel[3] = 255;
        }
    return image;
}

std::vector<std::vector<TextureImage>> paintProceduralTextures() {
    const std::vector<std::string>& names = proceduralTextureNames();
    std::vector<std::vector<TextureImage>> images(names.size());
    {
        std::vector<std::jthread> painters;
        painters.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            painters.emplace_back(
                [&images, &names, i] { images[i] = srgbMipChain(*paintProceduralTexture(names[i])); });
    }
    return images;
}

}  // namespace outrigger
