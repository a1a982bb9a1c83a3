/*
 * Follows the level choice on the selection screen and looks up that level's best run when the
 * choice changes. The summary found then decides, frame by frame, whether the button or the note
 * is visible, and whether Watch does anything.
 */
#include "flow/best_run_choice.hpp"

#include <cmath>
#include <cstdio>

#include "flow/stored_keys.hpp"

namespace outrigger {

void BestRunChoice::describe(ClassBuilder<BestRunChoice>& c) {
    c.field("shownWith", &BestRunChoice::shownWith)
        .field("watchButton", &BestRunChoice::watchButton)
        .field("watchCaption", &BestRunChoice::watchCaption)
        .field("note", &BestRunChoice::note);
    c.operation("Watch", &BestRunChoice::Watch);
}

std::string BestRunChoice::caption(float secondsTaken) {
    // Zero, negative and non-finite times all print as 0.0, while 12.34 prints as 12.3.
    const double shown = std::isfinite(secondsTaken) && secondsTaken > 0.0f ? secondsTaken : 0.0;
    char text[48];
    std::snprintf(text, sizeof text, "WATCH  %.1f s", shown);
    return text;
}

// The store is read once a level is chosen, not every frame.
void BestRunChoice::update() {
    const SceneObject* next = shownWith.get();
    // The stored level may date from an earlier visit, so it counts only while the NEXT button is
    // active; otherwise the choice is 0.
    const std::int32_t chosen =
        next && next->activeSelf() ? settings().getInt(stored_keys::kSelectedLevel) : std::int32_t{0};
    // askedFor_ starts at -1, so the first frame gets here even with nothing chosen. Hiding NEXT
    // resets it to 0, so choosing the same level again asks afresh.
    if (chosen != askedFor_) {
        askedFor_ = chosen;
        summary_ = chosen > 0 ? bestRuns().bestRun(chosen) : BestRunSummary{};
        if (summary_.state == BestRunSummary::State::Kept && watchCaption)
            watchCaption->text = caption(summary_.secondsTaken);
        if (summary_.state == BestRunSummary::State::Refused && note) note->text = "BEST RUN: " + summary_.problem;
    }
    const bool kept = summary_.state == BestRunSummary::State::Kept;
    const bool refused = summary_.state == BestRunSummary::State::Refused;
    if (SceneObject* button = watchButton.get(); button && button->activeSelf() != kept) button->setActive(kept);
    if (UiText* text = note.get(); text && text->sceneObject().activeSelf() != refused)
        text->sceneObject().setActive(refused);
}

void BestRunChoice::Watch() {
    if (summary_.state == BestRunSummary::State::Kept && askedFor_ > 0) bestRuns().watch(askedFor_);
}

}  // namespace outrigger
