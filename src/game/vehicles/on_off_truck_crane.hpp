#pragma once
// The power and driving-mode hub of the two vehicles. For now it holds only
// what the crane reads and writes on it; engine start and stop, lights, the
// crane-operation switch and the cameras come later.
#include "shared/core/reflect.hpp"

namespace outrigger {

class ONOFFTruckCrane : public Component {
public:
    // Written by the crane controller every frame: true while the hook's body
    // is kinematic (stowed). Crane operation may be switched only while it is true.
    bool checkOoOffCraneTruck = true;

    static void describe(ClassBuilder<ONOFFTruckCrane>& c);
};

}  // namespace outrigger
