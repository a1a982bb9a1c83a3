#pragma once

#include <string_view>

namespace outrigger {

enum class LogLevel { Info, Warning };

// Debug log as game code sees it; the engine decides where lines end up.
class Log {
public:
    virtual ~Log() = default;
    virtual void write(LogLevel level, std::string_view message) = 0;
    void info(std::string_view message) { write(LogLevel::Info, message); }
    void warning(std::string_view message) { write(LogLevel::Warning, message); }
};

}  // namespace outrigger
