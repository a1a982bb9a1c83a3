#pragma once
// The speedometer of the overlay: a needle that shows the speed readout. The
// readout is the needle's angle (degrees counter-clockwise from straight up),
// so the needle's rectangle simply takes it; the text shows the same speed
// in km/h.
#include "shared/core/reflect.hpp"
#include "shared/ui/ui_rect.hpp"
#include "shared/ui/ui_text.hpp"
#include "vehicles/ui_speed_tractor.hpp"

namespace outrigger {

class Speedometer : public Component {
public:
    Ref<UISpeedTractor> speedReadout;  // the readout it shows
    Ref<UiRect> needle;
    Ref<UiText> speedText;  // optional

    // The speed, in km/h, that a readout value stands for.
    static float kilometresPerHour(float readout);

    static void describe(ClassBuilder<Speedometer>& c) {
        c.field("speedReadout", &Speedometer::speedReadout);
        c.field("needle", &Speedometer::needle);
        c.field("speedText", &Speedometer::speedText);
    }

protected:
    // After every update of the frame: the readout as the frame left it.
    void lateUpdate() override;
};

}  // namespace outrigger
