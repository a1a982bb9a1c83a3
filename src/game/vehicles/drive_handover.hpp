#pragma once
// A desktop debug key that hands the driving from the vehicle whose engine
// runs to the other one, through the power hub's own start and stop, as the
// two on-screen start buttons would one after the other.
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/input/key_code.hpp"
#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger {

class DriveHandover : public Component {
public:
    Ref<ONOFFTruckCrane> hub;
    KeyCode handOverKey = KeyCode::F9;

    // The running engine stops and the other one starts; with neither running, the carrier starts.
    void HandOver();

    static void describe(ClassBuilder<DriveHandover>& c);

protected:
    void update() override;
};

}  // namespace outrigger
