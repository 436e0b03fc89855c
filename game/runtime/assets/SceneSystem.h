#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ReferencePool.h"
#include "engine/events/Subscription.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace engine {
class LoadSceneFailureEventArgs;
class LoadSceneSuccessEventArgs;

}  // namespace engine

namespace game {

// Loads and unloads the game's scenes ("Merge/Merge", "Game/Game") through the engine's scene
// module. Completions run from the queued event dispatch, at the earliest one dispatch after the
// load finished; a failed load calls the failure callback instead (the module logged why).
class SceneSystem final : public SystemBase {
public:
    SceneSystem();  // subscribes to the scene module's reports

    int ID() const override { return SystemID::SceneSystem; }
    void OnRemove() override;

    void LoadScene(const std::string& sceneName, std::function<void()> completion,
                   std::function<void()> failure = {});
    void UnloadScene(const std::string& sceneName);

private:
    struct LoadSceneInfo final : engine::PooledRecord<LoadSceneInfo> {
        std::function<void()> completion;
        std::function<void()> failure;
    };
    void OnLoadSceneSuccess(const engine::LoadSceneSuccessEventArgs& report);
    void OnLoadSceneFailure(const engine::LoadSceneFailureEventArgs& report);

    std::unordered_map<int, LoadSceneInfo*> pending;  // by the module's request id
    std::vector<engine::Subscription> reports;
};

}  // namespace game
