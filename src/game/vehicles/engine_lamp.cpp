/*
 * Repaints the lamp image each frame from the hub's running state, so no start or stop has to
 * notify it.
 */
#include "vehicles/engine_lamp.hpp"

#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger {

void EngineLamp::describe(ClassBuilder<EngineLamp>& c) {
    c.field("hub", &EngineLamp::hub);
    c.field("vehicle", &EngineLamp::vehicle).within(1, 2);
    c.field("lamp", &EngineLamp::lamp);
    c.field("litColor", &EngineLamp::litColor);
    c.field("darkColor", &EngineLamp::darkColor);
}

void EngineLamp::lateUpdate() {
    const ONOFFTruckCrane* power = hub.get();
    UiImage* image = lamp.get();
    if (!power || !image) return;
    // A value other than kCarrier reads the truck's engine.
    const bool running = vehicle == kCarrier ? power->craneRunning() : power->truckRunning();
    image->color = running ? litColor : darkColor;
}

}  // namespace outrigger
