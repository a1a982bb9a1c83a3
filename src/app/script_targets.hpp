#pragma once
// Carries out one scenario action on the running world: input, operations,
// fields and transform properties by path, scene loads and platform conditions.
#include <ostream>
#include <string>
#include <vector>

#include "app/scenario_script.hpp"
#include "shared/input/key_code.hpp"

namespace outrigger {

class World;
class HeadlessPlatform;

class ScriptTargets {
public:
    ScriptTargets(World& world, HeadlessPlatform& platform) : world_(world), platform_(platform) {}

    // Returns "" or what went wrong. Keys pressed for one frame are added to
    // pressed, for the runner to release before the next frame.
    std::string perform(const ScriptAction& action, std::vector<KeyCode>& pressed, std::ostream& out, long frame);

private:
    std::string resolveKey(const std::string& word, KeyCode& code) const;
    std::string print(const std::string& target, std::ostream& out, long frame);
    std::string set(const std::string& target, const std::string& value);

    World& world_;
    HeadlessPlatform& platform_;
};

}  // namespace outrigger
