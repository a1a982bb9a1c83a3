#pragma once
// Swaps the two on-screen control panels when the crane is switched on and
// off for operation: the crane's operating controls or the driving controls.
// The power hub reaches the one instance through _instance.
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class Crane_UI_Handler : public Component {
public:
    // Filled when a play scene's instance starts; empty again once that scene is gone.
    static inline Ref<Crane_UI_Handler> _instance;

    Ref<SceneObject> Crane_OP_Panel;    // the crane operation controls
    Ref<SceneObject> Crane_Move_Panel;  // the driving controls

    void CraneTunningON();
    void CraneTunningOFF();

    static void describe(ClassBuilder<Crane_UI_Handler>& c);

protected:
    void onStarted() override;
    // Its per-frame update has nothing to do: the base class's empty one stands.
};

}  // namespace outrigger
