/*
 * Turns a fast fall that ends close to the ground into one sound. On a physics step the body's
 * vertical velocity and the result of a downward ray go to the touchdown watch, and when that
 * reports a landing the impact speed sets the volume.
 */
#include "crane/load_thump.hpp"

#include "shared/core/transform.hpp"
#include "shared/physics/physics.hpp"

namespace outrigger {

void LoadThump::describe(ClassBuilder<LoadThump>& c) {
    c.field("body", &LoadThump::body)
        .field("source", &LoadThump::source)
        .field("thump", &LoadThump::thump)
        .field("minSpeed", &LoadThump::minSpeed)
        .field("fullSpeed", &LoadThump::fullSpeed)
        .field("groundDistance", &LoadThump::groundDistance);
    c.readout("thumps", &LoadThump::thumps);
}

// Straight down from the centre, past the load's own colliders, to the first solid thing under it.
bool LoadThump::groundBelow() const {
    const Rigidbody& load = *body;
    Vec3 from = load.transform().position();
    float reach = groundDistance;
    for (int passes = 0; passes < 4 && reach > 0.0f; ++passes) {
        RaycastHit hit;
        if (!physics().raycast(from, Vec3{0.0f, -1.0f, 0.0f}, reach, hit, false)) return false;
        // A hit on the load itself moves the start just past that surface and shortens the reach:
        // hit at 0.5 of 0.8 m, the next ray has 0.29 m left.
        if (hit.rigidbody != &load) return true;
        constexpr float kPastTheHit = 0.01f;
        from = hit.point + Vec3{0.0f, -kPastTheHit, 0.0f};
        reach -= hit.distance + kPastTheHit;
    }
    return false;
}

void LoadThump::fixedUpdate() {
    const float falling = body->velocity().y;
    if (!watch_.step(falling, groundBelow(), minSpeed)) return;
    ++thumps_;
    // With 0.4 and 2.5, an impact at 1.45 m/s gives 0.5 and so volume 0.65. Equal speeds would
    // divide by zero, hence the fixed 1.
    const float loudness = fullSpeed > minSpeed ? (watch_.impactSpeed() - minSpeed) / (fullSpeed - minSpeed) : 1.0f;
    source->playOneShot(thump, 0.3f + 0.7f * sound_layer::unit(loudness));
}

}  // namespace outrigger
