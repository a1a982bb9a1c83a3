/*
 * Guards the sink list with one lock, which write() keeps while the sinks run, so a slow sink
 * holds up other threads that log.
 */
#include "engine/log/log_hub.hpp"

#include <algorithm>

namespace outrigger {

void LogHub::write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    // A copy, so a sink that detaches sinks mid-line doesn't break the loop.
    const auto sinks = sinks_;
    // The copied pointers also keep a sink alive if it is removed mid-line; it still gets the
    // current line.
    for (const auto& sink : sinks) {
        sink->line(level, message);
    }
}

void LogHub::addSink(std::shared_ptr<LogSink> sink) {
    if (!sink) {
        return;
    }
    std::lock_guard lock(mutex_);
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) {
        sinks_.push_back(std::move(sink));
    }
}

void LogHub::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void LogHub::clearSinks() {
    std::lock_guard lock(mutex_);
    sinks_.clear();
}

}  // namespace outrigger
