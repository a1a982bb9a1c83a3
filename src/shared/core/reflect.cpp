/*
 * Looks up reflected class descriptions and their members by exact, case-sensitive name, or a
 * class by its C++ type. Every lookup is a linear scan that returns a pointer to the stored entry,
 * or null when nothing matches. Registration runs both class lookups first, so a name or type can
 * enter the registry once only.
 */
#include "shared/core/reflect.hpp"

#include <stdexcept>

namespace outrigger {
namespace {
template <class Info>
const Info* findByName(const std::vector<Info>& items, std::string_view name) {
    // Iterates by reference because the address of the element itself is returned; growing the
    // vector afterwards may invalidate it.
    for (const auto& item : items)
        if (item.name == name) return &item;
    return nullptr;
}
}  // namespace

const FieldInfo* ClassInfo::field(std::string_view name) const { return findByName(fields_, name); }
const OperationInfo* ClassInfo::operation(std::string_view name) const { return findByName(operations_, name); }
const RoutineInfo* ClassInfo::routine(std::string_view name) const { return findByName(routines_, name); }
const ReadoutInfo* ClassInfo::readout(std::string_view name) const { return findByName(readouts_, name); }
const InstanceSlotInfo* ClassInfo::instanceSlot(std::string_view name) const {
    return findByName(instanceSlots_, name);
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    for (const auto& info : classes_)
        if (info->name() == name) return info.get();
    return nullptr;
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
    for (const auto& info : classes_)
        if (info->type() == type) return info.get();
    return nullptr;
}

ClassInfo& ClassRegistry::insert(std::unique_ptr<ClassInfo> info) {
    // Two entries under one name would make scene files ambiguous.
    if (find(info->name()) || find(info->type()))
        throw std::logic_error("component class registered twice: " + info->name());
    // Reached only after both checks pass, so a rejected class leaves the list unchanged.
    classes_.push_back(std::move(info));
    return *classes_.back();
}

}  // namespace outrigger
