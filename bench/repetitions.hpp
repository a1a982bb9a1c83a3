#pragma once
// What the benchmarks' summaries are made of: each benchmark runs as several
// repetitions, interleaved at random with the other benchmarks' so that the
// machine's noise hits every side alike, and a summary takes the median of a
// benchmark's repetitions (never the aggregate rows, which are statistics of
// them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace outrigger::bench {

// Adds the default repetitions and interleaving unless the command line sets them.
inline std::vector<char*> withRepetitions(int argc, char** argv, int repetitions) {
    static std::string repeat, interleave = "--benchmark_enable_random_interleaving=true";
    repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::vector<char*> args(argv, argv + argc);
    auto given = [&](const char* flag) {
        return std::any_of(args.begin(), args.end(),
                           [&](const char* arg) { return std::strstr(arg, flag) != nullptr; });
    };
    if (!given("--benchmark_repetitions")) args.push_back(repeat.data());
    if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
    args.push_back(nullptr);
    return args;
}

// Prints as the console does, and keeps each benchmark's per-iteration real
// time (ns) of every repetition, and the counters it set.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime() * multiplier(run.time_unit));
            for (const auto& [counter, value] : run.counters)
                times_[run.run_name.function_name + ":" + counter].push_back(value);
        }
    }
    // The median over the repetitions, in ns; 0 for a benchmark that did not run.
    double median(const std::string& name) const {
        auto found = times_.find(name);
        if (found == times_.end() || found->second.empty()) return 0.0;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    // The median over the repetitions of a counter the benchmark set.
    double counterMedian(const std::string& name, const std::string& counter) const {
        return median(name + ":" + counter);
    }
    std::size_t repetitions(const std::string& name) const {
        auto found = times_.find(name);
        return found == times_.end() ? 0 : found->second.size();
    }

private:
    static double multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            default: return 1.0;
        }
    }
    std::map<std::string, std::vector<double>> times_;
};

// One line of the summary table that scripts/bench gathers: "summary: <what> | <figures> | <goal>".
inline void summaryLine(const char* what, const std::string& figures, const char* goal) {
    std::printf("summary: %s | %s | %s\n", what, figures.c_str(), goal);
}

}  // namespace outrigger::bench
