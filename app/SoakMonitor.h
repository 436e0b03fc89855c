#pragma once

#include <string>

#include "app/figures/SoakChecks.h"

namespace engine {
class Engine;
}

namespace app {

// Feeds the soak checks from a running game: balances every frame, the garage, the exception
// count and the resident memory every game minute, and the live object counts whenever the garage
// takes over from a race.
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
    int tweensAtTakeOver = 0;
};

}  // namespace app
