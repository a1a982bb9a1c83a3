#pragma once
// A window with an OpenGL context on SDL2: OpenGL ES 3.0 where the driver has
// it, desktop GL 3.3 core otherwise. Offscreen, it uses SDL's "offscreen"
// video driver (EGL with no display), so it renders with no X server at all.
#include <string>

#include "engine/render/gl_api.hpp"
#include "shared/core/result.hpp"

struct SDL_Window;

namespace outrigger {

enum class GlApiChoice { Any, EsOnly, DesktopOnly };

struct GlWindowOptions {
    std::string title = "Outrigger";
    int width = 1280;           // in screen units; the drawable may be larger on a high-DPI screen
    int height = 720;
    bool fullscreen = false;    // the desktop's size; ignored offscreen
    bool offscreen = false;
    bool vsync = true;          // windowed only
    // Multisampling, dropped when the driver refuses it. -1: 4x on a GPU, none
    // on a software rasteriser (llvmpipe), where it would cost a third of the frame.
    int samples = -1;
    GlApiChoice api = GlApiChoice::Any;  // ES 3.0 first, then GL 3.3 core; or only the one
};

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Opens the window and makes its context current, or says why it could not.
    Status create(const GlWindowOptions& options);
    Status create(const std::string& title, int width, int height, bool fullscreen, bool offscreen);
    void close();

    bool isOpen() const { return context_ != nullptr; }
    // The drawable's size in pixels (what the renderer draws into).
    void drawableSize(int& width, int& height) const;
    void swap();
    SDL_Window* sdlWindow() const { return window_; }
    const GlApi& gl() const { return gl_; }
    bool isEs() const { return gl_.es; }
    bool offscreen() const { return offscreen_; }
    // Which API, version and renderer the context got ("OpenGL ES 3.2 Mesa 22.3.6, llvmpipe ...").
    const std::string& description() const { return description_; }

private:
    Status tryContext(const GlWindowOptions& options, bool es, int samples);
    void destroyContext();
    bool softwareRasteriser() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool offscreen_ = false;
    GlApi gl_;
    std::string description_;
};

}  // namespace outrigger
