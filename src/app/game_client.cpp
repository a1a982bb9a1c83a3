#include "app/game_client.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_host.hpp"
#include "app/scenario_script.hpp"
#include "app/script_targets.hpp"
#include "engine/ads/ad_creatives.hpp"
#include "engine/core/bounded_file.hpp"
#include "engine/audio/openal_audio.hpp"
#include "engine/input/device_input.hpp"
#include "engine/platform/device_platform.hpp"
#include "engine/platform/platform_events.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/render/rendering_camera.hpp"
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
        if (Status opened = window_.create("Outrigger", options_.width, options_.height, options_.fullscreen, offscreen);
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
        auto renderer = GlRenderer::create(window_.gl());
        if (!renderer) {
            err_ << "outrigger: the renderer cannot start: " << renderer.error() << '\n';
            return 1;
        }
        renderer_ = std::move(renderer).value();

        HostOptions hostOptions;
        hostOptions.logSinks = {std::make_shared<StderrLogSink>()};
        if (const auto logFile = logFileFor(options_.settingsFile))
            hostOptions.logSinks.push_back(std::make_shared<FileLogSink>(*logFile));
        hostOptions.settingsFile = options_.settingsFile;
        hostOptions.sceneList = options_.sceneList;
        hostOptions.adSettingsFile = options_.adSettingsFile;
        // A scripted picture sets the platform's conditions itself, on the headless twin.
        const bool scripted = offscreen && !options_.script.empty();
        if (scripted && !readScript()) return 2;
        if (!scripted) hostOptions.platform = &platform_;
        // A screenshot needs no sound (the headless twin); a game with no sound device runs silent.
        if (!offscreen)
            hostOptions.soundDevice = [this](Log& log) {
                return std::make_unique<OpenALAudio>(log, ClipLibrary(log, options_.assets));
            };
        host_ = std::make_unique<GameHost>(std::move(hostOptions));
        world_ = &host_->world();
        host_->log().info("drawing with " + window_.description());
        const GraphicsQuality quality = chooseGraphicsQuality(
            host_->settings(), options_.quality,
            defaultGraphicsQuality(window_.description(), std::thread::hardware_concurrency()), host_->log());
        renderer_->setQuality(quality);
        host_->log().info(std::string("graphics quality: ") + graphicsQualityName(quality));
        if (!host_->listStatus()) {
            err_ << host_->listStatus().error() << '\n';
            return 2;
        }
        if (Status loaded = host_->load(options_.scene); !loaded) {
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
        if (options_.askQuit) ui_->quitPanel().open();
        const int code = offscreen ? screenshot() : play();
        world_->shutdown();
        return code;
    }

private:
    int play() {
        Uint64 last = SDL_GetPerformanceCounter();
        while (!world_->quitRequested() && !platform_.quitRequested()) {
            pumpEvents();
            if (ui_->quitPanel().quitChosen()) {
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

    int screenshot() {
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
        host_->log().info("screenshot written to " + options_.screenshot.string());
        return 0;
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
        ui_->setScreen(width, height, dpi());
        devices_->beginFrame(seconds);
        pointers_->beginFrame();
        world_->runFrame(seconds);
        listen();
        platform_.refresh();
        applyCursor();
        if (draw) renderer_->render(*world_, ui_->buildDrawList(), width, height, renderOptions_);
    }

    void pumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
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
            if (back)
                (void)pressBackKey(*ui_);
            else
                ui_->quitPanel().key(QuitPanelKey::Confirm);
        }
        return true;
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
        if (window_.offscreen()) return;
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
    DevicePlatform platform_;
    GlWindow window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<GameHost> host_;
    World* world_ = nullptr;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AdCreatives> creatives_;
    std::unique_ptr<DeviceInput> devices_;
    std::unique_ptr<PointerInput> pointers_;
    RenderOptions renderOptions_;
    bool mouseLook_ = false;  // the pointer is captured and its travel turns the rigs
};

}  // namespace

int runGameClient(const ClientOptions& options, std::ostream& err, std::ostream& out) {
    return Client(options, err, out).run();
}

}  // namespace outrigger
