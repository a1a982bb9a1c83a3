#pragma once
// A button that, clicked (a finger down and up again inside it), calls a
// listed operation of a component named in the scene ("Menu:GameHandler" and
// "LevelPaused"), through that component's class entry. An operation that
// takes a whole number gets the button's `argument` (a level button's level).
#include <cstdint>
#include <string>
#include <vector>

#include "shared/core/reflect.hpp"
#include "shared/ui/ui_pointer.hpp"

namespace outrigger {

class UiButton : public UiPointerTarget {
public:
    Ref<Component> target;
    std::string operation;
    std::int32_t argument = 0;
    bool interactable = true;
    // Tints of the button's own pictures while up and while a finger holds it.
    Color32 normalColor{255, 255, 255, 255};
    Color32 pressedColor{170, 170, 170, 255};

    bool isPressed() const { return !fingersInside_.empty(); }
    // Calls the operation now, as a click does; false (and a warning) if there is none to call.
    bool click();

    bool pointerDown(const UiPointer& pointer, const UiPixelRect& rect) override;
    void pointerMove(const UiPointer& pointer, const UiPixelRect& rect, bool inside) override;
    void pointerUp(const UiPointer& pointer, bool inside) override;
    Color32 tint() const override { return isPressed() ? pressedColor : normalColor; }

    static void describe(ClassBuilder<UiButton>& c) {
        c.field("target", &UiButton::target);
        c.field("operation", &UiButton::operation);
        c.field("argument", &UiButton::argument);
        c.field("interactable", &UiButton::interactable);
        c.field("normalColor", &UiButton::normalColor);
        c.field("pressedColor", &UiButton::pressedColor);
    }

protected:
    void onDisabled() override { fingersInside_.clear(); }

private:
    std::vector<int> fingersInside_;
};

}  // namespace outrigger
