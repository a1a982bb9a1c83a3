#pragma once
// The level's countdown: counts game time down from the level's limit, shows
// it in whole seconds and fails the level once when it runs out. It stands
// still while the time scale is 0.
#include <string>

#include "shared/core/reflect.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger {

class Timerr : public Component {
public:
    float currentTime = 0.0f;  // seconds left; the scene sets the level's limit
    Ref<UiText> TimerText;

    // Whole seconds, rounded to the nearest with halves away from zero; never "-0".
    static std::string wholeSeconds(float seconds);

    bool failReported() const { return _execOnce; }

    // The countdown of the level in play: the one that started last, while it is there.
    static inline Ref<Timerr> counting;

    static void describe(ClassBuilder<Timerr>& c);

protected:
    void onStarted() override;
    void update() override;

private:
    bool _execOnce = false;  // the fail has been reported
};

}  // namespace outrigger
