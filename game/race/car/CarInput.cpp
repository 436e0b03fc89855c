/*
 * Turns joystick events into steering for the car it is attached to. The subscription lasts from
 * attach to detach, so events are handled only in between.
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
    subscription = engine::Engine::Current().Events().Listen(this, &CarInput::OnJoystickControl);
}

void CarInput::OnComponentDetach() {
    subscription.Reset();
    CarComponent::OnComponentDetach();
}

// The mover is looked up at each event; while the car has none, the input is dropped.
void CarInput::OnJoystickControl(const OnJoystickControlEventArgs& control) {
    if (!ownerEntity) return;
    if (auto* move = ownerEntity->GetComponent<CarLogicMove>(EntityComponentID::CarLogicMove))
        move->MoveSide(control.normalizedControl.x);
}

}  // namespace game
