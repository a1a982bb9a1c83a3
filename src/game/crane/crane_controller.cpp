/*
 * Runs the crane frame by frame from the held keys. update() first passes on the hook's state and
 * draws the cables, then runs the four motions, the release or stow of the hook and the
 * outriggers; lateUpdate() turns the luffing cylinder's halves afterwards. The motions need both
 * onOffCrane_Bool and startArrow_Bool, and releaseOrStow() is what sets the second. Slewing,
 * luffing and telescoping set transforms directly and move the panel's values beside them, while
 * the winch changes limitHook and calls the hook's script. Releasing makes the hook a free body on
 * a joint, and stowing undoes that.
 */
#include "crane/crane_controller.hpp"

#include "controls/key_pairing.hpp"
#include "crane/hook_crane.hpp"
#include "shared/physics/constant_force.hpp"
#include "shared/physics/joints.hpp"

namespace outrigger {

void CraneController::describe(ClassBuilder<CraneController>& c) {
    c.field("keyControllerScript", &CraneController::keyControllerScript)
        .field("oNOFFTruckCraneScripr", &CraneController::oNOFFTruckCraneScripr)
        .field("InfoPanelCraneScript", &CraneController::InfoPanelCraneScript)
        .field("carControllerCraneScript", &CraneController::carControllerCraneScript);
    c.field("rotationCrane", &CraneController::rotationCrane)
        .field("speedRotationCrane", &CraneController::speedRotationCrane)
        .field("arrow0", &CraneController::arrow0)
        .field("minValueArrow0", &CraneController::minValueArrow0)
        .field("maxValueArrow0", &CraneController::maxValueArrow0)
        .field("speedArrow0", &CraneController::speedArrow0)
        .field("pisA", &CraneController::pisA)
        .field("pisB", &CraneController::pisB)
        .field("arrowFor", &CraneController::arrowFor)
        .field("forArrow_0", &CraneController::forArrow_0)
        .field("backArrow_0", &CraneController::backArrow_0)
        .field("forArrow_1", &CraneController::forArrow_1)
        .field("backArrow_1", &CraneController::backArrow_1)
        .field("forArrow_2", &CraneController::forArrow_2)
        .field("backArrow_2", &CraneController::backArrow_2)
        .field("forArrow_3", &CraneController::forArrow_3)
        .field("backArrow_3", &CraneController::backArrow_3)
        .field("speedArrowFor", &CraneController::speedArrowFor);
    c.field("onHook_Bool", &CraneController::onHook_Bool)
        .field("arrowToHook", &CraneController::arrowToHook)
        .field("dopCable", &CraneController::dopCable)
        .field("hook", &CraneController::hook)
        .field("onHookPoint", &CraneController::onHookPoint)
        .field("limitHook", &CraneController::limitHook)
        .field("speedHoock", &CraneController::speedHoock)
        .field("hookCraneScript", &CraneController::hookCraneScript);
    c.field("rackFL", &CraneController::rackFL)
        .field("uPRackFL", &CraneController::uPRackFL)
        .field("downRackFL", &CraneController::downRackFL)
        .field("rackFR", &CraneController::rackFR)
        .field("uPRackFR", &CraneController::uPRackFR)
        .field("downRackFR", &CraneController::downRackFR)
        .field("rackBL", &CraneController::rackBL)
        .field("uPRackBL", &CraneController::uPRackBL)
        .field("downRackBL", &CraneController::downRackBL)
        .field("rackBR", &CraneController::rackBR)
        .field("uPRackBR", &CraneController::uPRackBR)
        .field("downRackBR", &CraneController::downRackBR)
        .field("supportFL", &CraneController::supportFL)
        .field("forSupportFL", &CraneController::forSupportFL)
        .field("backSupportFL", &CraneController::backSupportFL)
        .field("supportFR", &CraneController::supportFR)
        .field("forSupportFR", &CraneController::forSupportFR)
        .field("backSupportFR", &CraneController::backSupportFR)
        .field("supportBL", &CraneController::supportBL)
        .field("forSupportBL", &CraneController::forSupportBL)
        .field("backSupportBL", &CraneController::backSupportBL)
        .field("supportBR", &CraneController::supportBR)
        .field("forSupportBR", &CraneController::forSupportBR)
        .field("backSupportBR", &CraneController::backSupportBR)
        .field("speedRack", &CraneController::speedRack)
        .field("speedSupport", &CraneController::speedSupport);
    c.field("onOffCrane_Bool", &CraneController::onOffCrane_Bool)
        .field("cableArrow1", &CraneController::cableArrow1)
        .field("cableHook1", &CraneController::cableHook1)
        .field("cableHook2", &CraneController::cableHook2)
        .field("cableHook3", &CraneController::cableHook3)
        .field("cableHook4", &CraneController::cableHook4)
        .field("pointCable_1A", &CraneController::pointCable_1A)
        .field("pointCable_2A", &CraneController::pointCable_2A)
        .field("pointHook1A", &CraneController::pointHook1A)
        .field("pointHook2A", &CraneController::pointHook2A)
        .field("pointHook1B", &CraneController::pointHook1B)
        .field("pointHook2B", &CraneController::pointHook2B)
        .field("pointHook1C", &CraneController::pointHook1C)
        .field("pointHook2C", &CraneController::pointHook2C)
        .field("pointHook1D", &CraneController::pointHook1D)
        .field("pointHook2D", &CraneController::pointHook2D);

    // The run-time state, in declaration order, for scripts to print.
    c.readout("myRotationArrow0", &CraneController::luffingAngles)
        .readout("arrowFor_Bool", &CraneController::telescopingForward)
        .readout("stopHook", &CraneController::shorteningAllowed)
        .readout("startArrow_Bool", &CraneController::motionsAllowed)
        .readout("rackFL_Bool", &CraneController::rackFLUp)
        .readout("rackFR_Bool", &CraneController::rackFRUp)
        .readout("rackBL_Bool", &CraneController::rackBLUp)
        .readout("rackBR_Bool", &CraneController::rackBRUp)
        .readout("supportFL_Bool", &CraneController::supportFLForward)
        .readout("supportFR_Bool", &CraneController::supportFRForward)
        .readout("supportBL_Bool", &CraneController::supportBLForward)
        .readout("supportBR_Bool", &CraneController::supportBRForward);

    // Called by name, OnOffHook moves the hook but leaves onHook_Bool, startArrow_Bool and
    // dopCable as they were; only the key's path through releaseOrStow() changes those with it.
    c.operation("CheckIsKin", &CraneController::CheckIsKin)
        .operation("Arron0UP", &CraneController::Arron0UP)
        .operation("Arron0DOWN", &CraneController::Arron0DOWN)
        .operation("ArrowFor", &CraneController::ArrowFor)
        .operation("OnOffHook", &CraneController::OnOffHook)
        .operation("SoundPitchCraneON", &CraneController::SoundPitchCraneON)
        .operation("RackFL", &CraneController::RackFL)
        .operation("RackFR", &CraneController::RackFR)
        .operation("RackBL", &CraneController::RackBL)
        .operation("RackBR", &CraneController::RackBR)
        .operation("SupportFL", &CraneController::SupportFL)
        .operation("SupportFR", &CraneController::SupportFR)
        .operation("SupportBL", &CraneController::SupportBL)
        .operation("SupportBR", &CraneController::SupportBR)
        .operation("ArrowCableLine", &CraneController::ArrowCableLine)
        .operation("HookCableLine1", &CraneController::HookCableLine1)
        .operation("HookCableLine2", &CraneController::HookCableLine2)
        .operation("HookCableLine3", &CraneController::HookCableLine3)
        .operation("HookCableLine4", &CraneController::HookCableLine4);
}

// Takes the boom's starting pose once. Without it the first luffing step would start from zero
// angles and also overwrite the boom's own y and z. A start outside the luffing range stays until
// the first step clamps it.
void CraneController::onStarted() { myRotationArrow0 = arrow0->localEulerAngles(); }

void CraneController::update() {
    const KeyController& keys = *keyControllerScript;
    const float dt = time().deltaTime();
    CheckIsKin();
    // Drawn before the frame's motions: the cables show where their ends were at its start.
    ArrowCableLine();
    HookCableLine1();
    HookCableLine2();
    HookCableLine3();
    HookCableLine4();
    // Taken once, before the winch moves, so a whole frame works with one answer.
    stopHook = limitHook >= 0.0f;
    slew(keys, dt);
    luff(keys, dt);
    telescope(keys, dt);
    winch(keys, dt);
    // Comes after the motions, so a release lets them start in the next frame, and a motion held
    // during the stowing press still gets its step in this one.
    releaseOrStow(keys);
    moveOutriggers(keys);
}

void CraneController::lateUpdate() {
    // With either half missing, neither is turned.
    if (!pisA || !pisB) return;
    // Done after update() has moved the boom, so the halves face each other in the new pose. Each
    // passes its own up as the hint, which keeps its roll instead of turning it to the world's up.
    pisA->lookAt(pisB->position(), pisA->up());
    pisB->lookAt(pisA->position(), pisB->up());
}

// The body's kinematic flag stands for "stowed": stowHook() sets it and releaseHook() clears it.
// As this runs first in update(), a release or stow by key is passed on in the next frame.
void CraneController::CheckIsKin() {
    oNOFFTruckCraneScripr->checkOoOffCraneTruck = Ref<Rigidbody>(hook->getComponent<Rigidbody>())->isKinematic;
}

// ---- motions ---------------------------------------------------------------------

void CraneController::slew(const KeyController& keys, float dt) {
    const PairDirection direction = firstHeldDirection(input(), keys.rotationCraneLeft, keys.rotationCraneRight);
    // Leaving here also skips the engine sound and the panel, so both react only to a slew that
    // really runs.
    if (direction == PairDirection::None || !active()) return;
    const float sign = direction == PairDirection::A ? 1.0f : -1.0f;
    // About the world's up, whatever the carrier's tilt: left and right for the same time cancel.
    rotationCrane->rotate(Vec3::up(), sign * speedRotationCrane * dt, Space::World);
    SoundPitchCraneON();
    InfoPanelCrane& panel = *InfoPanelCraneScript;
    // The panel's angle runs against the crane's: turning left adds to the crane's rotation and
    // takes from rotZ. With speesRotation at 10 and a frame of 0.02 s, left lowers rotZ by 0.2.
    panel.rotZ -= sign * panel.speesRotation * dt;
    panel.IndicatorCraneRot();
}

void CraneController::luff(const KeyController& keys, float dt) {
    const PairDirection direction = firstHeldDirection(input(), keys.arrowUp, keys.arrowDown);
    if (direction == PairDirection::None || !active()) return;
    const bool up = direction == PairDirection::A;
    if (up)
        Arron0UP();
    else
        Arron0DOWN();
    SoundPitchCraneON();
    // The counter changes after the panel has shown it: the number reads one frame behind.
    InfoPanelCrane& panel = *InfoPanelCraneScript;
    panel.IndicatorCranePos2();
    panel.arrowPos2 += (up ? -1.0f : 1.0f) * panel.speesArrowPos2 * dt;
    panel.InMeter();
    panel.IndicatorCranePos2();
    panel.meterArrowPos2 += up ? -1 : 1;
}

void CraneController::telescope(const KeyController& keys, float dt) {
    const PairDirection direction =
        enabledGroupDirection(input(), keys.arrowForward_A, keys.arrowBack_B, keys.arrow_AB);
    if (direction == PairDirection::None || !active()) return;
    // Must be set before ArrowFor(), which picks its targets by this flag. It keeps the last
    // direction after the keys are let go.
    arrowFor_Bool = direction == PairDirection::A;
    ArrowFor();
    SoundPitchCraneON();
    InfoPanelCrane& panel = *InfoPanelCraneScript;
    panel.arrowPos1 += (arrowFor_Bool ? -1.0f : 1.0f) * panel.speesArrowPos1 * dt;
    panel.InMeter();
    panel.IndicatorCranePos1();
    panel.meterArrowPos1 += arrowFor_Bool ? -1 : 1;
}

void CraneController::winch(const KeyController& keys, float dt) {
    const PairDirection direction = enabledGroupDirection(input(), keys.hookUp_A, keys.hookDown_B, keys.hook_AB);
    if (direction == PairDirection::None || !active()) return;
    // stopHook was taken before this step, so the last shortening may end a little below 0.
    if (direction == PairDirection::B && !stopHook) return;
    // A lengthens and B shortens. With speedHoock at 0.5 and a frame of 0.02 s the step is 0.01,
    // so a limit of 0.004 ends at -0.006; from the next frame on only lengthening is accepted
    // until the limit is back at 0 or above.
    limitHook += (direction == PairDirection::A ? 1.0f : -1.0f) * speedHoock * dt;
    hookCraneScript->UpDownHook();
    SoundPitchCraneON();
}

void CraneController::releaseOrStow(const KeyController& keys) {
    // Tests onOffCrane_Bool alone and not active(): startArrow_Bool is false while the hook is
    // stowed, so active() would block the very release that sets it.
    if (!input().pressed(keys.onOffHook) || !onOffCrane_Bool) return;
    if (onHook_Bool) {
        // Called before the flag is flipped, because OnOffHook() chooses by onHook_Bool; flipped
        // first, it would stow instead of release.
        OnOffHook();
        dopCable->setActive(false);
        startArrow_Bool = true;
        onHook_Bool = false;
    } else if (InfoPanelCraneScript->OnOffHoohIndicator_Bool && !carriesLoad()) {
        // Reached only with the panel's flag set and no load on the hook. Otherwise the press
        // changes nothing: the hook stays out and the motions stay allowed.
        OnOffHook();
        dopCable->setActive(true);
        // Blocks all four motions until the next release.
        startArrow_Bool = false;
        onHook_Bool = true;
    }
}

// Stowing puts the hook back on its rest point in one step; a load fixed to it would be thrown along
// with it, through whatever stands in the way. The load is set down and let go first.
bool CraneController::carriesLoad() const {
    const Rigidbody* body = hook ? hook->getComponent<Rigidbody>() : nullptr;
    // A missing hook or body counts as no load. The message below is logged only when a joint is
    // found, and since the caller tests the panel's flag first, it does not appear when that flag
    // already forbids stowing.
    if (!body || physics().jointsHolding(*body) == 0) return false;
    log().info("the hook carries a load: set it down and let it go before the hook is stowed");
    return true;
}

void CraneController::Arron0UP() { luffBy(speedArrow0 * time().deltaTime()); }

void CraneController::Arron0DOWN() { luffBy(-speedArrow0 * time().deltaTime()); }

// Takes signed degrees, positive for up. With a maximum of 350, an angle of 349.95 and a step of
// 0.1 give 350 and not 350.05.
void CraneController::luffBy(float degrees) {
    // The kept angle is the only source: never read back from the transform, never wrapped.
    myRotationArrow0.x = clamp(myRotationArrow0.x + degrees, minValueArrow0, maxValueArrow0);
    // Writes all three angles, y and z as they were at the start. Read back, an angle may come in
    // another equal form, such as 355 for -5, and the clamp would then send the boom to the wrong
    // end of its range.
    arrow0->setLocalEulerAngles(myRotationArrow0);
}

void CraneController::ArrowFor() {
    const float step = speedArrowFor * time().deltaTime();
    const Vec3 targets[4][2] = {
        {forArrow_0, backArrow_0}, {forArrow_1, backArrow_1}, {forArrow_2, backArrow_2}, {forArrow_3, backArrow_3}};
    // All four at once and at one speed: a section with a shorter stroke stops first.
    for (std::size_t n = 0; n < 4; ++n) {
        // at() throws when the list has fewer than four sections; sections after the fourth are
        // left alone.
        Transform& section = *arrowFor.at(n);
        // Column 0 holds the forward position and column 1 the back one. moveTowards stops at the
        // target: with 0.004 left and a step of 0.01 the section lands exactly on it.
        section.setLocalPosition(moveTowards(section.localPosition(), targets[n][arrowFor_Bool ? 0 : 1], step));
    }
}

void CraneController::SoundPitchCraneON() {
    // The carrier's controller pulls the same pitch back every frame, so it settles high while keys are held.
    AudioSource& engineSound = *carControllerCraneScript->audioSourceCar;
    // Closes a share of the remaining gap, so the pitch nears kWorkingPitch ever more slowly. At
    // 0.02 s the share is 0.016, which takes a pitch of 1.0 to about 1.014. Each running motion
    // calls this, so two at once pull twice in a frame.
    engineSound.setPitch(lerp(engineSound.pitch(), kWorkingPitch, kPitchRate * time().deltaTime()));
}

// ---- the hook ------------------------------------------------------------------

void CraneController::OnOffHook() {
    if (onHook_Bool)
        releaseHook();
    else
        stowHook();
}

void CraneController::releaseHook() {
    SceneObject& hookObject = *hook;
    Ref<Rigidbody> body = hookObject.getComponent<Rigidbody>();
    // Must be read before the parent is cleared on the next line; stowHook() needs it to put the
    // hook back under the same object.
    stowedUnder_ = hookObject.parent();
    hookObject.setParent(nullptr, true);
    // From here physics moves the hook, and CheckIsKin() reports it as no longer stowed.
    body->setKinematic(false);

    // It may swing but not twist; it travels only along the joint's y, within the winch's limit.
    ConfigurableJoint& joint = hookObject.addComponent<ConfigurableJoint>();
    joint.setXMotion(ConfigurableJointMotion::Locked);
    joint.setYMotion(ConfigurableJointMotion::Limited);
    joint.setZMotion(ConfigurableJointMotion::Locked);
    joint.setAngularYMotion(ConfigurableJointMotion::Locked);
    joint.connectedBody = arrowToHook;
    joint.anchor = kHookAnchor;

    body->setDrag(kHangingHookDrag);
    hookObject.addComponent<ConstantForce>();  // no push until the winch is first used
}

void CraneController::stowHook() {
    SceneObject& hookObject = *hook;
    // Each release adds a new joint and a new force, so both are removed here; left in place, they
    // would pile up with every release. A hook without them is accepted.
    if (auto* joint = hookObject.getComponent<ConfigurableJoint>()) joint->destroy();
    if (auto* force = hookObject.getComponent<ConstantForce>()) force->destroy();
    // Made kinematic before it goes back under its parent, so that it is not a dynamic body while
    // the boom carries it.
    Ref<Rigidbody>(hookObject.getComponent<Rigidbody>())->setKinematic(true);
    hookObject.setParent(stowedUnder_.get(), true);
    // Set after the parent, so the hook ends exactly on its rest point wherever it hung. The pose
    // is copied once; after that the hook moves along with its parent.
    hookObject.transform().setPosition(onHookPoint->position());
    hookObject.transform().setRotation(onHookPoint->rotation());
}

}  // namespace outrigger
