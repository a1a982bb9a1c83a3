#include "vehicles/car_controller_crane.hpp"

namespace outrigger {

void CarControllerCrane::describe(ClassBuilder<CarControllerCrane>& c) {
    describeDriveFields(c);
    describeHornFields(c);
    c.field("blockCarController", &CarControllerCrane::blockCarController);
    describeDriveOperations(c);
}

void CarControllerCrane::fixedUpdate() {
    // While the crane is operated the step does nothing at all; the frame work goes on.
    if (blockCarController) WheeledCarController::fixedUpdate();
}

}  // namespace outrigger
