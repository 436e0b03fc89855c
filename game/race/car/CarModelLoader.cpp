/*
 * Loads a car model asynchronously, mounts it on the given node and fits the car to it. Attaching
 * starts the load, its completion hands the model to OnModelLoaded, and detaching undoes whichever
 * stage was reached. A shared token holding the loader's address tells a late completion whether
 * the loader still wants the model.
 */
#include "game/race/car/CarModelLoader.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/entities/EntityManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/tables/VehicleTable.h"
#include "game/race/car/CarCaterpillarBandMovementView.h"
#include "game/race/car/CarEntity.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntityUtility.h"

namespace game {

CarModelLoader::CarModelLoader(engine::Node* modelMountTrans, int carLevel)
    : modelMountTrans(modelMountTrans), carLevel(carLevel) {}

void CarModelLoader::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    const VehicleTable::Row* row = VehicleTable::Find(carLevel);
    // A level without a table row still gets a model, the first car's.
    const std::string model = row ? row->Model() : "Car01";
    // The load may outlive this component: the completion checks that it is still the one waited for.
    auto alive = std::make_shared<CarModelLoader*>(this);
    // The completion owns the token and the component only watches it, so the token lives as long
    // as the completion does.
    aliveToken = alive;
    loadingModelEntityId =
        EntityUtility::ShowEntity("Car/" + model, EntityGroupName::Car, [alive](EntityLogic* entity) {
            // Null once the loader has detached; the entity then has no owner and is hidden at
            // once.
            CarModelLoader* self = *alive;
            auto* model = dynamic_cast<CarModelEntity*>(entity);
            if (!self) {
                if (entity) EntityUtility::HideEntity(entity);
                return;
            }
            // Cleared before the model is checked, so a later detach doesn't try to stop a load
            // that has ended.
            self->loadingModelEntityId = 0;
            if (!model) {
                if (entity) EntityUtility::HideEntity(entity);
                return;
            }
            self->OnModelLoaded(model);
        });
}

void CarModelLoader::OnModelLoaded(CarModelEntity* model) {
    loadedModelEntity = model;
    // Attached as a child entity: hiding the car hides its model with it.
    auto* manager = engine::Engine::Current().Get<engine::EntityManager>();
    if (manager && ownerEntity && modelMountTrans)
        manager->AttachEntity(*model, *ownerEntity, modelMountTrans);
    // Zeroing the local pose seats the model exactly on the mount, whatever pose it had before.
    if (engine::Node* node = model->CachedTransform(); node && modelMountTrans) {
        if (node->Parent() != modelMountTrans) node->SetParent(modelMountTrans);
        node->SetLocalPosition(glm::vec3(0));
        node->SetLocalRotation(glm::quat(1, 0, 0, 0));
        node->SetLocalScale(glm::vec3(1));
    }
    auto* car = dynamic_cast<CarEntity*>(ownerEntity);
    if (car && car->CarTriggerCollider()) {
        // Width and length come from the model, while the height is 2 for every car.
        car->CarTriggerCollider()->SetSize({model->CarWidth(), 2, model->CarLength()});
        car->CarTriggerCollider()->SetCenter(model->CarCenterOffset());
    }
    // Only models with caterpillar bands need the view, and the check keeps a second one from
    // being added.
    if (car && !model->CaterpillarBandMeshRenderers().empty() &&
        !car->ContainComponent(EntityComponentID::CarCaterpillarBandMovementView))
        car->AddComponent<CarCaterpillarBandMovementView>();
}

void CarModelLoader::OnComponentDetach() {
    EntityComponentBase::OnComponentDetach();
    // The token is emptied before the load is stopped, so a completion that still runs finds no
    // loader and never reaches this object.
    if (auto alive = aliveToken.lock()) *alive = nullptr;
    if (loadingModelEntityId) EntityUtility::TryStopEntityLoading(loadingModelEntityId);
    loadingModelEntityId = 0;
    if (loadedModelEntity) EntityUtility::HideEntity(loadedModelEntity);
    loadedModelEntity = nullptr;
}

}  // namespace game
