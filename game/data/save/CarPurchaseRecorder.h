#pragma once

#include <map>

#include "game/data/save/SaveLimits.h"

namespace game {

// How many cars of each level the player has bought, with coins or diamonds.
class CarPurchaseRecorder {
public:
    int GetPurchaseCount(int carLevel) const {
        auto it = counts.find(carLevel);
        return it == counts.end() ? 0 : it->second;
    }
    void RecordCarLevelPurchaseOnce(int carLevel) {
        int& count = counts[carLevel];
        if (count < kMaxCount) ++count;
    }
    const std::map<int, int>& Counts() const { return counts; }
    std::map<int, int>& Counts() { return counts; }

private:
    static constexpr int kMaxCount = SaveLimits::kMaxCount;
    std::map<int, int> counts;
};

}  // namespace game
