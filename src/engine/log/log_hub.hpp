#pragma once

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/log/log_sink.hpp"
#include "shared/core/log.hpp"
// The standard sinks, so whoever wires up the hub needs one include.
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/file_log_sink.hpp"
#include "engine/log/function_log_sink.hpp"
#include "engine/log/stderr_log_sink.hpp"

namespace outrigger {

// The game's Log: hands every line to each attached sink, in the order they
// were added. Lines from different threads never interleave inside a sink.
class LogHub final : public Log {
public:
    void write(LogLevel level, std::string_view message) override;

    // Adding a sink that is already attached (or a null one) does nothing.
    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);
    void clearSinks();

private:
    // Recursive so a sink may itself log, or detach sinks, without deadlock.
    std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

}  // namespace outrigger
