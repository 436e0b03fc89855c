#pragma once

#include <string>

namespace game {

// How this run's launch and saves went, for the hosts to report. What the player did is
// counted by the hosts from the game's events.
struct RunStats {
    // Why the launch stopped before the game began; empty when it went through.
    std::string launchFailure;
    // The last save the run tried (at quit, the quit's own) did not reach the disk.
    bool lastSaveFailed = false;

    static RunStats& Get() {
        static RunStats stats;
        return stats;
    }
};

}  // namespace game
