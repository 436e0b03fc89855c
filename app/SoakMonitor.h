#pragma once

#include <string>

#include "app/figures/SoakChecks.h"

namespace engine {
class Engine;
}

namespace app {

// Feeds the soak checks from a running game: balances every frame, the garage, the exception
// count and the resident memory every game minute, and the live object counts whenever the garage
// takes over from a race: tweens and routines the moment it becomes current, before its screen
// plays anything, entities and systems ten seconds after it has entered.
class SoakMonitor {
public:
    explicit SoakMonitor(engine::Engine& engine) : engine(engine) {}

    // After each frame of `deltaTime` game seconds.
    void AfterFrame(float deltaTime);

    const SoakChecks& Checks() const { return checks; }
    std::string Report() const { return checks.Report(gameSeconds); }

private:
    engine::Engine& engine;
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
