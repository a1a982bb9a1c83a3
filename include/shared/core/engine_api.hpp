#pragma once
// The one narrow door through which components reach the engine.
#include "shared/ads/mobile_ads.hpp"
#include "shared/ads/video_ads.hpp"
#include "shared/audio/audio.hpp"
#include "shared/core/best_runs.hpp"
#include "shared/core/game_time.hpp"
#include "shared/core/log.hpp"
#include "shared/core/scenes.hpp"
#include "shared/core/settings.hpp"
#include "shared/input/input.hpp"
#include "shared/physics/physics.hpp"
#include "shared/platform/platform.hpp"

namespace outrigger {

class EngineApi {
public:
    virtual ~EngineApi() = default;
    virtual const Input& input() const = 0;
    virtual Input& input() = 0;
    virtual GameTime& time() = 0;
    virtual Log& log() = 0;
    virtual Settings& settings() = 0;
    virtual Audio& audio() = 0;
    virtual Physics& physics() = 0;
    virtual Platform& platform() = 0;
    virtual Scenes& scenes() = 0;
    // The two ad networks.
    virtual MobileAds& mobileAds() = 0;
    virtual VideoAds& videoAds() = 0;
    // The levels' best runs: recorded in play, watched from the level selection.
    virtual BestRuns& bestRuns() = 0;
};

}  // namespace outrigger
