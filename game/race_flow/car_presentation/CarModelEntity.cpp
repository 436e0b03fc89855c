/*
 * Connects a car model to the nodes and sizes of its prefab and puts its breakable parts and hit
 * particles in their resting state. Binding happens first and finds the components; showing then
 * resets the particles.
 */
#include "game/race_flow/car_presentation/CarModelEntity.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabFields.h"

namespace game {

void CarModelEntity::BindFields(const engine::PrefabFields& fields) {
    EntityLogic::BindFields(fields);
    fields.Bind("carCenterOffset", carCenterOffset);
    fields.Bind("carWidth", carWidth);
    fields.Bind("carLength", carLength);
    fields.Bind("carPartsParent", carPartsParent);
    fields.Bind("carParts", carParts);
    fields.Bind("frontWheelTransforms", frontWheelTransforms);
    fields.Bind("rearWheelTransforms", rearWheelTransforms);
    fields.Bind("collideParticleSystem", collideParticleNode);
    if (collideParticleNode) collideParticleSystem = collideParticleNode->Get<engine::ParticleSystem>();
    // The parts' colliders stay off until the car breaks.
    carPartsMeshColliderList.clear();
    // Empty entries and parts without a collider are skipped, so the collider list can be shorter
    // than carParts and the two must not be matched by index.
    for (engine::Node* part : carParts)
        if (auto* collider = part ? part->Get<engine::Collider>() : nullptr) {
            collider->SetEnabled(false);
            carPartsMeshColliderList.push_back(collider);
        }
}

// Silences the hit effect at each show, so that particles left from an earlier use do not appear
// with the car.
void CarModelEntity::OnShow() {
    EntityLogic::OnShow();
    if (collideParticleSystem) {
        collideParticleSystem->playOnAwake = false;
        collideParticleSystem->Stop();
        collideParticleSystem->Clear();
    }
}

}  // namespace game
