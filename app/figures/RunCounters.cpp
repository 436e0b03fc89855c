/*
 * Hooks the counters up to five game events on the current engine's bus, so the engine must exist
 * before they are constructed.
 */
#include "app/figures/RunCounters.h"

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/runtime/events/GameEventID.h"

namespace app {

RunCounters::RunCounters() {
    using game::GameEventID;
    auto& events = engine::Engine::Current().Events();
    // The listeners are bound to `this`, so the object must stay at its address while its
    // subscriptions last.
    subscriptions.push_back(events.Listen(GameEventID::OnRaceCompleted, this, &RunCounters::OnRaceCompleted));
    subscriptions.push_back(events.Listen(GameEventID::OnCarMerged, this, &RunCounters::OnCarMerged));
    subscriptions.push_back(events.Listen(GameEventID::OnCarPurchased, this, &RunCounters::OnCarPurchased));
    subscriptions.push_back(
        events.Listen(GameEventID::OnLuckyWheelDiamondSpin, this, &RunCounters::OnLuckyWheelDiamondSpin));
    subscriptions.push_back(
        events.Listen(GameEventID::OnRewardAdWatched, this, &RunCounters::OnRewardAdWatched));
}

}  // namespace app
