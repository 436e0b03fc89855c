/*
 * Matches scene load reports from the engine to the callbacks of whoever asked. LoadScene files a
 * pooled record under the module's request id; the two report handlers find it by that id, take it
 * out and run the fitting callback. Unloading goes straight to the scene module and is not
 * tracked.
 */
#include "game/runtime/assets/SceneSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "game/runtime/assets/AssetPathUtility.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

SceneSystem::SceneSystem() {
    reports.push_back(engine::Engine::Current().Events().Listen(this, &SceneSystem::OnLoadSceneSuccess));
    reports.push_back(engine::Engine::Current().Events().Listen(this, &SceneSystem::OnLoadSceneFailure));
}

void SceneSystem::OnRemove() {
    reports.clear();
    // Records of unfinished loads go back without either callback being run. The pool belongs to
    // the engine, so it is touched only while the engine exists.
    if (engine::Engine::Exists())
        for (auto& [id, info] : pending) engine::Engine::Current().Pool().Release(info);
    pending.clear();
    SystemBase::OnRemove();
}

void SceneSystem::LoadScene(const std::string& sceneName, std::function<void()> completion,
                            std::function<void()> failure) {
    auto* scenes = engine::SceneManager::Current();
    if (!scenes) {
        engine::Log::Error("scene " + sceneName + ": no scene module");
        return;
    }
    auto* info = engine::Engine::Current().Pool().Acquire<LoadSceneInfo>();
    info->completion = std::move(completion);
    info->failure = std::move(failure);
    // The id is known only once the call returns, so this relies on reports coming from the queued
    // dispatch, not from inside the call.
    pending[scenes->LoadScene(AssetPathUtility::GetSceneAssetPath(sceneName), 0)] = info;
}

void SceneSystem::UnloadScene(const std::string& sceneName) {
    if (auto* scenes = engine::SceneManager::Current())
        scenes->UnloadScene(AssetPathUtility::GetSceneAssetPath(sceneName));
}

void SceneSystem::OnLoadSceneSuccess(const engine::LoadSceneSuccessEventArgs& report) {
    auto it = pending.find(report.requestId);
    if (it == pending.end()) return;  // someone else's load
    LoadSceneInfo* info = it->second;
    pending.erase(it);
    // The entry is erased, the callback moved out and the record released before the call, so a
    // completion may itself start another load.
    auto completion = std::move(info->completion);
    engine::Engine::Current().Pool().Release(info);
    if (completion) completion();
}

void SceneSystem::OnLoadSceneFailure(const engine::LoadSceneFailureEventArgs& report) {
    auto it = pending.find(report.requestId);
    if (it == pending.end()) return;
    LoadSceneInfo* info = it->second;
    pending.erase(it);
    auto failure = std::move(info->failure);
    engine::Engine::Current().Pool().Release(info);
    engine::Log::Warning("scene " + report.sceneAssetName + " did not load: " + report.errorMessage);
    if (failure) failure();
}

}  // namespace game
