#pragma once
// The level in play: pause, resume, fail, retry, home, next, the win and the
// count scheme's completion. Its panels are scene objects it shows and hides;
// the panels' buttons call its operations, the countdown and the completion
// zones reach it through `instance` and the object tagged "Win".
#include "flow/coin_counter.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class GameHandler : public Component {
public:
    static constexpr float kInstructionSeconds = 2.0f;
    static constexpr std::int32_t kCoinsForAWin = 200;

    // The level controller of the current play scene; set when it starts.
    static inline Ref<GameHandler> instance;

    Ref<SceneObject> PausePanel;
    Ref<SceneObject> CompletePanel;
    Ref<SceneObject> FailedPanel;
    Ref<SceneObject> VdeoAdpanel;  // offers a video; skipping it fails the level
    Ref<SceneObject> instructionpanel;
    Ref<COINcOUNTER> cinstance;  // the coin readout refreshed on a win

    void instructionss();
    void LevelPaused();
    void LevelResume();
    void Levelfailed();
    void LevelRetry();
    void BackHome();
    void NextLevel();
    void WinLevel();
    void LevelCompleted();
    void VdeoADInstuction();
    void SkipNOAddVideo();
    void WatchVdeoOnFailed() {}
    void LevelSelections() {}

    static void describe(ClassBuilder<GameHandler>& c);

protected:
    void onStarted() override;

private:
    void leaveLevelTo(const char* scene);
};

}  // namespace outrigger
