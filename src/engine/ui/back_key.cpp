/*
 * One press does one thing and returns which. An open quit panel is tried first, so a marked
 * button underneath it is not clicked.
 */
#include "engine/ui/back_key.hpp"

#include "engine/ui/ui_system.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/ui/ui_back_key.hpp"
#include "shared/ui/ui_button.hpp"

namespace outrigger {

BackKeyOutcome pressBackKey(UiSystem& ui) {
    if (ui.quitPanel().isOpen()) {
        ui.quitPanel().close();
        return BackKeyOutcome::ClosedQuitQuestion;
    }
    // The layout is in drawing order: the last marked button is the one on top.
    const auto& elements = ui.layout();
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
        const auto* marker = element->object->getComponent<UiBackKey>();
        auto* button = element->object->getComponent<UiButton>();
        if (!marker || !marker->enabled() || !button || !button->enabled() || !button->interactable) continue;
        // The result of click() is ignored: a button with no target still uses up the press, and
        // neither a lower button nor the question gets it.
        button->click();
        return BackKeyOutcome::ClickedButton;
    }
    ui.quitPanel().open();
    return BackKeyOutcome::AskedQuitQuestion;
}

}  // namespace outrigger
