#pragma once
// A world with every game class registered and headless services, for tests
// that put a small scene in play and run its frames.
#include <memory>
#include <string>

#include "app/game_host.hpp"
#include "engine/core/scene_loader.hpp"

namespace outrigger::testing {

struct ControlTestWorld {
    std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
    GameHost host{withCapture(capture)};
    World& world = host.world();
    HeadlessAudio& audio = host.headlessAudio();
    Settings& settings = host.settings();
    ClassRegistry& classes = host.classes();

    // Every class of the game, no scene list.
    static HostOptions withCapture(std::shared_ptr<CaptureLogSink> sink) {
        HostOptions options;
        options.logSinks = {std::move(sink)};
        return options;
    }

    // Puts the scene in play, replacing the current one; returns "" or the loader's message.
    std::string enter(Result<StagedScene> staged) {
        if (!staged) return staged.error();
        world.enterScene(std::move(staged).value());
        return "";
    }
    std::string enterText(const std::string& sceneText) {
        return enter(stageSceneText(world, sceneText, "test scene", "Test", -1));
    }

    void frame() { world.runFrame(1.0f / 60.0f); }

    template <class T>
    T* componentAt(const std::string& path) {
        SceneObject* object = world.findPath(path);
        return object ? object->getComponent<T>() : nullptr;
    }
};

}  // namespace outrigger::testing
