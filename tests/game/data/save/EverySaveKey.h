#pragma once

#include <vector>

#include "game/data/save/SaveKeys.h"

namespace game::testing {

// Every key the save file holds, in the order the save record lists them.
inline const std::vector<const char*> kEverySaveKey = [] {
    std::vector<const char*> keys;
    ForEachSaveKey([&](const char* key, auto) { keys.push_back(key); });
    return keys;
}();

}  // namespace game::testing
