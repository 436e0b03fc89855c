/*
 * Forwards scene requests to the registered SceneSystem, looked up anew on each call, and turns
 * its pair of callbacks into an awaitable result.
 */
#include "game/runtime/assets/SceneUtility.h"

#include <memory>

#include "engine/core/RoutineHost.h"
#include "game/runtime/assets/SceneSystem.h"

namespace game {

void SceneUtility::LoadScene(const std::string& sceneName, std::function<void()> completion,
                             std::function<void()> failure) {
    // Without the system neither callback runs, not even the failure one.
    if (auto* system = SceneSystem::Get())
        system->LoadScene(sceneName, std::move(completion), std::move(failure));
}

void SceneUtility::UnloadScene(const std::string& sceneName) {
    if (auto* system = SceneSystem::Get()) system->UnloadScene(sceneName);
}

engine::Task<bool> SceneUtility::LoadSceneAsync(std::string sceneName) {
    SceneSystem* system = SceneSystem::Get();
    if (!system) co_return false;
    struct State {
        bool done = false;
        bool loaded = false;
    };
    // Shared ownership keeps the flags alive for a callback that runs after this coroutine has
    // ended.
    auto state = std::make_shared<State>();
    system->LoadScene(
        sceneName,
        [state] {
            state->done = true;
            state->loaded = true;
        },
        [state] { state->done = true; });
    // A named awaiter: GCC destroys a temporary one holding captures twice.
    engine::WaitUntil arrived(
        [state, system] { return state->done || SceneSystem::Get() != system || !system->Avaliable(); });
    // The wait compares the pointer before it asks Avaliable(), so a system that has left the
    // registry is not dereferenced.
    co_await arrived;
    co_return state->loaded;
}

}  // namespace game
