#pragma once
// The collision objects of static colliders and triggers, watched for moves:
// their pose stamps copied into flat arrays, so that a step tells the parked
// ones by one read of a change count per transform (no walk, no pose), and
// pushes again only those that moved.
#include <cstdint>
#include <vector>

#include "engine/core/engine_access.hpp"
#include "engine/physics/physics_objects.hpp"

namespace outrigger {

class ObjectPoseWatch {
public:
    // A shape gained or lost its object, or its stamp changed length: the
    // arrays are made again from the shapes' stamps before the next look.
    void invalidate() { stale_ = true; }

    // Calls moved(shape) for each shape whose object's stamp no longer holds,
    // in the order of shapes; moved retakes the stamp.
    template <class Shapes, class Moved>
    void forEachMoved(const Shapes& shapes, Moved&& moved) {
        if (stale_) rebuild(shapes);
        for (Entry& entry : entries_) {
            if (holds(entry)) continue;
            moved(*entry.shape);
            refresh(entry);
        }
    }

private:
    struct Entry {
        PhysicsShape* shape;
        std::uint32_t first, count;  // among the links
    };
    template <class Shapes>
    void rebuild(const Shapes& shapes) {
        entries_.clear();
        links_.clear();
        for (const auto& shape : shapes)
            if (shape->object) {
                entries_.push_back({shape.get(), static_cast<std::uint32_t>(links_.size()), 0});
                copyLinks(entries_.back());
            }
        stale_ = false;
    }
    // From the transform up: a link is read only while those below it held, so its transform is still the
    // parent of the one below, and alive.
    bool holds(const Entry& entry) const {
        const PoseStamp::Link* link = links_.data() + entry.first;
        for (const PoseStamp::Link* end = link + entry.count; link != end; ++link)
            if (EngineAccess::changes(*link->first) != link->second) return false;
        return entry.count > 0;
    }
    void copyLinks(Entry& entry);
    void refresh(Entry& entry);

    std::vector<Entry> entries_;
    std::vector<PoseStamp::Link> links_;
    bool stale_ = true;
};

}  // namespace outrigger
