#pragma once

#include "engine/core/Engine.h"
#include "game/runtime/components/ComponentInnerEventArgs.h"
#include "game/runtime/components/EntityComponentInnerEventId.h"

namespace game {

class BoosterEntity;

// The car drove onto a booster.
class OnDetectedBoosterInnerEventArgs final : public ComponentInnerEventArgs {
public:
    int Id() const override { return EntityComponentInnerEventId::OnDetectedBooster; }
    void Clear() override { detectedBooster = nullptr; }
    static OnDetectedBoosterInnerEventArgs* Create(BoosterEntity* detectedBooster) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnDetectedBoosterInnerEventArgs>();
        e->detectedBooster = detectedBooster;
        return e;
    }

    BoosterEntity* detectedBooster = nullptr;
};

}  // namespace game
