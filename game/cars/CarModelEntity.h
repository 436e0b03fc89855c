#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "game/data/settings/MatchCameraSetting.h"
#include "game/runtime/components/EntityLogic.h"

namespace engine {
class MeshCollider;
struct MeshRenderer;
class Node;
class ParticleSystem;
class Trail;
}  // namespace engine

namespace game {

// The visible model of a car ("Car/<Model>" in the entity group "Car"): what the race hangs
// under a car's model root and the garage turns in its panel. It carries no components; the
// race reads its size, parts, wheels and effects. The prefab names every node:
//   "fields": {"carWidth": 1.9, "carLength": 4.1, "carHeight": 1.4, "carCenterOffset": [0, 0.7, 0],
//              "scaleInUI": 1, "carPartsParent": "Parts", "carParts": ["Parts/Body", ...],
//              "frontWheelTransforms": [...], "rearWheelTransforms": [...],
//              "brakePrintTrailRenderers": [...], "collideParticleSystem": "CollideFx",
//              "nitrogenRoot": "Nitrogen", "firePathParticleSystems": [...],
//              "caterpillarBandMeshRenderers": [...], "roofMountPoint": "RoofMount"}
// Every part carries a (normally disabled) MeshCollider of its own mesh; the break enables them.
class CarModelEntity : public EntityLogic {
public:
    static constexpr const char* LogicName = "CarModelEntity";
    // Makes the class known to prefabs; safe to call more than once.
    static void Register();

    bool NeedEntityComponent() const override { return false; }
    void BindFields(const engine::PrefabFields& fields) override;
    void OnShow() override;

    // Camera numbers of this model for the race camera, when it brings its own.
    const std::optional<MatchCameraSetting>& SpecificCameraSetting() const { return specificCameraSetting; }
    // The car's trigger box in model space: centre, width (x) and length (z).
    const glm::vec3& CarCenterOffset() const { return carCenterOffset; }
    float CarWidth() const { return carWidth; }
    float CarLength() const { return carLength; }
    // Height of the model above its origin (the road), for labels and the garage.
    float CarHeight() const { return carHeight; }
    // Scale at which the model fills the garage's car panel like every other model: scaled by
    // it, every model is about 4.3 m long, 2.1 m wide and 1.9 m tall at most.
    float ScaleInUI() const { return scaleInUI; }

    engine::Node* CarPartsParent() const { return carPartsParent; }
    // The parts that break off, each a direct child of CarPartsParent().
    const std::vector<engine::Node*>& CarParts() const { return carParts; }
    // One collider per part, in the order of CarParts(); disabled until the car breaks.
    const std::vector<engine::MeshCollider*>& CarPartsMeshColliderList() const {
        return carPartsMeshColliderList;
    }
    // Wheel pivots at the wheel centres: local pitch spins them, yaw steers the front ones.
    const std::vector<engine::Node*>& FrontWheelTransforms() const { return frontWheelTransforms; }
    const std::vector<engine::Node*>& RearWheelTransforms() const { return rearWheelTransforms; }
    const std::vector<engine::Trail*>& BrakePrintTrailRenderers() const { return brakePrintTrailRenderers; }
    engine::ParticleSystem* CollideParticleSystem() const { return collideParticleSystem; }
    // The booster flame; hidden until the car boosts. May be null.
    engine::Node* NitrogenRoot() const { return nitrogenRoot; }
    const std::vector<engine::ParticleSystem*>& FirePathParticleSystems() const {
        return firePathParticleSystems;
    }
    // Track bands of tracked models (empty for wheeled ones). Each has a material of its own
    // whose textureOffset scrolls the treads.
    const std::vector<engine::MeshRenderer*>& CaterpillarBandMeshRenderers() const {
        return caterpillarBandMeshRenderers;
    }
    // Above the middle of the roof.
    engine::Node* RoofMountPoint() const { return roofMountPoint; }

private:
    std::optional<MatchCameraSetting> specificCameraSetting;
    glm::vec3 carCenterOffset{0.0f};
    float carWidth = 1;
    float carLength = 3;
    float carHeight = 1.5f;
    float scaleInUI = 1;
    engine::Node* carPartsParent = nullptr;
    std::vector<engine::Node*> carParts;
    std::vector<engine::MeshCollider*> carPartsMeshColliderList;
    std::vector<engine::Node*> frontWheelTransforms;
    std::vector<engine::Node*> rearWheelTransforms;
    std::vector<engine::Trail*> brakePrintTrailRenderers;
    engine::ParticleSystem* collideParticleSystem = nullptr;
    engine::Node* nitrogenRoot = nullptr;
    std::vector<engine::ParticleSystem*> firePathParticleSystems;
    std::vector<engine::Node*> firePathNodes;
    std::vector<engine::MeshRenderer*> caterpillarBandMeshRenderers;
    engine::Node* roofMountPoint = nullptr;
};

}  // namespace game
