#pragma once

#include <memory>

#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

class FirstPlaceBillboardEntity;

// Floats the first-place marker over the computer car that leads from the start.
class CarFirstPlaceBillboardLoader final : public EntityComponentBase {
public:
    int ID() const override { return EntityComponentID::CarFirstPlaceBillboardLoader; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

    FirstPlaceBillboardEntity* LoadedBillboardEntity() const { return loadedBillboardEntity; }

private:
    FirstPlaceBillboardEntity* loadedBillboardEntity = nullptr;
    int loadingBillboardId = 0;
    std::shared_ptr<bool> attached;
};

}  // namespace game
