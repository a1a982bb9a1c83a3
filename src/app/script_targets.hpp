#pragma once
// Carries out one scenario action on the running world: input, operations,
// fields and transform properties by path, scene loads, platform conditions
// and, with a screen, touches and the mouse.
#include <ostream>
#include <string>
#include <vector>

#include "app/scenario_script.hpp"
#include "shared/core/result.hpp"
#include "shared/input/key_code.hpp"

namespace outrigger {

class World;
class HeadlessPlatform;
class PointerInput;

class ScriptTargets {
public:
    // Without pointers the run has no screen, and touch and mouse actions fail.
    ScriptTargets(World& world, HeadlessPlatform& platform, PointerInput* pointers = nullptr)
        : world_(world), platform_(platform), pointers_(pointers) {}

    // Fails saying what went wrong. Keys pressed for one frame are added to
    // pressed, for the runner to release before the next frame.
    Status perform(const ScriptAction& action, std::vector<KeyCode>& pressed, std::ostream& out, long frame);

private:
    Result<KeyCode> resolveKey(const std::string& word) const;
    Status print(const std::string& target, std::ostream& out, long frame);
    Result<std::string> inputValue(const std::string& target) const;
    Status set(const std::string& target, const std::string& value);

    World& world_;
    HeadlessPlatform& platform_;
    PointerInput* pointers_;
};

}  // namespace outrigger
