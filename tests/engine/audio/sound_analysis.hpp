#pragma once
// Measures of recorded sound for the audio tests: level, the strength of one
// frequency, the fundamental of a periodic sound, and where a known sound
// (a clip, or a piece of one) lies in a recording.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace outrigger::testing {

inline std::vector<double> toUnit(std::span<const std::int16_t> samples) {
    std::vector<double> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) out[i] = samples[i] / 32768.0;
    return out;
}

// One channel of interleaved samples.
template <class T>
std::vector<double> channel(std::span<const T> interleaved, int channels, int which, double scale = 1.0) {
    std::vector<double> out;
    for (std::size_t i = static_cast<std::size_t>(which); i < interleaved.size();
         i += static_cast<std::size_t>(channels))
        out.push_back(static_cast<double>(interleaved[i]) * scale);
    return out;
}

// Samples from start seconds, lasting seconds, clipped to what is there.
inline std::vector<double> window(const std::vector<double>& samples, int rate, double start, double seconds) {
    const auto from = static_cast<std::size_t>(std::clamp(start * rate, 0.0, static_cast<double>(samples.size())));
    const auto to =
        static_cast<std::size_t>(std::clamp((start + seconds) * rate, 0.0, static_cast<double>(samples.size())));
    return {samples.begin() + static_cast<std::ptrdiff_t>(from), samples.begin() + static_cast<std::ptrdiff_t>(to)};
}

inline double rms(const std::vector<double>& samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (double s : samples) sum += s * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Amplitude of the sine at hz in the samples (Goertzel, Hann-windowed), in sample units.
inline double toneAmplitude(const std::vector<double>& samples, int rate, double hz) {
    const double pi = 3.14159265358979323846;
    const double coefficient = 2.0 * std::cos(2.0 * pi * hz / rate);
    double previous = 0.0, beforePrevious = 0.0, windowSum = 0.0;
    const auto n = static_cast<double>(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / n);
        windowSum += hann;
        const double next = samples[i] * hann + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = next;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return windowSum > 0.0 ? 2.0 * std::sqrt(std::max(0.0, power)) / windowSum : 0.0;
}

// The fundamental of a periodic sound between lowHz and highHz, from its
// autocorrelation: the shortest lag that repeats the sound almost as well as
// the best one, so that a period of two or three cycles is not taken for one.
inline double fundamentalHz(const std::vector<double>& samples, int rate, double lowHz, double highHz) {
    const auto shortest = static_cast<std::size_t>(rate / highHz);
    const auto longest = static_cast<std::size_t>(rate / lowHz);
    if (samples.size() <= 2 * longest) return 0.0;
    std::vector<double> score(longest + 2, 0.0);
    const std::size_t span = samples.size() - longest - 1;
    for (std::size_t lag = shortest; lag <= longest + 1; ++lag) {
        double cross = 0.0, energyA = 0.0, energyB = 0.0;
        for (std::size_t i = 0; i < span; ++i) {
            cross += samples[i] * samples[i + lag];
            energyA += samples[i] * samples[i];
            energyB += samples[i + lag] * samples[i + lag];
        }
        score[lag] = energyA > 0.0 && energyB > 0.0 ? cross / std::sqrt(energyA * energyB) : 0.0;
    }
    double best = 0.0;
    for (std::size_t lag = shortest + 1; lag <= longest; ++lag) best = std::max(best, score[lag]);
    for (std::size_t lag = shortest + 1; lag <= longest; ++lag) {
        if (score[lag] < 0.9 * best || score[lag] < score[lag - 1] || score[lag] < score[lag + 1]) continue;
        // Between samples: the top of the parabola through the peak and its neighbours.
        const double a = score[lag - 1], b = score[lag], c = score[lag + 1];
        const double curve = a - 2.0 * b + c;
        const double offset = curve != 0.0 ? 0.5 * (a - c) / curve : 0.0;
        return rate / (static_cast<double>(lag) + offset);
    }
    return 0.0;
}

// The second difference of the samples: it keeps the highs and all but drops
// a low rumble (at 100 Hz it passes 1/4900 of what it passes at 2.5 kHz).
inline std::vector<double> secondDifference(const std::vector<double>& samples) {
    std::vector<double> out(samples.size(), 0.0);
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) out[i] = samples[i + 1] - 2.0 * samples[i] + samples[i - 1];
    return out;
}

struct PatternMatch {
    std::size_t at = 0;
    double likeness = 0.0;
};

// Where the pattern starts most alike in the samples, from index from to index
// to, and how alike: 1 where they are the pattern scaled, whatever the level,
// near 0 where it is not there. The samples' energy under the pattern runs
// along with it, counted afresh every pattern length so that no rounding piles
// up.
inline PatternMatch bestMatch(const std::vector<double>& samples, const std::vector<double>& pattern, std::size_t from,
                              std::size_t to) {
    PatternMatch best;
    const std::size_t n = pattern.size();
    if (n == 0 || from + n > samples.size()) return best;
    to = std::min(to, samples.size() - n);
    const double* s = samples.data();
    const double* p = pattern.data();
    double patternEnergy = 0.0;
    for (std::size_t i = 0; i < n; ++i) patternEnergy += p[i] * p[i];
    double energy = 0.0;
    for (std::size_t at = from; at <= to; ++at) {
        if ((at - from) % n == 0) {
            energy = 0.0;
            for (std::size_t i = 0; i < n; ++i) energy += s[at + i] * s[at + i];
        } else {
            energy += s[at + n - 1] * s[at + n - 1] - s[at - 1] * s[at - 1];
        }
        double cross = 0.0;
        for (std::size_t i = 0; i < n; ++i) cross += s[at + i] * p[i];
        const double score = energy > 1e-20 && patternEnergy > 0.0 ? cross / std::sqrt(energy * patternEnergy) : 0.0;
        if (score > best.likeness) best = {at, score};
    }
    return best;
}

// The scale that fits the pattern best (least squares) onto the samples from index at.
inline double fittedScale(const std::vector<double>& samples, std::size_t at, const std::vector<double>& pattern) {
    double cross = 0.0, energy = 0.0;
    for (std::size_t i = 0; i < pattern.size() && at + i < samples.size(); ++i) {
        cross += samples[at + i] * pattern[i];
        energy += pattern[i] * pattern[i];
    }
    return energy > 0.0 ? cross / energy : 0.0;
}

}  // namespace outrigger::testing
