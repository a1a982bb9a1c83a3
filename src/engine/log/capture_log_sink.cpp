/*
 * Stores a copy of each line with its level and searches the stored lines on request.
 */
#include "engine/log/capture_log_sink.hpp"

#include <algorithm>

namespace outrigger {

void CaptureLogSink::line(LogLevel level, std::string_view message) {
    lines_.emplace_back(level, std::string(message));
}

bool CaptureLogSink::contains(LogLevel level, std::initializer_list<std::string_view> fragments) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& entry) {
        // Fragments may match in any order and may overlap; an empty list matches any line of the
        // level.
        return entry.first == level && std::all_of(fragments.begin(), fragments.end(), [&](std::string_view fragment) {
                   return entry.second.find(fragment) != std::string::npos;
               });
    });
}

}  // namespace outrigger
