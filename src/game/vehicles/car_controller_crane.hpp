#pragma once
// The crane carrier's driving component: the shared wheeled drive, with a
// switch that blocks the driving while the crane is operated.
#include "shared/core/reflect.hpp"
#include "vehicles/wheeled_car_controller.hpp"

namespace outrigger {

class CarControllerCrane : public WheeledCarController {
public:
    // After the shared drive and horn fields:
    bool blockCarController = true;  // false while the crane is operated: no driving

    static void describe(ClassBuilder<CarControllerCrane>& c);

protected:
    void fixedUpdate() override;
};

}  // namespace outrigger
