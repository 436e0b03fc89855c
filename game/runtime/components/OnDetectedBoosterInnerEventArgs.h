/*
 * Carries the booster a car has reached to that car's component handlers. The pointer is only
 * borrowed, and handlers must read it during the call, as firing releases the record.
 */
#pragma once

#include "game/runtime/components/ComponentInnerEventArgs.h"
#include "game/runtime/components/EntityComponentInnerEventId.h"

namespace game {

class BoosterEntity;

// The car drove onto a booster.
class OnDetectedBoosterInnerEventArgs final
    : public ComponentInnerEventArgsOf<OnDetectedBoosterInnerEventArgs,
                                       EntityComponentInnerEventId::OnDetectedBooster> {
public:
    static OnDetectedBoosterInnerEventArgs* Create(BoosterEntity* detectedBooster) {
        auto* e = Acquire();
        e->detectedBooster = detectedBooster;
        return e;
    }

    BoosterEntity* detectedBooster = nullptr;
};

}  // namespace game
