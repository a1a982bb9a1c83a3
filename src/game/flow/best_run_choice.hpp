#pragma once
// On the level selection, beside the level's choice: a WATCH button with the
// time of the chosen level's best run, shown once a level is chosen (with the
// NEXT button) and only if a run of it is kept; a kept run that cannot be
// watched hides the button and the note says why.
#include <cstdint>
#include <string>

#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger {

class BestRunChoice : public Component {
public:
    Ref<SceneObject> shownWith;    // the NEXT button: a choice made on this screen shows it
    Ref<SceneObject> watchButton;  // calls Watch
    Ref<UiText> watchCaption;      // "WATCH  12.3 s"
    Ref<UiText> note;              // why the kept run cannot be watched; its object is hidden otherwise

    // Plays the chosen level's best run.
    void Watch();

    // The caption for a run of this many game seconds, one decimal.
    static std::string caption(float secondsTaken);

    static void describe(ClassBuilder<BestRunChoice>& c);

protected:
    void update() override;

private:
    std::int32_t askedFor_ = -1;  // the level whose run is shown; -1: none asked for yet
    BestRunSummary summary_;
};

}  // namespace outrigger
