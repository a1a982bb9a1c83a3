#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/log_sink.hpp"

namespace outrigger {

// Keeps every line in memory, so tests can check what was logged.
class CaptureLogSink final : public LogSink {
public:
    using Line = std::pair<LogLevel, std::string>;

    void line(LogLevel level, std::string_view message) override;

    const std::vector<Line>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // Whether any line of this level contains every one of the fragments.
    bool contains(LogLevel level, std::initializer_list<std::string_view> fragments) const;

private:
    std::vector<Line> lines_;
};

}  // namespace outrigger
