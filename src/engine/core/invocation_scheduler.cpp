/*
 * Keeps named calls with their due times in entries_; runDue() moves the due ones to batch_ and
 * calls them one by one. Cancelling has to reach both lists, since a call may cancel another that
 * awaits its turn in the same batch. Owners are held as plain pointers, so an owner's invocations
 * must be cancelled before it is destroyed.
 */
#include "engine/core/invocation_scheduler.hpp"

#include <algorithm>

#include "shared/core/game_time.hpp"

namespace outrigger {
namespace {
constexpr double kSlack = 1e-6;  // as for routine waits
}

void InvocationScheduler::add(Component& owner, std::string operation, float delaySeconds) {
    // A zero, negative or NaN delay counts as 0, which is due at the next runDue().
    double delay = delaySeconds > 0.0f ? delaySeconds : 0.0;
    entries_.push_back({&owner, std::move(operation), time_.time() + delay, nextOrder_++});
}

void InvocationScheduler::markCancelled(const Component& owner, std::string_view operation, bool anyOperation) {
    auto matches = [&](const Entry& entry) {
        return entry.owner == &owner && (anyOperation || entry.operation == operation);
    };
    std::erase_if(entries_, matches);
    // Flagged, not erased: runDue() walks batch_ by index, and erasing would shift the entries it
    // has yet to call.
    for (auto& entry : batch_)
        if (matches(entry)) entry.cancelled = true;
}

void InvocationScheduler::cancel(const Component& owner) { markCancelled(owner, {}, true); }

void InvocationScheduler::cancel(const Component& owner, std::string_view operation) {
    markCancelled(owner, operation, false);
}

// An empty operation matches whatever the owner has waiting; entries already moved to batch_ no
// longer count.
bool InvocationScheduler::pending(const Component& owner, std::string_view operation) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.owner == &owner && (operation.empty() || entry.operation == operation);
    });
}

void InvocationScheduler::runDue() {
    const double now = time_.time() + kSlack;
    auto isDue = [now](const Entry& entry) { return entry.dueTime <= now; };
    std::vector<Entry> due;
    for (const auto& entry : entries_)
        if (isDue(entry)) due.push_back(entry);
    if (due.empty()) return;
    std::erase_if(entries_, isDue);
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
    });

    // Calls may cancel later entries of the batch, or destroy their owners;
    // new invocations they ask for land in entries_ and wait for a later frame.
    batch_ = std::move(due);
    for (std::size_t i = 0; i < batch_.size(); ++i) {
        if (batch_[i].cancelled) continue;
        Entry entry = batch_[i];
        call_(*entry.owner, entry.operation);
    }
    batch_.clear();
}

}  // namespace outrigger
