#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "game/runtime/common/GameOptions.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

// Hosts the game on a running engine whose modules the host installed (engine::InstallModules):
// the system registry, the procedures, and the launch.
class GameBootstrap {
public:
    GameBootstrap(engine::Engine& engine, GameOptions options);
    ~GameBootstrap();

    // Registers the procedures and enters the launch procedure.
    void Start();
    const GameOptions& Options() const { return options; }
    static GameBootstrap* Current();

private:
    engine::Engine& engine;
    GameOptions options;
    std::unique_ptr<SystemEntry> systems;
};

}  // namespace game
