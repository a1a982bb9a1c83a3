#pragma once

#include <functional>
#include <map>
#include <string>

#include "shared/core/settings.hpp"

namespace outrigger {

// Settings that live only as long as the object: for tests, and for when no
// settings file can be used at all.
class MemorySettings final : public Settings {
public:
    std::int32_t getInt(std::string_view key) const override;
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    std::vector<std::pair<std::string, std::int32_t>> all() const override;

private:
    // std::string orders by unsigned bytes, which is the order all() promises.
    std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace outrigger
