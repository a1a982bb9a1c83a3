/*
 * Sorts a settings path into a regular file, nothing there, or refused with a phrase for what was
 * found, without opening or changing anything. The path itself is examined first; only a symbolic
 * link is then followed, and its target is what gets judged and handed back.
 */
#include "engine/settings/settings_path.hpp"

#include <system_error>

namespace outrigger {

namespace {

namespace fs = std::filesystem;

std::string describe(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a directory";
        case fs::file_type::character:
            return "a character device";
        case fs::file_type::block:
            return "a block device";
        case fs::file_type::fifo:
            return "a named pipe";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

SettingsPath refused(const fs::path& given, std::string what) {
    return {SettingsPath::Kind::Refused, given, std::move(what)};
}

}  // namespace

SettingsPath inspectSettingsPath(const fs::path& given) {
    // A path such as saves/ ends in a separator and has no file name, so it is refused before the
    // disk is consulted.
    if (given.empty() || !given.has_filename()) {
        return refused(given, "a folder name, not a file name");
    }
    std::error_code error;
    // This describes the link itself. Following it here would make a link to a missing file look
    // like nothing at all, and the path would pass as free to create.
    const fs::file_status status = fs::symlink_status(given, error);
    if (error || !fs::exists(status)) {
        // Also when a part of the folder path is missing or not a folder: creating it is what fails then.
        return {SettingsPath::Kind::Nothing, given, ""};
    }
    if (fs::is_regular_file(status)) {
        return {SettingsPath::Kind::RegularFile, given, ""};
    }
    if (!fs::is_symlink(status)) {
        return refused(given, describe(status.type()));
    }
    const fs::path target = fs::canonical(given, error);
    if (error) {
        if (error == std::errc::too_many_symbolic_link_levels) {
            return refused(given, "a symbolic link loop");
        }
        if (error == std::errc::no_such_file_or_directory) {
            return refused(given, "a symbolic link to nothing");
        }
        return refused(given, "a symbolic link that cannot be followed (" + error.message() + ")");
    }
    const fs::file_status targetStatus = fs::symlink_status(target, error);
    if (error) {
        return refused(given, "a symbolic link that cannot be followed (" + error.message() + ")");
    }
    if (!fs::is_regular_file(targetStatus)) {
        return refused(given, "a symbolic link to " + describe(targetStatus.type()));
    }
    return {SettingsPath::Kind::RegularFile, target, ""};
}

}  // namespace outrigger
