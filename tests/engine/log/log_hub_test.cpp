/*
 * Checks how log lines travel from a hub to its sinks, and what the in-memory, callback and stderr
 * sinks do with them. A line written to the hub is handed with its level to the attached sinks in
 * the order they were added, and capture sinks store it so that a test can compare. The hub must
 * also cope with sinks that call back into it while handling a line, and with several threads
 * writing at once. Sinks are held by shared pointer, so a test can still read one after the hub
 * has let it go.
 */
#include "engine/log/log_hub.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace outrigger::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Lines = std::vector<CaptureLogSink::Line>;

TEST(LevelName, NamesEachLevel) {
    const std::vector<std::pair<LogLevel, std::string>> cases{
        {LogLevel::Info, "info"},
        {LogLevel::Warning, "warning"},
    };
    for (const auto& [level, name] : cases) {
        EXPECT_EQ(levelName(level), name);
    }
}

TEST(LogHub, ShortcutsWriteAtTheirLevel) {
    LogHub hub;
    auto capture = std::make_shared<CaptureLogSink>();
    hub.addSink(capture);

    hub.info("crane ready");
    hub.warning("outrigger not deployed");
    hub.write(LogLevel::Info, "plain write");

    EXPECT_THAT(capture->lines(),
                ElementsAre(Pair(LogLevel::Info, "crane ready"), Pair(LogLevel::Warning, "outrigger not deployed"),
                            Pair(LogLevel::Info, "plain write")));
}

// Both callbacks append to one list, which shows the order across sinks: a line reaches both
// before the next line starts.
TEST(LogHub, GivesEveryLineToEverySinkInTheOrderTheyWereAdded) {
    LogHub hub;
    std::vector<std::string> order;
    auto first = std::make_shared<FunctionLogSink>(
        [&](LogLevel, std::string_view message) { order.push_back("first " + std::string(message)); });
    auto second = std::make_shared<FunctionLogSink>(
        [&](LogLevel, std::string_view message) { order.push_back("second " + std::string(message)); });
    hub.addSink(first);
    hub.addSink(second);

    hub.info("a");
    hub.info("b");

    EXPECT_THAT(order, ElementsAre("first a", "second a", "first b", "second b"));
}

TEST(LogHub, ManagesItsSinks) {
    LogHub hub;
    auto kept = std::make_shared<CaptureLogSink>();
    auto removed = std::make_shared<CaptureLogSink>();
    hub.addSink(kept);
    hub.addSink(kept);  // a second add must not double the lines
    hub.addSink(removed);
    // A null sink is ignored; if it were stored, the next line would be sent through it.
    hub.addSink(nullptr);

    hub.info("both");
    // Removal stops later lines only. The sink keeps "both", which it had already captured.
    hub.removeSink(removed);
    hub.info("kept only");
    hub.clearSinks();
    // With no sinks left, writing is still allowed and the line goes nowhere.
    hub.info("nobody");

    EXPECT_THAT(kept->lines(), ElementsAre(Pair(LogLevel::Info, "both"), Pair(LogLevel::Info, "kept only")));
    EXPECT_THAT(removed->lines(), ElementsAre(Pair(LogLevel::Info, "both")));
}

TEST(LogHub, KeepsAMessageWithNewlinesAsOneLine) {
    LogHub hub;
    auto capture = std::make_shared<CaptureLogSink>();
    hub.addSink(capture);

    // The hub neither splits the message at the inner newline nor trims the one at its end.
    hub.warning("first\nsecond\n");

    EXPECT_THAT(capture->lines(), ElementsAre(Pair(LogLevel::Warning, "first\nsecond\n")));
}

// While "one" is being delivered, oneShot removes itself and logs "seen: one". That nested line
// reaches only capture, and reaches it before the outer "one" does, hence the order below. The hub
// must therefore allow both calls from inside a sink without deadlocking or upsetting the delivery
// under way.
TEST(LogHub, LetsASinkLogAndDetachItselfWhileHandlingALine) {
    LogHub hub;
    auto capture = std::make_shared<CaptureLogSink>();
    // The callback needs a pointer to its own sink, which exists only once make_shared has
    // returned. It captures this variable by reference and reads it when the first line arrives.
    std::weak_ptr<LogSink> self;
    auto oneShot = std::make_shared<FunctionLogSink>([&](LogLevel, std::string_view message) {
        // The removal has to take effect before the next call; otherwise that line would come back
        // here and recurse without end.
        hub.removeSink(self.lock());
        hub.info("seen: " + std::string(message));
    });
    self = oneShot;
    hub.addSink(oneShot);
    hub.addSink(capture);

    hub.info("one");
    hub.info("two");

    EXPECT_THAT(capture->lines(), ElementsAre(Pair(LogLevel::Info, "seen: one"), Pair(LogLevel::Info, "one"),
                                              Pair(LogLevel::Info, "two")));
}

TEST(LogHub, TakesLinesFromSeveralThreadsWithoutLosingAny) {
    LogHub hub;
    auto capture = std::make_shared<CaptureLogSink>();
    hub.addSink(capture);
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 2000;

    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads already run.
        threads.emplace_back([&hub, &start, t] {
            start.arrive_and_wait();  // all at once, so the writes really overlap
            for (int i = 0; i < kLinesEach; ++i) {
                hub.info("thread " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    for (auto& thread : threads) {
        // Joining comes before reading, so no writer is still active when the lines are counted.
        thread.join();
    }

    ASSERT_EQ(capture->lines().size(), static_cast<std::size_t>(kThreads * kLinesEach));
    // Each thread's lines arrive whole and in its own order.
    std::vector<int> next(kThreads, 0);
    for (const auto& [level, message] : capture->lines()) {
        // "thread " is 7 characters long, so index 7 holds the thread's number. This reads a
        // single digit and limits kThreads to 10.
        const int t = message[7] - '0';
        // Lines of different threads may interleave freely; only the count within one thread has
        // to run 0, 1, 2 and so on.
        ASSERT_EQ(message, "thread " + std::to_string(t) + " line " + std::to_string(next[t]));
        ++next[t];
    }
}

// A match needs one line that has the given level and contains all the fragments. "volume" and
// "loaded" both occur, but in different lines, so together they find nothing.
TEST(CaptureLogSink, FindsLinesByLevelAndFragments) {
    CaptureLogSink capture;
    capture.line(LogLevel::Warning, "settings: 'volume' is broken");
    capture.line(LogLevel::Info, "settings: loaded");

    EXPECT_TRUE(capture.contains(LogLevel::Warning, {"volume", "broken"}));
    EXPECT_FALSE(capture.contains(LogLevel::Warning, {"volume", "loaded"}));
    EXPECT_FALSE(capture.contains(LogLevel::Info, {"volume"}));
    capture.clear();
    EXPECT_TRUE(capture.lines().empty());
}

TEST(FunctionLogSink, PassesLevelAndMessageThrough) {
    LogHub hub;
    LogHub scenario;
    auto capture = std::make_shared<CaptureLogSink>();
    scenario.addSink(capture);
    int frame = 12;
    // The callback relays lines from one hub to another. It captures frame by reference, so the
    // prefix shows the value at the time of writing: 12 for the first line, 13 for the second.
    hub.addSink(std::make_shared<FunctionLogSink>([&](LogLevel level, std::string_view message) {
        scenario.write(level, "[frame " + std::to_string(frame) + "] " + std::string(message));
    }));

    hub.warning("tipped over");
    frame = 13;
    hub.info("righted");

    EXPECT_THAT(capture->lines(), ElementsAre(Pair(LogLevel::Warning, "[frame 12] tipped over"),
                                              Pair(LogLevel::Info, "[frame 13] righted")));
}

// Calling an empty std::function throws std::bad_function_call, so the sink has to check for one
// before it calls.
TEST(FunctionLogSink, IgnoresAnEmptyCallback) {
    FunctionLogSink sink(nullptr);
    EXPECT_NO_THROW(sink.line(LogLevel::Info, "dropped"));
}

TEST(StderrLogSink, PrefixesEachLineWithItsLevel) {
    struct Case {
        LogLevel level;
        std::string message;
        std::string printed;
    };
    // The sink adds one newline of its own and leaves inner ones alone; an empty message still
    // prints its prefix.
    const std::vector<Case> cases{
        {LogLevel::Info, "engine started", "info: engine started\n"},
        {LogLevel::Warning, "low fuel", "warning: low fuel\n"},
        {LogLevel::Info, "two\nparts", "info: two\nparts\n"},
        {LogLevel::Warning, "", "warning: \n"},
    };
    for (const auto& c : cases) {
        StderrLogSink sink;
        ::testing::internal::CaptureStderr();
        sink.line(c.level, c.message);
        // GetCapturedStderr also ends the capture, so the next row starts with an empty one.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed) << c.message;
    }
}

}  // namespace
}  // namespace outrigger::testing
