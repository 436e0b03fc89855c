#pragma once

#include <memory>

#include "game/runtime/common/GameOptions.h"

namespace game {

class AdvertisementSystem;

// The advertisement system over this machine's ad service: the local stand-in, shown in the
// window or finishing at once headless, behaving as the options ask.
std::unique_ptr<AdvertisementSystem> CreateAdvertisementSystem(const GameOptions& options);

}  // namespace game
