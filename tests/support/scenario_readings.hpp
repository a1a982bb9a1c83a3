#pragma once
// What a headless run printed, taken apart: the values of its print lines by
// frame and target, and its log lines in order.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/run_game.hpp"

namespace outrigger::testing {

struct PrintedVec {
    float x = NAN, y = NAN, z = NAN;
};

struct ScenarioReadings {
    // "frame target" -> the printed text after " = ".
    std::map<std::string, std::string> values;
    std::vector<OutputLine> logs;  // every line that is not a print, in order

    const std::string& at(long frame, const std::string& target) const {
        static const std::string none;
        auto found = values.find(std::to_string(frame) + " " + target);
        return found == values.end() ? none : found->second;
    }
    // NaN when nothing was printed there.
    float number(long frame, const std::string& target) const {
        const std::string& text = at(frame, target);
        return text.empty() ? NAN : std::stof(text);
    }
    // "(x, y, z)" as its three numbers.
    PrintedVec vec(long frame, const std::string& target) const {
        PrintedVec v;
        std::sscanf(at(frame, target).c_str(), "(%f, %f, %f)", &v.x, &v.y, &v.z);
        return v;
    }
};

inline ScenarioReadings readingsOf(const std::string& out) {
    ScenarioReadings readings;
    for (const auto& line : outputLines(out)) {
        if (line.text.rfind("print ", 0) != 0) {
            readings.logs.push_back(line);
            continue;
        }
        const std::size_t equals = line.text.find(" = ");
        readings.values[std::to_string(line.frame) + " " + line.text.substr(6, equals - 6)] =
            line.text.substr(equals + 3);
    }
    return readings;
}

}  // namespace outrigger::testing
