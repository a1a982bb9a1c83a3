// The cost of the frame loop's hook calls against real indirect calls: one
// frame of a scene of 1,000 objects with one trivially updating component
// each (of three classes in turn), against a loop that makes the same three calls a frame on 1,000
// objects of three dynamic types made in another translation unit (so the
// compiler cannot tell their types and turn the calls into plain adds).
//
// The summary is the ratio of the medians of interleaved repetitions
// (bench/repetitions.hpp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "hook_peers.hpp"
#include "repetitions.hpp"

namespace {

using namespace outrigger;

constexpr int kObjects = 1000;

// Three component classes, taken in turn as the peers' three types are (bench/hook_peers.cpp), so
// that both sides meet the same mix of call targets.
class Counts : public Component {
protected:
    void update() override { ++count_; }
    void lateUpdate() override { ++count_; }
    void fixedUpdate() override { ++count_; }
    std::int32_t count_ = 0;
};
class CountsTwice : public Counts {
protected:
    void update() override { count_ += 2; }
    void lateUpdate() override { count_ += 2; }
    void fixedUpdate() override { count_ += 2; }
};
class CountsDown : public Counts {
protected:
    void update() override { --count_; }
    void lateUpdate() override { --count_; }
    void fixedUpdate() override { --count_; }
};

HostOptions countersOnly() {
    HostOptions options;
    options.gameClasses = false;
    options.extraClasses = [](ClassRegistry& classes) {
        classes.add<Counts>("Counts");
        classes.add<CountsTwice>("CountsTwice");
        classes.add<CountsDown>("CountsDown");
    };
    return options;
}

struct BenchWorld {
    GameHost host{countersOnly()};
    World* world = &host.world();

    BenchWorld() {
        for (int i = 0; i < kObjects; ++i) {
            SceneObject& object = world->createObject("object");
            switch (i % 3) {
                case 0: object.addComponent<Counts>(); break;
                case 1: object.addComponent<CountsTwice>(); break;
                default: object.addComponent<CountsDown>(); break;
            }
        }
        world->runFrame(0.0f);  // runs the started hooks
    }
};

// Frames of exactly one fixed step: three hook calls per component per frame.
constexpr float kFrame = 0.02f;
constexpr int kHooksPerFrame = 3;

void countHooks(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kObjects * kHooksPerFrame);
    state.counters["ns_per_hook"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects * kHooksPerFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameHooks(benchmark::State& state) {
    BenchWorld bench;
    for (auto _ : state) bench.world->runFrame(kFrame);
    countHooks(state);
}
BENCHMARK(BM_FrameHooks);

// The same three calls a frame, each a virtual call through a pointer whose type the loop cannot know.
void BM_IndirectCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<bench::HookPeer>> peers = bench::makeHookPeers(kObjects);
    std::vector<bench::HookPeer*> objects;
    for (auto& peer : peers) objects.push_back(peer.get());
    benchmark::DoNotOptimize(objects.data());
    for (auto _ : state) {
        for (bench::HookPeer* object : objects) object->fixedUpdate();
        for (bench::HookPeer* object : objects) object->update();
        for (bench::HookPeer* object : objects) object->lateUpdate();
        benchmark::ClobberMemory();
    }
    countHooks(state);
}
BENCHMARK(BM_IndirectCalls);

}  // namespace

// Runs both, then prints the ratio of the frame loop's cost per hook to the indirect calls'.
int main(int argc, char** argv) {
    std::vector<char*> args = bench::withRepetitions(argc, argv, 9);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double frame = reporter.median("BM_FrameHooks") / (kObjects * kHooksPerFrame);
    const double indirect = reporter.median("BM_IndirectCalls") / (kObjects * kHooksPerFrame);
    if (frame > 0 && indirect > 0) {
        std::printf(
            "medians of %zu interleaved repetitions: frame hooks %.2f ns per hook call, indirect calls "
            "%.2f ns, ratio %.2f (goal: at most 2)\n",
            reporter.repetitions("BM_FrameHooks"), frame, indirect, frame / indirect);
        char figures[128];
        std::snprintf(figures, sizeof figures, "%.2f ns / %.2f ns = %.2f", frame, indirect, frame / indirect);
        bench::summaryLine("frame hook / indirect call", figures, "at most 2");
    }
    benchmark::Shutdown();
    return 0;
}
