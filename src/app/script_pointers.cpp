#include "app/script_pointers.hpp"

#include <charconv>

#include "engine/core/world.hpp"
#include "engine/ui/pointer_input.hpp"
#include "engine/ui/ui_system.hpp"

namespace outrigger {
namespace {

// Words the script parser checked as numbers.
float number(const std::string& text) {
    float value = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The centre of a control the user interface shows now, where a finger going down would reach it.
Result<PointerInput::Place> controlCentre(const std::string& path, World& world, UiSystem& ui) {
    SceneObject* object = world.findPath(path);
    if (!object) return fail("no object \"" + path + "\" in the scene");
    const UiElement* shown = nullptr;
    for (const UiElement& element : ui.layout())
        if (element.object == object) shown = &element;
    if (!shown) return fail("\"" + path + "\" is not on the screen (not active under an active canvas)");
    if (!shown->target) return fail("\"" + path + "\" is no control: it takes no pointers");
    const float x = shown->pixels.centreX(), y = shown->pixels.centreY();
    UiPointerTarget* reached = ui.targetAt(x, y);
    if (reached != shown->target)
        return fail("the centre of \"" + path + "\" is covered by " +
                    (reached ? "\"" + reached->sceneObject().path() + "\"" : std::string("a picture")));
    return PointerInput::Place{x, y};
}

// "X Y" or "on CONTROL" from words[first].
Result<PointerInput::Place> placeIn(const std::vector<std::string>& words, std::size_t first, World& world,
                                    UiSystem& ui) {
    if (words[first] == "on") return controlCentre(words[first + 1], world, ui);
    return PointerInput::Place{number(words[first]), number(words[first + 1])};
}

MouseButton buttonNamed(const std::string& name) {
    return name == "left" ? MouseButton::Left : name == "right" ? MouseButton::Right : MouseButton::Middle;
}

}  // namespace

Status performPointerAction(const ScriptAction& action, World& world, PointerInput& pointers) {
    const auto& words = action.words;
    const std::string& verb = words[0];
    if (action.kind == ActionKind::Touch) {
        const std::int64_t finger = std::stol(words[1]);
        if (verb == "up") {
            // The parser saw it go down; a lost focus may have let go of it since.
            if (auto last = pointers.fingerPlace(finger)) pointers.fingerUp(finger, last->x, last->y);
            return Status::success();
        }
        const Result<PointerInput::Place> place = placeIn(words, 2, world, pointers.ui());
        if (!place) return place.failure();
        if (verb == "down")
            pointers.fingerDown(finger, place->x, place->y);
        else
            pointers.fingerMoved(finger, place->x, place->y);
        return Status::success();
    }
    if (verb == "wheel") {
        pointers.wheel(number(words[1]));
        return Status::success();
    }
    // A mouse goes down or up where it is, or moves there first.
    const std::size_t placeAt = verb == "move" ? 1 : 2;
    if (words.size() > placeAt) {
        const Result<PointerInput::Place> place = placeIn(words, placeAt, world, pointers.ui());
        if (!place) return place.failure();
        pointers.mouseMoved(place->x, place->y, place->x - pointers.mouseX(), place->y - pointers.mouseY());
    }
    if (verb == "down" || verb == "up")
        pointers.mouseButton(buttonNamed(words[1]), verb == "down", pointers.mouseX(), pointers.mouseY());
    return Status::success();
}

}  // namespace outrigger
