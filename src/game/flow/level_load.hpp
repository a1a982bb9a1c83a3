#pragma once
// In the play scene: switches on the content of the level chosen on the
// selection screen (the stored "LevelSelected"), and starts play at time scale 1.
#include <vector>

#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class LevelLoad : public Component {
public:
    // Entry k holds the content of level k + 1; the scene keeps them all inactive.
    std::vector<Ref<SceneObject>> LevelsArray;

    void onClick();

    static void describe(ClassBuilder<LevelLoad>& c);

protected:
    void onStarted() override;
};

}  // namespace outrigger
