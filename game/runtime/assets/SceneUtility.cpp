/*
 * Forwards scene requests to the registered SceneSystem and offers loading as an awaitable, by
 * turning the completion and failure callbacks into flags that a wait polls.
 */
#include "game/runtime/assets/SceneUtility.h"

#include <memory>

#include "engine/core/RoutineHost.h"
#include "game/runtime/assets/SceneSystem.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

void SceneUtility::LoadScene(const std::string& sceneName, std::function<void()> completion,
                             std::function<void()> failure) {
    if (auto* system = SystemEntry::Get<SceneSystem>(SystemID::SceneSystem))
        system->LoadScene(sceneName, std::move(completion), std::move(failure));
}

void SceneUtility::UnloadScene(const std::string& sceneName) {
    if (auto* system = SystemEntry::Get<SceneSystem>(SystemID::SceneSystem)) system->UnloadScene(sceneName);
}

engine::Task<bool> SceneUtility::LoadSceneAsync(std::string sceneName) {
    SceneSystem* system = SystemEntry::Get<SceneSystem>(SystemID::SceneSystem);
    if (!system) co_return false;
    struct State {
        bool done = false;
        bool loaded = false;
    };
    // Shared, because the callbacks sit in SceneSystem's pending records and may run after this
    // coroutine is gone.
    auto state = std::make_shared<State>();
    system->LoadScene(
        sceneName,
        [state] {
            state->done = true;
            state->loaded = true;
        },
        [state] { state->done = true; });
    // A named awaiter: GCC destroys a temporary one holding captures twice.
    engine::WaitUntil arrived([state, system] {
        // A removed or replaced system ends the wait. The comparison comes first, so the old
        // pointer is not dereferenced after that.
        return state->done || SystemEntry::Get<SceneSystem>(SystemID::SceneSystem) != system ||
               !system->Avaliable();
    });
    co_await arrived;
    // Only the completion sets this flag, so a failure or a vanished system gives false.
    co_return state->loaded;
}

}  // namespace game
