/*
 * Brings up SDL video, a window and a current GL context in one constructor, and takes them down
 * in the destructor. Each step depends on the one before, so a failure undoes the earlier steps
 * and throws. The context is tried as OpenGL ES 3.0, then as desktop 3.3 core on the same window.
 * What the driver granted, the swap interval and the kind of renderer, is kept for WindowHost,
 * which paces its frames by it.
 */
#include "engine/host/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// SDL reads these attributes from global state when a context is created, so each attempt sets all
// three again; otherwise the second try would repeat the first one's request. Returns null on
// failure.
SDL_GLContext TryContext(SDL_Window* w, int profile, int major, int minor) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    return SDL_GL_CreateContext(w);
}

}  // namespace

Window::Window(const WindowOptions& o) {
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    // When no display answers, SDL falls back to drawing nowhere; a window nobody sees would run on
    // silently, so only a driver that was asked for may be an invisible one.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // The name must match, not just be present: asking for "offscreen" and getting "dummy" still
    // throws.
    if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
        // A constructor that throws never reaches the destructor, so each failure path gives back
        // the video subsystem itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        const char* display = std::getenv("DISPLAY");
        throw std::runtime_error("no display answers (DISPLAY=" + std::string(display ? display : "") +
                                 "); set SDL_VIDEODRIVER=offscreen to draw without one");
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The GL attributes must be set before the window exists for some drivers.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                     o.height, flags);
    if (!w) {
        // Copied before the clean-up, since later SDL calls may overwrite the error text.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no window: " + error);
    }
    SDL_GLContext c = TryContext(w, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
    if (!c) {
        Log::Info(std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + "), trying OpenGL 3.3");
        c = TryContext(w, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    }
    if (!c) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no OpenGL context: " + error);
    }
    SDL_GL_MakeCurrent(w, c);
    // True only when vsync was asked for and the driver accepted it (0 means success); WindowHost
    // paces frames itself when this is false.
    vsync = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    window = w;
    context = c;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // Looked up at run time through SDL, and only meaningful once the context is current. Without
    // the function or a name, softwareGl stays false.
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
        const char* name = reinterpret_cast<const char*>(get(kGlRenderer));
        const std::string renderer = name ? name : "";
        softwareGl =
            renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    }
}

Window::~Window() {
    // The context goes before the window it was created for, and video last.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window), &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &w, &h);
    // An empty drawable falls back to the window size in window units.
    if (w <= 0 || h <= 0) return Size();
    return {w, h};
}

void Window::Resize(int width, int height) {
    SDL_SetWindowSize(static_cast<SDL_Window*>(window), width, height);
}

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window)); }

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

uint32_t Window::Id() const { return SDL_GetWindowID(static_cast<SDL_Window*>(window)); }

}  // namespace engine
