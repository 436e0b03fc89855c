#include "game/runtime/assets/ShaderPropertyID.h"

#include <unordered_map>

namespace game {

int ShaderPropertyID::PropertyToId(const std::string& name) {
    // Function-local, so the static ids above may be set during static initialisation.
    static std::unordered_map<std::string, int> ids;
    auto [it, added] = ids.emplace(name, static_cast<int>(ids.size()) + 1);
    return it->second;
}

}  // namespace game
