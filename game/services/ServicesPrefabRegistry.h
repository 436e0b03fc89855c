#pragma once

namespace game {

// The prefab types of the services' forms and elements: "SettingForm", "AppEvaluationForm",
// "ClickAudioPlayer", "RewardAdButtonInteractUpdater". Safe to call more than once.
class ServicesPrefabRegistry {
public:
    static void RegisterAll();
};

}  // namespace game
