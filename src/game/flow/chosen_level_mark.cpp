/*
 * Compares the stored level with each mark's place in the list and switches only the marks whose
 * state differs.
 */
#include "flow/chosen_level_mark.hpp"

#include <cstdint>

#include "flow/stored_keys.hpp"

namespace outrigger {

void ChosenLevelMark::describe(ClassBuilder<ChosenLevelMark>& c) {
    c.field("marks", &ChosenLevelMark::marks);
    c.field("shownWith", &ChosenLevelMark::shownWith);
}

void ChosenLevelMark::lateUpdate() {
    const SceneObject* next = shownWith.get();
    const std::int32_t chosen =
        next && next->activeSelf() ? settings().getInt(stored_keys::kSelectedLevel) : std::int32_t{0};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (SceneObject* mark = marks[i].get()) {
            // Entry 0 stands for level 1, so a choice of 0 matches no entry and clears them all.
            const bool ringed = static_cast<std::int64_t>(i) + 1 == chosen;
            if (mark->activeSelf() != ringed) mark->setActive(ringed);
        }
    }
}

}  // namespace outrigger
