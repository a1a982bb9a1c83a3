#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger {

void ONOFFTruckCrane::describe(ClassBuilder<ONOFFTruckCrane>& c) {
    c.field("checkOoOffCraneTruck", &ONOFFTruckCrane::checkOoOffCraneTruck);
}

}  // namespace outrigger
