#pragma once

#include <memory>

#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace engine {
class Node;
}

namespace game {

class CarModelEntity;

// Shows the car's model of a car level ("Car/<Model>" in the group "Car") under the car's model
// root and fits the car's trigger box to it.
class CarModelLoader final : public EntityComponentBase {
public:
    CarModelLoader(engine::Node* modelMountTrans, int carLevel);

    int ID() const override { return EntityComponentID::CarModelLoader; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

    CarModelEntity* LoadedModelEntity() const { return loadedModelEntity; }
    int CarLevel() const { return carLevel; }

private:
    void OnModelLoaded(CarModelEntity* model);

    engine::Node* modelMountTrans = nullptr;
    int carLevel = 1;
    int loadingModelEntityId = 0;
    CarModelEntity* loadedModelEntity = nullptr;
    std::weak_ptr<CarModelLoader*> aliveToken;
};

}  // namespace game
