#include "engine/ui/ui_sprites.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

// An outline of the shape whose distance is given, this thick.
float outline(float distance, float thickness) { return std::fabs(distance) - thickness * 0.5f; }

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
constexpr int kIcon = 128;  // button icons, drawn on a 128-texel square

// A semi-trailer side on, on a 256x128 sprite: its box, the kingpin deck at the front, the wheels and the
// stand leg.
float trailerSide(float x, float y) {
    const float box = roundedBox(x, y, 146.0f, 50.0f, 104.0f, 36.0f, 6.0f);
    const float deck = roundedBox(x, y, 30.0f, 76.0f, 26.0f, 8.0f, 3.0f);
    const float leg = roundedBox(x, y, 70.0f, 98.0f, 5.0f, 14.0f, 2.0f);
    float wheels = 1e9f;
    for (float wheelX : {182.0f, 222.0f})
        wheels = std::min(wheels, std::max(circle(x, y, wheelX, 104.0f, 18.0f), -circle(x, y, wheelX, 104.0f, 6.0f)));
    // A gap between the box and the wheels.
    const float underBox = std::max(wheels, -(roundedBox(x, y, 146.0f, 50.0f, 108.0f, 40.0f, 8.0f)));
    return std::min({box, deck, leg, underBox});
}

// The icons drawn on buttons: white glyphs that read at a glance, also when
// their image is dimmed (headlights and indicators off).
struct IconShape {
    std::function<float(float, float)> distance;  // none: no such icon
    int width = kIcon;
};

IconShape iconShape(std::string_view name) {
    std::function<float(float, float)> shape;
    int width = kIcon;
    if (name == "headlamp") {
        // The lamp's lens bulging right and its beams to the left, as on a dashboard.
        shape = [](float x, float y) {
            const float lamp = std::max(circle(x, y, 62.0f, 64.0f, 40.0f), 62.0f - x);
            float beams = 1e9f;
            for (int i = 0; i < 4; ++i) {
                const float beamY = 34.0f + 20.0f * static_cast<float>(i);
                beams = std::min(beams, segment(x, y, 14.0f, beamY + 4.0f, 50.0f, beamY, 5.0f, 5.0f));
            }
            return std::min(lamp, beams);
        };
    } else if (name == "indicators") {
        // An arrow each way.
        shape = [](float x, float y) {
            const float left = convex(x, y, {{6.0f, 64.0f}, {46.0f, 28.0f}, {46.0f, 100.0f}}) - 3.0f;
            const float right = convex(x, y, {{122.0f, 64.0f}, {82.0f, 100.0f}, {82.0f, 28.0f}}) - 3.0f;
            const float stems = std::min(roundedBox(x, y, 47.0f, 64.0f, 8.0f, 12.0f, 3.0f),
                                         roundedBox(x, y, 81.0f, 64.0f, 8.0f, 12.0f, 3.0f));
            return std::min({left, right, stems});
        };
    } else if (name == "power") {
        // A ring open at the top with a bar through the gap.
        shape = [](float x, float y) {
            constexpr float radius = 40.0f, half = 6.0f, gap = 0.62f;  // the gap's half angle, radians
            const float angle = std::atan2(x - 64.0f, 64.0f - y);
            float ring = outline(circle(x, y, 64.0f, 66.0f, radius), half * 2.0f);
            if (std::fabs(angle) < gap) {
                const float side = angle < 0.0f ? -1.0f : 1.0f;
                ring = circle(x, y, 64.0f + side * radius * std::sin(gap), 66.0f - radius * std::cos(gap), half);
            }
            return std::min(ring, segment(x, y, 64.0f, 12.0f, 64.0f, 62.0f, half, half));
        };
    } else if (name == "camera") {
        // A camera's body and hump with its lens.
        shape = [](float x, float y) {
            const float body = std::min(roundedBox(x, y, 64.0f, 72.0f, 54.0f, 36.0f, 12.0f),
                                        roundedBox(x, y, 64.0f, 34.0f, 22.0f, 12.0f, 5.0f));
            const float lens = circle(x, y, 64.0f, 74.0f, 24.0f);
            return std::min(std::max(body, -lens), circle(x, y, 64.0f, 74.0f, 14.0f));
        };
    } else if (name == "horn") {
        // A horn's mouthpiece and bell, and a sound wave.
        shape = [](float x, float y) {
            const float bell = convex(x, y, {{38.0f, 52.0f}, {84.0f, 24.0f}, {84.0f, 104.0f}, {38.0f, 76.0f}}) - 2.0f;
            const float mouth = roundedBox(x, y, 26.0f, 64.0f, 16.0f, 11.0f, 4.0f);
            const float wave = std::max(outline(circle(x, y, 84.0f, 64.0f, 32.0f), 9.0f),
                                        std::max(100.0f - x, std::fabs(y - 64.0f) - 30.0f));
            return std::min({bell, mouth, wave});
        };
    } else if (name == "hook") {
        // A crane hook on its eye: the shank down the right, the bow under, the point up the left.
        shape = [](float x, float y) {
            const float eye = outline(circle(x, y, 74.0f, 18.0f, 10.0f), 7.0f);
            const float shank = segment(x, y, 74.0f, 28.0f, 74.0f, 78.0f, 7.0f, 7.0f);
            const float bow = std::max(outline(circle(x, y, 52.0f, 78.0f, 22.0f), 14.0f), 78.0f - y);
            const float point = segment(x, y, 30.0f, 78.0f, 34.0f, 56.0f, 7.0f, 3.0f);
            return std::min({eye, shank, bow, point});
        };
    } else if (name == "cargo") {
        // A crate: its frame and a cross brace.
        shape = [](float x, float y) {
            const float frame = outline(roundedBox(x, y, 64.0f, 64.0f, 48.0f, 48.0f, 6.0f), 12.0f);
            const float brace = std::min(segment(x, y, 24.0f, 24.0f, 104.0f, 104.0f, 5.0f, 5.0f),
                                         segment(x, y, 104.0f, 24.0f, 24.0f, 104.0f, 5.0f, 5.0f));
            return std::min(frame, std::max(brace, roundedBox(x, y, 64.0f, 64.0f, 44.0f, 44.0f, 4.0f)));
        };
    } else if (name == "coupling") {
        // Two chain links: the trailer's coupling.
        shape = [](float x, float y) {
            const float first = outline(segment(x, y, 30.0f, 98.0f, 56.0f, 72.0f, 0.0f, 0.0f) - 20.0f, 10.0f);
            const float second = outline(segment(x, y, 72.0f, 56.0f, 98.0f, 30.0f, 0.0f, 0.0f) - 20.0f, 10.0f);
            return std::min(first, second);
        };
    } else if (name == "crane") {
        // A crane on its carrier: the deck, the cab, the raised boom and the hook on its rope.
        shape = [](float x, float y) {
            const float deck = roundedBox(x, y, 64.0f, 100.0f, 48.0f, 9.0f, 4.0f);
            const float cab = roundedBox(x, y, 40.0f, 80.0f, 16.0f, 12.0f, 4.0f);
            const float boom = segment(x, y, 44.0f, 80.0f, 104.0f, 22.0f, 8.0f, 5.0f);
            const float rope = segment(x, y, 104.0f, 22.0f, 104.0f, 58.0f, 2.5f, 2.5f);
            const float hook = std::max(outline(circle(x, y, 100.0f, 66.0f, 7.0f), 5.0f), 64.0f - y);
            return std::min({deck, cab, boom, rope, hook});
        };
    } else if (name == "outriggers") {
        // The carrier from above with its four beams out on their pads.
        shape = [](float x, float y) {
            float legs = roundedBox(x, y, 64.0f, 64.0f, 20.0f, 46.0f, 6.0f);
            for (float side : {-1.0f, 1.0f})
                for (float end : {-1.0f, 1.0f}) {
                    const float beamY = 64.0f + end * 30.0f;
                    legs = std::min({legs, segment(x, y, 64.0f, beamY, 64.0f + side * 46.0f, beamY, 5.0f, 5.0f),
                                     circle(x, y, 64.0f + side * 50.0f, beamY, 11.0f)});
                }
            return legs;
        };
    } else if (name == "parking") {
        // A P in a ring: the hand brake.
        shape = [](float x, float y) {
            const float ring = outline(circle(x, y, 64.0f, 64.0f, 52.0f), 10.0f);
            const float stem = segment(x, y, 50.0f, 36.0f, 50.0f, 94.0f, 7.0f, 7.0f);
            const float bowl = std::max(outline(roundedBox(x, y, 58.0f, 53.0f, 22.0f, 17.0f, 15.0f), 12.0f), 50.0f - x);
            return std::min({ring, stem, bowl});
        };
    } else if (name == "covers") {
        // A box with its lid swung open.
        shape = [](float x, float y) {
            const float box = roundedBox(x, y, 64.0f, 88.0f, 50.0f, 22.0f, 5.0f);
            const float lid = segment(x, y, 16.0f, 56.0f, 86.0f, 18.0f, 6.0f, 6.0f);
            return std::min(box, lid);
        };
    } else if (name == "picture") {
        // A framed picture: hills under the sun.
        shape = [](float x, float y) {
            const float frame = outline(roundedBox(x, y, 64.0f, 64.0f, 54.0f, 44.0f, 8.0f), 9.0f);
            const float hills = std::min(convex(x, y, {{46.0f, 50.0f}, {76.0f, 94.0f}, {16.0f, 94.0f}}),
                                         convex(x, y, {{82.0f, 62.0f}, {112.0f, 94.0f}, {52.0f, 94.0f}}));
            return std::min({frame, std::max(hills, roundedBox(x, y, 64.0f, 64.0f, 50.0f, 40.0f, 6.0f)),
                             circle(x, y, 90.0f, 40.0f, 10.0f)});
        };
    } else if (name == "trailer") {
        width = 256;
        shape = trailerSide;
    }
    return {shape, width};
}

std::unique_ptr<UiSprite> makeIcon(std::string_view name) {
    // "badge_" and an icon: the icon on a dark disc, to stand out on whatever lies behind it.
    constexpr std::string_view badge = "badge_";
    if (name.starts_with(badge)) {
        const IconShape icon = iconShape(name.substr(badge.size()));
        if (!icon.distance || icon.width != kIcon) return nullptr;
        return sprite(paint(kIcon, kIcon, [&icon](float x, float y) {
            constexpr float shrink = 0.62f, mid = kIcon * 0.5f;
            Shade s{0.85f * cover(circle(x, y, mid, mid, mid - 1.0f))};
            const float glyph = cover(icon.distance((x - mid) / shrink + mid, (y - mid) / shrink + mid) * shrink);
            s.coverage = std::max(s.coverage, glyph);
            s.r = s.g = s.b = 0.08f + 0.92f * glyph;
            return s;
        }));
    }
    const IconShape icon = iconShape(name);
    if (!icon.distance) return nullptr;
    return sprite(paint(icon.width, kIcon, [&icon](float x, float y) { return Shade{cover(icon.distance(x, y))}; }));
}

}  // namespace

std::unique_ptr<UiSprite> makeSprite(std::string_view name) {
    if (auto icon = makeIcon(name)) return icon;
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
    if (name == "trailer_photo")
        return sprite(paint(256, 128, [](float x, float y) {
            // A dark card with the trailer in light grey on it, standing on the ground line.
            Shade s{0.9f * cover(roundedBox(x, y, 128.0f, 64.0f, 127.0f, 63.0f, 12.0f)), 0.1f, 0.13f, 0.17f};
            constexpr float shrink = 0.72f;
            const float trailer = trailerSide((x - 128.0f) / shrink + 128.0f, (y - 60.0f) / shrink + 64.0f) * shrink;
            const float ground = roundedBox(x, y, 128.0f, 110.0f, 104.0f, 2.0f, 1.0f);
            const float amount = cover(std::min(trailer, ground));
            s.r = s.g = s.b = 0.1f + (0.92f - 0.1f) * amount;
            return s;
        }));
    if (name == "frame") {
        // An outline with rounded corners that keep their size when stretched.
        constexpr int size = 64;
        constexpr float radius = 18.0f;
        return sprite(paint(size, size, [](float x, float y) {
                          const float box = roundedBox(x, y, size * 0.5f, size * 0.5f, size * 0.5f - 4.0f,
                                                       size * 0.5f - 4.0f, radius);
                          return Shade{cover(outline(box, 6.0f))};
                      }),
                      radius + 6.0f);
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
