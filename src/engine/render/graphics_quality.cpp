/*
 * Picks a quality level and turns it into the numbers the renderer works with.
 * defaultGraphicsQuality judges the device, chooseGraphicsQuality weighs that against an override
 * and the stored setting, and qualityProfile expands the result. The enum's values serve as
 * indices into the name table and as the stored numbers, so their order must stay in step.
 */
#include "engine/render/graphics_quality.hpp"

#include <array>
#include <string>

#include "shared/core/log.hpp"
#include "shared/core/settings.hpp"

namespace outrigger {

namespace {

constexpr std::array<const char*, 3> kNames = {"low", "medium", "high"};

}  // namespace

// The match is exact, case included: "High" gives nothing.
std::optional<GraphicsQuality> parseGraphicsQuality(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<GraphicsQuality>(i);
    return std::nullopt;
}

const char* graphicsQualityName(GraphicsQuality quality) { return kNames[static_cast<std::size_t>(quality)]; }

// The renderer's name is checked first, or a software rasteriser on many cores would get high. A
// core count of 0 falls under low.
GraphicsQuality defaultGraphicsQuality(std::string_view glRenderer, unsigned cores) {
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (glRenderer.find(software) != std::string_view::npos) return GraphicsQuality::Low;
    if (cores <= 2) return GraphicsQuality::Low;
    if (cores <= 4) return GraphicsQuality::Medium;
    return GraphicsQuality::High;
}

GraphicsQuality chooseGraphicsQuality(Settings& settings, std::optional<GraphicsQuality> override,
                                      GraphicsQuality deviceDefault, Log& log) {
    // Returns before the settings are touched, so a bad stored number also stays as it is.
    if (override) return *override;
    if (settings.hasKey(kGraphicsQualityKey)) {
        const std::int32_t stored = settings.getInt(kGraphicsQualityKey);
        if (stored >= 0 && stored < static_cast<std::int32_t>(kNames.size()))
            return static_cast<GraphicsQuality>(stored);
        log.warning(std::string("settings: ") + kGraphicsQualityKey + " = " + std::to_string(stored) +
                    " is not 0 (low), 1 (medium) or 2 (high); using " + graphicsQualityName(deviceDefault) +
                    ", this device's default");
    }
    // Reached with nothing stored or a number out of range, such as 3; the next run then finds a
    // valid one.
    settings.setInt(kGraphicsQualityKey, static_cast<std::int32_t>(deviceDefault));
    return deviceDefault;
}

// Each case changes only what differs from the struct's defaults. Medium never mentions shadows or
// per-pixel lighting, so both stay on, while its 0.5 scale draws a 1280x720 scene at 640x360.
QualityProfile qualityProfile(GraphicsQuality quality) {
    QualityProfile profile;
    switch (quality) {
        case GraphicsQuality::Low:
            profile.renderScale = 0.5f;
            // Each scene pixel a 2x2 block: one texel read a screen pixel instead of four blended, a quarter of
            // a software rasteriser's frame at 1280x720.
            profile.smoothUpscale = false;
            profile.shadows = false;
            profile.shadowMapSize = 0;
            profile.perPixelLighting = false;
            profile.detailTexture = false;
            profile.coarseMeshes = true;
            profile.gridSky = true;
            break;
        case GraphicsQuality::Medium:
            profile.renderScale = 0.5f;
            profile.shadowMapSize = 768;
            profile.shadowDistance = 40.0f;
            profile.shadowTaps = 1;
            profile.detailTexture = false;
            break;
        case GraphicsQuality::High: profile.samples = 4; break;
    }
    return profile;
}

}  // namespace outrigger
