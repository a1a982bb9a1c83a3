#include "engine/physics/object_pose_watch.hpp"

#include <algorithm>

namespace outrigger {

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
