#pragma once

#include <string>
#include <vector>

namespace game {

// Flag sprite names (under "Flag/", lower case) shown beside driver names.
struct RegionFlagSpriteNameSet {
    std::vector<std::string> regionFlagSpriteNames;
};

}  // namespace game
