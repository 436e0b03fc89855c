#pragma once

#include <functional>
#include <string>

#include "game/data/economy/PurchaseResult.h"
#include "game/data/numbers/BigInteger.h"
#include "game/runtime/events/CarSource.h"

namespace game {

// The economy's rule book between the garage screens and the save data: car prices, buying with
// coins or diamonds, merge rewards and rating bars. Every rule goes through GameDataSystem and
// quietly does nothing (or answers zero or failure) while that system is absent.
class GameDataUtility {
public:
    // Where the rules reach the garage screen and the reports, which live above this layer; each
    // is optional. Tips also go to the tip form (SetTipForm).
    struct Hooks {
        std::function<void(const std::string& tip)> showPopUpTip;  // also told of every tip
        std::function<void()> shakeGarageSlots;                    // the open garage grid, when full
        std::function<void(int carLevel)> reportCarUnlocked;       // analytics: a new highest car
    };
    static void SetHooks(Hooks hooks);
    // The tip form of the interface, which connects itself while it runs; empty: tips are only
    // logged.
    static void SetTipForm(std::function<void(const std::string& tip)> show);

    // The next purchase of a level: its price list, then its step; never above a higher level's.
    static BigInteger CalculateCarPrice(int carLevel);
    static PurchaseResult TryPurchaseNewCarByCoin(int carLevel, const BigInteger& carPrice, CarSource source);
    static PurchaseResult TryPurchaseNewCarByDiamond(int carLevel, int price, CarSource source);
    static void OnMergeCarComplete(int mergeCarLevel, int slotIndex);
    static void CalculateCarAccelerationAndSpeedPercent(int carLevel, float& accelerationPercent,
                                                        float& speedPercent);
    // The highest level the shop sells for coins: the vehicle row of the highest owned level's
    // quick-buy level and the shop's reach above it, never above that owned level.
    static int ShopCoinMaxCarLevel();
    // The car the quick-buy button offers: the best value per level-1 car among the shop's coin
    // levels; 0 when there is no save data or no such row.
    static int QuickBuyCarLevel();
    static std::string GetCurrentCoinCountString();

    static void IncreaseCoinCount(const BigInteger& count);
    static void IncreaseDiamondCount(int count);
    static void SetSlotCarLevel(int slotIndex, int carLevel);
    static void OpenGiftBoxOnSlot(int slotIndex);
    static void SaveGame();

    static constexpr const char* kCoinNotEnoughTip = "RACE TO EARN COINS";
    static constexpr const char* kDiamondNotEnoughTip = "LEVEL UP TO EARN DIAMONDS";
    static constexpr const char* kGarageFullTip = "GARAGE IS FULL";

private:
    static void ShowPopUpTip(const std::string& tip);
};

}  // namespace game
