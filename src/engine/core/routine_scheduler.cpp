/*
 * Runs coroutines in steps: start() takes the first one, and resumeDue() takes the next for each
 * routine whose wait is over. After a step the routine is either finished or gets a new wake time
 * or wake frame. Stopping only clears a flag; compact() frees the entries later, when no loop or
 * resumed routine still needs them. depth_ counts the nested steps and loops that hold this off.
 */
#include "engine/core/routine_scheduler.hpp"

#include <algorithm>
#include <exception>

#include "shared/core/game_time.hpp"

namespace outrigger {
namespace {
// Waits are counted on the summed frame times; the slack keeps a 1 s wait
// from slipping a frame because sixty 1/60 s frames sum to 0.9999999.
constexpr double kSlack = 1e-6;

std::string describe(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to reach the exception behind the pointer.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

void RoutineScheduler::start(Component& owner, std::string name, Routine routine) {
    if (!routine.valid()) return;
    // Listed before its first step, so that the routine can already be found and stopped by name
    // during it.
    entries_.push_back(std::make_unique<Entry>(Entry{&owner, std::move(name), std::move(routine)}));
    Entry& entry = *entries_.back();  // stable: entries are held by pointer
    step(entry);
    if (depth_ == 0) compact();
}

void RoutineScheduler::step(Entry& entry) {
    ++depth_;
    entry.running = true;
    entry.routine.resume();
    entry.running = false;
    --depth_;
    if (entry.routine.done()) {
        // A routine stopped during this step ends without a report, even if it throws.
        if (auto error = entry.routine.promise().error; error && entry.active)
            reportFailure_(*entry.owner, entry.name, describe(error));
        entry.active = false;
    }
    if (entry.active) schedule(entry);
}

void RoutineScheduler::schedule(Entry& entry) {
    const auto& promise = entry.routine.promise();
    if (promise.wait == Routine::Wait::Seconds) {
        entry.waitsForTime = true;
        // Counted from now, not from the previous wake time, so lateness adds up over repeated
        // waits.
        entry.wakeTime = time_.time() + static_cast<double>(promise.seconds);
    } else {
        entry.waitsForTime = false;
        // A routine that waits in frame 10 is due from frame 11 on, even if resumeDue() has yet to
        // run in frame 10.
        entry.wakeFrame = time_.frameCount() + 1;
    }
}

void RoutineScheduler::stop(const Component& owner, std::string_view name) {
    for (auto& entry : entries_)
        if (entry->active && entry->owner == &owner && entry->name == name) entry->active = false;
    if (depth_ == 0) compact();
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& entry : entries_)
        if (entry->owner == &owner) entry->active = false;
    if (depth_ == 0) compact();
}

void RoutineScheduler::resumeDue() {
    // Routines started during the loop land behind this count and are left for the next call.
    const std::size_t waiting = entries_.size();
    // Keeps stop() and start() from compacting entries_, which would shift the indices of this
    // loop.
    ++depth_;
    for (std::size_t i = 0; i < waiting; ++i) {
        Entry& entry = *entries_[i];
        if (!entry.active || entry.running) continue;
        bool due = entry.waitsForTime ? time_.time() + kSlack >= entry.wakeTime
                                      : time_.frameCount() >= entry.wakeFrame;
        if (due) step(entry);
    }
    --depth_;
    compact();
}

void RoutineScheduler::compact() {
    // A stopped routine's frame is freed only when nothing is executing inside it.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return !entry->active && !entry->running; });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return entry->active; }));
}

bool RoutineScheduler::running(const Component& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry->active && entry->owner == &owner && entry->name == name;
    });
}

}  // namespace outrigger
