/*
 * Calls a named operation on the target component, either directly through click() or when a
 * finger lifts inside the button. The fingers now inside are tracked from down through every move,
 * and only a tracked one can click.
 */
#include "shared/ui/ui_button.hpp"

#include <algorithm>

#include "engine/core/world.hpp"

namespace outrigger {

bool UiButton::click() {
    Component* receiver = target.get();
    const std::string where = "UiButton on \"" + sceneObject().path() + "\": ";
    if (!receiver) {
        log().warning(where + "no target to call \"" + operation + "\" on");
        return false;
    }
    if (!receiver->classInfo().operation(operation)) {
        log().warning(where + receiver->className() + " has no operation \"" + operation + "\"");
        return false;
    }
    World& world = worldOf(sceneObject());
    // A refusal by the world ends the click without a warning from here.
    if (!world.allowButtonCall(*receiver, operation, argument)) return false;
    // What the operation does is game code: a fault in it is logged like one in any hook.
    world.guarded(*receiver, operation.c_str(), [&] { receiver->callOperation(operation, argument); });
    // True means the call was made, even if the operation itself had a fault.
    return true;
}

bool UiButton::pointerDown(const UiPointer& pointer, const UiPixelRect& rect) {
    (void)rect;
    if (!interactable) return false;
    fingersInside_.push_back(pointer.finger);
    return true;
}

void UiButton::pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) {
    (void)rect;
    // Sliding off drops the finger and sliding back counts it again.
    const bool counted = std::ranges::find(fingersInside_, pointer.finger) != fingersInside_.end();
    if (inside && !counted) fingersInside_.push_back(pointer.finger);
    if (!inside) std::erase(fingersInside_, pointer.finger);
}

void UiButton::pointerUp(const UiPointer& pointer, bool inside) {
    const bool counted = std::ranges::find(fingersInside_, pointer.finger) != fingersInside_.end();
    std::erase(fingersInside_, pointer.finger);
    // Tested again because interactable may have changed since the finger went down.
    if (counted && inside && interactable) click();
}

}  // namespace outrigger
