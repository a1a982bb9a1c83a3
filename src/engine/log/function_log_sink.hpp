#pragma once

#include <functional>

#include "engine/log/log_sink.hpp"

namespace outrigger {

// Hands each line to a callback, e.g. to prefix it or forward it elsewhere.
class FunctionLogSink final : public LogSink {
public:
    using Callback = std::function<void(LogLevel, std::string_view)>;

    explicit FunctionLogSink(Callback callback);
    void line(LogLevel level, std::string_view message) override;

private:
    Callback callback_;
};

}  // namespace outrigger
