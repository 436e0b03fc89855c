#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/HostModes.h"
#include "app/SceneChoice.h"
#include "engine/core/Engine.h"
#include "engine/entities/EntityManager.h"
#include "engine/host/DebugOverlay.h"
#include "engine/host/EngineModules.h"
#include "engine/host/Window.h"
#include "engine/host/WindowHost.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIFormModule.h"
#include "game/runtime/launch/GameBootstrap.h"
#include "game/runtime/systems/SystemEntry.h"

namespace app {

int RunWindowed(const CommandLine& cl, const game::GameOptions& options) {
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
    // The window outlives the engine: the renderer's GL objects go before their context.
    std::unique_ptr<engine::Window> window;
    engine::Engine engine(options.seed);
    try {
        engine::WindowOptions wo;
        wo.width = cl.width;
        wo.height = cl.height;
        window = std::make_unique<engine::Window>(wo);
        engine::InstallModules(
            engine, {options.assetsDir, std::make_unique<engine::GlesRenderer>(options.assetsDir), true});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gearyard: cannot open the window: %s\n", e.what());
        return 1;
    }
    auto& render = *engine.Get<engine::RenderModule>();
    const glm::ivec2 size = window->DrawableSize();
    render.SetFrameSize(size.x, size.y);

    game::GameBootstrap bootstrap(engine, options);
    bootstrap.Start();
    // Until the game draws its own garage and race, show the chosen scene.
    SceneChoice scene(cl.scene, glm::vec2(size));
    scene.Register(render);
    if (auto* scenes = engine.Get<engine::SceneManager>()) render.AddSceneRoot(&scenes->WorldRoot());
    if (auto* forms = engine.Get<engine::UIFormModule>()) {
        render.AddUiBackgroundLayer(&forms->BackgroundDrawList());
        render.AddUiLayer(&forms->DrawList());
    }
    engine::WindowHost host(engine, *window);
    host.Overlay().SetCounters([&engine] {
        engine::DebugCounters c;
        if (game::SystemEntry::instance) c.systems = game::SystemEntry::instance->ActiveCount();
        if (auto* entities = engine.Get<engine::EntityManager>()) c.entities = entities->LoadedEntityCount();
        if (auto* forms = engine.Get<engine::UIFormModule>())
            c.openForms = static_cast<int>(forms->GetAllLoadedUIForms().size());
        return c;
    });
    glm::ivec2 shown = size;
    while (host.RunFrame()) {
        scene.Update(engine.GetTime().DeltaTime());
        if (render.FrameSize() != shown) {
            shown = render.FrameSize();
            scene.Resize(glm::vec2(shown));
        }
    }
    scene.Unregister(render);
    engine.Shutdown();
    return 0;
}

}  // namespace app
