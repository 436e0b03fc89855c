/*
 * Keeps one process-wide map from component type name to factory, filled by modules and searched
 * during prefab instantiation.
 */
#include "engine/scene/PrefabComponents.h"

#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<std::string, PrefabComponentFactory>& Registry() {
    static std::unordered_map<std::string, PrefabComponentFactory> registry;
    return registry;
}

}  // namespace

void PrefabComponents::Register(const std::string& type, PrefabComponentFactory factory) {
    // Registering a type again replaces its earlier factory.
    Registry()[type] = std::move(factory);
}

const PrefabComponentFactory* PrefabComponents::Find(const std::string& type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace engine
