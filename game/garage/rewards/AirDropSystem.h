#pragma once

#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "engine/events/Subscription.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class OnEnteringRaceEventArgs;
class AirDropGiftBoxForm;

// Times the parachute over the garage and lands the queued extra cars (parachute, shop and wheel
// prizes) one by one as gift boxes on free slots. The queue lives in the save, so cars won and
// not yet landed survive a restart.
class AirDropSystem final : public SystemBase {
public:
    static constexpr float kLandingInterval = 0.2f;

    int ID() const override { return SystemID::AirDropSystem; }
    void OnAdd() override;
    void OnUpdate(float deltaTime) override;
    void OnRemove() override;

    float NextAirDropCountDown() const { return nextAirDropCountDown; }
    AirDropGiftBoxForm* Form() const { return airDropGiftBoxForm; }

private:
    engine::Task<> OpenFormRoutine();
    engine::Task<> SpawnAirDropCarOnSlotRoutine();
    void ParachuteRefreshUpdate(float deltaTime);
    void OnClickParachute();
    void OnEnteringRace(const OnEnteringRaceEventArgs&);

    float nextAirDropCountDown = 0;
    AirDropGiftBoxForm* airDropGiftBoxForm = nullptr;
    int openFormRoutine = 0;
    int spawnAirDropCarRoutine = 0;
    std::vector<engine::Subscription> subscriptions;
    // Ad callbacks may arrive after this system has gone.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace game
