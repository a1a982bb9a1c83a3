#include "engine/log/stderr_log_sink.hpp"

#include <cstdio>
#include <string>

namespace outrigger {

void StderrLogSink::line(LogLevel level, std::string_view message) {
    // Built first and written in one call so it isn't split by other output.
    std::string text = levelName(level);
    text += ": ";
    text += message;
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace outrigger
