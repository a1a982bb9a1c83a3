#pragma once
// Every key the game keeps in the stored settings; nothing else is stored.
#include <cstdint>
#include <string>

namespace outrigger::stored_keys {

inline constexpr const char* kCoins = "Coincount";              // the coin total
inline constexpr const char* kSelectedLevel = "LevelSelected";  // the level chosen on the selection screen, from 1
inline constexpr const char* kLevelsPassed = "count1";          // levels passed in the count scheme
inline constexpr const char* kVehicle = "Player";               // the vehicle chosen

// "Level" + n: 1 once level n (from 2) is unlocked.
inline std::string levelUnlocked(std::int32_t level) { return "Level" + std::to_string(level); }

}  // namespace outrigger::stored_keys
