#include "engine/host/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/Window.h"
#include "engine/platform/FocusEvents.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderModule.h"

namespace engine {

WindowHost::WindowHost(Engine& e, Window& w) : engine(e), window(w), startTicks(SDL_GetPerformanceCounter()) {
    engine.Require<FocusEvents>();
    engine.Require<Screen>();
    if (auto* render = engine.Get<RenderModule>()) render->AddUiLayer(&overlay.List());
}

WindowHost::~WindowHost() {
    if (textInputOn) SDL_StopTextInput();
    if (auto* render = engine.Get<RenderModule>()) render->RemoveUiLayer(&overlay.List());
}

// Ids start at 1 because 0 is the mouse; with 1 and 3 in use the next finger gets 2. Without
// `create` an unknown finger yields -1 and the map stays as it was.
int WindowHost::FingerPointer(int64_t finger, bool create) {
    if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
    if (!create) return -1;
    // The lowest free id, so pointer ids stay small and are reused like a phone's.
    int id = 1;
    while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers[finger] = id;
    return id;
}

void WindowHost::Handle(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    const glm::vec2 win = window.Size(), drawable = window.DrawableSize();
    const glm::vec2 scale(win.x > 0 ? drawable.x / win.x : 1.0f, win.y > 0 ? drawable.y / win.y : 1.0f);
    const Letterbox box = Letterbox::Fit(window.DrawableSize());
    // Points reach the game in its own pixels; a press on a bar lies outside every widget.
    auto send = [&](PointerEvent::Kind kind, int id, glm::vec2 at) {
        if (pointerSink) pointerSink->OnPointerEvent({kind, id, box.ToGame(at)});
    };
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
#ifdef __EMSCRIPTEN__
            // In a browser the page reports focus from its visibility, inside the event: these
            // arrive only with the next frame, which a hidden tab does not get.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelPointers();
#else
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.Require<FocusEvents>().Report(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                CancelPointers();  // a press held while focus went elsewhere must not click
                engine.Require<FocusEvents>().Report(false);
            }
#endif
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; the finger events carry them already.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            send(mouseDown ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
                 glm::vec2(e.button.x, e.button.y) * scale);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            send(PointerEvent::Kind::Move, 0, glm::vec2(e.motion.x, e.motion.y) * scale);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const glm::vec2 at = glm::vec2(e.tfinger.x, e.tfinger.y) * drawable;
            const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) send(PointerEvent::Kind::Down, id, at);
            if (e.type == SDL_FINGERMOTION) send(PointerEvent::Kind::Move, id, at);
            if (e.type == SDL_FINGERUP) {
                send(PointerEvent::Kind::Up, id, at);
                fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (pointerSink) pointerSink->OnTextInput(e.text.text);
            break;
        case SDL_KEYDOWN: {
            if (e.key.keysym.sym == SDLK_F3) {
                overlay.Toggle();
                break;
            }
            if (!pointerSink) break;
            using K = PointerEventSink::EditKey;
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    pointerSink->OnEditKey(K::Backspace);
                    break;
                case SDLK_DELETE:
                    pointerSink->OnEditKey(K::Delete);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    pointerSink->OnEditKey(K::Enter);
                    break;
                case SDLK_LEFT:
                    pointerSink->OnEditKey(K::Left);
                    break;
                case SDLK_RIGHT:
                    pointerSink->OnEditKey(K::Right);
                    break;
                case SDLK_HOME:
                    pointerSink->OnEditKey(K::Home);
                    break;
                case SDLK_END:
                    pointerSink->OnEditKey(K::End);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

// Ends each open press with a Cancel in place of an Up; its position is zero, not where the
// pointer was. The sink needs no null check, since SetPointerSink puts the bridge in place of
// null.
void WindowHost::CancelPointers() {
    if (mouseDown) pointerSink->OnPointerEvent({PointerEvent::Kind::Cancel, 0, {}});
    mouseDown = false;
    for (auto& [finger, id] : fingers) pointerSink->OnPointerEvent({PointerEvent::Kind::Cancel, id, {}});
    fingers.clear();
}

bool WindowHost::PumpEvents() {
    const bool wantText = pointerSink && pointerSink->WantsTextInput();
    if (wantText != textInputOn) {
        textInputOn = wantText;
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(&e);
    return !quit;
}

namespace {

void SleepUntil(uint64_t deadline, uint64_t frequency) {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    const double rest = static_cast<double>(deadline - now) / static_cast<double>(frequency);
#ifdef __EMSCRIPTEN__
    SDL_Delay(static_cast<Uint32>(rest * 1000.0));
#else
    std::this_thread::sleep_for(std::chrono::duration<double>(rest));
#endif
}

}  // namespace

bool WindowHost::RunFrame() {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t now = SDL_GetPerformanceCounter();
    const float delta = fixedStep > 0 ? fixedStep
                        : lastFrame   ? static_cast<float>(now - lastFrame) / static_cast<float>(frequency)
                                      : 1.0f / 60;
    lastFrame = now;
    if (!PumpEvents()) return false;
    auto* render = engine.Get<RenderModule>();
    if (render) {
        box = Letterbox::Fit(window.DrawableSize());
        render->SetFrameSize(box.size.x, box.size.y);
        render->SetFramePlacement(box.Boxed() ? box.drawable : glm::ivec2(0), box.GlOrigin());
        // The game lays itself out on its portrait area, not on the whole window.
        Screen& screen = engine.Require<Screen>();
        if (screen.width != box.size.x || screen.height != box.size.y) screen.SetSize(box.size.x, box.size.y);
        overlay.Update(delta, render->GetRenderer().Stats());
    }
    const uint64_t begun = SDL_GetPerformanceCounter();
    engine.Frame(frameTime ? frameTime(delta) : delta);
    const uint64_t worked = SDL_GetPerformanceCounter();
    // Without vsync the picture is shown when the swap returns, and a software driver finishes
    // drawing inside the swap, so the time a frame shows would wander with its cost. Paced, the
    // drawing is finished first and the swap waits for the frame's beat: frames show at a steady
    // rate whenever they are ready in time, as a phone's display shows them.
    const bool uncapped = engine.UncappedFrames();
    const bool paced = frameCap > 0 && !uncapped && (!window.VsyncOn() || window.SoftwareGl());
    if (paced && render) render->GetRenderer().WaitIdle();
    const uint64_t drawn = SDL_GetPerformanceCounter();
    // Paced, the frame's cost is known whole (drawing finished): the render scale follows it.
    if (paced && render && adaptiveScale &&
        scaleRule.Sample(static_cast<float>(drawn - begun) / static_cast<float>(frequency))) {
        const RenderScaleRule::Step& step = scaleRule.Current();
        render->GetRenderer().SetRenderScale(step.scale, step.interfaceToo);
        Log::Info("render: scale " + std::to_string(step.scale).substr(0, 4) +
                  (step.interfaceToo ? " with the interface" : " for the scenes"));
    }
    const uint64_t beat = frameCap > 0 ? frequency / static_cast<uint64_t>(frameCap) : 0;
    if (paced) {
        // Each beat follows the last one, not the end of the frame's work, so time rounded off one
        // sleep is not added to every frame; a late frame shows at once and starts the beat anew.
        nextDeadline = nextDeadline ? nextDeadline + beat : drawn;
        if (drawn > nextDeadline || nextDeadline > drawn + 2 * beat) nextDeadline = drawn;
        SleepUntil(nextDeadline, frequency);
    }
    const uint64_t swapStart = SDL_GetPerformanceCounter();
    window.Swap();
    const uint64_t swapped = SDL_GetPerformanceCounter();
    lastWork = static_cast<double>(worked - begun) / static_cast<double>(frequency);
    lastFinish = static_cast<double>(drawn - worked) / static_cast<double>(frequency);
    lastSwap = static_cast<double>(swapped - swapStart) / static_cast<double>(frequency);
    lastPresent = static_cast<double>(swapped - startTicks) / static_cast<double>(frequency);
    if (!presented) {
        presented = true;
        Log::Info("first frame presented");  // start-up benchmarks wait for this line
    }
    // With vsync the swap has waited for the display; the cap only holds a faster display back.
    if (frameCap > 0 && !paced && !uncapped) SleepUntil(now + beat, frequency);
    if (uncapped) nextDeadline = 0;  // the beat starts anew with the first paced frame
    return !quit;
}

void WindowHost::Run() {
    while (RunFrame()) {
    }
    engine.Shutdown();
}

}  // namespace engine
