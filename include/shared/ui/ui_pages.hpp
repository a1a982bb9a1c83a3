#pragma once
// Pages of one panel that take turns on screen: ShowNext hides the page shown
// and shows the next one (after the last, the first), so a button with the
// operation "ShowNext" leafs through them. The scene decides which page shows
// first; with none or several shown, ShowNext leaves only the first shown.
#include <vector>

#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class UiPages : public Component {
public:
    std::vector<Ref<SceneObject>> pages;

    void ShowNext();

    static void describe(ClassBuilder<UiPages>& c) {
        c.field("pages", &UiPages::pages);
        c.operation("ShowNext", &UiPages::ShowNext);
    }
};

}  // namespace outrigger
