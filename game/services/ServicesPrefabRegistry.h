#pragma once

namespace game {

// The prefab types of the services' forms and elements: "SettingForm", "AppEvaluationForm",
// "ClickAudioPlayer". Safe to call more than once.
class ServicesPrefabRegistry {
public:
    static void RegisterAll();
};

}  // namespace game
