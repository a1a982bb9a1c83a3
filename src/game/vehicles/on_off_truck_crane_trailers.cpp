// The hub's two switches for the second trailer.
#include "vehicles/on_off_truck_crane.hpp"
#include "vehicles/trailer.hpp"

namespace outrigger {

void ONOFFTruckCrane::OnTrailer2() {
    if (OnTrailer2_Bool) {
        // Selecting needs the truck running and the first trailer left uncoupled.
        if (startTruck_Bool || !trailerTruck->key_joinTrailer_Bool) return;
        dop1->setActive(false);
        dop2->setActive(false);
        trailer2->setActive(true);
        OnTrailer2_Bool = false;
    } else {
        dop1->setActive(true);
        dop2->setActive(true);
        trailer2->setActive(false);
        OnTrailer2_Bool = true;
    }
}

void ONOFFTruckCrane::OnImageOnTraile() {
    if (OnImageOnTraile2) {
        if (startTruck_Bool) return;  // the truck's engine is off
        trailer2Image->setEnabled(true);
        iconFrame->setEnabled(true);
        OnImageOnTraile2 = false;
    } else {
        trailer2Image->setEnabled(false);
        iconFrame->setEnabled(false);
        OnImageOnTraile2 = true;
    }
}

}  // namespace outrigger
