/*
 * Maps scene names to build indices and files, and hands the file to the scene loader. A name on
 * the list is taken from the list's folder; other names are tried in the search folders and get
 * index -1. Staging by index goes through the name, so both ways end in the same file.
 */
#include "engine/core/scene_library.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.hpp"
#include "engine/core/json_reader.hpp"

namespace outrigger {

Status SceneLibrary::readList(const std::filesystem::path& listFile) {
    Result<std::string> text = readBoundedFile(listFile, "scene list");
    if (!text) return text.failure();
    Result<nlohmann::json> parsed = parseJson(*text, listFile.string());
    if (!parsed) return parsed.failure();
    nlohmann::json& document = *parsed;
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array())
        return fail(listFile.string() + ": expected {\"scenes\": [names...]}");
    std::vector<std::string> names;
    // No entry is skipped, so a name's position in the array becomes its build index.
    for (std::size_t i = 0; i < document["scenes"].size(); ++i) {
        const auto& entry = document["scenes"][i];
        if (!entry.is_string() || entry.get<std::string>().empty())
            return fail(listFile.string() + ": scenes[" + std::to_string(i) + "]: expected a scene name");
        // indexOf() returns the first match, so a repeated name would leave the later index out of
        // its reach.
        for (const auto& earlier : names)
            if (earlier == entry.get<std::string>())
                return fail(listFile.string() + ": scene \"" + earlier + "\" is listed twice");
        names.push_back(entry.get<std::string>());
    }
    // Reached only once the whole file has passed; a failed read leaves the earlier list in place.
    addNames(std::move(names), listFile.parent_path());
    return Status::success();
}

void SceneLibrary::addNames(std::vector<std::string> names, std::filesystem::path folder) {
    // Replaces the earlier names and folder, so indices start again from 0.
    names_ = std::move(names);
    listFolder_ = std::move(folder);
}

int SceneLibrary::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

Result<StagedScene> SceneLibrary::stageByName(World& world, std::string_view name) const {
    const int index = indexOf(name);
    // A listed name does not fall back to the search folders, even if its file cannot be read.
    if (index >= 0) return stageSceneFile(world, listFolder_ / (std::string(name) + ".json"), std::string(name), index);
    // The folder added first wins.
    for (const auto& folder : searchFolders_) {
        auto file = folder / (std::string(name) + ".json");
        if (std::filesystem::exists(file)) return stageSceneFile(world, file, std::string(name), -1);
    }
    return fail("no scene named \"" + std::string(name) + "\" in the scene list");
}

Result<StagedScene> SceneLibrary::stageByIndex(World& world, int index) const {
    // Checked before the cast below; a list of three takes 0 to 2.
    if (index < 0 || index >= count())
        return fail("no scene at build index " + std::to_string(index) + " (the list has " + std::to_string(count()) +
                    ")");
    return stageByName(world, names_[static_cast<std::size_t>(index)]);
}

Result<StagedScene> SceneLibrary::stageNameOrPath(World& world, const std::string& nameOrPath) {
    const std::filesystem::path path(nameOrPath);
    if (path.extension() == ".json" || nameOrPath.find('/') != std::string::npos) {
        // "levels/Cave.json" adds "levels" and stages a scene named "Cave" with index -1, even if
        // "Cave" is on the list. A bare "Cave.json" adds an empty folder, which stands for the
        // current directory.
        addSearchFolder(path.parent_path());
        return stageSceneFile(world, path, path.stem().string(), -1);
    }
    return stageByName(world, nameOrPath);
}

}  // namespace outrigger
