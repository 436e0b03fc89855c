#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// One real race of the race bot, counted in the two table rewards a race pays.
struct MeasuredRace {
    int carLevel = 0;
    int place = 0;
    int overTakeOrFinishCount = 0;  // paid place changes and the finish
    int destroyRewardUnits = 0;     // destroyed cars, each times its combo multiplier
    int breaks = 0;                 // computer cars broken
    double seconds = 0;             // game time from the start to the results
};

// What a race pays on average, as multiples of the best car's two race rewards
// (Vehicle.OverTakeOrFinishRaceCoinEarning and CollideCoinEarning).
struct RaceRewardModel {
    double overTakeOrFinishCount = 0;
    double destroyRewardUnits = 0;
    double seconds = 50;
    int races = 0;
    // Each measured race's place and the cars it broke, in order: the missions' races are these.
    struct Outcome {
        int place = 0;
        int breaks = 0;
    };
    std::vector<Outcome> outcomes;
};

// Plays `racesPerLevel` real headless races of the race bot at each car level, on saves of their
// own in a folder under `workDir`, with the game's real race code and assets: the economy pays
// what a race really pays, and follows the race when it changes. Empty on failure (`error` says
// why).
std::vector<MeasuredRace> MeasureRaces(const std::string& assetsDir, const std::string& workDir,
                                       const std::vector<int>& carLevels, int racesPerLevel, uint64_t seed,
                                       std::string& error);
RaceRewardModel AverageRaces(const std::vector<MeasuredRace>& races);

}  // namespace app
