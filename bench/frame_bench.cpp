// The cost of the frame loop's hook calls against a bare loop of virtual calls
// over the same objects: one frame of a scene of 1,000 objects with one
// trivially updating component each.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/game_host.hpp"

namespace {

using namespace outrigger;

constexpr int kObjects = 1000;

// Its hooks are public so that the plain loop can call them on the same objects.
class Counter : public Component {
public:
    std::int32_t count = 0;

    void update() override { ++count; }
    void lateUpdate() override { ++count; }
    void fixedUpdate() override { ++count; }
};

HostOptions counterOnly() {
    HostOptions options;
    options.gameClasses = false;
    options.extraClasses = [](ClassRegistry& classes) { classes.add<Counter>("Counter"); };
    return options;
}

struct BenchWorld {
    GameHost host{counterOnly()};
    World* world = &host.world();

    BenchWorld() {
        for (int i = 0; i < kObjects; ++i) world->createObject("object").addComponent<Counter>();
        world->runFrame(0.0f);  // runs the started hooks
    }
};

// Frames of exactly one fixed step: three hook calls per component per frame.
constexpr float kFrame = 0.02f;
constexpr int kHooksPerFrame = 3;

void BM_FrameHooks(benchmark::State& state) {
    BenchWorld bench;
    for (auto _ : state) bench.world->runFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * kObjects * kHooksPerFrame);
    state.counters["ns_per_hook"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects * kHooksPerFrame,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameHooks);

// The same three virtual calls on the same components, with nothing of the engine around them.
void BM_PlainVirtualCalls(benchmark::State& state) {
    BenchWorld bench;
    std::vector<Counter*> objects;
    for (SceneObject* object : bench.world->objectsInOrder()) objects.push_back(object->getComponent<Counter>());
    for (auto _ : state) {
        for (Counter* object : objects) object->fixedUpdate();
        for (Counter* object : objects) object->update();
        for (Counter* object : objects) object->lateUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects * kHooksPerFrame);
    state.counters["ns_per_hook"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects * kHooksPerFrame,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualCalls);

}  // namespace

// Runs both, then prints the ratio of the frame loop's cost per hook to the plain loop's.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    struct Capture : benchmark::ConsoleReporter {
        double frame = 0, plain = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const auto& run : runs) {
                const double perHook = run.GetAdjustedRealTime() / (kObjects * kHooksPerFrame);
                if (run.benchmark_name().find("FrameHooks") != std::string::npos) frame = perHook;
                if (run.benchmark_name().find("PlainVirtualCalls") != std::string::npos) plain = perHook;
            }
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.frame > 0 && reporter.plain > 0)
        std::printf("frame hooks: %.2f ns per hook call, plain virtual calls: %.2f ns, ratio %.2f (goal: at most 3)\n",
                    reporter.frame, reporter.plain, reporter.frame / reporter.plain);
    benchmark::Shutdown();
    return 0;
}
