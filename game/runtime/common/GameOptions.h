#pragma once

#include <cstdint>
#include <string>

namespace game {

// How this run was started (from the command line).
struct GameOptions {
    bool headless = false;
    uint64_t seed = 1;
    std::string dataDir;         // persistent data folder: save file, reports
    std::string assetsDir;       // asset root, the folder that holds "Assets/"
    bool developerSave = false;  // plain JSON save, for developers
    std::string ads = "normal";  // behaviour of the stand-in ad service (LocalAdMediation)
    // The stand-in ad shows its screen in a window (the bots close it once its reward is earned).
    bool adScreens = true;
};

}  // namespace game
