/*
 * Sets an engine up either with null backends or with a window and a GL renderer, then starts the
 * game on it. The render pointer, filled in by OpenWindow alone, carries that choice to StartGame,
 * which attaches draw sources when it is set. Modules have to be installed before StartGame, as it
 * looks them up in the engine.
 */
#include "app/HostedGame.h"

#include <cstdio>
#include <exception>

#include "app/LeakSuppressions.h"
#include "app/scenes/ShowcaseScene.h"
#include "engine/host/EngineModules.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIFormModule.h"

namespace app {

HostedGame::HostedGame(std::uint64_t seed) : engine(std::make_unique<engine::Engine>(seed)) {}

HostedGame::~HostedGame() = default;

void HostedGame::InstallHeadless(const std::string& assetsDir) {
    engine::InstallModules(*engine, {assetsDir, nullptr, /*sound=*/false});
}

bool HostedGame::OpenWindow(const engine::WindowOptions& options, const std::string& assetsDir, bool sound,
                            const char* failure) {
    try {
        // The window comes first: it holds the GL context that the renderer built below needs. A
        // throw from either lands in the catch, with render still null.
        window = std::make_unique<engine::Window>(options);
        engine::InstallModules(*engine,
                               {assetsDir, std::make_unique<engine::GlesRenderer>(assetsDir), sound});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gearyard: %s: %s\n", failure, e.what());
        return false;
    }
    KeepGraphicsDriverForLeakReports();
    render = engine->Get<engine::RenderModule>();
    return true;
}

game::GameBootstrap& HostedGame::StartGame(const game::GameOptions& options, ShowcaseScene* drawnFirst) {
    bootstrap = std::make_unique<game::GameBootstrap>(*engine, options);
    bootstrap->Start();
    // Headless: nothing draws, so no scene or form is attached.
    if (!render) return *bootstrap;
    if (drawnFirst) {
        render->AddSceneRoot(&drawnFirst->Root());
        render->AddUiLayer(&drawnFirst->Ui());
    }
    if (auto* scenes = engine->Get<engine::SceneManager>()) render->AddSceneRoot(&scenes->WorldRoot());
    if (auto* forms = engine->Get<engine::UIFormModule>()) {
        render->AddUiBackgroundLayer(&forms->BackgroundDrawList());
        render->AddUiLayer(&forms->DrawList());
    }
    return *bootstrap;
}

}  // namespace app
