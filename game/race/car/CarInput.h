#pragma once

#include "engine/events/Subscription.h"
#include "game/race/car/CarComponent.h"

namespace game {

class OnJoystickControlEventArgs;

// Marks the player's car and feeds the steering pad's horizontal value into its steering.
class CarInput final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarInput; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnJoystickControl(const OnJoystickControlEventArgs& control);
    engine::Subscription subscription;
};

}  // namespace game
