/*
 * Supplies the launch steps as coroutines that the launch procedure awaits in turn. Each logs its
 * line and completes without waiting on outside work; InitFundamentalSystemsAsync first awaits
 * InitResourceAsync, so the resource line comes before its own.
 */
#include "game/runtime/launch/SystemUtility.h"

#include "engine/core/Log.h"

namespace game {

// Steps whose modules are not built yet finish at once and say so.
engine::Task<> SystemUtility::InitResourceAsync() {
    engine::Log::Info("launch: resources ready (assets read from the asset root)");
    // This co_return is what makes the function a coroutine, since its body awaits nothing.
    co_return;
}

engine::Task<> SystemUtility::InitFundamentalSystemsAsync() {
    co_await InitResourceAsync();
    engine::Log::Info("launch: fundamental systems not built yet, skipped");
}

engine::Task<> SystemUtility::LoadTables() {
    engine::Log::Info("launch: tables not built yet, skipped");
    co_return;
}

engine::Task<> SystemUtility::WarmUpShaders() {
    engine::Log::Info("launch: no shader warm-up needed");
    co_return;
}

engine::Task<> SystemUtility::LoadFundamentalUIResource() {
    engine::Log::Info("launch: forms not built yet, skipped");
    co_return;
}

engine::Task<> SystemUtility::InitSdks() {
    engine::Log::Info("launch: outside services not built yet, skipped");
    co_return;
}

}  // namespace game
