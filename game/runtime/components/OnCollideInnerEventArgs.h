/*
 * Carries both cars of a collision to one entity's component handlers. Firing gives the record
 * back, so each car that is told needs a record of its own from Create.
 */
#pragma once

#include "game/runtime/components/ComponentInnerEventArgs.h"
#include "game/runtime/components/EntityComponentInnerEventId.h"

namespace game {

class CarEntity;

// One car hit another: fired on both cars.
class OnCollideInnerEventArgs final
    : public ComponentInnerEventArgsOf<OnCollideInnerEventArgs, EntityComponentInnerEventId::OnCollide> {
public:
    static OnCollideInnerEventArgs* Create(CarEntity* causerCar, CarEntity* beCollideCar) {
        auto* e = Acquire();
        e->causerCar = causerCar;
        e->beCollideCar = beCollideCar;
        return e;
    }

    CarEntity* causerCar = nullptr;
    CarEntity* beCollideCar = nullptr;
};

}  // namespace game
