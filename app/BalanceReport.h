#pragma once

#include "app/CommandLine.h"
#include "game/runtime/common/GameOptions.h"

namespace app {

// `--headless --balance-report DIR`: the bots play a new save for each player kind, side by side
// in processes of their own, the six simulated players play the game's rules (`--player
// simulated` for them alone), and the run writes DIR/progression.csv and DIR/progression.png.
// Returns the exit status.
int RunBalanceReport(const CommandLine& cl, game::GameOptions options);

}  // namespace app
