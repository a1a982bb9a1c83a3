#pragma once
// Builds a scene from its JSON file (format: docs/scenes.md) into detached
// objects. Everything is checked before anything enters play: a broken file
// gives one message naming the file, the object path and the field, and
// nothing of it is kept.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/world.hpp"

namespace outrigger {

struct StageResult {
    std::optional<StagedScene> scene;
    std::string error;
};

StageResult stageSceneFile(World& world, const std::filesystem::path& file, std::string name, int buildIndex);
// The same from text; label names the source in messages.
StageResult stageSceneText(World& world, const std::string& text, const std::string& label, std::string name,
                           int buildIndex);

}  // namespace outrigger
