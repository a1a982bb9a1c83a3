#include "shared/ui/ui_pages.hpp"

#include <cstddef>

namespace outrigger {

void UiPages::ShowNext() {
    std::vector<SceneObject*> present;  // an empty slot is passed over
    for (const Ref<SceneObject>& page : pages)
        if (page) present.push_back(page.get());
    if (present.empty()) return;
    std::size_t shown = 0, count = 0;
    for (std::size_t i = 0; i < present.size(); ++i)
        if (present[i]->activeSelf()) {
            shown = i;
            ++count;
        }
    const std::size_t next = count == 1 ? (shown + 1) % present.size() : 0;
    // Hidden before the next is shown: a finger on the page that goes lets go of its controls first.
    for (std::size_t i = 0; i < present.size(); ++i)
        if (i != next) present[i]->setActive(false);
    present[next]->setActive(true);
}

}  // namespace outrigger
