#pragma once

#include <cstdint>
#include <string>

namespace game {

// What a recorded race depends on besides the player's steering: this game's race code (by its
// revision) and every table, setting, prefab and scene it reads. A replay carries the hash of
// these; a game whose hash differs plays another race and says so instead of diverging.
class RaceDataVersion {
public:
    // Raise it with any change to the race's code that makes an old recording drive differently.
    static constexpr const char* kGameVersion = "gearyard 1.0, race code 2";

    // The hash for the asset root (the folder holding "Assets/"), read once per root.
    static uint64_t Hash(const std::string& assetRoot);
    static std::string HashText(uint64_t hash);
};

}  // namespace game
