#pragma once

#include <string>
#include <vector>

#include "app/figures/SoakChecks.h"

namespace engine {
class Engine;
}

namespace app {

class RunCounters;

// Feeds the soak checks from a running game: balances every frame, the garage, the exception
// count and the resident memory every game minute, and the live object counts whenever the garage
// takes over from a race: tweens and routines the moment it becomes current, before its screen
// plays anything, entities and systems ten seconds after it has entered. A rule broken during a
// race, or by what a race left behind, keeps that race's replay in the data folder.
class SoakMonitor {
public:
    SoakMonitor(engine::Engine& engine, const RunCounters& counters) : engine(engine), counters(counters) {}

    // After each frame of `deltaTime` game seconds.
    void AfterFrame(float deltaTime);

    const SoakChecks& Checks() const { return checks; }
    // The checks' report, and the replay kept of each race that broke a rule.
    std::string Report() const;
    // At most this many replays are kept in a run.
    static constexpr int kMaxReplays = 5;

private:
    // A rule broke during a race or in the check right after one: keep that race's replay.
    void AttachReplay();

    engine::Engine& engine;
    const RunCounters& counters;
    size_t breachesSeen = 0;
    std::vector<std::string> replays;
    SoakChecks checks;
    double gameSeconds = 0;
    double nextMinute = 60;
    bool wasTakenOver = false, wasEntered = false;
    int tweensAtTakeOver = 0, routinesAtTakeOver = 0;
    // Coins a car threw just before the finish live out their five seconds in the garage.
    static constexpr double kCountDelaySeconds = 10;
    double countAt = -1;
};

}  // namespace app
