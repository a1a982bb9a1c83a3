#pragma once
// A world with every game class and a UI system over it at 1280x720, for
// tests that put a small scene of canvases in play and drive its pointers.
#include <stdexcept>
#include <string>

#include "app/game_host.hpp"
#include "game/controls/control_test_world.hpp"
#include "engine/ui/ui_system.hpp"
#include "shared/ui/ui_button.hpp"
#include "shared/ui/ui_canvas.hpp"
#include "shared/ui/ui_image.hpp"
#include "shared/ui/ui_rect.hpp"
#include "shared/ui/ui_text.hpp"
#include "shared/ui/ui_touch.hpp"

namespace outrigger::testing {

inline std::filesystem::path uiFontFile() { return builtAssetsFolder() / "fonts" / "DejaVuSans.ttf"; }

struct UiTestWorld {
    ControlTestWorld game;
    UiSystem ui{game.world, uiFontFile()};

    explicit UiTestWorld(int width = 1280, int height = 720, float dpi = 96.0f) { ui.setScreen(width, height, dpi); }

    std::string enter(const std::string& sceneText) { return game.enterText(sceneText); }
    // One frame as the window runs it: the controls' axes, then the world.
    void frame() {
        ui.beginFrame();
        game.frame();
    }
    const Input& input() const { return game.world.input(); }
    SceneObject* object(const std::string& path) { return game.world.findPath(path); }
    template <class T>
    T* component(const std::string& path) {
        return game.componentAt<T>(path);
    }
    UiPixelRect rect(const std::string& path) {
        SceneObject* found = object(path);
        if (!found) throw std::runtime_error("no object " + path);
        auto placed = ui.rectOf(*found);
        if (!placed) throw std::runtime_error(path + " is not laid out");
        return *placed;
    }
    // A finger down and up again in the middle of an element, between two frames.
    void tap(const std::string& path, int finger = 1) {
        const UiPixelRect r = rect(path);
        ui.pointerDown(finger, r.centreX(), r.centreY());
        ui.pointerUp(finger, r.centreX(), r.centreY());
    }
};

// A canvas object with the given children (JSON objects), at the reference resolution 1280x720.
inline std::string canvasScene(const std::string& children, const std::string& extraRoots = "") {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 1}}],
                            "children": [)" +
           children + "]}" + (extraRoots.empty() ? "" : ", " + extraRoots) + "]}";
}

// An element at the bottom-left corner point (x, y) of the canvas, w by h canvas units, with components.
inline std::string element(const std::string& name, float x, float y, float w, float h, const std::string& components,
                           const std::string& children = "") {
    auto number = [](float v) { return std::to_string(v); };
    std::string text = R"({"name": ")" + name + R"(", "components": [{"type": "UiRect", "fields": {)" +
                       R"("anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0], )" +
                       R"("anchoredPosition": [)" + number(x) + ", " + number(y) + R"(, 0], )" +
                       R"("sizeDelta": [)" + number(w) + ", " + number(h) + ", 0]}}";
    if (!components.empty()) text += ", " + components;
    text += "]";
    if (!children.empty()) text += R"(, "children": [)" + children + "]";
    return text + "}";
}

inline std::string touchButton(const std::string& key, const std::string& enablingKey = "") {
    std::string fields = R"("key": ")" + key + "\"";
    if (!enablingKey.empty()) fields += R"(, "enablingKey": ")" + enablingKey + "\"";
    return R"({"type": "UiImage", "fields": {"sprite": "rounded"}}, {"type": "TouchButton", "fields": {)" + fields +
           "}}";
}

}  // namespace outrigger::testing
