#pragma once
// The scene list: it fixes each scene's build index and finds its file
// (NAME.json beside the list). Scenes loaded from a file path may load their
// neighbours by name too.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_loader.hpp"
#include "shared/core/result.hpp"

namespace outrigger {

class SceneLibrary {
public:
    SceneLibrary() = default;
    // Reads a list file {"scenes": ["MyMenu", ...]}.
    Status readList(const std::filesystem::path& listFile);
    void addNames(std::vector<std::string> names, std::filesystem::path folder);
    // Where names that are not on the list are also looked for.
    void addSearchFolder(std::filesystem::path folder) { searchFolders_.push_back(std::move(folder)); }

    int count() const { return static_cast<int>(names_.size()); }
    int indexOf(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }

    Result<StagedScene> stageByName(World& world, std::string_view name) const;
    Result<StagedScene> stageByIndex(World& world, int index) const;
    // A path ending in .json or holding a '/' is a file; anything else is a name.
    Result<StagedScene> stageNameOrPath(World& world, const std::string& nameOrPath);

private:
    std::vector<std::string> names_;
    std::filesystem::path listFolder_;
    std::vector<std::filesystem::path> searchFolders_;
};

}  // namespace outrigger
