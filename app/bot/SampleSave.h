#pragma once

#include <string>

namespace app {

// A garage in mid-game (past the first race, cars of several levels, a gift box) for
// screenshots and first looks; written only where no save exists yet. Returns false when the
// file cannot be written.
bool WriteSampleSaveIfMissing(const std::string& dataDir);

}  // namespace app
