#pragma once
// An event of an ad object: handlers subscribed in order, all called in that
// order when it is raised. The ad services raise events on the main thread,
// in a later frame than the call that caused them, never inside that call.
#include <functional>
#include <utility>
#include <vector>

namespace outrigger {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }

    // For the service that owns the object. A copy: a handler may subscribe more.
    void raise(const Args&... args) const {
        const std::vector<Handler> handlers = handlers_;
        for (const Handler& handler : handlers) handler(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace outrigger
