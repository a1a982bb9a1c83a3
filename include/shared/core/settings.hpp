#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace outrigger {

// Persistent integer settings (volumes, unlocked levels, best times...).
class Settings {
public:
    virtual ~Settings() = default;
    // A missing key reads 0.
    virtual std::int32_t getInt(std::string_view key) const = 0;
    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
    // Reads see the value at once; it is on disk when the frame ends, together
    // with every other change of that frame.
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    // Sorted by key in byte order.
    virtual std::vector<std::pair<std::string, std::int32_t>> all() const = 0;
};

}  // namespace outrigger
