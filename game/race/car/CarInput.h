#pragma once

#include "game/race/car/CarComponent.h"

namespace engine {
class GameEventArgs;
}

namespace game {

// Marks the player's car and feeds the steering pad's horizontal value into its steering.
class CarInput final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarInput; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnJoystickControl(const engine::GameEventArgs& e);
};

}  // namespace game
