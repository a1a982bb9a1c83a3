// Frames of the play scene drawn offscreen at 1280x720 with both vehicles
// driving and the on-screen controls over them, against a bare loop that
// issues the same draw calls with the same shaders from matrices worked out
// once: what the scene walk, the interface's layout and our frame add to the
// GL work itself. Every frame ends in glFinish so that the software
// rasteriser's work is inside the time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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
        for (int i = 0; i < 30; ++i) {
            renderer->render(game.world(), ui->buildDrawList(), width, height, {});
            finish();
        }
        return Status::success();
    }
    void finish() { window.gl().Finish(); }
};

Setup* setup = nullptr;

// A whole frame of the game: its update, then drawing it.
void BM_PlaySceneFrame(benchmark::State& state) {
    for (auto _ : state) {
        setup->ui->beginFrame();
        setup->game.world().runFrame(kFrame);
        setup->renderer->render(setup->game.world(), setup->ui->buildDrawList(), setup->width, setup->height, {});
        setup->finish();
    }
}
BENCHMARK(BM_PlaySceneFrame)->Unit(benchmark::kMillisecond);

// Drawing only: the interface's layout and the scene walk into a plan, then the plan's draw calls.
void BM_PlaySceneRender(benchmark::State& state) {
    for (auto _ : state) {
        setup->renderer->render(setup->game.world(), setup->ui->buildDrawList(), setup->width, setup->height, {});
        setup->finish();
    }
}
BENCHMARK(BM_PlaySceneRender)->Unit(benchmark::kMillisecond);

// The same draw calls, shaders and uniforms, from the last frame's plan: no scene walk.
void BM_BareDrawLoop(benchmark::State& state) {
    const UiDrawList ui = setup->ui->buildDrawList();
    setup->renderer->render(setup->game.world(), ui, setup->width, setup->height, {});
    const FramePlan plan = setup->renderer->lastPlan();
    for (auto _ : state) {
        setup->renderer->drawPlan(plan, ui);
        setup->finish();
    }
}
BENCHMARK(BM_BareDrawLoop)->Unit(benchmark::kMillisecond);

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
    std::printf("%s, %dx%d\n", shared.window.description().c_str(), shared.width, shared.height);
    struct Capture : benchmark::ConsoleReporter {
        double frame = 0, render = 0, bare = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const auto& run : runs) {
                const std::string name = run.benchmark_name();
                const double seconds = run.GetAdjustedRealTime() / 1000.0;  // reported in milliseconds
                if (name.find("PlaySceneFrame") != std::string::npos) frame = seconds;
                if (name.find("PlaySceneRender") != std::string::npos) render = seconds;
                if (name.find("BareDrawLoop") != std::string::npos) bare = seconds;
            }
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.frame > 0 && reporter.render > 0 && reporter.bare > 0)
        std::printf("fps %.1f, ratio %.2f (goals: at least 60 fps, a ratio of at most 1.3)\n", 1.0 / reporter.frame,
                    reporter.render / reporter.bare);
    setup = nullptr;
    benchmark::Shutdown();
    return 0;
}
