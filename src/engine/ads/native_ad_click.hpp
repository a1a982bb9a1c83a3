#pragma once
// What a scene object registered with a native ad becomes, as the SDK's views
// do on a phone: it takes the taps on it, and a tap (down and up on it) is a
// click on the ad, which the simulation records ("native#3 clicked on its
// call to action"). The player would leave for the advertiser's page and come
// back; nothing else changes in the game.
#include <functional>

#include "shared/core/reflect.hpp"
#include "shared/ui/ui_pointer.hpp"

namespace outrigger {

class NativeAdClick final : public UiPointerTarget {
public:
    static void describe(ClassBuilder<NativeAdClick>&) {}

    // The click of the ad last registered on this object.
    void clicks(std::function<void()> clicked) { clicked_ = std::move(clicked); }

    bool pointerDown(const UiPointer&, const UiPixelRect&) override { return static_cast<bool>(clicked_); }
    void pointerUp(const UiPointer&, bool inside) override {
        if (inside && clicked_) clicked_();
    }
    // An ad's own views keep the size the panel gives them.
    bool keepsMinimumTouchSize() const override { return false; }

private:
    std::function<void()> clicked_;
};

// The simulation's own component, for the class registry.
void registerAdSimulationClasses(ClassRegistry& registry);

}  // namespace outrigger
