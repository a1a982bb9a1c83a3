#pragma once
// A script's say over the headless device's motion sensing: whether it has an
// accelerometer, what it reads, and which way round the display is.
//   accelerometer on|off
//   tilt X Y Z          a reading in m/s^2 in the device's portrait axes
//   tilt none           it stops reporting
//   orientation landscape|flipped|portrait|upsidedown
#include <optional>
#include <string>
#include <vector>

#include "app/scenario_script.hpp"
#include "shared/platform/platform.hpp"
#include "shared/core/result.hpp"

namespace outrigger {

class HeadlessPlatform;
class Platform;

Status checkMotionWords(ActionKind kind, const std::vector<std::string>& words);
Status performMotionAction(const ScriptAction& action, HeadlessPlatform& platform);
// $platform.accelerometer, $platform.tilt, $platform.orientation; none for other names.
std::optional<std::string> motionValue(const std::string& name, const Platform& platform);

// The words for orientations and readings, as scripts and recordings write them.
const char* orientationWord(ScreenOrientation orientation);
std::optional<ScreenOrientation> orientationNamed(const std::string& word);
// A reading in m/s^2 as a word: finite and within 1000 (past 100 g no phone reads anything).
std::optional<float> accelerationWord(const std::string& word);

}  // namespace outrigger
