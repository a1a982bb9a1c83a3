/*
 * Keeps integer settings in an ordered map in memory, where reading a key that is not there gives
 * the fallback and leaves the map unchanged.
 */
#include "engine/settings/memory_settings.hpp"

namespace outrigger {

std::int32_t MemorySettings::getInt(std::string_view key) const { return getInt(key, 0); }

std::int32_t MemorySettings::getInt(std::string_view key, std::int32_t fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

void MemorySettings::setInt(std::string_view key, std::int32_t value) {
    // The lookup compares the view directly, so a std::string is built only when the key is new.
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
}

bool MemorySettings::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemorySettings::deleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        values_.erase(found);
    }
}

std::vector<std::pair<std::string, std::int32_t>> MemorySettings::all() const {
    return {values_.begin(), values_.end()};
}

}  // namespace outrigger
