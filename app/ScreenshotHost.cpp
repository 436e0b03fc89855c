#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/HostModes.h"
#include "app/LeakSuppressions.h"
#include "app/StopSignals.h"
#include "app/bot/RaceBot.h"
#include "app/bot/SampleSave.h"
#include "app/scenes/ShowcaseScene.h"
#include "engine/core/Engine.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/host/EngineModules.h"
#include "engine/host/Letterbox.h"
#include "engine/host/Window.h"
#include "engine/platform/Screen.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIFormModule.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/procedures/RaceProcedureBase.h"
#include "game/flow/replay/ReplayPlayback.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace app {

namespace {

// From the garage into a race, then on into it with the race bot at the wheel: the shot shows
// the race going on, HUD and all.
void RunIntoRace(engine::Engine& engine, int frames) {
    const float step = 1.0f / 60.0f;
    auto& procedures = engine.Procedures();
    for (int i = 0; i < 600 && !procedures.IsCurrent<game::ProcedureMerge>() && !StopSignal(); ++i)
        engine.Frame(step);
    for (int i = 0; i < 600 && !StopSignal(); ++i) {
        auto* garage = procedures.Get<game::ProcedureMerge>();
        if (garage && garage->IsEntered()) break;
        engine.Frame(step);
    }
    game::ProcedureMerge::EnterRace();
    RaceBot bot(engine);
    auto racing = [&procedures] {
        auto* race = dynamic_cast<game::RaceProcedureBase*>(procedures.Current());
        return race && race->IsRacing();
    };
    for (int i = 0; i < 1200 && !racing() && !StopSignal(); ++i) {
        bot.Update(step);
        engine.Frame(step);
    }
    for (int i = 0; i < std::max(frames, 420) && !StopSignal(); ++i) {
        bot.Update(step);
        engine.Frame(step);
    }
}

// Asked to end before the picture was taken: the game shuts down as a closed window would.
int Stopped(engine::Engine& engine) {
    engine.Shutdown();
    std::fprintf(stderr, "gearyard: stopped by signal %d; no picture written\n", StopSignal());
    return 1;
}

}  // namespace

int RunScreenshot(const CommandLine& cl, const game::GameOptions& options, game::ReplayPlayback* replay) {
    // No display is needed: Mesa's EGL gives the same pixels as a window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The window outlives the engine: the renderer's GL objects go before their context.
    std::unique_ptr<engine::Window> window;
    engine::Engine engine(options.seed);
    try {
        engine::WindowOptions wo;
        wo.width = cl.width;
        wo.height = cl.height;
        wo.hidden = true;
        wo.resizable = false;
        wo.vsync = false;
        window = std::make_unique<engine::Window>(wo);
        engine::InstallModules(engine,
                               {options.assetsDir, std::make_unique<engine::GlesRenderer>(options.assetsDir),
                                /*sound=*/false});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gearyard: cannot render: %s\n", e.what());
        return 1;
    }
    KeepGraphicsDriverForLeakReports();
    // After the window: SDL's own handlers would only queue a quit nobody here reads.
    CatchStopSignals();
    auto& render = *engine.Get<engine::RenderModule>();
    // A wide size shows the portrait game between bars, as the window does.
    const engine::Letterbox box = engine::Letterbox::Fit(window->DrawableSize());
    const glm::ivec2 size = box.size;
    render.SetFrameSize(size.x, size.y);
    render.SetFramePlacement(box.Boxed() ? box.drawable : glm::ivec2(0), box.GlOrigin());
    engine.Require<engine::Screen>().SetSize(size.x, size.y);
    const float step = 1.0f / 60.0f;
    engine::Bitmap shot;
    if (replay) {
        game::GameBootstrap bootstrap(engine, options);
        bootstrap.Start();
        if (auto* scenes = engine.Get<engine::SceneManager>()) render.AddSceneRoot(&scenes->WorldRoot());
        if (auto* forms = engine.Get<engine::UIFormModule>()) {
            render.AddUiBackgroundLayer(&forms->BackgroundDrawList());
            render.AddUiLayer(&forms->DrawList());
        }
        replay->Attach(engine);
        while (!replay->Done()) {
            replay->BeforeFrame();
            engine.Frame(replay->FrameDelta(step));
        }
        // On past the line for --frames, into the results.
        for (int i = 0; i < cl.frames; ++i) engine.Frame(step);
        if (!render.GetRenderer().ReadPixels(shot) || !shot.SavePng(cl.screenshotFile)) {
            std::fprintf(stderr, "gearyard: cannot write %s\n", cl.screenshotFile.c_str());
            return 1;
        }
        const std::string line = replay->ResultLine();
        engine.Shutdown();
        std::printf("screenshot: %s %dx%d replay\n%s\n", cl.screenshotFile.c_str(), shot.width, shot.height,
                    line.c_str());
        return replay->Matched() ? 0 : 1;
    }
    if (cl.scene != "showcase") {
        // The real game on the saved garage, or on a sample one when there is no save yet.
        if (!WriteSampleSaveIfMissing(options.dataDir)) {
            std::fprintf(stderr, "gearyard: cannot write a sample save in %s\n", options.dataDir.c_str());
            return 1;
        }
        game::GameBootstrap bootstrap(engine, options);
        bootstrap.Start();
        if (auto* scenes = engine.Get<engine::SceneManager>()) render.AddSceneRoot(&scenes->WorldRoot());
        if (auto* forms = engine.Get<engine::UIFormModule>()) {
            render.AddUiBackgroundLayer(&forms->BackgroundDrawList());
            render.AddUiLayer(&forms->DrawList());
        }
        // Launch and the fade into the garage take a few seconds.
        for (int i = 0; i < std::max(cl.frames, 300) && !StopSignal(); ++i) engine.Frame(step);
        const int window = cl.scene == "shop"         ? game::FormType::BuyCarForm
                           : cl.scene == "daily"      ? game::FormType::DailyRewardForm
                           : cl.scene == "collection" ? game::FormType::CarCollectionForm
                           : cl.scene == "missions"   ? game::FormType::MissionForm
                                                      : 0;
        // The windows that greet a returning player open by themselves: they give way to the
        // scene asked for (the picture is of a private copy, so nothing is lost).
        game::UIUtility::CloseForm(game::FormType::OfflineEarningsForm);
        if (window != game::FormType::DailyRewardForm) {
            game::UIUtility::CloseForm(game::FormType::DailyRewardForm);
            if (!window)
                for (int i = 0; i < 30 && !StopSignal(); ++i) engine.Frame(step);
        }
        if (window && !game::UIUtility::IsFormOpenedOrOpening(window)) game::UIUtility::OpenForm(window);
        if (window)
            for (int i = 0; i < 120 && !StopSignal(); ++i) engine.Frame(step);
        if (cl.scene == "race" && !StopSignal()) RunIntoRace(engine, cl.frames);
        if (StopSignal()) return Stopped(engine);
        if (!render.GetRenderer().ReadPixels(shot) || !shot.SavePng(cl.screenshotFile)) {
            std::fprintf(stderr, "gearyard: cannot write %s\n", cl.screenshotFile.c_str());
            return 1;
        }
    } else {
        ShowcaseScene scene{glm::vec2(size)};
        render.AddSceneRoot(&scene.Root());
        render.AddUiLayer(&scene.Ui());
        for (int i = 0; i < cl.frames && !StopSignal(); ++i) {
            scene.Update(step);
            engine.Frame(step);
        }
        if (StopSignal()) {
            render.RemoveSceneRoot(&scene.Root());
            render.RemoveUiLayer(&scene.Ui());
            return Stopped(engine);
        }
        if (!render.GetRenderer().ReadPixels(shot) || !shot.SavePng(cl.screenshotFile)) {
            std::fprintf(stderr, "gearyard: cannot write %s\n", cl.screenshotFile.c_str());
            return 1;
        }
        render.RemoveSceneRoot(&scene.Root());
        render.RemoveUiLayer(&scene.Ui());
    }
    engine.Shutdown();
    std::printf("screenshot: %s %dx%d scene=%s frames=%d\n", cl.screenshotFile.c_str(), shot.width,
                shot.height, cl.scene.c_str(), cl.frames);
    return 0;
}

}  // namespace app
