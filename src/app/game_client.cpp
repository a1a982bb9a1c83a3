#include "app/game_client.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>

#include "engine/audio/headless_audio.hpp"
#include "engine/audio/openal_audio.hpp"
#include "engine/core/scene_library.hpp"
#include "engine/core/world.hpp"
#include "engine/input/device_input.hpp"
#include "engine/log/file_log_sink.hpp"
#include "engine/log/log_hub.hpp"
#include "engine/log/stderr_log_sink.hpp"
#include "engine/platform/device_platform.hpp"
#include "engine/platform/platform_events.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/render/rendering_camera.hpp"
#include "engine/settings/settings_location.hpp"
#include "engine/settings/sqlite_settings.hpp"
#include "engine/ui/ui_system.hpp"
#include "shared/render/camera.hpp"

namespace outrigger {
namespace {

constexpr SDL_Keycode kWireframeKey = SDLK_F10;

constexpr float kLongestFrame = 0.1f;  // a stall is not a leap

class Client {
public:
    Client(const ClientOptions& options, const ClassRegistry& classes, std::ostream& err)
        : options_(options), classes_(classes), err_(err) {}

    int run() {
        log_.addSink(std::make_shared<StderrLogSink>());
        if (const auto logFile = logFileFor(options_.settingsFile))
            log_.addSink(std::make_shared<FileLogSink>(*logFile));
        settings_ = SqliteSettings::open(options_.settingsFile, log_);

        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as fingers, not as a mouse
        const bool offscreen = !options_.screenshot.empty();
        if (Status opened = window_.create("Outrigger", 1280, 720, options_.fullscreen, offscreen); !opened) {
            err_ << "outrigger: cannot open a window: " << opened.error() << '\n';
            return 1;
        }
        // With no display SDL quietly falls back to its offscreen driver: a window nobody could see.
        if (!offscreen && SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0) {
            err_ << "outrigger: no display to open a window on; --screenshot FILE renders offscreen, "
                    "--headless runs without drawing\n";
            return 1;
        }
        log_.info("drawing with " + window_.description());
        if (!offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        auto renderer = GlRenderer::create(window_.gl());
        if (!renderer) {
            err_ << "outrigger: the renderer cannot start: " << renderer.error() << '\n';
            return 1;
        }
        renderer_ = std::move(renderer).value();

        // A screenshot needs no sound; a game with no sound device runs silent.
        if (offscreen)
            audio_ = std::make_unique<HeadlessAudio>();
        else
            audio_ = std::make_unique<OpenALAudio>(log_, ClipLibrary(log_, options_.assets));
        world_ = std::make_unique<World>(EngineServices{log_, *settings_, *audio_, platform_, classes_});
        if (auto listProblem = library_.readList(options_.sceneList); !listProblem.empty()) {
            err_ << listProblem << '\n';
            return 2;
        }
        world_->setSceneLibrary(&library_);
        StageResult first = library_.stageNameOrPath(*world_, options_.scene);
        if (!first.scene) {
            err_ << first.error << '\n';
            return 2;
        }
        world_->enterScene(std::move(*first.scene));

        ui_ = std::make_unique<UiSystem>(*world_, options_.assets / "fonts" / "DejaVuSans.ttf");
        devices_ = std::make_unique<DeviceInput>(world_->inputSystem());
        const int code = offscreen ? screenshot() : play();
        world_->shutdown();
        return code;
    }

private:
    int play() {
        Uint64 last = SDL_GetPerformanceCounter();
        while (!world_->quitRequested() && !platform_.quitRequested()) {
            pumpEvents();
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

    int screenshot() {
        const long frames = std::max(1L, options_.frames.value_or(60));
        for (long i = 0; i < frames; ++i) {
            pumpEvents();
            frame(options_.dt);
        }
        std::vector<std::uint8_t> pixels;
        int width = 0, height = 0;
        if (!renderer_->readPixels(pixels, width, height)) {
            err_ << "outrigger: could not read the picture back\n";
            return 1;
        }
        if (Status written = writePng(options_.screenshot, pixels, width, height); !written) {
            err_ << "outrigger: " << written.error() << '\n';
            return 1;
        }
        log_.info("screenshot written to " + options_.screenshot.string());
        return 0;
    }

    void frame(float seconds) {
        int width = 0, height = 0;
        window_.drawableSize(width, height);
        ui_->setScreen(width, height, dpi());
        devices_->beginFrame(seconds);
        ui_->beginFrame();
        world_->runFrame(seconds);
        listen();
        platform_.refresh();
        applyCursor();
        renderer_->render(*world_, ui_->buildDrawList(), width, height, renderOptions_);
    }

    void pumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (forwardPlatformEvent(event, *world_, platform_, devices_.get())) {
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    ui_->releaseAllPointers();
                continue;
            }
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == kWireframeKey && !event.key.repeat)
                renderOptions_.colliderWireframe = !renderOptions_.colliderWireframe;
            pointer(event);
            devices_->handle(event);
        }
    }

    // The mouse is finger 0; touches are the fingers after it.
    void pointer(const SDL_Event& event) {
        float scaleX = 1.0f, scaleY = 1.0f;
        pixelScale(scaleX, scaleY);
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT)
                    ui_->pointerDown(0, static_cast<float>(event.button.x) * scaleX, static_cast<float>(event.button.y) * scaleY);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    ui_->pointerUp(0, static_cast<float>(event.button.x) * scaleX, static_cast<float>(event.button.y) * scaleY);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.state & SDL_BUTTON_LMASK)
                    ui_->pointerMove(0, static_cast<float>(event.motion.x) * scaleX, static_cast<float>(event.motion.y) * scaleY);
                break;
            case SDL_MOUSEWHEEL: ui_->wheel(event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y)); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int width = 0, height = 0;
                window_.drawableSize(width, height);
                const float x = event.tfinger.x * static_cast<float>(width);
                const float y = event.tfinger.y * static_cast<float>(height);
                const int finger = fingerNumber(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                if (event.type == SDL_FINGERDOWN) ui_->pointerDown(finger, x, y);
                if (event.type == SDL_FINGERMOTION) ui_->pointerMove(finger, x, y);
                if (event.type == SDL_FINGERUP) {
                    ui_->pointerUp(finger, x, y);
                    fingers_.erase(event.tfinger.fingerId);
                }
                break;
            }
            default: break;
        }
    }

    int fingerNumber(SDL_FingerID id, bool fresh) {
        if (auto found = fingers_.find(id); found != fingers_.end()) return found->second;
        int number = 1;
        for (bool taken = true; taken; ++number) {
            taken = false;
            for (const auto& [other, used] : fingers_) taken = taken || used == number;
            if (!taken) break;
        }
        if (fresh) fingers_[id] = number;
        return number;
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
        auto* device = dynamic_cast<OpenALAudio*>(audio_.get());
        if (!device) return;
        const Camera* camera = findRenderingCamera(*world_);
        if (camera) {
            const Transform& view = camera->transform();
            device->setListener(view.position(), view.forward(), view.up());
        }
        device->advanceTo(world_->time().frameCount(), world_->time().unscaledTime());
    }

    // The camera rigs say whether the mouse steers the view.
    void applyCursor() {
        if (window_.offscreen()) return;
        const Input& input = world_->input();
        const bool locked = input.cursorLock() == CursorLock::Locked;
        if (locked != cursorLocked_) {
            SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
            cursorLocked_ = locked;
        }
        SDL_ShowCursor(input.cursorVisible() && !locked ? SDL_ENABLE : SDL_DISABLE);
    }

    const ClientOptions& options_;
    const ClassRegistry& classes_;
    std::ostream& err_;
    LogHub log_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Audio> audio_;
    DevicePlatform platform_;
    SceneLibrary library_;
    GlWindow window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<World> world_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<DeviceInput> devices_;
    RenderOptions renderOptions_;
    std::map<SDL_FingerID, int> fingers_;
    bool cursorLocked_ = false;
};

}  // namespace

int runGameClient(const ClientOptions& options, const ClassRegistry& classes, std::ostream& err) {
    return Client(options, classes, err).run();
}

}  // namespace outrigger
