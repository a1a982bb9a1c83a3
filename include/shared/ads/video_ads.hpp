#pragma once
// The second ad network, shaped like its SDK: initialized with the game's id
// and a test flag, video placements shown by name (or the default one), and
// listeners told what happens. Listener calls arrive on the main thread in a
// later frame, never inside the call that caused them.
#include <string>

namespace outrigger {

enum class ShowResult { Failed, Skipped, Finished };

class VideoAdsListener {
public:
    virtual ~VideoAdsListener() = default;
    virtual void onVideoAdsReady(const std::string& placementId) = 0;
    virtual void onVideoAdsError(const std::string& message) = 0;
    virtual void onVideoAdsStart(const std::string& placementId) = 0;
    virtual void onVideoAdsFinish(const std::string& placementId, ShowResult result) = 0;
};

class VideoAds {
public:
    virtual ~VideoAds() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    // Adding one that is already there leaves a single registration. A
    // listener must be removed before it is destroyed.
    virtual void addListener(VideoAdsListener& listener) = 0;
    virtual void removeListener(VideoAdsListener& listener) = 0;

    virtual bool isReady() const = 0;  // the default placement
    virtual bool isReady(const std::string& placementId) const = 0;
    virtual void show() = 0;
    virtual void show(const std::string& placementId) = 0;
};

const char* showResultName(ShowResult result);

}  // namespace outrigger
