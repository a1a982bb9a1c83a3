/*
 * Resolves part paths and shortens them for messages by comparing normalised path text, so the
 * files need not exist. Both functions first bring the scenes folder to absolute, normal form,
 * since isInside() can only compare paths of one form.
 */
#include "engine/core/part_paths.hpp"

namespace outrigger {
namespace {

bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::filesystem::path relative = file.lexically_relative(folder);
    // From /s, /s/a/b.json is "a/b.json" and /t/b.json is "../t/b.json". An empty result means
    // that no relative path exists.
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

Result<std::filesystem::path> resolvePartPath(const std::filesystem::path& includingFolder, const std::string& written,
                                              const std::filesystem::path& scenesFolder) {
    const std::filesystem::path asWritten(written);
    if (written.empty()) return fail("the part path is empty");
    // On Windows "C:x" and "\x" are not absolute, yet would leave the including folder.
    if (asWritten.is_absolute() || asWritten.has_root_name() || asWritten.has_root_directory())
        return fail("part paths are relative to the including file, \"" + written + "\" is absolute");
    const std::filesystem::path folder = std::filesystem::absolute(scenesFolder).lexically_normal();
    // Normalising folds ".." before the check.
    const std::filesystem::path file = (std::filesystem::absolute(includingFolder) / asWritten).lexically_normal();
    if (!isInside(file, folder)) return fail("\"" + written + "\" leads out of the scenes folder");
    if (file.filename().empty()) return fail("\"" + written + "\" names a folder, not a file");
    return file;
}

std::string shownPartPath(const std::filesystem::path& file, const std::filesystem::path& scenesFolder) {
    const std::filesystem::path folder = std::filesystem::absolute(scenesFolder).lexically_normal();
    return isInside(file, folder) ? file.lexically_relative(folder).generic_string() : file.generic_string();
}

}  // namespace outrigger
