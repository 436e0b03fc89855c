#pragma once

#include <functional>
#include <string>

#include "engine/core/Task.h"

namespace game {

// The static front of SceneSystem; without the system nothing happens.
class SceneUtility {
public:
    static void LoadScene(const std::string& sceneName, std::function<void()> completion,
                          std::function<void()> failure = {});
    static void UnloadScene(const std::string& sceneName);
    // Ends when the scene has loaded (true), or at once without SceneSystem, or when the load
    // failed or the system went away (false).
    static engine::Task<bool> LoadSceneAsync(std::string sceneName);
};

}  // namespace game
