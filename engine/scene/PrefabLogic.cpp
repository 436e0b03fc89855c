/*
 * Maps logic class names to factories and creates logic objects from them by name.
 */
#include "engine/scene/PrefabLogic.h"

#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<std::string, PrefabLogicFactory>& Registry() {
    static std::unordered_map<std::string, PrefabLogicFactory> registry;
    return registry;
}

}  // namespace

void PrefabLogicRegistry::Register(const std::string& name, PrefabLogicFactory factory) {
    Registry()[name] = std::move(factory);
}

bool PrefabLogicRegistry::Contains(const std::string& name) { return Registry().count(name) != 0; }

std::unique_ptr<PrefabLogic> PrefabLogicRegistry::Create(const std::string& name) {
    auto it = Registry().find(name);
    // An empty factory counts as unknown, since calling it would throw.
    if (it == Registry().end() || !it->second) return nullptr;
    std::unique_ptr<PrefabLogic> logic = it->second();
    // Set after construction, so the constructor still sees an empty LogicName.
    if (logic) logic->logicName = name;
    return logic;
}

}  // namespace engine
