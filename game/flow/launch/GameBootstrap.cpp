/*
 * Ties the game to a running engine. Construction publishes the instance and adds the frame and
 * replay modules, Start registers the procedures and enters the launch, and destruction shuts the
 * engine down.
 */
#include "game/flow/launch/GameBootstrap.h"

#include "engine/fsm/ProcedureManager.h"
#include "engine/ui/UIFormModule.h"
#include "game/cars/CarModelEntity.h"
#include "game/flow/launch/ProcedureLaunch.h"
#include "game/flow/procedures/ProcedureFirstRace.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/procedures/ProcedureRace.h"
#include "game/flow/replay/RaceReplayModule.h"
#include "game/runtime/common/BackGroundColor.h"
#include "game/runtime/systems/SystemFrameModule.h"

namespace game {
namespace {
GameBootstrap* gCurrent = nullptr;
}

// The options parameter is moved from in the initialiser list, so the body must read
// this->options.
GameBootstrap::GameBootstrap(engine::Engine& engine, GameOptions options)
    : engine(engine), options(std::move(options)), systems(std::make_unique<SystemEntry>()) {
    gCurrent = this;
    // The backdrop behind every form, light grey until the launch paints it.
    BackGroundColor::CreateInstance(engine.Require<engine::UIFormModule>(),
                                    glm::vec4(0.93f, 0.95f, 0.98f, 1.0f));
    engine.AddModule<SystemFrameModule>(engine::FramePhase::Game, *systems);
    // Last in the frame, after the drawing: races are recorded and replayed between frames.
    engine.AddModule<RaceReplayModule>(engine::FramePhase::Render, engine, this->options.assetsDir,
                                       this->options.dataDir);
    CarModelEntity::Register();
}

GameBootstrap::~GameBootstrap() {
    // Must run in the body, while the members still exist: SystemFrameModule was handed the
    // registry that systems owns.
    engine.Shutdown();
    // A later instance that has taken the slot keeps it.
    if (gCurrent == this) gCurrent = nullptr;
}

GameBootstrap* GameBootstrap::Current() { return gCurrent; }

void GameBootstrap::Start() {
    auto& procedures = engine.Procedures();
    // All four are added before Start, because the launch moves on to one of the others by type.
    procedures.Add(std::make_unique<ProcedureLaunch>());
    procedures.Add(std::make_unique<ProcedureFirstRace>());
    procedures.Add(std::make_unique<ProcedureMerge>());
    procedures.Add(std::make_unique<ProcedureRace>());
    procedures.Start<ProcedureLaunch>();
}

}  // namespace game
