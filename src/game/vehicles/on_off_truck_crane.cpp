#include "vehicles/on_off_truck_crane.hpp"

#include "vehicles/trailer.hpp"

namespace outrigger {

void ONOFFTruckCrane::describe(ClassBuilder<ONOFFTruckCrane>& c) {
    c.field("startTruck_Bool", &ONOFFTruckCrane::startTruck_Bool);
    c.field("checkOoOffCraneTruck", &ONOFFTruckCrane::checkOoOffCraneTruck);
    // second trailer
    c.field("dop1", &ONOFFTruckCrane::dop1)
        .field("dop2", &ONOFFTruckCrane::dop2)
        .field("trailer2", &ONOFFTruckCrane::trailer2)
        .field("OnTrailer2_Bool", &ONOFFTruckCrane::OnTrailer2_Bool)
        .field("trailerTruck", &ONOFFTruckCrane::trailerTruck)
        .field("trailer2Image", &ONOFFTruckCrane::trailer2Image)
        .field("iconFrame", &ONOFFTruckCrane::iconFrame)
        .field("OnImageOnTraile2", &ONOFFTruckCrane::OnImageOnTraile2);
    c.operation("OnTrailer2", &ONOFFTruckCrane::OnTrailer2)
        .operation("OnImageOnTraile", &ONOFFTruckCrane::OnImageOnTraile);
}

}  // namespace outrigger
