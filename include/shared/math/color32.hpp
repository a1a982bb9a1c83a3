#pragma once

// 8-bit-per-channel RGBA colour. Channels are 0..255; alpha 255 is opaque.

#include <cstdint>

#include "shared/math/scalar.hpp"

namespace outrigger {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    static constexpr Color32 white() { return {255, 255, 255, 255}; }
    static constexpr Color32 black() { return {0, 0, 0, 255}; }
    static constexpr Color32 clear() { return {0, 0, 0, 0}; }
    static constexpr Color32 red() { return {255, 0, 0, 255}; }
    static constexpr Color32 green() { return {0, 255, 0, 255}; }
    static constexpr Color32 blue() { return {0, 0, 255, 255}; }
    static constexpr Color32 yellow() { return {255, 255, 0, 255}; }
    static constexpr Color32 cyan() { return {0, 255, 255, 255}; }
    static constexpr Color32 magenta() { return {255, 0, 255, 255}; }
    static constexpr Color32 gray() { return {128, 128, 128, 255}; }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// Channel-wise a + (b - a) * t with t clamped to [0, 1], rounded to the
// nearest integer (halves round up), so lerp(black, white, 0.5) is 128.
constexpr Color32 lerp(Color32 a, Color32 b, float t) {
    const float u = clamp01(t);
    auto channel = [u](std::uint8_t from, std::uint8_t to) {
        const float f = static_cast<float>(from);
        const float v = f + (static_cast<float>(to) - f) * u + 0.5f;  // in [0.5, 255.5]
        return static_cast<std::uint8_t>(clamp(static_cast<int>(v), 0, 255));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

}  // namespace outrigger
