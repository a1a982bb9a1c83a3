#pragma once
// Keeps the running routines of all components and resumes those whose wait
// is over, once per frame, in the order they were started.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/routine.hpp"

namespace outrigger {

class Component;
class GameTime;

class RoutineScheduler {
public:
    // Reports a routine that ended by throwing: owner, routine name, message.
    using FailureReporter = std::function<void(Component&, const std::string&, const std::string&)>;

    RoutineScheduler(const GameTime& time, FailureReporter reportFailure)
        : time_(time), reportFailure_(std::move(reportFailure)) {}

    // Runs the first step at once; keeps the routine if it then waits.
    void start(Component& owner, std::string name, Routine routine);
    void stop(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    // Resumes every routine that was waiting when the phase began and is due now.
    void resumeDue();
    std::size_t count() const;
    bool running(const Component& owner, std::string_view name) const;

private:
    struct Entry {
        Component* owner;
        std::string name;
        Routine routine;
        double wakeTime = 0.0;
        std::int64_t wakeFrame = 0;
        bool waitsForTime = false;
        bool active = true;    // false once stopped or finished
        bool running = false;  // inside resume(): it may stop itself
    };

    void step(Entry& entry);
    void schedule(Entry& entry);
    void compact();

    const GameTime& time_;
    FailureReporter reportFailure_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;  // routines may start or stop routines while one runs
};

}  // namespace outrigger
