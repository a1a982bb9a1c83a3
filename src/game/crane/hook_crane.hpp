#pragma once
// Sits on the crane's hook and hands the winch's setting to the hook's joint.
#include "shared/core/reflect.hpp"

namespace outrigger {

class CraneController;

class HookCrane : public Component {
public:
    Ref<CraneController> craneControllerScript;

    // While the hook hangs: the joint on this object takes limitHook as its linear limit, then Imp().
    void UpDownHook();
    // The constant force on this object gets its small upward push.
    void Imp();
    // Turning the hook is not part of the crane: it does nothing.
    void RotationHook();

    static void describe(ClassBuilder<HookCrane>& c);
};

}  // namespace outrigger
