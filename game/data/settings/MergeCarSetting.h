#pragma once

namespace game {

// Level distances of the garage's purchase offers from the highest unlocked car level.
struct MergeCarSetting {
    int canPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel = 5;
    int quickPurchaseCarMinLevelLowerThanUnlockCarMaxLevel = 9;
    int quickPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel = 2;

    // The asset's keys, each bound once to its field: the setting parser reads through this.
    template <class Binder>
    void BindFields(Binder& b) {
        b.Bind("canPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel",
               canPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel);
        b.Bind("quickPurchaseCarMinLevelLowerThanUnlockCarMaxLevel",
               quickPurchaseCarMinLevelLowerThanUnlockCarMaxLevel);
        b.Bind("quickPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel",
               quickPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel);
    }
};

}  // namespace game
