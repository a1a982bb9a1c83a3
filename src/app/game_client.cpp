#include "app/game_client.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/best_run_keeper.hpp"
#include "app/game_host.hpp"
#include "app/replay_file.hpp"
#include "app/replay_player.hpp"
#include "app/replay_recorder.hpp"
#include "app/scenario_script.hpp"
#include "app/script_targets.hpp"
#include "engine/ads/ad_creatives.hpp"
#include "engine/audio/openal_audio.hpp"
#include "engine/core/bounded_file.hpp"
#include "engine/input/device_input.hpp"
#include "engine/platform/device_platform.hpp"
#include "engine/platform/platform_events.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"
#include "engine/render/procedural_textures.hpp"
#include "engine/render/program_cache.hpp"
#include "engine/render/rendering_camera.hpp"
#include "engine/render/screenshot_writer.hpp"
#include "engine/settings/settings_location.hpp"
#include "engine/ui/back_key.hpp"
#include "engine/ui/pointer_input.hpp"
#include "engine/ui/ui_system.hpp"
#include "shared/render/camera.hpp"

namespace outrigger {
namespace {

constexpr SDL_Keycode kWireframeKey = SDLK_F10;

constexpr float kLongestFrame = 0.1f;  // a stall is not a leap

class Client {
public:
    Client(const ClientOptions& options, std::ostream& err, std::ostream& out)
        : options_(options), err_(err), out_(out) {}

    int run() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as fingers, not as a mouse
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key asks, rather than ending the app
        const bool offscreen = !options_.screenshot.empty();
        if (!options_.replayFile.empty() && !readRecording()) return 2;
        // The material textures need no context: they are painted while the window and its context start.
        std::future<std::vector<std::vector<TextureImage>>> painting =
            std::async(std::launch::async, paintProceduralTextures);
        if (Status opened =
                window_.create("Outrigger", replayScreen_ ? replayScreen_->width : options_.width,
                               replayScreen_ ? replayScreen_->height : options_.height, options_.fullscreen, offscreen);
            !opened) {
            err_ << "outrigger: cannot open a window: " << opened.error() << '\n';
            return 1;
        }
        // With no display SDL quietly falls back to its offscreen driver: a window nobody could see.
        if (!offscreen && SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0) {
            err_ << "outrigger: no display to open a window on; --screenshot FILE renders offscreen, "
                    "--headless runs without drawing\n";
            return 1;
        }
        if (!offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        // Built programs are kept between runs: compiling them is a good part of the start.
        std::optional<ProgramCache> programs;
        if (!options_.shaderCache.empty())
            programs.emplace(options_.shaderCache, window_.gl(), ProgramBinaryApi::load(SDL_GL_GetProcAddress));
        auto renderer = GlRenderer::create(window_.gl(), programs ? &*programs : nullptr, painting.get());
        if (!renderer) {
            err_ << "outrigger: the renderer cannot start: " << renderer.error() << '\n';
            return 1;
        }
        renderer_ = std::move(renderer).value();

        HostOptions hostOptions;
        hostOptions.logSinks = {std::make_shared<StderrLogSink>()};
        // A store in memory (a replay's) keeps no log file either.
        if (const auto logFile = options_.settingsFile.empty() ? std::nullopt : logFileFor(options_.settingsFile))
            hostOptions.logSinks.push_back(std::make_shared<FileLogSink>(*logFile));
        hostOptions.settingsFile = options_.settingsFile;
        hostOptions.sceneList = options_.sceneList;
        hostOptions.adSettingsFile = options_.adSettingsFile;
        // A scripted picture sets the platform's conditions itself, on the headless twin.
        const bool scripted = offscreen && !options_.script.empty();
        if (scripted && !readScript()) return 2;
        // A replay gives the platform twin its recorded conditions and events.
        if (!scripted && !replay_) hostOptions.platform = &platform_;
        if (replay_ && !replay_->facts.adSettings.empty()) hostOptions.adSettingsFile = replay_->facts.adSettings;
        // A screenshot needs no sound (the headless twin); a game with no sound device runs silent.
        if (!offscreen)
            hostOptions.soundDevice = [this](Log& log) {
                return std::make_unique<OpenALAudio>(log, ClipLibrary(log, options_.assets));
            };
        host_ = std::make_unique<GameHost>(std::move(hostOptions));
        world_ = &host_->world();
        host_->log().info("drawing with " + window_.description());
        if (programs) reportProgramCache(*programs);
        const GraphicsQuality quality = chooseGraphicsQuality(
            host_->settings(), options_.quality,
            defaultGraphicsQuality(window_.description(), std::thread::hardware_concurrency()), host_->log());
        renderer_->setQuality(quality);
        host_->log().info(std::string("graphics quality: ") + graphicsQualityName(quality));
        if (!host_->listStatus()) {
            err_ << host_->listStatus().error() << '\n';
            return 2;
        }
        const std::string buildId = replayBuildId(host_->classes(), sceneListText());
        if (replay_ && replay_->facts.buildId != buildId) {
            err_ << replay_->file << ":1: recorded by build " << replay_->facts.buildId << ", and this is build "
                 << buildId << ": a recording plays back only on the build that made it\n";
            return 2;
        }
        if (!options_.recordFile.empty()) {
            const ReplayFacts facts{buildId, options_.scene, options_.askQuit, options_.adSettingsNamed, std::nullopt};
            Result<std::unique_ptr<ReplayRecorder>> opened = ReplayRecorder::open(options_.recordFile, facts);
            if (!opened) {
                err_ << opened.error() << '\n';
                return 2;
            }
            recorder_ = std::move(opened).value();
        }
        if (Status loaded = host_->load(replay_ ? replay_->facts.scene : options_.scene); !loaded) {
            err_ << loaded.error() << '\n';
            return 2;
        }

        ui_ = std::make_unique<UiSystem>(*world_, options_.assets / "fonts" / "DejaVuSans.ttf");
        creatives_ = std::make_unique<AdCreatives>(host_->ads());
        ui_->setOverlay(creatives_.get());
        ui_->setTexture("ads.icon", AdCreatives::iconTexture());
        ui_->setTexture("ads.adchoices", AdCreatives::adChoicesTexture());
        devices_ = std::make_unique<DeviceInput>(world_->inputSystem());
        pointers_ = std::make_unique<PointerInput>(*ui_, world_->inputSystem());
        if (options_.askQuit || (replay_ && replay_->facts.askQuit)) ui_->quitPanel().open();
        if (recorder_) recorder_->watch(world_->inputSystem(), *pointers_);
        // A whole recording played back keeps no best runs: it writes nothing beside the store.
        bestRuns_ = std::make_unique<BestRunKeeper>(
            *world_,
            BestRunStore(replay_ ? std::filesystem::path() : bestRunFolderFor(options_.settingsFile), buildId));
        // The first events already land on the window's screen.
        if (!replay_) applyWindowScreen();
        if (replay_) player_.emplace(*replay_);
        int code = replay_ && !offscreen ? playRecording() : offscreen ? screenshot() : play();
        if (recorder_) {
            if (Status written = recorder_->finish(); !written) err_ << "outrigger: " << written.error() << '\n';
            recorder_.reset();
        }
        // Nothing is drawn any more: the renderer's textures and targets are let go before the world
        // shuts down and the picture is compressed, rather than held through both.
        renderer_.reset();
        world_->shutdown();
        bestRuns_.reset();
        // The picture was compressed and written while the world shut down.
        for (const std::string& failure : screenshots_.finish()) {
            err_ << "outrigger: " << failure << '\n';
            code = 1;
        }
        if (offscreen && code == 0) host_->log().info("screenshot written to " + options_.screenshot.string());
        return code;
    }

private:
    void reportProgramCache(const ProgramCache& programs) {
        Log& log = host_->log();
        if (!programs.available()) {
            log.info("shader cache: the driver offers no program binaries; programs are built from source");
            return;
        }
        for (const std::string& note : programs.notes()) log.warning("shader cache: " + note);
        const ProgramCacheCounts& counts = programs.counts();
        log.info("shader cache: " + std::to_string(counts.loaded) + " programs loaded, " +
                 std::to_string(counts.stored) + " stored in " + programs.folder().string());
    }

    int play() {
        Uint64 last = SDL_GetPerformanceCounter();
        while (!world_->quitRequested() && !platform_.quitRequested()) {
            pumpEvents();
            if (ui_->quitPanel().quitChosen()) {
                if (recorder_) recorder_->event(ReplayEventKind::Quit);
                world_->postQuit();
                world_->deliverPlatformEvents();
                break;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const float seconds =
                std::min(kLongestFrame, static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency()));
            last = now;
            frame(seconds);
            window_.swap();
        }
        if (platform_.quitRequested() && !world_->quitRequested()) {
            world_->postQuit();
            world_->deliverPlatformEvents();
        }
        return 0;
    }

    // The recording's frames at their recorded lengths, shown as fast as the window swaps;
    // closing the window stops watching.
    int playRecording() {
        while (true) {
            SDL_Event event;
            bool closed = false;
            while (SDL_PollEvent(&event)) closed = closed || event.type == SDL_QUIT;
            if (closed) return 0;
            if (!replayFrame(true)) break;
            window_.swap();
            if (world_->quitRequested() || host_->headlessPlatform().quitRequested()) break;
        }
        endRecording();
        return 0;
    }

    // One recorded frame, or false once there are none left.
    bool replayFrame(bool draw) {
        ReplayTargets targets{*world_, host_->headlessPlatform(), *pointers_, *ui_, host_->ads()};
        const std::optional<float> seconds = player_->nextFrame(targets);
        if (!seconds) return false;
        frame(*seconds, draw);
        if (host_->headlessPlatform().quitRequested() && !world_->quitRequested()) {
            world_->postQuit();
            world_->deliverPlatformEvents();
        }
        return true;
    }

    // The whole recording has played: what came after its last frame.
    void endRecording() {
        if (world_->quitRequested()) return;
        ReplayTargets targets{*world_, host_->headlessPlatform(), *pointers_, *ui_, host_->ads()};
        player_->finish(targets);
    }

    int screenshot() {
        if (replay_) {
            const long frames = std::max(1L, options_.frames.value_or(replay_->frames));
            if (frames > replay_->frames) {
                err_ << replay_->file << ": the recording holds " << replay_->frames << " frames, fewer than the "
                     << frames << " asked for\n";
                return 2;
            }
            long played = 0;
            while (played < frames && !world_->quitRequested() && replayFrame(played + 1 == frames)) ++played;
            if (played < frames) {
                // A quit ended it early: the picture is of the frame it ended in.
                int width = 0, height = 0;
                window_.drawableSize(width, height);
                renderer_->render(*world_, ui_->buildDrawList(), width, height, renderOptions_);
            }
            if (frames == replay_->frames) endRecording();
            return writeScreenshot();
        }
        const long frames = std::max(1L, options_.frames.value_or(std::max(60L, script_.lastFrame())));
        std::size_t next = 0;
        std::vector<KeyCode> pressedLastFrame;
        for (long i = 1; i <= frames; ++i) {
            pumpEvents();
            for (KeyCode code : pressedLastFrame) world_->inputSystem().keyUp(code, InputSource::Script);
            pressedLastFrame.clear();
            for (; next < script_.actions.size() && script_.actions[next].frame == i; ++next) {
                const ScriptAction& action = script_.actions[next];
                const Status done = ScriptTargets(*world_, host_->headlessPlatform(), pointers_.get())
                                        .perform(action, pressedLastFrame, out_, i);
                if (!done) {
                    err_ << script_.file << ":" << action.line << ": " << done.error() << '\n';
                    return 1;
                }
            }
            frame(options_.dt, i == frames);
        }
        return writeScreenshot();
    }

    int writeScreenshot() {
        std::vector<std::uint8_t> pixels;
        int width = 0, height = 0;
        if (!renderer_->readPixels(pixels, width, height)) {
            err_ << "outrigger: could not read the picture back\n";
            return 1;
        }
        screenshots_.write(options_.screenshot, std::move(pixels), width, height);
        return 0;
    }

    bool readRecording() {
        Result<Replay> read = readReplay(options_.replayFile);
        if (!read) {
            err_ << read.error() << '\n';
            return false;
        }
        if (read->facts.levelRun) {
            err_ << read->file << ":1: a level's best run, watched from the level selection, not a recording of play\n";
            return false;
        }
        replay_ = std::move(read).value();
        replayScreen_ = ReplayPlayer(*replay_).firstScreen();
        return true;
    }

    std::string sceneListText() const {
        Result<std::string> text = readBoundedFile(options_.sceneList, "scene list");
        return text ? *text : std::string();
    }

    bool readScript() {
        Result<std::string> text = readBoundedFile(options_.script, "script");
        Result<Script> parsed = text ? parseScript(*text, options_.script) : Result<Script>(text.failure());
        if (!parsed) {
            err_ << parsed.error() << '\n';
            return false;
        }
        script_ = std::move(parsed).value();
        return true;
    }

    // `draw` false runs the frame without drawing it: a scripted screenshot draws only its last frame.
    void frame(float seconds, bool draw = true) {
        int width = 0, height = 0;
        window_.drawableSize(width, height);
        // A replay's screen is the recorded one (its events set it).
        if (!replay_) {
            applyWindowScreen();
            devices_->beginFrame(seconds);
        }
        if (recorder_) {
            recorder_->conditions(platform_);
            recorder_->frame(seconds);
        }
        pointers_->beginFrame();
        seconds = bestRuns_->beginFrame(seconds);
        world_->runFrame(seconds);
        listen();
        platform_.refresh();
        applyCursor();
        if (!draw) return;
        renderer_->render(*world_, ui_->buildDrawList(), width, height, renderOptions_);
        if (options_.markFirstFrame && !firstFrameMarked_) {
            window_.gl().Finish();  // drawn, not just queued
            out_ << "first frame" << std::endl;
            firstFrameMarked_ = true;
        }
    }

    void applyWindowScreen() {
        int width = 0, height = 0;
        window_.drawableSize(width, height);
        ui_->setScreen(width, height, dpi());
        // Before the frame: an ad made in it (the first frame's adaptive banner) takes the window's size.
        host_->ads().setScreen(width, height, AdCreatives::densityFor(dpi()));
        if (recorder_) recorder_->screen(width, height, dpi());
    }

    void pumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (recorder_) recordPlatformEvent(event);
            if (forwardPlatformEvent(event, *world_, platform_, devices_.get())) {
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    pointers_->releaseAll();
                continue;
            }
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == kWireframeKey && !event.key.repeat)
                renderOptions_.colliderWireframe = !renderOptions_.colliderWireframe;
            if (quitPanelKey(event)) continue;
            pointer(event);
            devices_->handle(event);
        }
    }

    // Escape and the back key go to the scene's back button, or ask whether
    // to quit (engine/ui/back_key.hpp); Return answers yes. The game does
    // not see these keys.
    bool quitPanelKey(const SDL_Event& event) {
        if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
        const SDL_Keycode key = event.key.keysym.sym;
        const bool back = key == SDLK_ESCAPE || key == SDLK_AC_BACK;
        const bool confirm = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && ui_->quitPanel().isOpen();
        if (!back && !confirm) return false;
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            if (recorder_) recorder_->event(back ? ReplayEventKind::Back : ReplayEventKind::Confirm);
            if (back)
                (void)pressBackKey(*ui_);
            else
                ui_->quitPanel().key(QuitPanelKey::Confirm);
        }
        return true;
    }

    // The window system's events as forwardPlatformEvent takes them (a repeated focus is none).
    void recordPlatformEvent(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: recorder_->event(ReplayEventKind::Quit); break;
            case SDL_APP_LOWMEMORY: recorder_->event(ReplayEventKind::LowMemory); break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                if (platform_.focused() != (event.type == SDL_APP_DIDENTERFOREGROUND))
                    recorder_->focus(event.type == SDL_APP_DIDENTERFOREGROUND);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    if (platform_.focused() != focused) recorder_->focus(focused);
                }
                break;
            default: break;
        }
    }

    // SDL's mouse and finger events as PointerInput takes them: drawable pixels.
    void pointer(const SDL_Event& event) {
        float scaleX = 1.0f, scaleY = 1.0f;
        pixelScale(scaleX, scaleY);
        auto button = [](Uint8 sdl) -> std::optional<MouseButton> {
            if (sdl == SDL_BUTTON_LEFT) return MouseButton::Left;
            if (sdl == SDL_BUTTON_RIGHT) return MouseButton::Right;
            if (sdl == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
            return std::nullopt;
        };
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (auto pressed = button(event.button.button))
                    pointers_->mouseButton(*pressed, event.type == SDL_MOUSEBUTTONDOWN,
                                           static_cast<float>(event.button.x) * scaleX,
                                           static_cast<float>(event.button.y) * scaleY);
                break;
            case SDL_MOUSEMOTION: {
                // Only the captured pointer's travel turns the rigs; a free one just points.
                const float travel = mouseLook_ ? 1.0f : 0.0f;
                pointers_->mouseMoved(static_cast<float>(event.motion.x) * scaleX,
                                      static_cast<float>(event.motion.y) * scaleY,
                                      travel * static_cast<float>(event.motion.xrel),
                                      travel * static_cast<float>(event.motion.yrel));
                break;
            }
            case SDL_MOUSEWHEEL:
                pointers_->wheel(event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int width = 0, height = 0;
                window_.drawableSize(width, height);
                const float x = event.tfinger.x * static_cast<float>(width);
                const float y = event.tfinger.y * static_cast<float>(height);
                const std::int64_t id = event.tfinger.fingerId;
                if (event.type == SDL_FINGERDOWN) pointers_->fingerDown(id, x, y);
                if (event.type == SDL_FINGERMOTION) pointers_->fingerMoved(id, x, y);
                if (event.type == SDL_FINGERUP) pointers_->fingerUp(id, x, y);
                break;
            }
            default: break;
        }
    }

    void pixelScale(float& x, float& y) const {
        int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
        SDL_GetWindowSize(window_.sdlWindow(), &windowWidth, &windowHeight);
        window_.drawableSize(width, height);
        if (windowWidth > 0 && windowHeight > 0) {
            x = static_cast<float>(width) / static_cast<float>(windowWidth);
            y = static_cast<float>(height) / static_cast<float>(windowHeight);
        }
    }

    float dpi() const {
        float diagonal = 0.0f;
        const int display = window_.sdlWindow() ? SDL_GetWindowDisplayIndex(window_.sdlWindow()) : 0;
        if (SDL_GetDisplayDPI(std::max(0, display), &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0.0f)) return 0.0f;
        float scaleX = 1.0f, scaleY = 1.0f;
        pixelScale(scaleX, scaleY);
        return diagonal * scaleX;  // per drawable pixel
    }

    // The listener stands where the picture is taken from.
    void listen() {
        auto* device = dynamic_cast<OpenALAudio*>(&host_->audio());
        if (!device) return;
        const Camera* camera = findRenderingCamera(*world_);
        if (camera) {
            const Transform& view = camera->transform();
            device->setListener(view.position(), view.forward(), view.up());
        }
        device->advanceTo(world_->time().frameCount(), world_->time().unscaledTime());
    }

    // The camera rigs say whether the mouse steers the view.
    // The rigs lock the cursor for mouse-look. A pointer captured all the time would leave no way to
    // click the on-screen controls, so on the desktop the lock captures it only while the right
    // button is held (the look), and otherwise it stays free and shown.
    void applyCursor() {
        if (window_.offscreen() || replay_) return;  // a replay's pointer is not the user's
        const Input& input = world_->input();
        const bool look = input.cursorLock() == CursorLock::Locked && pointers_->buttonDown(MouseButton::Right);
        if (look != mouseLook_) {
            SDL_SetRelativeMouseMode(look ? SDL_TRUE : SDL_FALSE);
            mouseLook_ = look;
        }
        SDL_ShowCursor(look ? SDL_DISABLE : SDL_ENABLE);
    }

    const ClientOptions& options_;
    std::ostream& err_;
    std::ostream& out_;
    Script script_;  // with a scripted screenshot
    std::optional<Replay> replay_;
    std::optional<ReplayEvent> replayScreen_;
    std::optional<ReplayPlayer> player_;
    std::unique_ptr<ReplayRecorder> recorder_;
    DevicePlatform platform_;
    GlWindow window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<GameHost> host_;
    World* world_ = nullptr;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AdCreatives> creatives_;
    std::unique_ptr<DeviceInput> devices_;
    std::unique_ptr<PointerInput> pointers_;
    std::unique_ptr<BestRunKeeper> bestRuns_;  // ends before the world it watches
    RenderOptions renderOptions_;
    bool mouseLook_ = false;  // the pointer is captured and its travel turns the rigs
    bool firstFrameMarked_ = false;
    ScreenshotWriter screenshots_;
};

}  // namespace

int runGameClient(const ClientOptions& options, std::ostream& err, std::ostream& out) {
    return Client(options, err, out).run();
}

}  // namespace outrigger
