#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

struct WindowOptions {
    std::string title = "Gearyard";
    int width = 720;  // portrait, like the phone the game is made for
    int height = 1280;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
    // The surface in device pixels on a high-density display; off, the size is in pixels.
    bool highDpi = true;
};

// An SDL2 window with a current OpenGL ES 3.0 context (desktop GL 3.3 core when ES is not to
// be had). With SDL_VIDEODRIVER=offscreen it needs no display at all. Throws
// std::runtime_error when neither the window nor a context can be made.
class Window {
public:
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 Size() const;          // window units (mouse coordinates)
    glm::ivec2 DrawableSize() const;  // pixels of the GL surface
    void Swap();
    // A new size in window units (a browser page fitting its canvas to the view).
    void Resize(int width, int height);
    bool VsyncOn() const { return vsync; }
    // A software rasteriser (llvmpipe) draws inside the swap and never waits for the display,
    // whatever the swap interval says.
    bool SoftwareGl() const { return softwareGl; }
    std::string VideoDriver() const;
    uint32_t Id() const;  // SDL window id
    void* SdlWindow() const { return window; }

private:
    void* window = nullptr;   // SDL_Window
    void* context = nullptr;  // SDL_GLContext
    bool vsync = false;
    bool softwareGl = false;
};

}  // namespace engine
