#pragma once

#include "app/CommandLine.h"
#include "game/runtime/common/GameOptions.h"

namespace app {

// `--headless --race-report [--races N] [--seed S]`: the figures of every kind of race, one line
// per car level. Returns the exit status: 0, or 3 when a race stalled.
int RunRaceReport(const CommandLine& cl, const game::GameOptions& options);

}  // namespace app
