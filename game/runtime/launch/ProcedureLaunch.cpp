/*
 * Runs the start-up steps as a coroutine and then hands over to the first playable procedure.
 * OnEnter stores the procedure manager and starts InitGame on the engine's routines; InitGame
 * awaits the SystemUtility steps one after another and chooses the next procedure from the saved
 * race level.
 */
#include "game/runtime/launch/ProcedureLaunch.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "game/data/save/GameDataSystem.h"
#include "game/garage/screen/ProcedureMerge.h"
#include "game/race_flow/procedures/ProcedureFirstRace.h"
#include "game/runtime/launch/SystemUtility.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

void ProcedureLaunch::OnEnter(engine::ProcedureManager& procedureOwner) {
    // Must be set before the routine starts, because InitGame calls ChangeProcedure through it.
    owner = &procedureOwner;
    engine::Engine::Current().Routines().Start(InitGame(), "ProcedureLaunch.InitGame");
}

engine::Task<> ProcedureLaunch::InitGame() {
    co_await SystemUtility::InitFundamentalSystemsAsync();
    co_await SystemUtility::LoadTables();
    co_await SystemUtility::WarmUpShaders();
    co_await SystemUtility::InitSdks();
    co_await SystemUtility::LoadFundamentalUIResource();

    // The long-lived systems, in this order.
    engine::Log::Info("launch: long-lived systems of later parts not built yet, skipped");

    auto* data = GameDataSystem::Get();
    if (!data) {
        engine::Log::Error("launch: no save data, the game stays in the launch procedure");
        co_return;
    }
    // Level 1 leads to ProcedureFirstRace; any other value, such as 2, leads to ProcedureMerge.
    if (data->RaceLevel() == 1)
        owner->ChangeProcedure<ProcedureFirstRace>();
    else
        owner->ChangeProcedure<ProcedureMerge>();
}

}  // namespace game
