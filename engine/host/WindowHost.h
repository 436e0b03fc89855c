#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/host/DebugOverlay.h"
#include "engine/host/Letterbox.h"
#include "engine/host/PointerInputBridge.h"
#include "engine/platform/PointerEvent.h"
#include "engine/render/RenderScaleRule.h"

namespace engine {

class Engine;
class Window;

// Runs the engine in a window: pumps SDL events into pointer, text and focus input, drives
// frames by real time (capped at 60 per second, vsync where the driver has it), keeps the
// render module's frame on the drawable (the whole of it, or a portrait area between black bars
// when the window is wide, see Letterbox) and swaps. F3 shows the debug overlay.
// A quit request ends Run, which then shuts the engine down (the game saves there).
class WindowHost {
public:
    WindowHost(Engine& engine, Window& window);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Where input goes; the interface's PointerInput by default.
    void SetPointerSink(PointerEventSink* sink) { pointerSink = sink ? sink : &bridge; }
    DebugOverlay& Overlay() { return overlay; }
    void SetFrameCap(int framesPerSecond) { frameCap = framesPerSecond; }
    // What each frame advances by, from the real time measured since the last one (a replay
    // hands over the recorded times); the measured time when unset.
    void SetFrameTime(std::function<float(float measured)> source) { frameTime = std::move(source); }
    // Every frame steps the game by this much instead of the real time since the last one (bots
    // and long checks in a window); 0 goes back to real time.
    void SetFixedStep(float seconds) { fixedStep = seconds; }
    // Whether the render scale follows what frames cost (on by default).
    void SetAdaptiveRenderScale(bool on) { adaptiveScale = on; }
    // Seconds since the host began at which the last frame was handed to the screen (after its
    // swap): frame-time figures are taken from these.
    double LastPresentSeconds() const { return lastPresent; }
    // Of the last frame: seconds of the engine's frame (update and drawing commands), of waiting
    // for the driver to finish the picture (paced frames only), and of the swap.
    double LastWorkSeconds() const { return lastWork; }
    double LastFinishSeconds() const { return lastFinish; }
    double LastSwapSeconds() const { return lastSwap; }

    // Handles every waiting event; false once the user asked to quit.
    bool PumpEvents();
    // Events, one engine frame of the real time since the last one, swap and the cap. False
    // once the user asked to quit.
    bool RunFrame();
    // Frames until quit, then engine.Shutdown().
    void Run();
    bool QuitRequested() const { return quit; }
    // The game's area in the window as of the last frame.
    const Letterbox& Box() const { return box; }

private:
    void Handle(const void* sdlEvent);
    int FingerPointer(int64_t finger, bool create);

    Engine& engine;
    Window& window;
    void CancelPointers();

    PointerInputBridge bridge;
    PointerEventSink* pointerSink = &bridge;
    DebugOverlay overlay;
    std::unordered_map<int64_t, int> fingers;  // SDL finger id -> pointer id
    bool mouseDown = false;
    bool quit = false;
    bool textInputOn = false;
    int frameCap = 60;
    std::function<float(float)> frameTime;
    float fixedStep = 0;
    uint64_t lastFrame = 0;
    uint64_t startTicks = 0;
    uint64_t nextDeadline = 0;  // when the next frame may start, under the cap
    double lastPresent = 0, lastWork = 0, lastFinish = 0, lastSwap = 0;
    bool presented = false;
    Letterbox box;
    bool adaptiveScale = true;
    RenderScaleRule scaleRule;
};

}  // namespace engine
