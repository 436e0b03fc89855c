#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/host/Window.h"
#include "engine/render/GlesRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_gl {

// Mesa and the display libraries keep allocations for the life of the process; leak checks
// pause while a GL context is made and used (other tests keep theirs).
class LeakCheckPause {
public:
#if defined(__SANITIZE_ADDRESS__)
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#endif
};

// An offscreen GL context with the GLES renderer, or a skip when the machine has no GL.
struct GlContext {
    LeakCheckPause pause;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlesRenderer> renderer;

    bool Open(int width, int height) {
        try {
            engine::WindowOptions o;
            o.width = width;
            o.height = height;
            o.hidden = true;
            o.resizable = false;
            o.vsync = false;
            window = std::make_unique<engine::Window>(o);
            renderer = std::make_unique<engine::GlesRenderer>(GEARYARD_ASSET_ROOT);
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
    ~GlContext() {
        renderer.reset();
        window.reset();
    }
    std::string error;
};

}  // namespace testing_gl

#define OPEN_GL_OR_SKIP(ctx, w, h) \
    if (!(ctx).Open(w, h)) GTEST_SKIP() << "no GL context here: " << (ctx).error
