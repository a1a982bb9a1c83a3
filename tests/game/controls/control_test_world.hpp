#pragma once
// A world with every game class registered and headless services, for tests
// that put a small scene in play and run its frames.
#include <memory>
#include <string>

#include "app/game_classes.hpp"
#include "engine/audio/headless_audio.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log_hub.hpp"
#include "engine/platform/headless_platform.hpp"
#include "engine/settings/memory_settings.hpp"

namespace outrigger::testing {

struct ControlTestWorld {
    LogHub log;
    std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
    MemorySettings settings;
    HeadlessAudio audio;
    HeadlessPlatform platform;
    ClassRegistry classes;
    World world{EngineServices{log, settings, audio, platform, classes}};

    ControlTestWorld() {
        registerGameClasses(classes);
        log.addSink(capture);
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
