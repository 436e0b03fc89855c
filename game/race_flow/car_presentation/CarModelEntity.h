/*
 * Holds what other code needs to know about a car's model, filled from the prefab by BindFields
 * and then handed out through plain getters. The getters return the model's own lists and raw node
 * pointers, so callers look at them but do not own them. The fields are protected, which lets a
 * derived model extend the binding.
 */
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "game/runtime/components/EntityLogic.h"

namespace engine {
class Collider;
class Node;
class ParticleSystem;
struct MeshRenderer;
}  // namespace engine

namespace game {

// A car's visible model (entity group "Car"): body size, wheels, breakable parts and effects.
// It carries no components of its own.
class CarModelEntity : public EntityLogic {
public:
    bool NeedEntityComponent() const override { return false; }
    void BindFields(const engine::PrefabFields& fields) override;
    void OnShow() override;

    const glm::vec3& CarCenterOffset() const { return carCenterOffset; }
    float CarWidth() const { return carWidth; }
    float CarLength() const { return carLength; }
    engine::Node* CarPartsParent() const { return carPartsParent; }
    const std::vector<engine::Node*>& CarParts() const { return carParts; }
    const std::vector<engine::Collider*>& CarPartsMeshColliderList() const {
        return carPartsMeshColliderList;
    }
    const std::vector<engine::Node*>& FrontWheelTransforms() const { return frontWheelTransforms; }
    const std::vector<engine::Node*>& RearWheelTransforms() const { return rearWheelTransforms; }
    engine::ParticleSystem* CollideParticleSystem() const { return collideParticleSystem; }
    engine::Node* CollideParticleNode() const { return collideParticleNode; }
    const std::vector<engine::MeshRenderer*>& CaterpillarBandMeshRenderers() const {
        return caterpillarBandMeshRenderers;
    }

protected:
    glm::vec3 carCenterOffset{0.0f};
    float carWidth = 1;
    float carLength = 3;
    engine::Node* carPartsParent = nullptr;
    std::vector<engine::Node*> carParts;
    // Gathered from carParts in BindFields; holds no null entries, and its colliders start
    // disabled.
    std::vector<engine::Collider*> carPartsMeshColliderList;
    std::vector<engine::Node*> frontWheelTransforms;
    std::vector<engine::Node*> rearWheelTransforms;
    // Found on collideParticleNode during binding; null when that node is unset or carries no
    // particle system, so users have to check it.
    engine::ParticleSystem* collideParticleSystem = nullptr;
    engine::Node* collideParticleNode = nullptr;
    // The BindFields of this class does not fill this list, so it can be empty.
    std::vector<engine::MeshRenderer*> caterpillarBandMeshRenderers;
};

}  // namespace game
