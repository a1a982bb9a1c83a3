#pragma once
// The transforms that changed since the engine last looked, among those with a
// watched collider at or below them: a step visits what moved instead of
// asking every parked collider. A transform is listed once until the list is
// taken; one destroyed while listed is taken off.
#include <algorithm>
#include <vector>

#include "engine/core/engine_access.hpp"
#include "shared/core/transform.hpp"

namespace outrigger {

class MovedTransforms {
public:
    void add(Transform& transform) { listed_.push_back(&transform); }
    void forget(const Transform& transform) { std::erase(listed_, &transform); }
    bool empty() const { return listed_.empty(); }

    // Calls each(transform) for every listed transform, in the order listed, and empties the list; from
    // each call on, a change lists the transform again.
    template <class Each>
    void take(Each&& each) {
        taking_.swap(listed_);
        for (Transform* transform : taking_) EngineAccess::watch(*transform) &= ~EngineAccess::kWatchListed;
        for (Transform* transform : taking_) each(*transform);
        taking_.clear();
    }

private:
    std::vector<Transform*> listed_;
    std::vector<Transform*> taking_;  // kept for its capacity
};

}  // namespace outrigger
