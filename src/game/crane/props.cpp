#include "crane/props.hpp"

#include "shared/physics/joints.hpp"
#include "shared/render/line_renderer.hpp"

namespace outrigger {

void Props::describe(ClassBuilder<Props>& c) {
    c.field("keyControllerScript", &Props::keyControllerScript)
        .field("imageHook", &Props::imageHook)
        .field("cargoCapture_Bool", &Props::cargoCapture_Bool)
        .field("hookCraneR", &Props::hookCraneR)
        .field("pointHook", &Props::pointHook)
        .field("pointHookCargo", &Props::pointHookCargo)
        .field("pointCargo1", &Props::pointCargo1)
        .field("pointCargo2", &Props::pointCargo2)
        .field("pointCargo3", &Props::pointCargo3)
        .field("pointCargo4", &Props::pointCargo4)
        .field("matLineRen", &Props::matLineRen);
    c.readout("onKey", &Props::hookTouching).readout("lineHook_Bool", &Props::slingsDrawn);
    c.operation("LineHook", &Props::LineHook).operation("LineHookOf", &Props::LineHookOf);
}

void Props::update() {
    // Before the key: the slings show from the frame after the attach.
    if (lineHook_Bool) LineHook();
    // Neither way looks at the crane: a stowed hook that touches a cargo takes it as well.
    if (!input().pressed(keyControllerScript->cargoCapture) || !onKey) return;
    if (cargoCapture_Bool) {
        FixedJoint& joint = sceneObject().addComponent<FixedJoint>();
        joint.connectedBody = hookCraneR;
        imageHook->setEnabled(false);
        cargoCapture_Bool = false;
        lineHook_Bool = true;
        log().info("Pick");
    } else {
        if (auto* joint = sceneObject().getComponent<FixedJoint>()) joint->destroy();
        lineHook_Bool = false;
        LineHookOf();
        cargoCapture_Bool = true;
        log().info("drop");
    }
}

void Props::onTriggerEnter(SceneObject& other) {
    if (!other.compareTag("Hook")) return;
    imageHook->setEnabled(true);
    onKey = true;
    log().info("HOok TOuch");
}

void Props::onTriggerExit(SceneObject& other) {
    if (!other.compareTag("Hook")) return;
    imageHook->setEnabled(false);
    onKey = false;
    log().info("HOok Not TOuch");
}

void Props::LineHook() {
    // One line on pointHook for as long as the cargo hangs; every attached cargo draws on the same one.
    LineRenderer* line = pointHook->getComponent<LineRenderer>();
    if (!line) line = &pointHook->addComponent<LineRenderer>();
    line->setWidth(kSlingWidth, kSlingWidth);
    // One strip out and back from the hook point shows four slings.
    const Vec3 top = pointHookCargo->position();
    line->setPositionCount(8);
    line->setPositions({top, pointCargo1->position(), top, pointCargo2->position(), top, pointCargo3->position(), top,
                        pointCargo4->position()});
    line->material = matLineRen;
}

void Props::LineHookOf() {
    if (auto* line = pointHook->getComponent<LineRenderer>()) line->destroy();
}

}  // namespace outrigger
