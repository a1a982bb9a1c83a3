/*
 * Checks the log sink that writes to a file by running it on scratch folders and reading the bytes
 * back. A line passes through the sink and comes out as a UTC timestamp, the level's name, the
 * message and a newline. Most tests close the sink by ending its scope before they read; the one
 * that kills a child process shows that a line is in the file without that. The timestamp varies
 * from run to run, so tests match it by pattern or cut it off by its fixed length.
 */
#include "engine/log/file_log_sink.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <string>

#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

// "2024-05-01T12:34:56.789Z " at the start of each line.
constexpr std::size_t kTimestampLength = 25;
// Covers the same 25 characters as kTimestampLength, including the space after the Z.
const std::regex kTimestamp(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z )");

// Turns the start of a line into seconds since the epoch and ignores the milliseconds. Fields that
// fail to parse are not reported, so check the text against kTimestamp first.
std::time_t parseUtc(const std::string& stamp) {
    std::tm utc{};
    std::sscanf(stamp.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
                &utc.tm_min, &utc.tm_sec);
    // std::tm counts years from 1900 and months from 0, so 2024-05 becomes 124 and 4.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    // timegm takes the fields as UTC; mktime would apply the local zone and cancel out the very
    // offset the UTC test relies on.
    return timegm(&utc);
}

// Puts the local time zone five hours off UTC, so local time can't pass as UTC.
class OffsetTimeZone {
public:
    OffsetTimeZone() {
        if (const char* tz = std::getenv("TZ")) {
            saved_ = tz;
        }
        // In the POSIX form a plus sign means west of UTC, so 12:00 UTC is 07:00 local. tzset
        // makes the C library pick up the change.
        setenv("TZ", "OUT+05", 1);
        tzset();
    }
    ~OffsetTimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set at all, so the destructor can tell that from a TZ set to an empty
    // string.
    std::optional<std::string> saved_;
};

TEST(FileLogSink, WritesTimestampLevelAndMessageOnEachLine) {
    ScratchFolder folder;
    const auto file = folder / "outrigger.log";
    {
        FileLogSink sink(file);
        ASSERT_TRUE(sink.isOpen());
        sink.line(LogLevel::Info, "crane ready");
        sink.line(LogLevel::Warning, "low fuel");
    }

    const std::string text = readBytes(file);
    // The line breaks inside the raw string are part of the pattern. regex_match needs the whole
    // text to fit, so a third line or a missing final newline fails.
    const std::regex expected(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z info: crane ready
\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z warning: low fuel
)");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(FileLogSink, StampsLinesInUtc) {
    OffsetTimeZone offset;
    ScratchFolder folder;
    const auto file = folder / "outrigger.log";
    // The sink's clock, not std::time: that one may read a coarse clock a tick behind.
    const std::time_t before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    {
        FileLogSink sink(file);
        sink.line(LogLevel::Info, "now");
    }
    // The two readings bracket the write in whole seconds. A stamp in local time would lie five
    // hours before the first one.
    const std::time_t after = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());

    const std::string text = readBytes(file);
    ASSERT_GE(text.size(), kTimestampLength);
    ASSERT_TRUE(std::regex_match(text.substr(0, kTimestampLength), kTimestamp)) << text;
    const std::time_t stamped = parseUtc(text);
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, after);
}

TEST(FileLogSink, AppendsToAnExistingFileAndCreatesMissingFolders) {
    ScratchFolder folder;
    const auto existing = folder / "outrigger.log";
    writeBytes(existing, "earlier run\n");
    const auto nested = folder / "not" / "there" / "yet" / "outrigger.log";

    // Both files get two sinks one after the other, so the second must add to what the first left
    // and not truncate it.
    for (const auto& file : {existing, nested}) {
        {
            FileLogSink sink(file);
            sink.line(LogLevel::Info, "first");
        }
        {
            FileLogSink sink(file);
            sink.line(LogLevel::Info, "second");
        }
        const std::string text = readBytes(file);
        const std::string before = file == existing ? "earlier run\n" : "";
        ASSERT_EQ(text.substr(0, before.size()), before) << file;
        const std::string rest = text.substr(before.size());
        // For "info: first" the newline is at index 36, so the second line starts at 37 and the
        // first line's text is the 12 characters from 25 on.
        const auto secondLine = rest.find('\n') + 1;
        EXPECT_EQ(rest.substr(kTimestampLength, secondLine - kTimestampLength), "info: first\n") << file;
        EXPECT_EQ(rest.substr(secondLine + kTimestampLength), "info: second\n") << file;
    }
}

TEST(FileLogSink, KeepsAMessageWithNewlinesVerbatim) {
    ScratchFolder folder;
    const auto file = folder / "outrigger.log";
    {
        FileLogSink sink(file);
        sink.line(LogLevel::Warning, "stack:\n  frame 1\n  frame 2");
    }

    // Only the start of the message gets a stamp and a level; its inner lines follow unchanged.
    EXPECT_EQ(readBytes(file).substr(kTimestampLength), "warning: stack:\n  frame 1\n  frame 2\n");
}

TEST(FileLogSink, LineSurvivesTheProcessBeingKilledRightAfter) {
    ScratchFolder folder;
    const auto file = folder / "outrigger.log";

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        FileLogSink sink(file);
        sink.line(LogLevel::Warning, "last words");
        // SIGKILL can't be caught, so no destructor runs and no stdio buffer is flushed. The text
        // must have left the process by the time line() returned.
        kill(getpid(), SIGKILL);
        // Reached only if kill fails. It keeps the child from returning into the test runner, and
        // the parent then fails on the missing signal.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const std::string text = readBytes(file);
    ASSERT_GE(text.size(), kTimestampLength);
    EXPECT_EQ(text.substr(kTimestampLength), "warning: last words\n");
}

TEST(FileLogSink, ReportsAnUnopenableFileOnceAndDropsLines) {
    ScratchFolder folder;
    writeBytes(folder / "plain-file", "not a folder");
    // A plain file stands where a folder is needed, so opening fails whatever the user's
    // permissions are.
    const auto file = folder / "plain-file" / "outrigger.log";

    ::testing::internal::CaptureStderr();
    {
        FileLogSink sink(file);
        EXPECT_FALSE(sink.isOpen());
        EXPECT_NO_THROW(sink.line(LogLevel::Info, "dropped"));
        EXPECT_NO_THROW(sink.line(LogLevel::Warning, "dropped too"));
    }
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(printed.find(file.string()), std::string::npos) << printed;
    // The first newline is also the last character, so exactly one line was printed for the failed
    // open and the two dropped messages.
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "expected one report, got: " << printed;
    EXPECT_EQ(printed.find("dropped"), std::string::npos) << printed;
}

}  // namespace
}  // namespace outrigger::testing
