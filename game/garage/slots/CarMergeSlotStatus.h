/*
 * Names the four states a garage slot can be in.
 */
#pragma once

#include <cstdint>

namespace game {

enum class CarMergeSlotStatus : int32_t { Empty = 0, Car = 1, Merging = 2, GiftBox = 3 };

}  // namespace game
