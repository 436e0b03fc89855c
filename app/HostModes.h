#pragma once

#include "app/CommandLine.h"
#include "game/runtime/launch/GameOptions.h"

namespace app {

// `--screenshot FILE.png`: renders offscreen (SDL_VIDEODRIVER=offscreen unless a driver is
// set) for the given frames and writes the last one. Returns the exit status.
int RunScreenshot(const CommandLine& cl, const game::GameOptions& options);

// `--autoplay S --label-check DIR`: the bots play S game seconds in a window with a fixed step
// while the labels of every screen are checked on the drawn frames. Returns the exit status.
int RunLabelCheck(const CommandLine& cl, const game::GameOptions& options);

// Plays in a window until it is closed. Returns the exit status.
int RunWindowed(const CommandLine& cl, const game::GameOptions& options);

}  // namespace app
