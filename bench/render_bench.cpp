// Frames of the play scene drawn offscreen at 1280x720 with both vehicles
// driving and the on-screen controls over them, at each graphics quality,
// against two peers drawn in the same run: a floor that draws the same
// triangles (the same culled, merged meshes and the interface) each mesh in a
// flat colour with no shadow pass and no sky, and a frame that only clears the
// screen and presents it. The peers take turns, a few frames each, and each
// figure is the median of the repetitions, so that a busy machine slows all
// of them alike. Every frame ends in glFinish so that the software
// rasteriser's work is inside the time. scripts/bench runs it as the goals
// are judged: llvmpipe with LP_NUM_THREADS=2, on two cores.
//
// On llvmpipe, 2 threads, two cores, on a quiet machine (load about 2), five runs
// of each level, ms a frame (medians of 9 turns):
//   before the quality levels (one level, shadows 2048, per-pixel light, 532 draws):
//           10 to 14 fps (6 to 8 on a machine loaded 30 to 40)
//   before the merged draws: low 21.4 to 21.9 ms (46 fps), medium 46.6 to 53.4 ms (19 to 21 fps)
//   now:  low 13.3 to 14.3 ms (70 to 75 fps), floor 9 to 14, clear 0.7 to 0.9
//         medium 30.1 to 32.4 ms (31 to 33 fps), floor 12 to 15
//         high 201 ms (5 fps, 4x multisampling), floor 39
// A busy machine slows every figure alike (by half at a load of 12 to 25 on 15 cores).
// src/engine/render/README.md ("Cost") says where a frame goes and what each change took off.
// OUTRIGGER_BENCH_LEVEL=low (medium, high) times one level alone, for a profile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using namespace outrigger;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;
constexpr GraphicsQuality kLevels[] = {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High};

struct Setup {
    GlWindow window;
    std::unique_ptr<GlRenderer> renderer;
    HeadlessGame game;
    std::unique_ptr<UiSystem> ui;
    int width = 0, height = 0;

    Status open() {
        if (Status opened = window.create("render bench", kWidth, kHeight, false, true); !opened) return opened;
        auto created = GlRenderer::create(window.gl());
        if (!created) return created.failure();
        renderer = std::move(created).value();
        if (Status loaded = game.load("MyGame"); !loaded) return loaded.failure();
        for (const char* name : {"Truck", "Crane"})
            for (const auto& component : game.world().findPath(name)->components()) component->setEnabled(true);
        game.world().inputSystem().setAxis("Vertical", 0.6f);
        game.world().inputSystem().setAxis("Horizontal", 0.4f);
        for (int i = 0; i < 120; ++i) game.world().runFrame(kFrame);  // settled and moving
        window.drawableSize(width, height);
        ui = std::make_unique<UiSystem>(game.world(), builtAssetsFolder() / "fonts" / "DejaVuSans.ttf");
        ui->setScreen(width, height, 0.0f);
        // The first frames compile shaders and fill caches: not what a player sees afterwards.
        for (GraphicsQuality level : kLevels) {
            renderer->setQuality(level);
            for (int i = 0; i < 10; ++i) {
                render();
                finish();
            }
        }
        return Status::success();
    }
    void render() { renderer->render(game.world(), ui->buildDrawList(), width, height, {}); }
    void finish() {
        window.gl().Finish();
        window.swap();
    }
};

Setup* setup = nullptr;

GraphicsQuality levelOf(const benchmark::State& state) { return static_cast<GraphicsQuality>(state.range(0)); }

// A whole frame of the game: its update, then drawing it.
void BM_PlaySceneFrame(benchmark::State& state) {
    setup->renderer->setQuality(levelOf(state));
    for (auto _ : state) {
        setup->ui->beginFrame();
        setup->game.world().runFrame(kFrame);
        setup->render();
        setup->finish();
    }
    state.SetLabel(graphicsQualityName(levelOf(state)));
}
BENCHMARK(BM_PlaySceneFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Drawing only: the interface's layout and the scene walk into a plan, then the plan's draw calls.
void BM_PlaySceneRender(benchmark::State& state) {
    setup->renderer->setQuality(levelOf(state));
    for (auto _ : state) {
        setup->render();
        setup->finish();
    }
    state.SetLabel(graphicsQualityName(levelOf(state)));
}
BENCHMARK(BM_PlaySceneRender)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The peers in turns: per level, the frame, the flat floor and the cleared screen.
struct PeerFigures {
    double frame = 0, floor = 0, clear = 0;  // milliseconds, medians
    double frameCpu = 0;                     // the process's processor time a frame, all threads: less of the load
                                             // of a busy machine in it than in the frame's wall time
    std::size_t meshDraws = 0, meshes = 0, shadowDraws = 0, uiDraws = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]));
}

std::vector<PeerFigures> comparePeers(int repetitions, int framesEach) {
    using Clock = std::chrono::steady_clock;
    const std::size_t levels = std::size(kLevels);
    std::vector<std::vector<double>> frame(levels), frameCpu(levels), floor(levels), clear(levels);
    auto processorTime = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    std::vector<PeerFigures> figures(levels);
    // OUTRIGGER_BENCH_LEVEL=low (or medium, high): that level alone, for a profile of it.
    const char* only = std::getenv("OUTRIGGER_BENCH_LEVEL");
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        for (std::size_t level = 0; level < levels; ++level) {
            if (only && parseGraphicsQuality(only) != kLevels[level]) continue;
            GlRenderer& renderer = *setup->renderer;
            renderer.setQuality(kLevels[level]);
            const UiDrawList ui = setup->ui->buildDrawList();
            auto timed = [&](auto&& draw) {
                const auto start = Clock::now();
                for (int i = 0; i < framesEach; ++i) {
                    draw();
                    setup->finish();
                }
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / framesEach;
            };
            const double processorBefore = processorTime();
            frame[level].push_back(
                timed([&] { renderer.render(setup->game.world(), ui, setup->width, setup->height, {}); }));
            frameCpu[level].push_back((processorTime() - processorBefore) / framesEach);
            const RenderStats stats = renderer.lastStats();
            figures[level].meshDraws = stats.meshDraws;
            figures[level].meshes = stats.meshesDrawn;
            figures[level].shadowDraws = stats.shadowDraws;
            figures[level].uiDraws = stats.uiDraws;
            const FramePlan plan = renderer.lastPlan();
            floor[level].push_back(timed([&] { renderer.drawPlan(plan, ui, PlanDrawing::Flat); }));
            clear[level].push_back(timed([&] { renderer.drawPlan(plan, ui, PlanDrawing::ClearOnly); }));
        }
    }
    for (std::size_t level = 0; level < levels; ++level) {
        figures[level].frame = median(frame[level]);
        figures[level].frameCpu = median(frameCpu[level]);
        figures[level].floor = median(floor[level]);
        figures[level].clear = median(clear[level]);
    }
    return figures;
}

int numberFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Setup shared;
    if (Status opened = shared.open(); !opened) {
        std::fprintf(stderr, "render bench: %s\n", opened.error().c_str());
        return 1;
    }
    setup = &shared;
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("%s, %dx%d, LP_NUM_THREADS=%s\n", shared.window.description().c_str(), shared.width, shared.height,
                threads ? threads : "(unset)");
    benchmark::RunSpecifiedBenchmarks();

    const int repetitions = numberFromEnvironment("OUTRIGGER_BENCH_REPETITIONS", 9);
    const int framesEach = numberFromEnvironment("OUTRIGGER_BENCH_FRAMES", 3);
    const std::vector<PeerFigures> figures = comparePeers(repetitions, framesEach);
    std::printf("\nPeers in turns, median of %d repetitions of %d frames (ms a frame):\n", repetitions, framesEach);
    std::printf("%-7s %8s %6s %9s %8s %8s %11s %11s  %s\n", "level", "frame", "fps", "frame cpu", "floor", "clear",
                "frame/floor", "frame/clear", "draws (meshes), shadow draws, ui draws");
    const double goals[] = {60.0, 30.0, 0.0};
    for (std::size_t level = 0; level < figures.size(); ++level) {
        const PeerFigures& f = figures[level];
        const double fps = f.frame > 0 ? 1000.0 / f.frame : 0.0;
        std::printf("%-7s %8.1f %6.1f %9.1f %8.1f %8.1f %11.2f %11.2f  %zu (%zu), %zu, %zu",
                    graphicsQualityName(kLevels[level]), f.frame, fps, f.frameCpu, f.floor, f.clear,
                    f.floor > 0 ? f.frame / f.floor : 0.0, f.clear > 0 ? f.frame / f.clear : 0.0, f.meshDraws, f.meshes,
                    f.shadowDraws, f.uiDraws);
        if (goals[level] > 0)
            std::printf("  (goal: at least %.0f fps, %s)", goals[level], fps >= goals[level] ? "met" : "not met");
        std::printf("\n");
    }
    setup = nullptr;
    benchmark::Shutdown();
    return 0;
}
