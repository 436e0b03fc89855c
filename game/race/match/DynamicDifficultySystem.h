#pragma once

#include <vector>

#include "engine/events/Subscription.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class OnMaxUnlockVehicleLevelIncreasedEventArgs;
class OnStartRaceEvaluationEventArgs;

// Keeps the computer cars' forward speed (saved): up after each evaluated race, back to the
// lowest value when the player unlocks a new best car. It writes the speed into the shared
// computer car setting.
class DynamicDifficultySystem final : public SystemBase {
public:
    int ID() const override { return SystemID::DynamicDifficultySystem; }
    void OnAdd() override;
    void OnRemove() override;

private:
    void OnStartRaceEvaluation(const OnStartRaceEvaluationEventArgs&);
    void OnMaxUnlockVehicleLevelIncreased(const OnMaxUnlockVehicleLevelIncreasedEventArgs&);
    void Store(float speed);
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
