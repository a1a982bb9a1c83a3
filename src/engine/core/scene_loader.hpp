#pragma once
// Builds a scene from its JSON file (format: docs/scenes.md) into detached
// objects, with the parts it includes. Everything is checked before anything
// enters play: a broken file gives one message naming the file, each part on
// the way, the object path and the field, and nothing of it is kept.
#include <filesystem>
#include <string>

#include "engine/core/world.hpp"
#include "shared/core/result.hpp"

namespace outrigger {

// How deep parts may include parts: a part of the scene itself is at depth 1.
inline constexpr int kMaxPartDepth = 8;

// Parts are looked for beside the file and may not leave its folder.
Result<StagedScene> stageSceneFile(World& world, const std::filesystem::path& file, std::string name, int buildIndex);
// The same from text; label names the source in messages. Its parts are
// looked for in partsFolder; with none given, the text can include no parts.
Result<StagedScene> stageSceneText(World& world, const std::string& text, const std::string& label, std::string name,
                                   int buildIndex, const std::filesystem::path& partsFolder = {});

}  // namespace outrigger
