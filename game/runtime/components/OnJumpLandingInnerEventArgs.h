#pragma once

#include "engine/core/Engine.h"
#include "game/runtime/components/ComponentInnerEventArgs.h"
#include "game/runtime/components/EntityComponentInnerEventId.h"

namespace game {

// The car landed after a ramp jump.
class OnJumpLandingInnerEventArgs final : public ComponentInnerEventArgs {
public:
    int Id() const override { return EntityComponentInnerEventId::OnJumpLanding; }
    static OnJumpLandingInnerEventArgs* Create() {
        return engine::Engine::Current().Pool().Acquire<OnJumpLandingInnerEventArgs>();
    }
};

}  // namespace game
