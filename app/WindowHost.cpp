#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/HostModes.h"
#include "app/LeakSuppressions.h"
#include "app/WebDataSync.h"
#include "app/bot/GarageBot.h"
#include "app/bot/RaceBot.h"
#include "app/scenes/ShowcaseScene.h"
#include "engine/core/Engine.h"
#include "engine/entities/EntityManager.h"
#include "engine/fsm/ProcedureBase.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/host/DebugOverlay.h"
#include "engine/host/EngineModules.h"
#include "engine/host/Letterbox.h"
#include "engine/host/Window.h"
#include "engine/host/WindowHost.h"
#include "engine/platform/Screen.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIFormModule.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/replay/ReplayPlayback.h"
#include "game/runtime/systems/RunStats.h"
#include "game/runtime/systems/SystemEntry.h"

namespace app {
namespace {

// The game in a window, one frame per Step: the desktop loops over it, the browser calls it once
// per animation frame.
struct WindowedGame {
    // The window outlives the engine: the renderer's GL objects go before their context.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<game::GameBootstrap> bootstrap;
    std::unique_ptr<ShowcaseScene> showcase;  // the demonstration scene, on request
    std::unique_ptr<engine::WindowHost> host;
    engine::RenderModule* render = nullptr;
    glm::ivec2 shown{0};
    WebDataSync dataSync;
    // A replay plays with the player's hands off; the window stays a little past the line.
    game::ReplayPlayback* replay = nullptr;
    struct IgnoreInput final : engine::PointerEventSink {
        void OnPointerEvent(const engine::PointerEvent&) override {}
    } ignoreInput;
    int framesAfterReplay = 0;
    static constexpr int kFramesShownAfterReplay = 180;
    engine::Letterbox told;  // what the page was last told
    // --autoplay in the window: the bots play in real time until it has passed.
    std::unique_ptr<GarageBot> garageBot;
    std::unique_ptr<RaceBot> raceBot;
    std::optional<float> autoplaySeconds;
    std::FILE* frameTimes = nullptr;

    ~WindowedGame() {
        if (frameTimes) std::fclose(frameTimes);
    }

    bool Start(const CommandLine& cl, const game::GameOptions& options) {
        engine = std::make_unique<engine::Engine>(options.seed);
        try {
            engine::WindowOptions wo;
            wo.width = cl.width;
            wo.height = cl.height;
#ifdef __EMSCRIPTEN__
            // The page sizes the canvas in pixels (its pixel ratio cap and frame pacing) and tells
            // the window; SDL keeps off it.
            wo.resizable = false;
            wo.highDpi = false;
#endif
            window = std::make_unique<engine::Window>(wo);
            engine::InstallModules(
                *engine,
                {options.assetsDir, std::make_unique<engine::GlesRenderer>(options.assetsDir), true});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gearyard: cannot open the window: %s\n", e.what());
            return false;
        }
        KeepGraphicsDriverForLeakReports();
        render = engine->Get<engine::RenderModule>();
        const glm::ivec2 size = engine::Letterbox::Fit(window->DrawableSize()).size;
        render->SetFrameSize(size.x, size.y);
        shown = size;
        dataSync.Watch(*engine, options.dataDir);

        bootstrap = std::make_unique<game::GameBootstrap>(*engine, options);
        bootstrap->Start();
        if (cl.scene == "showcase") {
            showcase = std::make_unique<ShowcaseScene>(glm::vec2(size));
            render->AddSceneRoot(&showcase->Root());
            render->AddUiLayer(&showcase->Ui());
        }
        if (auto* scenes = engine->Get<engine::SceneManager>()) render->AddSceneRoot(&scenes->WorldRoot());
        if (auto* forms = engine->Get<engine::UIFormModule>()) {
            render->AddUiBackgroundLayer(&forms->BackgroundDrawList());
            render->AddUiLayer(&forms->DrawList());
        }
        host = std::make_unique<engine::WindowHost>(*engine, *window);
        if (cl.renderScale) {
            host->SetAdaptiveRenderScale(false);
            // Below three quarters the interface goes with the scenes, as the adaptive steps do.
            render->GetRenderer().SetRenderScale(*cl.renderScale, *cl.renderScale < 0.75f);
        }
        if (cl.autoplaySeconds) {
            autoplaySeconds = *cl.autoplaySeconds;
            // Short visits, so that a minute or two in the window sees both the garage and races.
            garageBot = std::make_unique<GarageBot>(*engine, *autoplaySeconds, 20.0f);
            raceBot = std::make_unique<RaceBot>(*engine);
        }
        if (!cl.frameTimesFile.empty() && !(frameTimes = std::fopen(cl.frameTimesFile.c_str(), "w"))) {
            std::fprintf(stderr, "gearyard: cannot write %s\n", cl.frameTimesFile.c_str());
            return false;
        }
#ifdef __EMSCRIPTEN__
        // Animation frames pace the loop; a wait for the cap would spin (SDL_Delay cannot sleep
        // there) and take the time the browser needs to draw.
        host->SetFrameCap(0);
#endif
        if (replay) {
            replay->Attach(*engine);
            host->SetPointerSink(&ignoreInput);
            host->SetFrameTime([this](float measured) {
                replay->BeforeFrame();
                return replay->FrameDelta(measured);
            });
        }
        engine::Engine* e = engine.get();
        host->Overlay().SetCounters([e] {
            engine::DebugCounters c;
            if (game::SystemEntry::instance) c.systems = game::SystemEntry::instance->ActiveCount();
            if (auto* entities = e->Get<engine::EntityManager>()) c.entities = entities->LoadedEntityCount();
            if (auto* forms = e->Get<engine::UIFormModule>())
                c.openForms = static_cast<int>(forms->GetAllLoadedUIForms().size());
            return c;
        });
        return true;
    }

    bool Step() {
        // A launch that could not read the game's data ends the run (the reason is printed at exit).
        if (garageBot) {
            const float dt = engine->GetTime().UnscaledDeltaTime();
            garageBot->Update(dt);
            raceBot->Update(dt);
        }
        bool running = host->RunFrame() && game::RunStats::Get().launchFailure.empty();
        if (frameTimes) {
            const engine::ProcedureBase* procedure = engine->Procedures().Current();
            std::fprintf(frameTimes, "%.3f %s %.3f %.3f %.3f\n", host->LastPresentSeconds() * 1000.0,
                         procedure ? procedure->Name() : "-", host->LastWorkSeconds() * 1000.0,
                         host->LastFinishSeconds() * 1000.0, host->LastSwapSeconds() * 1000.0);
        }
        if (autoplaySeconds && engine->GetTime().UnscaledTimeSinceStart() >= *autoplaySeconds)
            running = false;
#ifdef __EMSCRIPTEN__
        // The page measures the notch and rounded corners (CSS safe-area insets) in canvas pixels;
        // the game's area may be a portrait part of the canvas.
        const engine::Letterbox& box = host->Box();
        const glm::vec2 gl(box.GlOrigin());
        const float x0 = static_cast<float>(EM_ASM_DOUBLE({ return Module.safeArea[0]; })) - gl.x;
        const float y0 = static_cast<float>(EM_ASM_DOUBLE({ return Module.safeArea[1]; })) - gl.y;
        const float x1 = x0 + static_cast<float>(EM_ASM_DOUBLE({ return Module.safeArea[2]; }));
        const float y1 = y0 + static_cast<float>(EM_ASM_DOUBLE({ return Module.safeArea[3]; }));
        const glm::vec2 size(box.size);
        const float left = std::clamp(x0, 0.0f, size.x), bottom = std::clamp(y0, 0.0f, size.y);
        auto& screen = engine->Require<engine::Screen>();
        screen.safeArea = {left, bottom, std::clamp(x1, left, size.x) - left,
                           std::clamp(y1, bottom, size.y) - bottom};
        if (box.drawable != told.drawable || box.landscape != told.landscape) {
            told = box;
            // The page covers a phone held sideways with its "rotate" notice; it learns here where
            // the game draws and whether the phone is sideways. No commas in the script: the macro
            // would split it at them.
            EM_ASM(
                {
                    var box = {};
                    box.x = $0;
                    box.y = $1;
                    box.width = $2;
                    box.height = $3;
                    box.landscape = !!$4;
                    Module.letterbox = box;
                    if (Module.onLetterbox) Module.onLetterbox(Module.letterbox);
                },
                box.origin.x, box.origin.y, box.size.x, box.size.y, box.landscape ? 1 : 0);
        }
#endif
        if (showcase) showcase->Update(engine->GetTime().DeltaTime());
        if (render->FrameSize() != shown) {
            shown = render->FrameSize();
            if (showcase) showcase->SetScreenSize(glm::vec2(shown));
        }
        dataSync.Update();
        if (replay && replay->Done() && ++framesAfterReplay > kFramesShownAfterReplay) return false;
        return running;
    }

    void Stop() {
        if (showcase) {
            render->RemoveSceneRoot(&showcase->Root());
            render->RemoveUiLayer(&showcase->Ui());
        }
        engine->Shutdown();
        dataSync.Update();
    }
};

#ifdef __EMSCRIPTEN__
WindowedGame* pageGame = nullptr;
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The page fits the canvas to its view: a size in canvas pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void gearyard_resize(int width, int height) {
    if (pageGame && pageGame->window && width > 0 && height > 0) pageGame->window->Resize(width, height);
}
#endif

int RunWindowed(const CommandLine& cl, const game::GameOptions& options, game::ReplayPlayback* replay) {
#ifndef __EMSCRIPTEN__
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver)) {
        std::fprintf(stderr,
                     "gearyard: no display to open a window on.\n"
                     "  headless:   gearyard --headless --autoplay 60\n"
                     "  screenshot: gearyard --screenshot shot.png --scene showcase\n"
                     "  or in a virtual display: xvfb-run -a gearyard\n");
        return 1;
    }
#endif
    auto game = std::make_unique<WindowedGame>();
    game->replay = replay;
    if (!game->Start(cl, options)) return 1;
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one game frame per animation frame, and the page never ends.
    pageGame = game.get();
    emscripten_set_main_loop_arg([](void* g) { static_cast<WindowedGame*>(g)->Step(); }, game.release(), 0,
                                 true);
#else
    while (game->Step()) {
    }
#endif
    const std::string replayLine = replay ? replay->ResultLine() : std::string();
    game->Stop();
    if (replay) {
        std::printf("%s\n", replayLine.c_str());
        return replay->Matched() ? 0 : 1;
    }
    if (const std::string& failure = game::RunStats::Get().launchFailure; !failure.empty()) {
        std::fprintf(stderr, "gearyard: cannot start: %s\n", failure.c_str());
        return 1;
    }
    if (game::RunStats::Get().lastSaveFailed) {
        std::fprintf(
            stderr,
            "gearyard: the save could not be written at quit; progress since the last save is lost\n");
        return 1;
    }
    return 0;
}

}  // namespace app
