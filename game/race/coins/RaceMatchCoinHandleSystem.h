#pragma once

#include <vector>

#include "engine/events/Subscription.h"
#include "game/data/numbers/BigInteger.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class OnLocalPlayerPlaceChangedEventArgs;
class OnCarReachFinishLineEventArgs;
class OnCollideComboUpdatedEventArgs;

// Adds up the race's coins: for each place gained within the first race's field, for the
// player's finish and for each destroyed car times its combo multiplier. The amounts come from
// the vehicle row of the best car unlocked; the first race pays a fixed amount.
class RaceMatchCoinHandleSystem final : public SystemBase {
public:
    int ID() const override { return SystemID::RaceCoinHandleSystem; }
    void OnAdd() override;
    void OnUpdate(float deltaTime) override;
    void OnRemove() override;

    BigInteger AccumulateCoinInRace() const;
    const BigInteger& EarnedCoinInRace() const { return accumulateCoinInRace; }
    // The race's coins in the two table rewards they are made of: how many overtaking-or-finish
    // rewards, and the destroy reward times the sum of the combo multipliers. The economy
    // measures races by these, whatever the car level.
    int OverTakeOrFinishCount() const { return overTakeOrFinishCount; }
    int DestroyRewardUnits() const { return destroyRewardUnits; }

private:
    void OnLocalPlayerPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& place);
    void OnCarReachFinishLine(const OnCarReachFinishLineEventArgs& reach);
    void OnCollideComboUpdated(const OnCollideComboUpdatedEventArgs& combo);
    void Add(const BigInteger& coins);

    BigInteger accumulateCoinInRace = 0;
    int currentPlayerCarLevel = 0;
    BigInteger playerOverTakeOrCompleteRaceCoinReward = 0;
    BigInteger playerDestroyCarCoinReward = 0;
    bool needFireEvent = false;
    int overTakeOrFinishCount = 0;
    int destroyRewardUnits = 0;
    int lastPlace = 0;  // 0 until the race's first place event
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
