#include "app/figures/RunCounters.h"

#include "game/runtime/events/GameEventID.h"

namespace app {

RunCounters::RunCounters() {
    using game::GameEventID;
    subscriptions.Add(GameEventID::OnRaceCompleted, this, &RunCounters::OnRaceCompleted);
    subscriptions.Add(GameEventID::OnCarMerged, this, &RunCounters::OnCarMerged);
    subscriptions.Add(GameEventID::OnCarPurchased, this, &RunCounters::OnCarPurchased);
    subscriptions.Add(GameEventID::OnLuckyWheelDiamondSpin, this, &RunCounters::OnLuckyWheelDiamondSpin);
    subscriptions.Add(GameEventID::OnRewardAdWatched, this, &RunCounters::OnRewardAdWatched);
}

}  // namespace app
