#pragma once

#include "engine/log/log_sink.hpp"

namespace outrigger {

// Writes "info: text" / "warning: text" lines to stderr.
class StderrLogSink final : public LogSink {
public:
    void line(LogLevel level, std::string_view message) override;
};

}  // namespace outrigger
