/*
 * Passes the driving from the vehicle whose engine runs to the other by calling the hub's two
 * start-stop toggles in turn.
 */
#include "vehicles/drive_handover.hpp"

namespace outrigger {

void DriveHandover::describe(ClassBuilder<DriveHandover>& c) {
    c.field("hub", &DriveHandover::hub).field("handOverKey", &DriveHandover::handOverKey);
    c.operation("HandOver", &DriveHandover::HandOver);
}

void DriveHandover::HandOver() {
    ONOFFTruckCrane& power = *hub;
    if (power.craneRunning()) {
        // Stop first: StartTruck returns without effect while the carrier's engine runs.
        power.StartCrane();
        power.StartTruck();
    } else if (power.truckRunning()) {
        power.StartTruck();
        power.StartCrane();
    } else {
        power.StartCrane();
    }
}

void DriveHandover::update() {
    if (input().pressed(handOverKey)) HandOver();
}

}  // namespace outrigger
