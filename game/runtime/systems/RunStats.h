#pragma once

#include <string>

namespace game {

// What happened in this run, for the autoplay summary and the bots.
struct RunStats {
    int races = 0;
    int merges = 0;
    int purchases = 0;
    // Diamond spins of the lucky wheel, the other thing a balance is spent on.
    int wheelSpins = 0;
    // Rewarded advertisements watched to their reward.
    int rewardsTaken = 0;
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
