#pragma once
// A world with the sound components, a holder of clip fields and headless
// services, for tests that put a small scene in play and run its frames.
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "engine/audio/audio_classes.hpp"
#include "engine/core/scene_loader.hpp"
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

    static HostOptions hostOptions() {
        HostOptions options;
        options.classes = registerAudioClasses;
        options.extraClasses = [](ClassRegistry& classes) { classes.add<ClipShelf>("ClipShelf"); };
        return options;
    }

    GameHost host{hostOptions()};
    World& world = host.world();
    HeadlessAudio& audio = host.headlessAudio();
    Settings& settings = host.settings();
    ClassRegistry& classes = host.classes();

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
