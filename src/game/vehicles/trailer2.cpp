/*
 * Swings three covers between two poses by keeping a target rotation for each. A key press only
 * moves the targets and flips the state flag; every update then eases the covers towards them.
 * Start-up has to fill the targets from the covers' placed rotations first, since later turns
 * build on those.
 */
#include "vehicles/trailer2.hpp"

namespace outrigger {

void Trailer2::describe(ClassBuilder<Trailer2>& c) {
    c.field("keyControllerScript", &Trailer2::keyControllerScript)
        .field("cover0", &Trailer2::cover0)
        .field("cover1", &Trailer2::cover1)
        .field("cover2", &Trailer2::cover2)
        .field("angelFB_coverLeft", &Trailer2::angelFB_coverLeft)
        .field("angelFB_coverRight", &Trailer2::angelFB_coverRight)
        .field("angelFB_coverBack", &Trailer2::angelFB_coverBack)
        .field("smooth", &Trailer2::smooth)
        .field("tRotation_coverLeft", &Trailer2::tRotation_coverLeft)
        .field("tRotation_coverRight", &Trailer2::tRotation_coverRight)
        .field("tRotation_coverBack", &Trailer2::tRotation_coverBack)
        .field("a", &Trailer2::a);
}

void Trailer2::onStarted() {
    // Without this the covers would ease away from their placed pose before any press.
    tRotation_coverLeft = cover0->localRotation();
    tRotation_coverRight = cover1->localRotation();
    tRotation_coverBack = cover2->localRotation();
}

// Composed on the right, so each turn is about the cover's own axes, and the targets add up:
// an open and then a close bring them back where they were.
void Trailer2::turnTargets(float leftDegrees, float rightDegrees, float backDegrees) {
    tRotation_coverLeft = tRotation_coverLeft * angleAxis(leftDegrees, Vec3{0.0f, 0.0f, 1.0f});
    tRotation_coverRight = tRotation_coverRight * angleAxis(rightDegrees, Vec3{0.0f, 0.0f, 1.0f});
    tRotation_coverBack = tRotation_coverBack * angleAxis(backDegrees, Vec3{-1.0f, 0.0f, 0.0f});
}

void Trailer2::update() {
    if (input().pressed(keyControllerScript->openTrailer)) {
        if (a) {
            // Left and right share the z axis, so opposite signs make them swing apart as mirror
            // images.
            turnTargets(-angelFB_coverLeft, angelFB_coverRight, -angelFB_coverBack);
            a = false;
        } else {
            turnTargets(angelFB_coverLeft, -angelFB_coverRight, angelFB_coverBack);
            a = true;
        }
    }
    // A share of what remains, so covers slow down near the target: at smooth 0.3, a 0.02 s frame
    // gives 0.3 * 10 * 0.02 = 0.06.
    const float factor = stepFactor(time().deltaTime());
    cover0->setLocalRotation(nlerp(cover0->localRotation(), tRotation_coverLeft, factor));
    cover1->setLocalRotation(nlerp(cover1->localRotation(), tRotation_coverRight, factor));
    cover2->setLocalRotation(nlerp(cover2->localRotation(), tRotation_coverBack, factor));
}

}  // namespace outrigger
