/*
 * Event arguments sent between the components of one car. Create takes an object from the shared
 * base's Acquire and fills it in, and Clear empties it again.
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
    // Drops the pointer so that a reused object cannot hand on an old booster.
    void Clear() override { booster = nullptr; }
    static OnDetectedBoosterInnerEventArgs* Create(BoosterEntity* booster) {
        auto* e = Acquire();
        e->booster = booster;
        return e;
    }

    BoosterEntity* booster = nullptr;
};

// The car's ramp jump touched down.
class OnJumpLandingInnerEventArgs final
    : public ComponentInnerEventArgsOf<OnJumpLandingInnerEventArgs,
                                       EntityComponentInnerEventId::OnJumpLanding> {
public:
    // The landing carries no data, so there is nothing to reset.
    void Clear() override {}
    static OnJumpLandingInnerEventArgs* Create() { return Acquire(); }
};

}  // namespace game
