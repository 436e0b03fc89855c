#include "game/runtime/launch/ProcedureLaunch.h"

#include "engine/core/Engine.h"
#include "engine/fsm/ProcedureManager.h"
#include "game/garage/screen/ProcedureMerge.h"
#include "game/race_flow/procedures/ProcedureFirstRace.h"
#include "game/runtime/launch/SystemUtility.h"

namespace game {

void ProcedureLaunch::OnEnter(engine::ProcedureManager& procedureOwner) {
    owner = &procedureOwner;
    engine::Engine::Current().Routines().Start(InitGame(), "ProcedureLaunch.InitGame");
}

engine::Task<> ProcedureLaunch::InitGame() {
    co_await SystemUtility::InitFundamentalSystemsAsync();
    co_await SystemUtility::LoadTables();
    co_await SystemUtility::WarmUpShaders();
    co_await SystemUtility::InitSdks();
    co_await SystemUtility::LoadFundamentalUIResource();
    // The saved race level decides; until the save exists every run is a new player.
    owner->ChangeProcedure<ProcedureFirstRace>();
}

}  // namespace game
