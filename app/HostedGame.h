#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/host/Window.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/runtime/common/GameOptions.h"

namespace engine {
class RenderModule;
}

namespace app {

class ShowcaseScene;

// The engine, its modules and the game's bootstrap as every host sets them up: headless with the
// null backends, or drawn with the GL renderer in a window.
class HostedGame {
public:
    explicit HostedGame(std::uint64_t seed);
    ~HostedGame();
    HostedGame(const HostedGame&) = delete;
    HostedGame& operator=(const HostedGame&) = delete;

    // Null backends: effects still simulate and sounds still keep time, nothing is shown or heard.
    void InstallHeadless(const std::string& assetsDir);
    // Opens the window and installs the modules with the GL renderer. False, with `failure` and
    // the reason printed, when the window or GL cannot be had.
    bool OpenWindow(const engine::WindowOptions& window, const std::string& assetsDir, bool sound,
                    const char* failure);

    // Starts the launch. With a renderer, the frame draws `drawnFirst` (when given), then the
    // game's world and its windows.
    game::GameBootstrap& StartGame(const game::GameOptions& options, ShowcaseScene* drawnFirst = nullptr);

    engine::Engine& Engine() { return *engine; }
    engine::Window& Window() { return *window; }
    engine::RenderModule& Render() { return *render; }  // only after OpenWindow

private:
    // The window outlives the engine: the renderer's GL objects go before their context.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<game::GameBootstrap> bootstrap;
    engine::RenderModule* render = nullptr;
};

}  // namespace app
