#pragma once
// A world with every game class, headless services and a scene list of its
// own in a scratch folder (the four scenes of the flow as small stand-ins),
// for tests of the menus, the selection screens and the play scene's level choice.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {

// One object per name, "active" as given; "Name" or "Name!" for one the scene starts hidden.
inline std::string plainObjects(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        const bool hidden = name.ends_with('!');
        if (!text.empty()) text += ", ";
        text += R"({"name": ")" + (hidden ? name.substr(0, name.size() - 1) : name) + "\"" +
                (hidden ? R"(, "active": false)" : "") + "}";
    }
    return text;
}

// A JSON array of paths "Prefix1" ... "PrefixN" from `first`.
inline std::string numberedPaths(const std::string& prefix, int first, int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += (i ? ", \"" : "\"") + prefix + std::to_string(first + i) + "\"";
    return text + "]";
}

struct FlowTestWorld {
    ScratchFolder folder;
    std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
    std::unique_ptr<GameHost> host;

    // The list's scenes, by name, in build order; each the text of a scene file.
    // extraClasses: a test's own components, beside the game's.
    explicit FlowTestWorld(const std::vector<std::pair<std::string, std::string>>& scenes, ClassSet extraClasses = {}) {
        std::string list = R"({"scenes": [)";
        for (const auto& [name, text] : scenes) {
            list += (list.back() == '[' ? "\"" : ", \"") + name + "\"";
            writeBytes(folder / (name + ".json"), text);
        }
        writeBytes(folder / "scenes.json", list + "]}");
        HostOptions options;
        options.logSinks = {capture};
        options.sceneList = folder / "scenes.json";
        options.extraClasses = std::move(extraClasses);
        host = std::make_unique<GameHost>(std::move(options));
    }

    World& world() { return host->world(); }
    Settings& settings() { return host->settings(); }
    HeadlessPlatform& platform() { return host->headlessPlatform(); }

    void frame() { world().runFrame(1.0f / 60.0f); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    SceneObject& object(const std::string& path) {
        SceneObject* found = world().findPath(path);
        if (!found) throw std::runtime_error("no object " + path + " in scene " + world().activeSceneName());
        return *found;
    }
    template <class T>
    T& component(const std::string& path) {
        T* found = object(path).getComponent<T>();
        if (!found) throw std::runtime_error("no such component on " + path);
        return *found;
    }
    long logged(const std::string& text) const {
        const auto& lines = capture->lines();
        return std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.second == text; });
    }
    long warnings() const {
        const auto& lines = capture->lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const auto& line) { return line.first == LogLevel::Warning; });
    }
};

}  // namespace outrigger::testing
