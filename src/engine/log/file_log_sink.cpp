/*
 * Opens the log file once in the constructor and appends one stamped line per call. An empty file_
 * marks a failed open, and line() then returns at once.
 */
#include "engine/log/file_log_sink.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

namespace outrigger {

namespace {

// e.g. "2024-05-01T12:34:56.789Z"
std::string utcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The milliseconds since the epoch modulo 1000 leave the part below a second: 5007 gives 7,
    // printed as .007.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // strftime returns the length without the terminator, so the milliseconds overwrite that
    // terminator and continue the text.
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

}  // namespace

FileLogSink::FileLogSink(const std::filesystem::path& path) {
    // A folder that can't be made is not reported here, since the fopen below then fails and gives
    // the reason.
    std::error_code ignored;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    file_.reset(std::fopen(path.c_str(), "a"));
    if (!file_) {
        // Copied at once, before a later call can change errno or the text behind strerror.
        const std::string reason = std::strerror(errno);
        std::fprintf(stderr, "warning: cannot open log file %s (%s); file logging is off\n", path.c_str(),
                     reason.c_str());
    }
}

void FileLogSink::line(LogLevel level, std::string_view message) {
    if (!file_) {
        return;
    }
    std::string text = utcTimestamp();
    text += ' ';
    text += levelName(level);
    text += ": ";
    text += message;
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fflush(file_.get());
}

}  // namespace outrigger
