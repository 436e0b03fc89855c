#pragma once

#include "game/runtime/components/ComponentInnerEventArgs.h"
#include "game/runtime/components/EntityComponentInnerEventId.h"

namespace game {

// The car landed after a ramp jump.
class OnJumpLandingInnerEventArgs final
    : public ComponentInnerEventArgsOf<OnJumpLandingInnerEventArgs,
                                       EntityComponentInnerEventId::OnJumpLanding> {
public:
    static OnJumpLandingInnerEventArgs* Create() { return Acquire(); }
};

}  // namespace game
