#pragma once

#include "engine/events/Subscription.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class OnPlayerLevelUpEventArgs;

// In the garage: queues the level-up window for every level gained (and the lucky wheel at the
// level that opens it).
class PlayerLevelUpHandleSystem final : public SystemBase {
public:
    int ID() const override { return SystemID::PlayerLevelUpHandleSystem; }
    void OnAdd() override;
    void OnRemove() override;

private:
    void OnPlayerLevelUp(const OnPlayerLevelUpEventArgs& args);
    engine::Subscription subscription;
};

}  // namespace game
