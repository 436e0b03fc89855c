#pragma once

namespace game {

enum class PurchaseResult : int {
    Success = 0,
    CoinNotEnough = 1,
    GarageIsFull = 2,
    UnknownReasonFailed = 3,  // also: not enough diamonds
};

}  // namespace game
