#pragma once

#include "app/CommandLine.h"
#include "game/runtime/common/GameOptions.h"

namespace game {
class ReplayPlayback;
}

namespace app {

// `--screenshot FILE.png`: renders offscreen (SDL_VIDEODRIVER=offscreen unless a driver is
// set) for the given frames and writes the last one. Returns the exit status.
// With a replay, the frame shown is --frames frames after the player crossed the line.
int RunScreenshot(const CommandLine& cl, const game::GameOptions& options,
                  game::ReplayPlayback* replay = nullptr);

// `--autoplay S --label-check DIR`: the bots play S game seconds in a window with a fixed step
// while the labels of every screen are checked on the drawn frames. Returns the exit status.
int RunLabelCheck(const CommandLine& cl, const game::GameOptions& options);

// Plays in a window until it is closed. Returns the exit status.
// With a replay, the recorded race plays in the window (the player's input is ignored) and the
// window closes a few seconds after the line.
int RunWindowed(const CommandLine& cl, const game::GameOptions& options,
                game::ReplayPlayback* replay = nullptr);

// `--replay FILE`: plays a recorded race headless, in a screenshot or in the window, and prints
// its `replay:` line. 0 when it played back to the recorded result, 1 when it was refused or
// did not match.
int RunReplay(const CommandLine& cl, game::GameOptions options);

}  // namespace app
