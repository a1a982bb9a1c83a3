#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/log/log_sink.hpp"

namespace outrigger {

// Appends "<UTC time> info: text" lines to a file, creating its folder.
// Each line is flushed at once so a crash still leaves it in the file.
// If the file can't be opened, says so once on stderr and drops lines.
class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(const std::filesystem::path& path);

    void line(LogLevel level, std::string_view message) override;
    bool isOpen() const { return file_ != nullptr; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace outrigger
