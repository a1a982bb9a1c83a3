/*
 * Checks, performs and reads back the script actions for the accelerometer, the tilt and the
 * screen's orientation. checkMotionWords runs while the script is parsed; performMotionAction runs
 * later on the headless platform and relies on that check for the number and content of the words.
 * motionValue turns the platform's state back into the words a script uses. The orientation words
 * come from one table in both directions.
 */
#include "app/script_motion.hpp"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "engine/platform/headless_platform.hpp"

namespace outrigger {
namespace {

struct OrientationName {
    const char* name;
    ScreenOrientation orientation;
};
// A new orientation needs a row here to be accepted, set and printed. The usage texts list the
// words separately and must be changed along with it.
constexpr OrientationName kOrientations[] = {{"landscape", ScreenOrientation::Landscape},
                                             {"flipped", ScreenOrientation::LandscapeFlipped},
                                             {"portrait", ScreenOrientation::Portrait},
                                             {"upsidedown", ScreenOrientation::PortraitFlipped},
                                             {"unknown", ScreenOrientation::Unknown}};

}  // namespace

// The whole word must be a finite number, so "9.8m" gives nothing. The limit holds for both signs
// and includes its ends: 1000 and -1000 pass.
std::optional<float> accelerationWord(const std::string& word) {
    float value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Past 100 g no phone reads anything.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || std::fabs(value) > 1000.0f)
        return std::nullopt;
    return value;
}

const char* orientationWord(ScreenOrientation orientation) {
    for (const auto& known : kOrientations)
        if (known.orientation == orientation) return known.name;
    return "unknown";
}

// No match gives nothing instead of Unknown, so a misspelt word can be told from the valid word
// "unknown".
std::optional<ScreenOrientation> orientationNamed(const std::string& word) {
    for (const auto& known : kOrientations)
        if (word == known.name) return known.orientation;
    return std::nullopt;
}

namespace {

// Six significant digits without trailing zeros: 9.80665 stays as it is and 0.5 prints as 0.5.
std::string shown(float value) {
    std::ostringstream out;
    out << std::setprecision(6) << value;
    return out.str();
}

}  // namespace

Status checkMotionWords(ActionKind kind, const std::vector<std::string>& words) {
    if (kind == ActionKind::Accelerometer) {
        if (words.size() == 1 && (words[0] == "on" || words[0] == "off")) return Status::success();
        return fail("expected \"accelerometer on|off\"");
    }
    if (kind == ActionKind::Orientation) {
        for (const auto& known : kOrientations)
            if (words.size() == 1 && words[0] == known.name) return Status::success();
        return fail("expected \"orientation landscape|flipped|portrait|upsidedown|unknown\"");
    }
    // Only "tilt" gets this far. Its table row allows one to three words, so two words are refused
    // by the next check.
    if (words.size() == 1 && words[0] == "none") return Status::success();
    if (words.size() != 3) return fail("expected \"tilt X Y Z\" or \"tilt none\"");
    for (const std::string& word : words)
        if (!accelerationWord(word)) return fail("\"" + word + "\" is not an acceleration (m/s^2, within 1000)");
    return Status::success();
}

Status performMotionAction(const ScriptAction& action, HeadlessPlatform& platform) {
    const auto& words = action.words;
    switch (action.kind) {
        case ActionKind::Accelerometer: platform.setAccelerometer(words[0] == "on"); break;
        case ActionKind::Orientation:
            for (const auto& known : kOrientations)
                if (words[0] == known.name) platform.setScreenOrientation(known.orientation);
            break;
        // Stands for "tilt". The stars read the numbers without testing them, which holds only
        // because checkMotionWords has tried the same accelerationWord on each word.
        default:
            // "none" leaves the platform without a reading, which is not the same as a reading of
            // 0 0 0.
            if (words[0] == "none")
                platform.setAcceleration(std::nullopt);
            else
                platform.setAcceleration(Vec3{*accelerationWord(words[0]), *accelerationWord(words[1]), *accelerationWord(words[2])});
            break;
    }
    return Status::success();
}

// An empty result tells the caller that the name has no motion value, while a missing tilt reading
// is the word "none".
std::optional<std::string> motionValue(const std::string& name, const Platform& platform) {
    if (name == "platform.accelerometer") return std::string(platform.hasAccelerometer() ? "on" : "off");
    if (name == "platform.tilt") {
        const std::optional<Vec3> a = platform.acceleration();
        if (!a) return std::string("none");
        return shown(a->x) + " " + shown(a->y) + " " + shown(a->z);
    }
    if (name == "platform.orientation") {
        for (const auto& known : kOrientations)
            if (known.orientation == platform.screenOrientation()) return std::string(known.name);
    }
    return std::nullopt;
}

}  // namespace outrigger
