#pragma once

namespace game {

// How a new car reached its garage slot. Shop purchases and air drops arrive under a closed
// gift box; a quick purchase shows the car at once.
enum class CarSource : int {
    Unknown = 0,
    PurchaseInShop = 1,
    QuickPurchase = 2,
    AirDrop = 3,
};

}  // namespace game
