/*
 * Listens for joystick events while attached and passes the horizontal value to the car's
 * CarLogicMove, which turns it into a side target speed.
 */
#include "game/race/car/CarInput.h"

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/race/car/CarLogicMove.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"

namespace game {

void CarInput::OnComponentAttach() {
    CarComponent::OnComponentAttach();
    engine::Engine::Current().Events().Subscribe(GameEventID::OnJoystickControl, this,
                                                 &CarInput::OnJoystickControl);
}

void CarInput::OnComponentDetach() {
    // Detach can run after the engine is gone, when there is no event bus left to leave.
    if (engine::Engine::Exists())
        engine::Engine::Current().Events().Unsubscribe(GameEventID::OnJoystickControl, this,
                                                       &CarInput::OnJoystickControl);
    CarComponent::OnComponentDetach();
}

void CarInput::OnJoystickControl(const engine::GameEventArgs& e) {
    const auto* control = EventArgsAs<OnJoystickControlEventArgs>(e);
    if (!control || !ownerEntity) return;
    // Looked up per event, so input is simply dropped while the car has no CarLogicMove.
    if (auto* move = ownerEntity->GetComponent<CarLogicMove>(EntityComponentID::CarLogicMove))
        move->MoveSide(control->normalizedControl.x);
}

}  // namespace game
