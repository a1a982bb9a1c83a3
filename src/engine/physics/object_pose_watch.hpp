#pragma once
// The collision objects of static colliders and triggers, watched for moves:
// their pose stamps copied into flat arrays, so that a step tells the parked
// ones by one read of a change count per transform (no walk, no pose), and
// pushes again only those that moved. Colliders next to each other (in the
// order of shapes) under the same parents share one look at the parents.
#include <cstdint>
#include <vector>

#include "engine/core/engine_access.hpp"
#include "engine/physics/physics_objects.hpp"

namespace outrigger {

class ObjectPoseWatch {
public:
    // A shape gained or lost its object, or its stamp changed: the arrays are
    // made again from the shapes' stamps before the next look.
    void invalidate() { stale_ = true; }

    // Calls moved(shape) for each shape whose object's stamp no longer holds,
    // in the order of shapes; moved retakes the stamp.
    //
    // A parent's count is read only once a collider's own count held: its
    // parent is then still the one in its stamp, and so alive (and so on up).
    template <class Shapes, class Moved>
    void forEachMoved(const Shapes& shapes, Moved&& moved) {
        if (stale_) rebuild(shapes);
        for (Group& group : groups_) {
            // The parents are looked at once, through the first collider whose own count held, before any
            // collider of the group is pushed again (which takes the parents' counts anew).
            bool parentsHeld = false;
            for (std::uint32_t i = group.firstEntry; i < group.endEntry; ++i)
                if (*entries_[i].changes == entries_[i].expected) {
                    parentsHeld = holds(group);
                    break;
                }
            for (std::uint32_t i = group.firstEntry; i < group.endEntry; ++i) {
                Entry& entry = entries_[i];
                if (parentsHeld && *entry.changes == entry.expected) continue;
                moved(*entry.shape);
                refresh(group, entry);
            }
        }
    }

private:
    struct Link {
        const std::uint32_t* changes;  // a transform's change count
        std::uint32_t expected;
    };
    struct Entry : Link {
        PhysicsShape* shape;
    };
    struct Group {
        std::uint32_t firstEntry, endEntry;
        std::uint32_t firstParent, endParent;  // among the parents' links
    };

    bool holds(const Group& group) const {
        for (std::uint32_t i = group.firstParent; i < group.endParent; ++i)
            if (*parents_[i].changes != parents_[i].expected) return false;
        return true;
    }
    template <class Shapes>
    void rebuild(const Shapes& shapes) {
        entries_.clear();
        parents_.clear();
        groups_.clear();
        for (const auto& shape : shapes)
            if (shape->object) add(*shape);
        stale_ = false;
    }
    void add(PhysicsShape& shape);
    void refresh(Group& group, Entry& entry);
    bool sameParents(const Group& group, const PhysicsShape& shape) const;

    std::vector<Entry> entries_;
    std::vector<Link> parents_;
    std::vector<Group> groups_;
    bool stale_ = true;
};

}  // namespace outrigger
