#pragma once
// On the level selection: rings the button of the level the player has just
// chosen (the stored "LevelSelected"), once the choice has shown the NEXT
// button; before that, nothing is marked.
#include <vector>

#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class ChosenLevelMark : public Component {
public:
    std::vector<Ref<SceneObject>> marks;  // entry k rings level k + 1's button
    Ref<SceneObject> shownWith;           // the NEXT button: a choice made on this screen shows it

    static void describe(ClassBuilder<ChosenLevelMark>& c);

protected:
    void lateUpdate() override;
};

}  // namespace outrigger
