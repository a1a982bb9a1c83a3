#pragma once
// An instruction panel that hides itself 5 s of game time after it starts
// (pausing delays it).
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class Instruction : public Component {
public:
    static constexpr float kShownSeconds = 5.0f;

    Ref<SceneObject> instrctioPanel;

    void InstructionPanelOff();

    static void describe(ClassBuilder<Instruction>& c);

protected:
    void onStarted() override;
};

}  // namespace outrigger
