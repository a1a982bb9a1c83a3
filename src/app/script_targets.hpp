#pragma once
// Carries out one scenario action on the running world: input, operations,
// fields and transform properties by path, scene loads and platform conditions.
#include <ostream>
#include <string>
#include <vector>

#include "app/scenario_script.hpp"
#include "shared/core/result.hpp"
#include "shared/input/key_code.hpp"

namespace outrigger {

class World;
class HeadlessPlatform;

class ScriptTargets {
public:
    ScriptTargets(World& world, HeadlessPlatform& platform) : world_(world), platform_(platform) {}

    // Fails saying what went wrong. Keys pressed for one frame are added to
    // pressed, for the runner to release before the next frame.
    Status perform(const ScriptAction& action, std::vector<KeyCode>& pressed, std::ostream& out, long frame);

private:
    Result<KeyCode> resolveKey(const std::string& word) const;
    Status print(const std::string& target, std::ostream& out, long frame);
    Status set(const std::string& target, const std::string& value);

    World& world_;
    HeadlessPlatform& platform_;
};

}  // namespace outrigger
