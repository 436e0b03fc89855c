#pragma once

#include "engine/core/Engine.h"
#include "engine/events/GameEventArgs.h"
#include "game/runtime/events/CarSource.h"
#include "game/runtime/events/GameEventID.h"

namespace game {

// Two cars were merged into one car of carLevel on slotIndex.
class OnCarMergedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnCarMerged;
    int Id() const override { return EventId; }

    static OnCarMergedEventArgs* Create(int carLevel, int slotIndex) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnCarMergedEventArgs>();
        e->carLevel = carLevel;
        e->slotIndex = slotIndex;
        return e;
    }
    void Clear() override {
        carLevel = 0;
        slotIndex = 0;
    }

    int carLevel = 0;
    int slotIndex = 0;
};

// A new car was placed on a garage slot (fired under OnNewCarGot).
class OnNewCarGetOnSlotEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnNewCarGot;
    int Id() const override { return EventId; }

    static OnNewCarGetOnSlotEventArgs* Create(int carLevel, int slotIndex, CarSource source) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnNewCarGetOnSlotEventArgs>();
        e->carLevel = carLevel;
        e->slotIndex = slotIndex;
        e->source = source;
        return e;
    }
    void Clear() override {
        carLevel = 0;
        slotIndex = 0;
        source = CarSource::Unknown;
    }

    int carLevel = 0;
    int slotIndex = 0;
    CarSource source = CarSource::Unknown;
};

// The player threw away the car of that level on that slot.
class OnCarDeletedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnCarDeleted;
    int Id() const override { return EventId; }

    static OnCarDeletedEventArgs* Create(int deleteCarLevel, int deleteCarSlotIndex) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnCarDeletedEventArgs>();
        e->deleteCarLevel = deleteCarLevel;
        e->deleteCarSlotIndex = deleteCarSlotIndex;
        return e;
    }
    void Clear() override {
        deleteCarLevel = 0;
        deleteCarSlotIndex = 0;
    }

    int deleteCarLevel = 0;
    int deleteCarSlotIndex = 0;
};

// The gift box on that slot was opened; the car underneath is now a normal car.
class OnGiftBoxOpenedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnGiftBoxOpened;
    int Id() const override { return EventId; }

    static OnGiftBoxOpenedEventArgs* Create(int giftSlotIndex) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnGiftBoxOpenedEventArgs>();
        e->giftSlotIndex = giftSlotIndex;
        return e;
    }
    void Clear() override { giftSlotIndex = 0; }

    int giftSlotIndex = 0;
};

// The highest car level ever owned rose to newMaxLevel.
class OnMaxUnlockVehicleLevelIncreasedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnMaxUnlockVehicleLevelIncreased;
    int Id() const override { return EventId; }

    static OnMaxUnlockVehicleLevelIncreasedEventArgs* Create(int newMaxLevel) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnMaxUnlockVehicleLevelIncreasedEventArgs>();
        e->newMaxLevel = newMaxLevel;
        return e;
    }
    void Clear() override { newMaxLevel = 0; }

    int newMaxLevel = 0;
};

}  // namespace game
