/*
 * Ties the vehicle component types to the names under which the registry receives them, all in one
 * function that keeps no state of its own.
 */
#include "vehicles/vehicle_classes.hpp"

#include "vehicles/cam_cabine.hpp"
#include "vehicles/camera_orbit_car.hpp"
#include "vehicles/car_controller_crane.hpp"
#include "vehicles/car_controller_truck.hpp"
#include "vehicles/engine_lamp.hpp"
#include "vehicles/engine_load_sound.hpp"
#include "vehicles/drive_handover.hpp"
#include "vehicles/on_off_truck_crane.hpp"
#include "vehicles/point.hpp"
#include "vehicles/reverse_beeper.hpp"
#include "vehicles/speedometer.hpp"
#include "vehicles/trailer.hpp"
#include "vehicles/trailer2.hpp"
#include "vehicles/tyre_sound.hpp"
#include "vehicles/ui_speed_tractor.hpp"

namespace outrigger {

// The string is separate from the type argument, so renaming a class leaves its registered name
// unchanged until the string is edited too. A new entry also needs its class's header included
// above.
void registerVehicleClasses(ClassRegistry& registry) {
    registry.add<CarControllerTruck>("CarControllerTruck");
    registry.add<CarControllerCrane>("CarControllerCrane");
    registry.add<UISpeedTractor>("UISpeedTractor");
    registry.add<Speedometer>("Speedometer");
    registry.add<ONOFFTruckCrane>("ONOFFTruckCrane");
    registry.add<CameraOrbitCar>("CameraOrbitCar");
    registry.add<CamCabine>("CamCabine");
    registry.add<Point>("Point");
    registry.add<DriveHandover>("DriveHandover");
    registry.add<Trailer>("Trailer");
    // Trailer2 derives directly from Component, not from Trailer, so it takes its own entry.
    registry.add<Trailer2>("Trailer2");
    registry.add<EngineLamp>("EngineLamp");
    registry.add<EngineLoadSound>("EngineLoadSound");
    registry.add<TyreSound>("TyreSound");
    registry.add<ReverseBeeper>("ReverseBeeper");
}

}  // namespace outrigger
