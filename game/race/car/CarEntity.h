#pragma once

#include <memory>

#include "engine/scene/Node.h"
#include "game/runtime/components/EntityLogic.h"

namespace engine {
class BoxCollider;
}

namespace game {

class CarEntity;
class CarModelEntity;
class CarSetting;

// Marks a car's trigger collider: an overlap that finds it finds its car here.
struct CarEntityLink final : engine::Node::Attachment {
    explicit CarEntityLink(CarEntity* car) : car(car) {}
    CarEntity* car = nullptr;
};

// A race car's logic entity (group "CarLogic"): the nodes its model hangs and turns on, its
// trigger volume and its driving numbers. Its behaviour is the components the race gives it.
// Node hierarchy: root, yaw, pitch, roll, model root.
class CarEntity : public EntityLogic {
public:
    CarEntity();
    ~CarEntity() override;

    void BindFields(const engine::PrefabFields& fields) override;
    void OnShow() override;

    CarSetting* GetCarSetting() const { return carSetting; }
    CarSetting& CarSettingRef() const { return *carSetting; }
    // The numbers the car's asset gives it, before this race changed anything.
    const CarSetting& AssetCarSetting() const { return *assetCarSetting; }
    // Gives the car a copy of its asset's numbers for this race (a computer car's own pace, the
    // player's car shaped by its table row); shown again, it drives with its asset's numbers.
    CarSetting& UseRaceCarSetting();
    engine::Node* ModelRoot() const { return modelRoot; }
    engine::Node* XRotateRoot() const { return xRotateRoot; }
    engine::Node* YRotateRoot() const { return yRotateRoot; }
    engine::Node* ZRotateRoot() const { return zRotateRoot; }
    engine::BoxCollider* CarTriggerCollider() const { return carTriggerCollider; }
    engine::Node* NameMountPoint() const { return nameMountPoint; }
    engine::Node* FirstPlaceMountPoint() const { return firstPlaceMountPoint; }

    // The name label, the first-place marker and the model hang inside the car, each an entity
    // of its own group: their loaders give them back before the car itself is hidden.
    void ReleaseMountedEntities();

    bool IsPlayer() const;
    bool IsAi() const { return !IsPlayer(); }

    // The model its CarModelLoader has shown, or null while there is none.
    CarModelEntity* LoadedModel() const;
    // Half the model's width, or 0.5 m while no model is loaded.
    float HalfWidth() const;

private:
    CarSetting* carSetting = nullptr;
    std::unique_ptr<CarSetting> ownCarSetting;  // when the asset carries its own numbers
    CarSetting* assetCarSetting = nullptr;
    std::unique_ptr<CarSetting> raceCarSetting;
    engine::Node* modelRoot = nullptr;
    engine::Node* xRotateRoot = nullptr;
    engine::Node* yRotateRoot = nullptr;
    engine::Node* zRotateRoot = nullptr;
    engine::BoxCollider* carTriggerCollider = nullptr;
    engine::Node* nameMountPoint = nullptr;
    engine::Node* firstPlaceMountPoint = nullptr;
};

}  // namespace game
