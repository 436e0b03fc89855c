#pragma once

#include "game/runtime/components/EntityLogic.h"

namespace game {

// The marker over the computer car that leads the race from the start, facing the camera.
class FirstPlaceBillboardEntity final : public EntityLogic {
public:
    bool NeedEntityComponent() const override { return false; }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
