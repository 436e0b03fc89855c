#pragma once

namespace game {

// Level distances of the garage's purchase offers from the highest unlocked car level.
struct MergeCarSetting {
    int canPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel = 5;
    int quickPurchaseCarMinLevelLowerThanUnlockCarMaxLevel = 9;
    int quickPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel = 2;
};

}  // namespace game
