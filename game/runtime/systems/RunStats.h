#pragma once

namespace game {

// What happened in this run, for the autoplay summary and the bots.
struct RunStats {
    int races = 0;
    int merges = 0;
    int purchases = 0;

    static RunStats& Get() {
        static RunStats stats;
        return stats;
    }
};

}  // namespace game
