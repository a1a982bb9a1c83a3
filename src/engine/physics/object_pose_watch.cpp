#include "engine/physics/object_pose_watch.hpp"

#include "engine/core/engine_access.hpp"

namespace outrigger {

// From the transform up: a link is read only while those below it held, so
// its transform is still the parent of the one below, and alive.
bool ObjectPoseWatch::holds(const Entry& entry) const {
    if (entry.count == 0) return false;
    const PoseStamp::Link* link = links_.data() + entry.first;
    for (std::uint32_t i = 0; i < entry.count; ++i, ++link)
        if (EngineAccess::changes(*link->first) != link->second) return false;
    return true;
}

void ObjectPoseWatch::copyLinks(Entry& entry) {
    const auto& chain = entry.shape->objectStamp.chain();
    links_.insert(links_.end(), chain.begin(), chain.end());
    entry.count = static_cast<std::uint32_t>(chain.size());
}

void ObjectPoseWatch::refresh(Entry& entry) {
    const auto& chain = entry.shape->objectStamp.chain();
    if (chain.size() != entry.count) {
        stale_ = true;
        return;
    }
    std::copy(chain.begin(), chain.end(), links_.begin() + entry.first);
}

}  // namespace outrigger
