/*
 * Maps a log level to its printed name, with "unknown" for other values.
 */
#include "engine/log/log_sink.hpp"

namespace outrigger {

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
    }
    return "unknown";
}

}  // namespace outrigger
