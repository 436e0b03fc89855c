#pragma once

#include "game/data/numbers/BigInteger.h"
#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/PooledEventArgs.h"

namespace game {

// The player reached newLevel; expInLevel is the experience left over inside it.
class OnPlayerLevelUpEventArgs final
    : public GameEventArgsOf<OnPlayerLevelUpEventArgs, GameEventID::OnPlayerLevelUp> {
public:
    static OnPlayerLevelUpEventArgs* Create(int newLevel, const BigInteger& expInLevel) {
        auto* e = Acquire();
        e->newLevel = newLevel;
        e->expInLevel = expInLevel;
        return e;
    }

    int newLevel = 0;
    BigInteger expInLevel;
};

// The experience inside the current level after a gain.
class OnPlayerExpChangeEventArgs final
    : public GameEventArgsOf<OnPlayerExpChangeEventArgs, GameEventID::OnPlayerExpChange> {
public:
    static OnPlayerExpChangeEventArgs* Create(const BigInteger& exp) {
        auto* e = Acquire();
        e->exp = exp;
        return e;
    }

    BigInteger exp;
};

// The coin balance right after a change.
class OnCoinCountChangedEventArgs final
    : public GameEventArgsOf<OnCoinCountChangedEventArgs, GameEventID::OnCoinCountChanged> {
public:
    static OnCoinCountChangedEventArgs* Create(const BigInteger& count) {
        auto* e = Acquire();
        e->count = count;
        return e;
    }

    BigInteger count;
};

// The diamond balance right after a change.
class OnDiamondCountChangedEventArgs final
    : public GameEventArgsOf<OnDiamondCountChangedEventArgs, GameEventID::OnDiamondCountChanged> {
public:
    static OnDiamondCountChangedEventArgs* Create(int count) {
        auto* e = Acquire();
        e->count = count;
        return e;
    }

    int count = 0;
};

// Coins per idle-earning interval of all parked cars (coin rain included), and per second.
class OnTotalIdleCoinEarningChangedEventArgs final
    : public GameEventArgsOf<OnTotalIdleCoinEarningChangedEventArgs,
                             GameEventID::OnTotalIdleCoinEarningChanged> {
public:
    static OnTotalIdleCoinEarningChangedEventArgs* Create(const BigInteger& earning,
                                                          const BigInteger& earningPerSecond) {
        auto* e = Acquire();
        e->earning = earning;
        e->earningPerSecond = earningPerSecond;
        return e;
    }

    BigInteger earning;
    BigInteger earningPerSecond;
};

// The coin-rain multiplier switched; earning is the per-interval earning of the new state.
class OnCoinRainMultipleEarningStatusChangedEventArgs final
    : public GameEventArgsOf<OnCoinRainMultipleEarningStatusChangedEventArgs,
                             GameEventID::OnCoinRainMultipleEarningStatusChanged> {
public:
    static OnCoinRainMultipleEarningStatusChangedEventArgs* Create(bool isEnable, const BigInteger& earning) {
        auto* e = Acquire();
        e->isEnable = isEnable;
        e->earning = earning;
        return e;
    }

    bool isEnable = false;
    BigInteger earning;
};

// Coins collected so far in the current race.
class OnRaceCoinCountChangedEventArgs final
    : public GameEventArgsOf<OnRaceCoinCountChangedEventArgs, GameEventID::OnRaceCoinCountChanged> {
public:
    static OnRaceCoinCountChangedEventArgs* Create(const BigInteger& coinCount) {
        auto* e = Acquire();
        e->coinCount = coinCount;
        return e;
    }

    BigInteger coinCount;
};

// Remaining lucky-wheel ad draws of the day.
class OnLuckyWheelTodayWatchAdRemainedCountChangedEventArgs final
    : public GameEventArgsOf<OnLuckyWheelTodayWatchAdRemainedCountChangedEventArgs,
                             GameEventID::OnLuckyWheelTodayWatchAdRemainedCountChanged> {
public:
    static OnLuckyWheelTodayWatchAdRemainedCountChangedEventArgs* Create(int remainedCount) {
        auto* e = Acquire();
        e->remainedCount = remainedCount;
        return e;
    }

    int remainedCount = 0;
};

// A rewarded advertisement was watched to its reward.
class OnRewardAdWatchedEventArgs final
    : public GameEventArgsOf<OnRewardAdWatchedEventArgs, GameEventID::OnRewardAdWatched> {
public:
    static OnRewardAdWatchedEventArgs* Create() { return Acquire(); }
};

}  // namespace game
