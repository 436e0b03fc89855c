#pragma once

#include "engine/core/Engine.h"
#include "game/runtime/components/ComponentInnerEventArgs.h"
#include "game/runtime/components/EntityComponentInnerEventId.h"

namespace game {

class CarEntity;

// One car hit another: fired on both cars.
class OnCollideInnerEventArgs final : public ComponentInnerEventArgs {
public:
    int Id() const override { return EntityComponentInnerEventId::OnCollide; }
    void Clear() override {
        causerCar = nullptr;
        beCollideCar = nullptr;
    }
    static OnCollideInnerEventArgs* Create(CarEntity* causerCar, CarEntity* beCollideCar) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnCollideInnerEventArgs>();
        e->causerCar = causerCar;
        e->beCollideCar = beCollideCar;
        return e;
    }

    CarEntity* causerCar = nullptr;
    CarEntity* beCollideCar = nullptr;
};

}  // namespace game
