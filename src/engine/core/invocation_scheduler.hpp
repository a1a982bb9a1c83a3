#pragma once
// Timed invocations: a component's named operation, called once after a
// delay in game seconds. Due ones run in the order of their due time, then
// of the order in which they were asked for.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace outrigger {

class Component;
class GameTime;

class InvocationScheduler {
public:
    using Caller = std::function<void(Component&, const std::string&)>;

    InvocationScheduler(const GameTime& time, Caller call) : time_(time), call_(std::move(call)) {}

    void add(Component& owner, std::string operation, float delaySeconds);
    void cancel(const Component& owner);
    void cancel(const Component& owner, std::string_view operation);
    bool pending(const Component& owner, std::string_view operation) const;
    // Calls what is due; invocations asked for during this call wait for the next frame.
    void runDue();
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        Component* owner;
        std::string operation;
        double dueTime;
        std::uint64_t order;
        bool cancelled = false;
    };

    const GameTime& time_;
    Caller call_;
    void markCancelled(const Component& owner, std::string_view operation, bool anyOperation);

    std::vector<Entry> entries_;
    std::vector<Entry> batch_;  // the due ones being called right now
    std::uint64_t nextOrder_ = 0;
};

}  // namespace outrigger
