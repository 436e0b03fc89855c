#pragma once

#include "engine/events/Subscription.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class OnMaxUnlockVehicleLevelIncreasedEventArgs;

// In the garage: queues the new-car window when a merge reaches a level never owned before.
class MaxUnlockCarLevelIncreaseHandleSystem final : public SystemBase {
public:
    int ID() const override { return SystemID::MaxUnlockCarLevelIncreaseHandleSystem; }
    void OnAdd() override;
    void OnRemove() override;

private:
    void OnMaxUnlockCarLevelIncreased(const OnMaxUnlockVehicleLevelIncreasedEventArgs& args);
    engine::Subscription subscription;
};

}  // namespace game
