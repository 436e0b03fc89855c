#pragma once

#include <string>
#include <vector>

namespace game {

// Flag sprite names (under "Flag/", lower case) shown beside driver names.
struct RegionFlagSpriteNameSet {
    std::vector<std::string> regionFlagSpriteNames;

    // The asset's keys, each bound once to its field: the setting parser reads through this.
    template <class Binder>
    void BindFields(Binder& b) {
        b.Bind("regionFlagSpriteNames", regionFlagSpriteNames);
    }
};

}  // namespace game
