#include "engine/audio/clip_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace outrigger::clip_synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

// A fixed-seed generator, so that every start makes the same noise.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Uniform in [-1, 1).
    double next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const std::uint64_t bits = state_ * 0x2545F4914F6CDD1Dull;
        return static_cast<double>(bits >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }

private:
    std::uint64_t state_;
};

// Second-order filter of the usual audio cookbook shapes.
class Biquad {
public:
    static Biquad lowPass(double hz, double q) { return make(hz, q, Shape::LowPass); }
    static Biquad bandPass(double hz, double q) { return make(hz, q, Shape::BandPass); }

    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    enum class Shape { LowPass, BandPass };
    static Biquad make(double hz, double q, Shape shape) {
        const double w = 2.0 * kPi * hz / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        Biquad f;
        if (shape == Shape::LowPass) {
            f.b0_ = (1.0 - std::cos(w)) / 2.0 / a0;
            f.b1_ = (1.0 - std::cos(w)) / a0;
            f.b2_ = f.b0_;
        } else {
            f.b0_ = alpha / a0;
            f.b1_ = 0.0;
            f.b2_ = -alpha / a0;
        }
        f.a1_ = -2.0 * std::cos(w) / a0;
        f.a2_ = (1.0 - alpha) / a0;
        return f;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A damped resonance: frequency, level, and the time its level takes to fall to 1/e.
struct Mode {
    double hz;
    double level;
    double decay;
};

// Samples being built. A circular track is a loop: what rings past its end
// comes back in at its start, so the loop point is seamless.
class Track {
public:
    Track(double seconds, bool circular)
        : samples_(static_cast<std::size_t>(std::lround(seconds * kRate))), circular_(circular) {}

    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }
    std::vector<double>& samples() { return samples_; }

    void add(std::size_t index, double value) {
        if (index < samples_.size())
            samples_[index] += value;
        else if (circular_)
            samples_[index % samples_.size()] += value;
    }

    // A struck resonance starting at time at.
    void ring(double at, const Mode& mode, double scale = 1.0) {
        const auto start = static_cast<std::size_t>(std::max(0.0, at) * kRate);
        const auto length = static_cast<std::size_t>(mode.decay * 7.0 * kRate);
        const double step = 2.0 * kPi * mode.hz / kRate;
        const double fall = std::exp(-1.0 / (mode.decay * kRate));
        double level = mode.level * scale;
        for (std::size_t i = 0; i < length; ++i, level *= fall)
            add(start + i, level * std::sin(step * static_cast<double>(i)));
    }
    void ring(double at, const std::vector<Mode>& modes, double scale = 1.0) {
        for (const Mode& mode : modes) ring(at, mode, scale);
    }

    // A short burst of filtered noise, fading with the given decay.
    void burst(double at, double level, double decay, Biquad filter, Noise& noise) {
        const auto start = static_cast<std::size_t>(std::max(0.0, at) * kRate);
        const auto length = static_cast<std::size_t>(decay * 7.0 * kRate);
        const double fall = std::exp(-1.0 / (decay * kRate));
        double envelope = level;
        for (std::size_t i = 0; i < length; ++i, envelope *= fall) add(start + i, envelope * filter(noise.next()));
    }

    // A steady tone whose frequency and level follow functions of time, from phase 0.
    void tone(const std::function<double(double)>& hz, const std::function<double(double)>& level) {
        double phase = 0.0;
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            samples_[i] += level(t) * std::sin(phase);
            phase = std::fmod(phase + 2.0 * kPi * hz(t) / kRate, 2.0 * kPi);
        }
    }

    // Filtered noise under a level that follows time. On a circular track the
    // noise repeats with the loop and the filter is run in until its output
    // repeats too, so that the hiss has no seam.
    void hiss(Biquad filter, Noise& noise, const std::function<double(double)>& level) {
        std::vector<double> white(samples_.size());
        for (double& value : white) value = noise.next();
        const int passes = circular_ ? 3 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t i = 0; i < samples_.size(); ++i) {
                const double filtered = filter(white[i]);
                if (pass == passes - 1) samples_[i] += level(static_cast<double>(i) / kRate) * filtered;
            }
        }
    }

    // The whole track through the filter once more; round a circular one until it repeats.
    void filter(Biquad filter) {
        const std::vector<double> input = samples_;
        const int passes = circular_ ? 3 : 1;
        for (int pass = 0; pass < passes; ++pass)
            for (std::size_t i = 0; i < samples_.size(); ++i) {
                const double filtered = filter(input[i]);
                if (pass == passes - 1) samples_[i] = filtered;
            }
    }

    void fadeIn(double seconds) {
        const auto length = std::min(samples_.size(), static_cast<std::size_t>(seconds * kRate));
        for (std::size_t i = 0; i < length; ++i)
            samples_[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(length));
    }
    void fadeOut(double seconds) {
        const auto length = std::min(samples_.size(), static_cast<std::size_t>(seconds * kRate));
        for (std::size_t i = 0; i < length; ++i)
            samples_[samples_.size() - 1 - i] *=
                0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(length));
    }

    // Scaled so that the loudest sample reaches peak (of full scale), rounded to 16 bits.
    ClipSamples finish(double peak) const {
        double loudest = 0.0;
        for (double value : samples_) loudest = std::max(loudest, std::abs(value));
        const double gain = loudest > 0.0 ? peak / loudest : 0.0;
        ClipSamples clip;
        clip.sampleRate = kSampleRate;
        clip.samples.reserve(samples_.size());
        for (double value : samples_)
            clip.samples.push_back(
                static_cast<std::int16_t>(std::lround(std::clamp(value * gain, -1.0, 1.0) * 32767.0)));
        return clip;
    }

private:
    std::vector<double> samples_;
    bool circular_;
};

// One cylinder firing: a chug in the block and a little knock from the injector.
const std::vector<Mode>& firingModes() {
    static const std::vector<Mode> modes{
        {84.0, 1.0, 0.018}, {155.0, 0.7, 0.012}, {290.0, 0.5, 0.008}, {610.0, 0.3, 0.005}, {1250.0, 0.12, 0.003}};
    return modes;
}

void fire(Track& track, double at, double strength, Noise& noise) {
    track.ring(at, firingModes(), strength);
    track.burst(at, 0.25 * strength, 0.0015, Biquad::bandPass(2400.0, 1.5), noise);
}

// Six cylinders never fire quite alike; the pattern repeats every engine cycle.
constexpr std::array<double, 6> kCylinderStrength{1.0, 0.86, 0.95, 0.9, 1.05, 0.82};
constexpr std::array<double, 6> kCylinderLate{0.0, 0.0002, -0.0001, 0.00025, -0.0002, 0.0001};

ClipSamples engineLoop() {
    // One second holds 42 firings: seven whole cycles of six cylinders.
    Track track(1.0, true);
    Noise noise(1);
    const int firings = static_cast<int>(kEngineFiringHz);
    for (int k = 0; k < firings; ++k) {
        const auto cylinder = static_cast<std::size_t>(k % 6);
        fire(track, (k + 0.5) / kEngineFiringHz + kCylinderLate[cylinder], kCylinderStrength[cylinder], noise);
    }
    // The steady drone of the firing rate and its first overtones, and half of it from the uneven banks.
    const std::array<double, 5> drone{0.25, 0.15, 0.08, 0.05, 0.03};
    for (std::size_t n = 0; n < drone.size(); ++n) {
        const double hz = kEngineFiringHz * static_cast<double>(n + 1);
        track.tone([hz](double) { return hz; }, [level = drone[n]](double) { return level; });
    }
    track.tone([](double) { return kEngineFiringHz / 2.0; }, [](double) { return 0.06; });
    // Exhaust breath, pulsing with the firings.
    track.hiss(Biquad::lowPass(400.0, 0.7), noise, [](double t) {
        return 0.25 * (0.6 + 0.4 * std::cos(2.0 * kPi * kEngineFiringHz * (t - 0.5 / kEngineFiringHz)));
    });
    return track.finish(0.6);
}

// Adds the partials of one horn note: a bright reed tone with the trumpet's resonance near 2 kHz.
void hornNote(Track& track, double hz, const std::function<double(double)>& envelope) {
    for (int n = 1; n * hz < 10000.0; ++n) {
        const double partialHz = n * hz;
        const double bell = 1.0 + 2.0 * std::exp(-std::pow((partialHz - 2000.0) / 700.0, 2.0));
        const double level = bell / std::pow(n, 1.5);
        // The note settles from a little flat as the diaphragm gets going.
        track.tone([partialHz](double t) { return partialHz * (1.0 - 0.03 * std::exp(-t / 0.02)); },
                   [level, &envelope](double t) { return level * envelope(t); });
        track.tone([partialHz](double) { return partialHz + 0.8; },
                   [level, &envelope](double t) { return 0.3 * level * envelope(t); });
    }
}

ClipSamples horn() {
    Track track(0.75, false);
    const double length = track.seconds();
    const std::function<double(double)> envelope = [length](double t) {
        const double attack = std::min(1.0, t / 0.015);
        const double release = std::clamp((length - t) / 0.08, 0.0, 1.0);
        return (0.5 - 0.5 * std::cos(kPi * attack)) * (0.5 - 0.5 * std::cos(kPi * release));
    };
    hornNote(track, kHornLowHz, envelope);
    hornNote(track, kHornHighHz, envelope);
    Noise noise(2);
    track.hiss(Biquad::bandPass(3000.0, 0.8), noise, [&envelope](double t) { return 0.02 * envelope(t); });
    return track.finish(0.8);
}

ClipSamples starter() {
    Track track(1.0, false);
    Noise noise(3);
    constexpr double kCatch = 0.45;  // the engine fires from here on and the motor lets go
    // The motor spins up, slowed by each of the eight compressions a second.
    const auto compression = [](double t) { return std::pow(std::max(0.0, std::sin(2.0 * kPi * 8.0 * t)), 2.0); };
    const auto motorHz = [&](double t) {
        const double spin = 180.0 * (1.0 - std::exp(-t / 0.04)) * (1.0 - 0.15 * compression(t));
        return t < kCatch ? spin : spin * std::exp(-(t - kCatch) / 0.08);
    };
    const auto motorLevel = [&](double t) {
        const double fall = t < kCatch ? 1.0 : std::exp(-(t - kCatch) / 0.06);
        return 0.5 * (1.0 - 0.3 * compression(t)) * fall;
    };
    for (int n = 1; n <= 10; ++n)
        track.tone([&, n](double t) { return n * motorHz(t); }, [&, n](double t) { return motorLevel(t) / n; });
    track.tone([&](double t) { return 9.0 * motorHz(t); }, [&](double t) { return 0.2 * motorLevel(t); });
    track.hiss(Biquad::bandPass(3000.0, 0.7), noise, [&](double t) { return 0.15 * motorLevel(t); });
    for (double at = 0.07; at < kCatch; at += 1.0 / 8.0)
        track.ring(at, std::vector<Mode>{{70.0, 0.5, 0.03}, {140.0, 0.3, 0.02}});
    // The engine catches and runs up past its idle.
    double at = kCatch;
    for (int k = 0; at < 0.8; ++k) {
        const double progress = (at - kCatch) / 0.35;
        fire(track, at, kCylinderStrength[static_cast<std::size_t>(k % 6)] * (0.4 + 0.8 * progress), noise);
        at += 1.0 / (18.0 + 30.0 * progress);
    }
    track.fadeIn(0.003);
    track.fadeOut(0.25);
    return track.finish(0.7);
}

ClipSamples engineStop() {
    Track track(1.3, false);
    Noise noise(4);
    // Firings come slower and weaker as the engine runs down.
    constexpr double kRunDown = 0.4;
    const auto rate = [](double t) { return kEngineFiringHz * std::exp(-t / kRunDown); };
    double at = 0.0, last = 0.0;
    for (int k = 0; rate(at) >= 6.0; ++k) {
        fire(track, at, kCylinderStrength[static_cast<std::size_t>(k % 6)] * std::exp(-at / 0.6), noise);
        last = at;
        at += 1.0 / rate(at);
    }
    // The drone and the exhaust of the running engine die away with it.
    const std::array<double, 3> drone{0.25, 0.15, 0.08};
    for (std::size_t n = 0; n < drone.size(); ++n) {
        const double harmonic = static_cast<double>(n + 1);
        track.tone([=](double t) { return harmonic * rate(t); },
                   [level = drone[n], last](double t) { return level * std::max(0.0, 1.0 - t / last); });
    }
    track.hiss(Biquad::lowPass(400.0, 0.7), noise, [](double t) { return 0.25 * std::exp(-t / 0.25); });
    // The last turn rocks the engine on its mounts.
    const double rock = last + 0.08;
    track.ring(rock, std::vector<Mode>{{48.0, 0.9, 0.15}, {105.0, 0.5, 0.09}, {230.0, 0.2, 0.04}});
    track.burst(rock, 0.3, 0.03, Biquad::lowPass(800.0, 0.7), noise);
    track.fadeIn(0.002);
    track.fadeOut(0.15);
    return track.finish(0.6);
}

ClipSamples suspensionLoop() {
    // Two seconds: every partial and the ripple run whole cycles in it.
    Track track(2.0, true);
    Noise noise(5);
    const auto ripple = [](double t) { return 1.0 + 0.12 * std::sin(2.0 * kPi * 4.0 * t); };
    for (int n = 1; n <= 12; ++n) {
        const double level = 0.5 / std::pow(n, 1.2) * (n % 2 == 1 ? 1.0 : 0.6);
        track.tone([n](double) { return 180.0 * n; }, [=](double t) { return level * ripple(t); });
    }
    // The pump motor's whine, wavering a little.
    for (double hz : {1320.0, 2640.0}) {
        const double level = hz < 2000.0 ? 0.12 : 0.04;
        track.tone([hz](double t) { return hz * (1.0 + 0.002 * std::sin(2.0 * kPi * 0.5 * t)); },
                   [level](double) { return level; });
    }
    track.hiss(Biquad::bandPass(2500.0, 1.2), noise, [&](double t) { return 0.15 * ripple(t); });
    return track.finish(0.5);
}

ClipSamples suspensionStop() {
    Track track(0.7, false);
    Noise noise(6);
    const std::vector<Mode> clunk{{85.0, 1.0, 0.07}, {190.0, 0.6, 0.05}, {430.0, 0.35, 0.03}, {900.0, 0.15, 0.015}};
    track.ring(0.003, clunk);
    track.ring(0.11, clunk, 0.35);  // the body settling on the springs
    // The valve lets the pressure go.
    track.hiss(Biquad::bandPass(3000.0, 1.0), noise,
               [](double t) { return 0.9 * std::min(1.0, t / 0.008) * std::exp(-t / 0.16); });
    track.fadeIn(0.001);
    track.fadeOut(0.1);
    return track.finish(0.6);
}

ClipSamples indicatorLoop() {
    // One blink: the relay ticks as the lamps light and tocks as they go out 0.35 s later.
    Track track(0.7, true);
    Noise noise(7);
    track.ring(0.004, std::vector<Mode>{{2450.0, 1.0, 0.0025}, {3900.0, 0.6, 0.0018}, {950.0, 0.5, 0.012}});
    track.burst(0.004, 0.3, 0.0008, Biquad::bandPass(5000.0, 1.0), noise);
    track.ring(0.354, std::vector<Mode>{{1750.0, 0.8, 0.003}, {2950.0, 0.45, 0.002}, {700.0, 0.45, 0.014}});
    track.burst(0.354, 0.2, 0.0008, Biquad::bandPass(4000.0, 1.0), noise);
    return track.finish(0.45);
}

ClipSamples coupling() {
    Track track(0.6, false);
    Noise noise(8);
    const std::vector<Mode> steel{{140.0, 0.9, 0.14},    {355.0, 0.7, 0.09},   {690.0, 0.5, 0.06},
                                  {1180.0, 0.35, 0.035}, {1830.0, 0.25, 0.02}, {2740.0, 0.15, 0.012}};
    track.ring(0.002, steel);
    track.burst(0.002, 0.6, 0.004, Biquad::lowPass(3000.0, 0.7), noise);
    // The latch drops in just after the jaws close.
    std::vector<Mode> latch = steel;
    for (Mode& mode : latch) mode.hz *= 1.3;
    track.ring(0.07, latch, 0.45);
    track.burst(0.07, 0.25, 0.003, Biquad::lowPass(4000.0, 0.7), noise);
    track.fadeIn(0.001);
    track.fadeOut(0.12);
    return track.finish(0.8);
}

ClipSamples tyreLoop() {
    // Two seconds of rumble from the tread on the road: low, so that it sits under the engine.
    Track track(2.0, true);
    Noise noise(9);
    track.hiss(Biquad::lowPass(260.0, 0.8), noise, [](double) { return 1.0; });
    track.hiss(Biquad::bandPass(120.0, 2.0), noise,
               [](double t) { return 0.8 * (1.0 + 0.2 * std::sin(2.0 * kPi * t)); });
    // Once more through a low pass, so that its hiss does not reach into the highs.
    track.filter(Biquad::lowPass(320.0, 0.7));
    return track.finish(0.5);
}

ClipSamples skidLoop() {
    // A tyre squeal: a wavering tone with its overtone over scrubbing noise; the waver runs whole cycles.
    Track track(1.0, true);
    Noise noise(10);
    for (const auto& partial : {std::pair{kSkidHz, 0.5}, std::pair{2.0 * kSkidHz, 0.15}}) {
        const double hz = partial.first, level = partial.second;
        track.tone([hz](double t) { return hz * (1.0 + 0.004 * std::sin(2.0 * kPi * 6.0 * t)); },
                   [level](double) { return level; });
    }
    track.hiss(Biquad::bandPass(1500.0, 1.5), noise, [](double) { return 0.6; });
    return track.finish(0.5);
}

ClipSamples beeperLoop() {
    // One beep a second: on for half of it, with soft edges so that it does not click.
    Track track(1.0, true);
    const auto gate = [](double t) {
        if (t >= kBeepSeconds) return 0.0;
        const double edge = std::min({1.0, t / 0.005, (kBeepSeconds - t) / 0.005});
        return 0.5 - 0.5 * std::cos(kPi * edge);
    };
    track.tone([](double) { return kBeeperHz; }, gate);
    track.tone([](double) { return 3.0 * kBeeperHz; }, [&gate](double t) { return 0.2 * gate(t); });
    return track.finish(0.6);
}

ClipSamples motorLoop() {
    // A hydraulic pump motor's whine: a steady tone with its overtones and a little hiss.
    Track track(1.0, true);
    Noise noise(11);
    const std::array<double, 4> partials{0.5, 0.3, 0.15, 0.08};
    for (std::size_t n = 0; n < partials.size(); ++n) {
        const double hz = kMotorHz * static_cast<double>(n + 1);
        track.tone([hz](double) { return hz; },
                   [level = partials[n]](double t) { return level * (1.0 + 0.1 * std::sin(2.0 * kPi * 5.0 * t)); });
    }
    track.hiss(Biquad::bandPass(1800.0, 1.0), noise, [](double) { return 0.08; });
    return track.finish(0.5);
}

ClipSamples thump() {
    // A load set down: a dull knock of low resonances and a short thud of noise.
    Track track(0.6, false);
    Noise noise(12);
    track.ring(0.002, std::vector<Mode>{{kThumpHz, 1.0, 0.09}, {2.1 * kThumpHz, 0.5, 0.05}, {260.0, 0.25, 0.025}});
    track.burst(0.002, 0.5, 0.012, Biquad::lowPass(600.0, 0.7), noise);
    track.fadeIn(0.001);
    track.fadeOut(0.12);
    return track.finish(0.8);
}

struct Recipe {
    const char* name;
    bool loop;
    ClipSamples (*make)();
};

constexpr std::array<Recipe, 13> kRecipes{{
    {"engine", true, engineLoop},
    {"horn", false, horn},
    {"starter", false, starter},
    {"engine_stop", false, engineStop},
    {"suspension", true, suspensionLoop},
    {"suspension_stop", false, suspensionStop},
    {"indicator", true, indicatorLoop},
    {"coupling", false, coupling},
    {"tyre", true, tyreLoop},
    {"skid", true, skidLoop},
    {"beeper", true, beeperLoop},
    {"motor", true, motorLoop},
    {"thump", false, thump},
}};

const Recipe* recipe(std::string_view name) {
    for (const Recipe& entry : kRecipes)
        if (name == entry.name) return &entry;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list;
        for (const Recipe& entry : kRecipes) list.emplace_back(entry.name);
        return list;
    }();
    return all;
}

bool isLoop(std::string_view name) {
    const Recipe* found = recipe(name);
    return found && found->loop;
}

std::optional<ClipSamples> make(std::string_view name) {
    const Recipe* found = recipe(name);
    if (!found) return std::nullopt;
    return found->make();
}

}  // namespace outrigger::clip_synth
