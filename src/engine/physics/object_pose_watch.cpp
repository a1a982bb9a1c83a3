#include "engine/physics/object_pose_watch.hpp"

namespace outrigger {

bool ObjectPoseWatch::sameParents(const Group& group, const PhysicsShape& shape) const {
    const auto& chain = shape.objectStamp.chain();
    if (chain.size() != 1 + group.endParent - group.firstParent) return false;
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (parents_[group.firstParent + i - 1].changes != EngineAccess::changeCount(*chain[i].first)) return false;
    return true;
}

void ObjectPoseWatch::add(PhysicsShape& shape) {
    const auto& chain = shape.objectStamp.chain();
    if (chain.empty()) return;  // never pushed: nothing to watch yet
    if (groups_.empty() || !sameParents(groups_.back(), shape)) {
        const auto entry = static_cast<std::uint32_t>(entries_.size());
        const auto parent = static_cast<std::uint32_t>(parents_.size());
        for (std::size_t i = 1; i < chain.size(); ++i)
            parents_.push_back({EngineAccess::changeCount(*chain[i].first), chain[i].second});
        groups_.push_back({entry, entry, parent, static_cast<std::uint32_t>(parents_.size())});
    }
    Entry entry;
    entry.changes = EngineAccess::changeCount(*chain.front().first);
    entry.expected = chain.front().second;
    entry.shape = &shape;
    entries_.push_back(entry);
    ++groups_.back().endEntry;
}

// After a move the stamp is taken again: with the same parents it is copied in place (the parents' counts
// are those that every collider of the group now sees); under other parents the arrays are made again at
// the next look.
void ObjectPoseWatch::refresh(Group& group, Entry& entry) {
    if (!sameParents(group, *entry.shape)) {
        stale_ = true;
        return;
    }
    const auto& chain = entry.shape->objectStamp.chain();
    entry.expected = chain.front().second;
    for (std::size_t i = 1; i < chain.size(); ++i) parents_[group.firstParent + i - 1].expected = chain[i].second;
}

}  // namespace outrigger
