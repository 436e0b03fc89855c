#pragma once

namespace game {

// Node tags the game looks for. None yet: the game finds nodes by name and layer.
struct GameTag {};

}  // namespace game
