/*
 * Gives each listed ad result a fixed lowercase word, and "?" for any other value.
 */
#include "shared/ads/video_ads.hpp"

namespace outrigger {

const char* showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "?";
}

}  // namespace outrigger
