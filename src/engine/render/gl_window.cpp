/*
 * Opens an SDL window with a current OpenGL context by trying candidates in order, ES 3.0 before
 * GL 3.3 core and multisampled before plain, until one works. create starts the video subsystem
 * and walks the candidates; tryContext builds window, context and function table for one of them,
 * or gives the reason it could not. The renderer name reported by the live context then decides
 * whether the sample count suited the machine, and the context may be made again. Both create and
 * the destructor go through close, which takes everything down.
 */
#include "engine/render/gl_window.hpp"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace outrigger {

namespace {

// Before any context: whether Mesa can only rasterise in software here (a Linux desktop with no
// GPU render node, or software asked for). A multisampled context made just to learn that costs
// about as much as the rest of the window's start. A wrong guess is caught once the context names
// its renderer.
bool softwareRasteriserExpected() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Unset, empty or exactly "0" does not count as asking for software; any other value does,
    // even "false".
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced && *forced && std::string(forced) != "0")
        return true;
    // With an error_code, a missing /dev/dri gives an empty iteration instead of an exception, and
    // the answer is then true.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    return true;
#else
    // No guess on other platforms: an automatic window tries 4x first and relies on
    // softwareRasteriser to take it back.
    return false;
#endif
}

}  // namespace

GlWindow::~GlWindow() { close(); }

Status GlWindow::create(const std::string& title, int width, int height, bool fullscreen, bool offscreen) {
    GlWindowOptions options;
    options.title = title;
    options.width = width;
    options.height = height;
    options.fullscreen = fullscreen;
    options.offscreen = offscreen;
    return create(options);
}

Status GlWindow::create(const GlWindowOptions& options) {
    // A second create starts from nothing, so the old window is gone even if the new one fails.
    close();
    offscreen_ = options.offscreen;
    if (options.offscreen) {
        // Only read when the video subsystem starts: a running one keeps its driver.
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0)
            return fail(std::string("the video system already runs on the \"") + SDL_GetCurrentVideoDriver() +
                        "\" driver; an offscreen window needs SDL's \"offscreen\" driver");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Later windows of the process choose their driver afresh.
    if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) return fail(std::string("SDL video: ") + SDL_GetError());
    // SDL counts the starts of a subsystem, so a quit is owed only after a successful one; close
    // looks at this flag.
    videoStarted_ = true;

    std::string problems;
    const bool automatic = options.samples < 0;
    const bool softwareExpected = automatic && softwareRasteriserExpected();
    // Tried in order, ending with 0: automatic gives {4, 0}, a request for 8 gives {8, 0}, and a
    // request for 0 or an expected software rasteriser gives {0}.
    std::vector<int> sampleCounts{0};
    if (options.samples != 0 && !softwareExpected)
        sampleCounts.insert(sampleCounts.begin(), automatic ? 4 : options.samples);
    // ES first: the phone's path and what Mesa gives everywhere; then desktop core.
    for (bool es : {true, false}) {
        if ((es && options.api == GlApiChoice::DesktopOnly) || (!es && options.api == GlApiChoice::EsOnly)) continue;
        for (int samples : sampleCounts) {
            Status made = tryContext(options, es, samples);
            // The multisampled context turned out to be software: the sample count is settled when
            // the window is made, so both are made again without it.
            if (made && automatic && samples > 0 && softwareRasteriser()) {
                destroyContext();
                made = tryContext(options, es, 0);
            } else if (made && softwareExpected && !softwareRasteriser()) {
                // A GPU after all: it gets its multisampling, or keeps the context it has.
                destroyContext();
                // The list held only 0 here, so 4x is tried by hand, with a plain context again if
                // the driver refuses.
                made = tryContext(options, es, 4);
                if (!made) made = tryContext(options, es, 0);
            }
            if (made) return Status::success();
            problems += (problems.empty() ? "" : "; ") + made.error();
        }
    }
    close();
    return fail("no OpenGL ES 3.0 or GL 3.3 context: " + problems);
}

// Needs the video subsystem running and no window held, since window_ and context_ are
// overwritten. On failure both are null again, ready for the next candidate.
Status GlWindow::tryContext(const GlWindowOptions& options, bool es, int samples) {
    // Attributes outlast the window they were set for, so those of an earlier attempt are cleared.
    // They have to be set before SDL_CreateWindow, which reads them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    const char* api = es ? "ES 3.0" : "GL 3.3 core";
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) return fail(std::string(api) + " window: " + SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The message is taken before the window is destroyed, as later SDL calls can replace it.
        Failure problem = fail(std::string(api) + " context: " + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return problem;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Comes after the context is made current, because some platforms only give function addresses
    // then.
    if (Status loaded = loadGlApi(gl_, SDL_GL_GetProcAddress, es); !loaded) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        return fail(std::string(api) + ": " + loaded.error());
    }
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
    // GetString can return null, which std::string cannot be built from.
    auto text = [this](GLenum name) {
        const GLubyte* value = gl_.GetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    description_ = text(GL_VERSION) + ", " + text(GL_RENDERER) + ", SDL video driver " + SDL_GetCurrentVideoDriver();
    if (samples > 0) description_ += ", " + std::to_string(samples) + "x multisampling";
    return Status::success();
}

// Asks the live context, so it must be current. With no function table or no name the answer is
// false, and the context is treated as a GPU's.
bool GlWindow::softwareRasteriser() const {
    const GLubyte* name = gl_.GetString ? gl_.GetString(GL_RENDERER) : nullptr;
    if (!name) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (renderer.find(software) != std::string::npos) return true;
    return false;
}

// Leaves the video subsystem running, so create can go straight on to another attempt. Null checks
// make repeated calls harmless.
void GlWindow::destroyContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    gl_ = GlApi{};
    description_.clear();
}

// GL objects have to be released before this, while their context still exists. Clearing the flag
// keeps the destructor from quitting the subsystem twice after an explicit close.
void GlWindow::close() {
    destroyContext();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

// Gives 0 by 0 when there is no window.
void GlWindow::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

// The back buffer is undefined after a swap, so pixels have to be read before it.
void GlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace outrigger
