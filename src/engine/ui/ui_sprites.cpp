#include "engine/ui/ui_sprites.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace outrigger {
namespace {

struct Shade {
    float coverage;        // 0..1
    float r = 1, g = 1, b = 1;
};

// Signed distances in texels: negative inside.
float circle(float x, float y, float cx, float cy, float radius) { return std::hypot(x - cx, y - cy) - radius; }

float segment(float x, float y, float ax, float ay, float bx, float by, float radiusA, float radiusB) {
    const float abx = bx - ax, aby = by - ay;
    const float t = std::clamp(((x - ax) * abx + (y - ay) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
    return std::hypot(x - (ax + abx * t), y - (ay + aby * t)) - (radiusA + (radiusB - radiusA) * t);
}

float roundedBox(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float radius) {
    const float qx = std::fabs(x - cx) - (halfWidth - radius);
    const float qy = std::fabs(y - cy) - (halfHeight - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A convex polygon, corners in order: the largest distance to an edge line.
float convex(float x, float y, const std::vector<std::pair<float, float>>& corners) {
    float distance = -1e9f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [ax, ay] = corners[i];
        const auto [bx, by] = corners[(i + 1) % corners.size()];
        const float ex = bx - ax, ey = by - ay;
        const float length = std::hypot(ex, ey);
        // Corners go clockwise on screen (y down), so the cross product is negative inside.
        distance = std::max(distance, ((x - ax) * ey - (y - ay) * ex) / length);
    }
    return distance;
}

float cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

UiTexture paint(int width, int height, const std::function<Shade(float x, float y)>& shade) {
    UiTexture texture;
    texture.width = width;
    texture.height = height;
    texture.channels = 4;
    texture.version = 1;
    texture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const Shade s = shade(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f);
            std::uint8_t* texel = &texture.pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                                   static_cast<std::size_t>(column)) * 4];
            texel[0] = byte(s.r);
            texel[1] = byte(s.g);
            texel[2] = byte(s.b);
            texel[3] = byte(s.coverage);
        }
    return texture;
}

std::unique_ptr<UiSprite> sprite(UiTexture texture, float border = 0.0f) {
    auto made = std::make_unique<UiSprite>();
    made->texture = std::move(texture);
    made->border = border;
    return made;
}

constexpr int kRound = 256;  // dial-sized sprites
constexpr float kMid = kRound * 0.5f;

}  // namespace

std::unique_ptr<UiSprite> makeSprite(std::string_view name) {
    if (name == "round")
        return sprite(paint(kRound, kRound, [](float x, float y) {
            return Shade{cover(circle(x, y, kMid, kMid, kMid - 1.0f))};
        }));
    if (name == "ring")
        return sprite(paint(kRound, kRound, [](float x, float y) {
            const float thickness = kRound * 0.06f;
            const float d = std::fabs(circle(x, y, kMid, kMid, kMid - 1.0f - thickness * 0.5f)) - thickness * 0.5f;
            return Shade{cover(d)};
        }));
    if (name == "rounded") {
        constexpr int size = 64;
        constexpr float radius = 20.0f;
        return sprite(paint(size, size, [](float x, float y) {
                          return Shade{cover(roundedBox(x, y, size * 0.5f, size * 0.5f, size * 0.5f - 1.0f,
                                                        size * 0.5f - 1.0f, radius))};
                      }),
                      radius + 4.0f);
    }
    if (name == "arrow")
        return sprite(paint(128, 128, [](float x, float y) {
            // A triangle grown by 6 texels: rounded corners.
            const std::vector<std::pair<float, float>> corners = {{64.0f, 34.0f}, {98.0f, 94.0f}, {30.0f, 94.0f}};
            return Shade{cover(convex(x, y, corners) - 6.0f)};
        }));
    if (name == "pedal")
        return sprite(paint(96, 160, [](float x, float y) {
            Shade s{cover(roundedBox(x, y, 48.0f, 80.0f, 47.0f, 79.0f, 16.0f))};
            // Grip ribs across the pedal, a shade darker.
            for (int rib = 0; rib < 5; ++rib) {
                const float ribY = 36.0f + 22.0f * static_cast<float>(rib);
                const float amount = cover(roundedBox(x, y, 48.0f, ribY, 32.0f, 4.0f, 4.0f));
                if (amount > 0.0f) s.r = s.g = s.b = 1.0f - 0.45f * amount;
            }
            return s;
        }));
    if (name == "wheel")
        return sprite(paint(kRound, kRound, [](float x, float y) {
            const float rimThickness = kRound * 0.09f;
            const float rimRadius = kMid - 1.0f - rimThickness * 0.5f;
            const float rim = std::fabs(circle(x, y, kMid, kMid, rimRadius)) - rimThickness * 0.5f;
            const float hub = circle(x, y, kMid, kMid, kRound * 0.13f);
            const float spokeWidth = kRound * 0.035f;
            const float left = segment(x, y, kMid, kMid, kMid - rimRadius, kMid, spokeWidth, spokeWidth);
            const float right = segment(x, y, kMid, kMid, kMid + rimRadius, kMid, spokeWidth, spokeWidth);
            const float down = segment(x, y, kMid, kMid, kMid, kMid + rimRadius, spokeWidth, spokeWidth);
            Shade s{cover(std::min({rim, hub, left, right, down}))};
            // A mark at the top of the rim shows how far the wheel is turned.
            const float mark = segment(x, y, kMid, kMid - rimRadius - rimThickness * 0.3f, kMid,
                                       kMid - rimRadius + rimThickness * 0.3f, rimThickness * 0.32f,
                                       rimThickness * 0.32f);
            if (mark < 0.5f) {
                const float amount = cover(mark);
                s.g = s.b = 1.0f - 0.7f * amount;
            }
            // The hub a shade darker than the rim.
            if (hub < 0.5f) s.r = s.g = s.b = std::min(s.r, 1.0f - 0.25f * cover(hub + 3.0f));
            return s;
        }));
    if (name == "needle")
        return sprite(paint(kRound, kRound, [](float x, float y) {
            const float blade = segment(x, y, kMid, kMid, kMid, kRound * 0.09f, kRound * 0.022f, kRound * 0.006f);
            const float hub = circle(x, y, kMid, kMid, kRound * 0.05f);
            return Shade{cover(std::min(blade, hub))};
        }));
    if (name == "tick" || name == "tick_long") {
        const bool isLong = name == "tick_long";
        return sprite(paint(kRound, kRound, [isLong](float x, float y) {
            const float inner = isLong ? kRound * 0.15f : kRound * 0.1f;
            const float halfWidth = isLong ? kRound * 0.011f : kRound * 0.006f;
            return Shade{cover(segment(x, y, kMid, kRound * 0.035f, kMid, inner, halfWidth, halfWidth))};
        }));
    }
    return nullptr;
}

}  // namespace outrigger
