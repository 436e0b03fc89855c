#pragma once

#include "game/runtime/events/CarSource.h"
#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/PooledEventArgs.h"

namespace game {

// Two cars were merged into one car of carLevel on slotIndex.
class OnCarMergedEventArgs final : public GameEventArgsOf<OnCarMergedEventArgs, GameEventID::OnCarMerged> {
public:
    static OnCarMergedEventArgs* Create(int carLevel, int slotIndex) {
        auto* e = Acquire();
        e->carLevel = carLevel;
        e->slotIndex = slotIndex;
        return e;
    }

    int carLevel = 0;
    int slotIndex = 0;
};

// A new car was placed on a garage slot (fired under OnNewCarGot).
class OnNewCarGetOnSlotEventArgs final
    : public GameEventArgsOf<OnNewCarGetOnSlotEventArgs, GameEventID::OnNewCarGot> {
public:
    static OnNewCarGetOnSlotEventArgs* Create(int carLevel, int slotIndex, CarSource source) {
        auto* e = Acquire();
        e->carLevel = carLevel;
        e->slotIndex = slotIndex;
        e->source = source;
        return e;
    }

    int carLevel = 0;
    int slotIndex = 0;
    CarSource source = CarSource::Unknown;
};

// The player threw away the car of that level on that slot.
class OnCarDeletedEventArgs final : public GameEventArgsOf<OnCarDeletedEventArgs, GameEventID::OnCarDeleted> {
public:
    static OnCarDeletedEventArgs* Create(int deleteCarLevel, int deleteCarSlotIndex) {
        auto* e = Acquire();
        e->deleteCarLevel = deleteCarLevel;
        e->deleteCarSlotIndex = deleteCarSlotIndex;
        return e;
    }

    int deleteCarLevel = 0;
    int deleteCarSlotIndex = 0;
};

// The gift box on that slot was opened; the car underneath is now a normal car.
class OnGiftBoxOpenedEventArgs final
    : public GameEventArgsOf<OnGiftBoxOpenedEventArgs, GameEventID::OnGiftBoxOpened> {
public:
    static OnGiftBoxOpenedEventArgs* Create(int giftSlotIndex) {
        auto* e = Acquire();
        e->giftSlotIndex = giftSlotIndex;
        return e;
    }

    int giftSlotIndex = 0;
};

// The highest car level ever owned rose to newMaxLevel.
class OnMaxUnlockVehicleLevelIncreasedEventArgs final
    : public GameEventArgsOf<OnMaxUnlockVehicleLevelIncreasedEventArgs,
                             GameEventID::OnMaxUnlockVehicleLevelIncreased> {
public:
    static OnMaxUnlockVehicleLevelIncreasedEventArgs* Create(int newMaxLevel) {
        auto* e = Acquire();
        e->newMaxLevel = newMaxLevel;
        return e;
    }

    int newMaxLevel = 0;
};

// A car was bought for coins or diamonds and placed on slotIndex.
class OnCarPurchasedEventArgs final
    : public GameEventArgsOf<OnCarPurchasedEventArgs, GameEventID::OnCarPurchased> {
public:
    static OnCarPurchasedEventArgs* Create(int carLevel, int slotIndex, CarSource source) {
        auto* e = Acquire();
        e->carLevel = carLevel;
        e->slotIndex = slotIndex;
        e->source = source;
        return e;
    }

    int carLevel = 0;
    int slotIndex = 0;
    CarSource source = CarSource::Unknown;
};

// The player paid cost diamonds for a spin of the lucky wheel.
class OnLuckyWheelDiamondSpinEventArgs final
    : public GameEventArgsOf<OnLuckyWheelDiamondSpinEventArgs, GameEventID::OnLuckyWheelDiamondSpin> {
public:
    static OnLuckyWheelDiamondSpinEventArgs* Create(int cost) {
        auto* e = Acquire();
        e->cost = cost;
        return e;
    }

    int cost = 0;
};

}  // namespace game
