#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Node.h"
#include "engine/scene/PrefabComponents.h"

namespace game {

// Registers the prefab component types of the game's interface: the form logics built here
// ("BlackForm", "LoadingForm", "TipForm") and the screen components ("RectTransformNotchAdapter",
// "CanvasAdapter", "CameraAdapter", "RecttransformRotate", "BackGroundColor", "EmptyButton",
// "ToggleButton", "MultiClickInvoker", "PropagateEventTrigger"). Other forms and elements register with
// Register<T>.
class UIPrefabRegistry {
public:
    // Safe to call more than once; UISystem calls it when it is made.
    static void RegisterAll();

    // A component type that takes no fields: the prefab entry {"type": name} attaches a T.
    template <class T>
    static void Register(const std::string& type) {
        engine::PrefabComponents::Register(type,
                                           [](engine::Node& n, const nlohmann::json&) { n.Attach<T>(n); });
    }
};

}  // namespace game
