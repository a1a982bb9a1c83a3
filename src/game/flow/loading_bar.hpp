#pragma once
// The fill of a progress bar: from empty when it is switched on to full after
// `seconds` of game time, by stretching its own UiRect from the left edge of
// its parent. The loading panel shows it over the second before play starts.
#include "shared/core/reflect.hpp"

namespace outrigger {

class LoadingBar : public Component {
public:
    float seconds = 1.0f;

    // 0 to 1: how far it has filled.
    float fraction() const { return fraction_; }

    static void describe(ClassBuilder<LoadingBar>& c) {
        c.field("seconds", &LoadingBar::seconds).within(0.0, 3600.0);
        c.readout("fraction", &LoadingBar::fraction);
    }

protected:
    void onEnabled() override;
    void update() override;

private:
    void show(float fraction);
    double shownSince_ = 0.0;
    float fraction_ = 0.0f;
};

}  // namespace outrigger
