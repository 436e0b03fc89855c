#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/race/car/CarInput.h"
#include "game/runtime/components/EntityLogic.h"
#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/RaceEvents.h"

using namespace game;

// A car's entity may go (a race torn down, the engine shutting down) without detaching its
// components first; the steering handler must go with the component, not stay on the bus.
TEST(CarInputTest, TheSteeringHandlerGoesWithTheComponent) {
    engine::Engine engine;
    auto& events = engine.Events();
    for (const bool detachFirst : {true, false}) {
        {
            EntityLogic car;
            car.OnInit();
            car.OnShow();
            car.AddComponent(std::make_shared<CarInput>());
            EXPECT_EQ(events.HandlerCount(GameEventID::OnJoystickControl), 1);
            if (detachFirst) {
                car.RemoveComponent(EntityComponentID::CarInput);
                car.OnLateUpdate(0.1f, 0.1f);
            }
        }
        EXPECT_EQ(events.HandlerCount(GameEventID::OnJoystickControl), 0)
            << "detached first: " << detachFirst;
        events.FireNow(this, OnJoystickControlEventArgs::Create({0.5f, 0}));  // reaches no freed component
    }
}
