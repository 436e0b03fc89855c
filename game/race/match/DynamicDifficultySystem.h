#pragma once

#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace engine {
class GameEventArgs;
}

namespace game {

// Keeps the computer cars' forward speed (saved): up after each evaluated race, back to the
// lowest value when the player unlocks a new best car. It writes the speed into the shared
// computer car setting.
class DynamicDifficultySystem final : public SystemBase {
public:
    int ID() const override { return SystemID::DynamicDifficultySystem; }
    void OnAdd() override;
    void OnRemove() override;

private:
    void OnStartRaceEvaluation(const engine::GameEventArgs& e);
    void OnMaxUnlockVehicleLevelIncreased(const engine::GameEventArgs& e);
    void Store(float speed);
};

}  // namespace game
