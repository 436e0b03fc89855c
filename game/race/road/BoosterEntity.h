#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/Node.h"
#include "game/runtime/components/EntityLogic.h"

namespace engine {
class BoxCollider;
struct MeshRenderer;
}  // namespace engine

namespace game {

enum class BoosterType { Plane = 0, Ramp = 1 };

class BoosterEntity;

// Marks a booster's detection collider: an overlap that finds it finds its booster here.
struct BoosterPart final : engine::Node::Attachment {
    explicit BoosterPart(BoosterEntity* owner = nullptr) : owner(owner) {}
    void SetOwner(BoosterEntity* o) { owner = o; }
    BoosterEntity* owner = nullptr;
};

// A booster on the road ("PlaneBooster", "RampBooster"; group "Road"): a pad whose surface
// cycles through its animation frames, and a detection box on the Booster layer that a car uses
// once.
class BoosterEntity final : public EntityLogic {
public:
    void BindFields(const engine::PrefabFields& fields) override;
    void OnShow() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    BoosterType GetBoosterType() const { return boosterType; }
    float Width() const { return width; }
    engine::BoxCollider* BoosterCollider() const { return boosterCollider; }
    int CurrentAnimFrame() const { return currentAnimTextureIndex; }

private:
    void ApplyFrame();

    BoosterType boosterType = BoosterType::Plane;
    engine::MeshRenderer* meshRenderer = nullptr;
    // Our renderer has no per-renderer textures: each frame is a tint of the pad's surface.
    std::vector<glm::vec4> boosterAnimTextureList;
    engine::BoxCollider* boosterCollider = nullptr;
    float width = 2;
    float animTextureFrameRate = 10;
    float animTextureInterval = 0.1f;
    float animTextureTimer = 0;
    int currentAnimTextureIndex = 0;
};

}  // namespace game
