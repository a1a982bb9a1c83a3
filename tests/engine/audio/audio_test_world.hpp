#pragma once
// A world with the sound components, a holder of clip fields and headless
// services, for tests that put a small scene in play and run its frames.
#include <string>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/audio/headless_audio.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log_hub.hpp"
#include "engine/platform/headless_platform.hpp"
#include "engine/settings/memory_settings.hpp"
#include "shared/audio/audio_source.hpp"

namespace outrigger::testing {

// Clip fields the way a game component holds them: one clip, and a list.
class ClipShelf : public Component {
public:
    AudioClip horn;
    std::vector<AudioClip> playlist;
    static void describe(ClassBuilder<ClipShelf>& c) {
        c.field("horn", &ClipShelf::horn).field("playlist", &ClipShelf::playlist);
    }
};

struct AudioTestWorld {
    // Frames of an exact binary length, so that clip ends fall on known frames.
    static constexpr float kFrame = 0.125f;

    LogHub log;
    MemorySettings settings;
    HeadlessAudio audio;
    HeadlessPlatform platform;
    ClassRegistry classes;
    World world{EngineServices{log, settings, audio, platform, classes}};

    AudioTestWorld() {
        registerAudioComponents(classes);
        classes.add<ClipShelf>("ClipShelf");
    }

    Result<StagedScene> stage(const std::string& sceneText) {
        return stageSceneText(world, sceneText, "test scene", "Test", -1);
    }
    // Puts the scene in play; returns "" or the loader's message.
    std::string enter(const std::string& sceneText) {
        Result<StagedScene> staged = stage(sceneText);
        if (!staged) return staged.error();
        world.enterScene(std::move(staged).value());
        return "";
    }
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) world.runFrame(kFrame);
    }
    template <class T>
    T* componentAt(const std::string& path) {
        SceneObject* object = world.findPath(path);
        return object ? object->getComponent<T>() : nullptr;
    }
    const HeadlessVoice* voiceOf(const std::string& path) const { return audio.voiceOf(path); }
};

}  // namespace outrigger::testing
