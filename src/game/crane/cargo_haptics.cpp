/*
 * Compares each piece's touched and hanging state with that of the frame before and vibrates on
 * the change, not for as long as the state lasts.
 */
#include "crane/cargo_haptics.hpp"

#include "shared/platform/platform.hpp"

namespace outrigger {

void CargoHaptics::describe(ClassBuilder<CargoHaptics>& c) {
    c.field("cargo", &CargoHaptics::cargo)
        .field("strength", &CargoHaptics::strength)
        .field("touchSeconds", &CargoHaptics::touchSeconds)
        .field("setDownSeconds", &CargoHaptics::setDownSeconds);
}

void CargoHaptics::update() {
    // Added entries start as false, so a piece already touched when first seen gives a pulse.
    seen_.resize(cargo.size());
    for (std::size_t i = 0; i < cargo.size(); ++i) {
        const Props* piece = cargo[i].get();
        const Seen now{piece && piece->hookTouching(), piece && piece->slingsDrawn()};
        // A touch while it hangs is the hook still holding it: no pulse for that.
        if (now.touched && !seen_[i].touched && !now.hanging) platform().vibrate(strength, touchSeconds);
        if (seen_[i].hanging && !now.hanging) platform().vibrate(strength, setDownSeconds);
        seen_[i] = now;
    }
}

}  // namespace outrigger
