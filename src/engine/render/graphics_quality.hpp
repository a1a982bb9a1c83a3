#pragma once
// How much the renderer spends on a frame: low, medium or high. The level is
// a setting of the renderer's own ("GraphicsQuality": 0 low, 1 medium, 2
// high); with none stored, the device picks it. A command-line choice wins
// for the run without being stored.
#include <optional>
#include <string_view>

#include "shared/core/result.hpp"

namespace outrigger {

class Log;
class Settings;

enum class GraphicsQuality { Low = 0, Medium = 1, High = 2 };

inline constexpr const char* kGraphicsQualityKey = "GraphicsQuality";

// "low", "medium", "high"; nothing for any other word.
std::optional<GraphicsQuality> parseGraphicsQuality(std::string_view name);
const char* graphicsQualityName(GraphicsQuality quality);

// A software rasteriser (llvmpipe and its kin) or at most two cores: low;
// up to four cores: medium; more: high.
GraphicsQuality defaultGraphicsQuality(std::string_view glRenderer, unsigned cores);

// The level for this run: the override, else the stored one, else the
// device's default, which is then stored. A stored number out of range is
// reported and replaced by the default.
GraphicsQuality chooseGraphicsQuality(Settings& settings, std::optional<GraphicsQuality> override,
                                      GraphicsQuality deviceDefault, Log& log);

// What a level turns on.
struct QualityProfile {
    float renderScale = 1.0f;  // of the drawable's size, for the scene (the interface is always full size)
    bool smoothUpscale = true;  // a smaller scene blended between its pixels on the screen, else each one repeated
    int samples = 0;           // multisampling of the scene
    bool shadows = true;
    int shadowMapSize = 2048;
    float shadowDistance = 60.0f;
    int shadowTaps = 4;            // compared taps a pixel: 1 (a 2x2 blend) or 4 (a softer edge)
    bool perPixelLighting = true;  // else per vertex: ambient and sun, no highlights, no shadows
    bool detailTexture = true;     // the second, larger repeat that breaks up tiling
    bool gridSky = false;          // the sky's colour from a grid over the screen, not worked out at every pixel
    bool coarseMeshes = false;     // curved shapes with half their segments everywhere, not only far away
};
QualityProfile qualityProfile(GraphicsQuality quality);

}  // namespace outrigger
