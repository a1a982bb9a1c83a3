#pragma once
// In the play scene: the "BEST RUN" banner with its STOP button, shown while
// a kept best run is watched, hidden in play.
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class BestRunWatch : public Component {
public:
    Ref<SceneObject> banner;

    // Back to the level selection: the one button that acts during a watch.
    void StopWatch();

    static void describe(ClassBuilder<BestRunWatch>& c);

protected:
    void onStarted() override;
};

}  // namespace outrigger
