#pragma once

#include <vector>

#include "engine/events/Subscription.h"

namespace engine {
class GameEventArgs;
}

namespace app {

// What a run has done, for the autoplay summary, the soak checks and the reports. Counted from
// the game's events on the running engine's bus, from construction on: the game's rules keep no
// tally for the bots.
class RunCounters {
public:
    RunCounters();

    int Races() const { return races; }
    int Merges() const { return merges; }
    int Purchases() const { return purchases; }
    // Diamond spins of the lucky wheel, the other thing a balance is spent on.
    int WheelSpins() const { return wheelSpins; }
    // Rewarded advertisements watched to their reward.
    int RewardsTaken() const { return rewardsTaken; }

private:
    void OnRaceCompleted(const engine::GameEventArgs&) { ++races; }
    void OnCarMerged(const engine::GameEventArgs&) { ++merges; }
    void OnCarPurchased(const engine::GameEventArgs&) { ++purchases; }
    void OnLuckyWheelDiamondSpin(const engine::GameEventArgs&) { ++wheelSpins; }
    void OnRewardAdWatched(const engine::GameEventArgs&) { ++rewardsTaken; }

    int races = 0, merges = 0, purchases = 0, wheelSpins = 0, rewardsTaken = 0;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace app
