#include "game/data/economy/GameDataUtility.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {
namespace {

GameDataUtility::Hooks& CurrentHooks() {
    static GameDataUtility::Hooks hooks;
    return hooks;
}

// Kept apart from the hooks, so SetHooks does not disconnect the form.
std::function<void(const std::string&)>& TipForm() {
    static std::function<void(const std::string&)> show;
    return show;
}

// A level the vehicle table does not know would take the money and leave an empty slot (level 0)
// or a car that can never merge or earn.
bool IsKnownCarLevel(int carLevel) {
    if (VehicleTable::Find(carLevel)) return true;
    engine::Log::Error("purchase refused: car level " + std::to_string(carLevel) + " is not in VehicleTable");
    return false;
}

// The shared tail of both purchases once the price is paid for: the car, its count, its box and
// the news.
PurchaseResult PlaceBoughtCar(GameDataSystem& data, int carLevel, CarSource source,
                              const std::function<void()>& pay) {
    int slot = -1;
    if (!data.TryFindEmptyCarSlot(slot)) return PurchaseResult::GarageIsFull;
    data.SetSlotCarLevel(slot, carLevel);
    data.RecordCarLevelPurchaseOnce(carLevel);
    pay();
    // Shop cars and air drops arrive wrapped; the player opens the box to see the car.
    if (source == CarSource::PurchaseInShop || source == CarSource::AirDrop) data.RecordGiftBoxOnSlot(slot);
    engine::Engine::Current().Events().Fire(nullptr,
                                            OnNewCarGetOnSlotEventArgs::Create(carLevel, slot, source));
    engine::Engine::Current().Events().FireNow(nullptr,
                                               OnCarPurchasedEventArgs::Create(carLevel, slot, source));
    return PurchaseResult::Success;
}

// The next purchase of a level by its own price list and step.
BigInteger ListedCarPrice(const GameDataSystem& data, int carLevel) {
    const int bought = data.GetCarLevelPurchaseCount(carLevel);
    const VehicleGoldPriceTable::Row* row = VehicleGoldPriceTable::Find(carLevel);
    if (!row) throw GameLogicException("VehicleGoldPriceTable 表中 没有id " + std::to_string(carLevel));
    const auto& prices = row->BuyPricesList();
    if (prices.empty())
        throw GameLogicException("VehicleGoldPriceTable 表中 没有价格 " + std::to_string(carLevel));
    const int listed = static_cast<int>(prices.size());
    if (bought < listed) return NumberUtility::ToBigInteger(prices[static_cast<size_t>(bought)]);
    return NumberUtility::ToBigInteger(prices[static_cast<size_t>(listed - 1)]) +
           NumberUtility::ToBigInteger(row->PriceIncreaseWhenMax()) * (bought - listed + 1);
}

}  // namespace

// Replaces all the hooks together; one left empty in the new set goes quiet.
void GameDataUtility::SetHooks(Hooks hooks) { CurrentHooks() = std::move(hooks); }

void GameDataUtility::SetTipForm(std::function<void(const std::string& tip)> show) {
    TipForm() = std::move(show);
}

void GameDataUtility::ShowPopUpTip(const std::string& tip) {
    engine::Log::Info("tip: " + tip);
    // The form and the hook are independent: with both set, both receive the tip.
    if (TipForm()) TipForm()(tip);
    if (CurrentHooks().showPopUpTip) CurrentHooks().showPopUpTip(tip);
}

BigInteger GameDataUtility::CalculateCarPrice(int carLevel) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return 0;
    BigInteger price = ListedCarPrice(*data, carLevel);
    // A car never costs more than a car of a higher level: bought again and again, a level's own
    // list would price it above better cars. Prices grow with the level, so the search stops at
    // the first level whose cheapest price is no lower.
    for (int above = carLevel + 1;; ++above) {
        const VehicleGoldPriceTable::Row* row = VehicleGoldPriceTable::Find(above);
        if (!row || row->BuyPricesList().empty()) break;
        if (NumberUtility::ToBigInteger(row->BuyPricesList().front()) >= price) break;
        price = std::min(price, ListedCarPrice(*data, above));
    }
    return price;
}

PurchaseResult GameDataUtility::TryPurchaseNewCarByCoin(int carLevel, const BigInteger& carPrice,
                                                        CarSource source) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return PurchaseResult::UnknownReasonFailed;
    // A negative price would pay the player for buying.
    if (carPrice < 0 || !IsKnownCarLevel(carLevel)) return PurchaseResult::UnknownReasonFailed;
    // Tested before the slot search, so a player short of coins with a full garage sees the coin
    // tip. A balance equal to the price is enough.
    if (data->CoinCount() < carPrice) {
        ShowPopUpTip(kCoinNotEnoughTip);
        return PurchaseResult::CoinNotEnough;
    }
    // The payment is a negative increase. The lambda captures by reference, which works because
    // PlaceBoughtCar runs it before returning and does not keep it.
    const auto result = PlaceBoughtCar(*data, carLevel, source, [&] { data->IncreaseCoin(-carPrice); });
    if (result == PurchaseResult::GarageIsFull) {
        ShowPopUpTip(kGarageFullTip);
        if (CurrentHooks().shakeGarageSlots) CurrentHooks().shakeGarageSlots();
    }
    return result;
}

PurchaseResult GameDataUtility::TryPurchaseNewCarByDiamond(int carLevel, int price, CarSource source) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return PurchaseResult::UnknownReasonFailed;
    // Same guard as for coins: a negative price would add diamonds.
    if (price < 0 || !IsKnownCarLevel(carLevel)) return PurchaseResult::UnknownReasonFailed;
    if (data->DiamondCount() < price) {
        ShowPopUpTip(kDiamondNotEnoughTip);
        // This result does not say that diamonds ran short; the tip above is what tells the
        // player.
        return PurchaseResult::UnknownReasonFailed;
    }
    const auto result = PlaceBoughtCar(*data, carLevel, source, [&] { data->IncreaseDiamond(-price); });
    if (result == PurchaseResult::GarageIsFull) {
        ShowPopUpTip(kGarageFullTip);
        if (CurrentHooks().shakeGarageSlots) CurrentHooks().shakeGarageSlots();
    }
    return result;
}

void GameDataUtility::OnMergeCarComplete(int mergeCarLevel, int slotIndex) {
    const VehicleTable::Row* row = VehicleTable::Find(mergeCarLevel);
    if (!row) throw GameLogicException("VehicleTable 表中没有 " + std::to_string(mergeCarLevel) + " 等级");
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    if (mergeCarLevel > data->MaxUnlockCarLevel()) {
        data->UpdateMaxUnlockCarLevel(mergeCarLevel);
        if (CurrentHooks().reportCarUnlocked) CurrentHooks().reportCarUnlocked(mergeCarLevel);
    }
    data->EarningExp(NumberUtility::ToBigInteger(row->MergeExpReward()));
    engine::Engine::Current().Events().Fire(nullptr, OnCarMergedEventArgs::Create(mergeCarLevel, slotIndex));
}

void GameDataUtility::CalculateCarAccelerationAndSpeedPercent(int carLevel, float& accelerationPercent,
                                                              float& speedPercent) {
    const VehicleTable::Row* row = VehicleTable::Find(carLevel);
    if (!row) throw GameLogicException("VehicleTable 表格 没有id: " + std::to_string(carLevel));
    // The last row sets the full scale, so the table's order matters: a speed of 150 against 300
    // there gives 0.5. A stronger car in an earlier row would go above 1.
    const VehicleTable::Row& top = VehicleTable::valueList.back();
    // A top rating of 0 would divide by zero; such a bar stays empty.
    speedPercent = top.Speed() != 0 ? float(row->Speed()) / float(top.Speed()) : 0.0f;
    accelerationPercent =
        top.Acceleration() != 0 ? float(row->Acceleration()) / float(top.Acceleration()) : 0.0f;
}

int GameDataUtility::ShopCoinMaxCarLevel() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return 0;
    const int maxUnlock = data->MaxUnlockCarLevel();
    const VehicleTable::Row* row = VehicleTable::Find(maxUnlock);
    if (!row) return 0;
    const int above = SettingUtility::HasGameSetting()
                          ? SettingUtility::GameSetting().inShopCarLevelHigherThanQuickBuyCarLevel
                          : 0;
    return std::clamp(row->QuickBuyCarLevel() + above, 0, maxUnlock);
}

int GameDataUtility::QuickBuyCarLevel() {
    const int coinMax = ShopCoinMaxCarLevel();
    if (coinMax <= 0) return 0;
    // The best value among the shop's coin rows, counted in cars of level 1 (a car of level L is
    // two of level L - 1): the one-tap button is never the worse deal. Equal value goes to the
    // higher level, which saves merges.
    int best = coinMax;
    BigInteger bestPrice = CalculateCarPrice(coinMax);
    for (int level = coinMax - 1; level >= 1; --level) {
        BigInteger scaled = CalculateCarPrice(level);
        scaled <<= static_cast<unsigned>(best - level);
        if (scaled < bestPrice) {
            best = level;
            bestPrice = CalculateCarPrice(level);
        }
    }
    return best;
}

std::string GameDataUtility::GetCurrentCoinCountString() {
    GameDataSystem* data = GameDataSystem::Get();
    // Throws where most other calls here return quietly, because there is no count to show.
    if (!data) throw GameLogicException("GameDataSystem 没有初始化");
    return NumberUtility::ToUnitString(data->CoinCount());
}

void GameDataUtility::IncreaseCoinCount(const BigInteger& count) {
    if (GameDataSystem* data = GameDataSystem::Get()) data->IncreaseCoin(count);
}

void GameDataUtility::IncreaseDiamondCount(int count) {
    if (GameDataSystem* data = GameDataSystem::Get()) data->IncreaseDiamond(count);
}

// Writes the slot alone: no price, purchase count or event, unlike a purchase.
void GameDataUtility::SetSlotCarLevel(int slotIndex, int carLevel) {
    if (GameDataSystem* data = GameDataSystem::Get()) data->SetSlotCarLevel(slotIndex, carLevel);
}

void GameDataUtility::OpenGiftBoxOnSlot(int slotIndex) {
    // Takes off the wrapping only; the car's level was put in the slot when it was bought.
    if (GameDataSystem* data = GameDataSystem::Get()) data->RemoveGiftBoxOnSlot(slotIndex);
}

void GameDataUtility::SaveGame() {
    // The purchase and merge methods here do not call SaveData themselves.
    if (GameDataSystem* data = GameDataSystem::Get()) data->SaveData();
}

}  // namespace game
