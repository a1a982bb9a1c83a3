#pragma once
// Hides and shows the touch-control overlay for the level flow: the level's
// pause and win hide it, resume and retry show it again. Callers without a
// scene reference reach the one instance through _instance.
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class Cntrl_OnOff : public Component {
public:
    // The canvas that holds every on-screen control.
    Ref<SceneObject> Controls_Canvass;

    // Filled when a play scene's instance starts; empty again once that scene is gone.
    static inline Ref<Cntrl_OnOff> _instance;

    // Deactivating the canvas hides its controls and stops them acting. Both are
    // safe to call again: an overlay already in that state is left as it is.
    void Off_CF();
    void ON_CF();

    static void describe(ClassBuilder<Cntrl_OnOff>& c);

protected:
    void onStarted() override;
    // Its per-frame update has nothing to do: the base class's empty one stands.
};

}  // namespace outrigger
