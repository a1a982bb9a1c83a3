#include "vehicles/trailer.hpp"

#include <cstddef>

#include "shared/physics/physics.hpp"
#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger {

void Trailer::describe(ClassBuilder<Trailer>& c) {
    c.field("keyControllerScript", &Trailer::keyControllerScript)
        .field("oNOFFTruckCraneScript", &Trailer::oNOFFTruckCraneScript)
        .field("wTransform", &Trailer::wTransform)
        .field("wCol", &Trailer::wCol)
        .field("centerOfMass", &Trailer::centerOfMass)
        .field("motorTrailer", &Trailer::motorTrailer)
        .field("rotValue", &Trailer::rotValue)
        .field("iconPoint", &Trailer::iconPoint)
        .field("pointTruck", &Trailer::pointTruck)
        .field("pointTrailer", &Trailer::pointTrailer)
        .field("dist", &Trailer::dist)
        .field("onKey", &Trailer::onKey)
        .field("key_joinTrailer_Bool", &Trailer::key_joinTrailer_Bool)
        .field("truck", &Trailer::truck)
        .field("trailerJoint", &Trailer::trailerJoint)
        .field("standTrailer", &Trailer::standTrailer)
        .field("standTrailer_UP", &Trailer::standTrailer_UP)
        .field("standTrailer_DOWN", &Trailer::standTrailer_DOWN)
        .field("soundTrailer", &Trailer::soundTrailer)
        .field("soundTrailer_Clip", &Trailer::soundTrailer_Clip);
    c.operation("WheelTrailer", &Trailer::WheelTrailer)
        .operation("JointTrailerTruckON", &Trailer::JointTrailerTruckON)
        .operation("JointTrailerTruckOFF", &Trailer::JointTrailerTruckOFF);
}

void Trailer::onStarted() {
    rotValue.assign(wCol.size(), 0.0f);
    const Vec3 scale = transform().localScale();
    const Vec3 at = centerOfMass->localPosition();
    // A missing body is reported like any missing reference.
    Ref<Rigidbody>(sceneObject().getComponent<Rigidbody>())
        ->setCenterOfMass({at.x * scale.x, at.y * scale.y, at.z * scale.z});
}

bool Trailer::truckRunning() const { return !oNOFFTruckCraneScript->startTruck_Bool; }

void Trailer::playCouplingSound() { soundTrailer->playOneShot(soundTrailer_Clip, 1.0f); }

void Trailer::update() {
    WheelTrailer();
    // A coupling point that went away leaves the last distance deciding.
    if (pointTrailer) dist = distance(pointTrailer->transform().position(), pointTruck->transform().position());
    const bool possible = dist < kCouplingDistance && key_joinTrailer_Bool;
    iconPoint->setEnabled(possible);
    onKey = possible;

    if (!input().pressed(keyControllerScript->joinTrailer) || !truckRunning()) return;
    if (key_joinTrailer_Bool) {
        if (!onKey) return;
        iconPoint->setEnabled(false);
        key_joinTrailer_Bool = false;
        JointTrailerTruckON();
        playCouplingSound();
    } else {
        key_joinTrailer_Bool = true;
        JointTrailerTruckOFF();
        playCouplingSound();
    }
}

void Trailer::fixedUpdate() {
    for (const auto& wheel : wCol) wheel->setMotorTorque(wheel->isGrounded() ? motorTrailer : 0.0f);
}

// Only the connected body changes: the joint is made anew where the two stand
// (docs/physics.md, Trailer coupling, says how its motions carry the trailer either way).
void Trailer::JointTrailerTruckON() {
    trailerJoint->setConnectedBody(truck.get());
    standTrailer->transform().setLocalPosition(standTrailer_UP);
    motorTrailer = kCoupledMotorTorque;
}

void Trailer::JointTrailerTruckOFF() {
    trailerJoint->setConnectedBody(nullptr);
    standTrailer->transform().setLocalPosition(standTrailer_DOWN);
    motorTrailer = 0.0f;
}

void Trailer::WheelTrailer() {
    const float scale = transform().localScale().y;
    const float frameSeconds = time().deltaTime();
    for (std::size_t i = 0; i < wCol.size(); ++i) {
        const WheelCollider& wheel = *wCol[i];
        const Transform& attachment = wheel.transform();
        const Vec3 up = attachment.up();
        const Vec3 origin = attachment.transformPoint(wheel.center);
        RaycastHit hit;
        // Triggers are not ground.
        const bool grounded =
            physics().raycast(origin, -up, (wheel.suspensionDistance + wheel.radius) * scale, hit, false);
        Transform& mesh = *wTransform.at(i);
        mesh.setPosition(grounded ? hit.point + up * (wheel.radius * scale)
                                  : origin - up * (wheel.suspensionDistance * scale));
        // No roll term: the mesh turns about its axle alone and leans only as the wheel's own object does;
        // a quaternion component read as degrees would tilt it by up to a degree for no reason.
        mesh.setRotation(attachment.rotation() * fromEuler(rotValue.at(i), 0.0f, 0.0f));
        rotValue[i] += wheel.rpm() * kSpinDegreesPerRpmSecond * frameSeconds;
    }
}

}  // namespace outrigger
