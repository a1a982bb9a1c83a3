#pragma once

#include <string_view>

#include "shared/core/log.hpp"

namespace outrigger {

// One destination for log lines; the hub calls it once per logical line.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void line(LogLevel level, std::string_view message) = 0;
};

// "info" / "warning", as printed in front of each line.
const char* levelName(LogLevel level);

}  // namespace outrigger
