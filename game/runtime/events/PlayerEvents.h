#pragma once

#include "engine/core/Engine.h"
#include "engine/events/GameEventArgs.h"
#include "game/data/numbers/BigInteger.h"
#include "game/runtime/events/GameEventID.h"

namespace game {

// The player reached newLevel; expInLevel is the experience left over inside it.
class OnPlayerLevelUpEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnPlayerLevelUp;
    int Id() const override { return EventId; }

    static OnPlayerLevelUpEventArgs* Create(int newLevel, const BigInteger& expInLevel) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnPlayerLevelUpEventArgs>();
        e->newLevel = newLevel;
        e->expInLevel = expInLevel;
        return e;
    }
    void Clear() override { newLevel = 0; }

    int newLevel = 0;
    BigInteger expInLevel;
};

// The experience inside the current level after a gain.
class OnPlayerExpChangeEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnPlayerExpChange;
    int Id() const override { return EventId; }

    static OnPlayerExpChangeEventArgs* Create(const BigInteger& exp) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnPlayerExpChangeEventArgs>();
        e->exp = exp;
        return e;
    }

    BigInteger exp;
};

// The coin balance right after a change.
class OnCoinCountChangedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnCoinCountChanged;
    int Id() const override { return EventId; }

    static OnCoinCountChangedEventArgs* Create(const BigInteger& count) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnCoinCountChangedEventArgs>();
        e->count = count;
        return e;
    }

    BigInteger count;
};

// The diamond balance right after a change.
class OnDiamondCountChangedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnDiamondCountChanged;
    int Id() const override { return EventId; }

    static OnDiamondCountChangedEventArgs* Create(int count) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnDiamondCountChangedEventArgs>();
        e->count = count;
        return e;
    }
    void Clear() override { count = 0; }

    int count = 0;
};

// Coins per idle-earning interval of all parked cars (coin rain included), and per second.
class OnTotalIdleCoinEarningChangedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnTotalIdleCoinEarningChanged;
    int Id() const override { return EventId; }

    static OnTotalIdleCoinEarningChangedEventArgs* Create(const BigInteger& earning,
                                                          const BigInteger& earningPerSecond) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnTotalIdleCoinEarningChangedEventArgs>();
        e->earning = earning;
        e->earningPerSecond = earningPerSecond;
        return e;
    }

    BigInteger earning;
    BigInteger earningPerSecond;
};

// The coin-rain multiplier switched; earning is the per-interval earning of the new state.
class OnCoinRainMultipleEarningStatusChangedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnCoinRainMultipleEarningStatusChanged;
    int Id() const override { return EventId; }

    static OnCoinRainMultipleEarningStatusChangedEventArgs* Create(bool isEnable, const BigInteger& earning) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnCoinRainMultipleEarningStatusChangedEventArgs>();
        e->isEnable = isEnable;
        e->earning = earning;
        return e;
    }
    void Clear() override { isEnable = false; }

    bool isEnable = false;
    BigInteger earning;
};

// Coins collected so far in the current race.
class OnRaceCoinCountChangedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnRaceCoinCountChanged;
    int Id() const override { return EventId; }

    static OnRaceCoinCountChangedEventArgs* Create(const BigInteger& coinCount) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnRaceCoinCountChangedEventArgs>();
        e->coinCount = coinCount;
        return e;
    }

    BigInteger coinCount;
};

// Remaining lucky-wheel ad draws of the day.
class OnLuckyWheelTodayWatchAdRemainedCountChangedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnLuckyWheelTodayWatchAdRemainedCountChanged;
    int Id() const override { return EventId; }

    static OnLuckyWheelTodayWatchAdRemainedCountChangedEventArgs* Create(int remainedCount) {
        auto* e =
            engine::Engine::Current().Pool().Acquire<OnLuckyWheelTodayWatchAdRemainedCountChangedEventArgs>();
        e->remainedCount = remainedCount;
        return e;
    }
    void Clear() override { remainedCount = 0; }

    int remainedCount = 0;
};

}  // namespace game
