#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// A grid layout that applies from maxSlotCount slots up to the next entry's count.
struct LayoutConfig {
    int32_t maxSlotCount = 0;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
};

// Refuses a list that leaves a garage size from 4 to 12 without a layout, or with a layout of
// fewer places than slots (its slots would pile up at the grid's corner); the message says which.
// Empty when the list is sound.
std::string CheckLayoutConfigs(const std::vector<LayoutConfig>& configs);

}  // namespace game
