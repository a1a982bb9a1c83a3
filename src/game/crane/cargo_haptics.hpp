#pragma once
// A short pulse of the device's vibration when the hook comes to touch a
// piece of cargo it can take, and a longer one when a piece it carried is
// let go (set down): what the hands would feel through the crane's levers.
#include <vector>

#include "crane/props.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class CargoHaptics : public Component {
public:
    std::vector<Ref<Props>> cargo;
    float strength = 0.6f;
    float touchSeconds = 0.06f;
    float setDownSeconds = 0.15f;

    static void describe(ClassBuilder<CargoHaptics>& c);

protected:
    void update() override;

private:
    // What each piece was in the frame before: touched by the hook, hanging from it.
    struct Seen {
        bool touched = false, hanging = false;
    };
    std::vector<Seen> seen_;
};

}  // namespace outrigger
