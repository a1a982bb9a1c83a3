/*
 * Sets the banner once at the start from whether a run is being watched, and passes STOP on.
 */
#include "flow/best_run_watch.hpp"

namespace outrigger {

void BestRunWatch::describe(ClassBuilder<BestRunWatch>& c) {
    c.field("banner", &BestRunWatch::banner);
    c.operation("StopWatch", &BestRunWatch::StopWatch);
}

void BestRunWatch::onStarted() {
    if (banner) banner->setActive(bestRuns().watching());
}

void BestRunWatch::StopWatch() { bestRuns().stopWatching(); }

}  // namespace outrigger
