/*
 * Passes log lines on to the stored callback; an empty callback drops them.
 */
#include "engine/log/function_log_sink.hpp"

#include <utility>

namespace outrigger {

FunctionLogSink::FunctionLogSink(Callback callback) : callback_(std::move(callback)) {}

void FunctionLogSink::line(LogLevel level, std::string_view message) {
    if (callback_) {
        callback_(level, message);
    }
}

}  // namespace outrigger
