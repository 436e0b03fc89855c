#pragma once

#include <memory>

#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

class NameBillboardEntity;

// Floats the driver's name and flag over a computer car.
class CarNameBillboardLoader final : public EntityComponentBase {
public:
    int ID() const override { return EntityComponentID::CarNameBillboardLoader; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

    NameBillboardEntity* LoadedBillboardEntity() const { return loadedBillboardEntity; }

private:
    NameBillboardEntity* loadedBillboardEntity = nullptr;
    // Tells a label that arrives after the detach to hide again.
    std::shared_ptr<bool> attached;
};

}  // namespace game
