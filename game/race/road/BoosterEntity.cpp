/*
 * Sets a booster up from its prefab fields and animates its surface by stepping through a list of
 * tints. Binding finds the renderer and the detection box and ensures at least one frame; showing
 * restarts the animation, and each update moves it on by elapsed time.
 */
#include "game/race/road/BoosterEntity.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/PrefabFields.h"

namespace game {

void BoosterEntity::BindFields(const engine::PrefabFields& fields) {
    EntityLogic::BindFields(fields);
    std::string type = "Plane";
    fields.Bind("boosterType", type);
    if (type != "Plane" && type != "Ramp") fields.Fail("boosterType", "expected Plane or Ramp");
    boosterType = type == "Ramp" ? BoosterType::Ramp : BoosterType::Plane;
    fields.Bind("width", width);
    fields.Bind("animTextureFrameRate", animTextureFrameRate);
    engine::Node* surface = nullptr;
    fields.Bind("meshRenderer", surface);
    if (surface) meshRenderer = surface->Get<engine::MeshRenderer>();
    engine::Node* detection = nullptr;
    fields.Bind("boosterCollider", detection);
    // The code below uses the node without another check, so it relies on Fail not returning.
    if (!detection || !(boosterCollider = detection->Get<engine::BoxCollider>()))
        fields.Fail("boosterCollider", "a booster needs a node with a BoxCollider");
    // Leads from the collider's node back to this booster, so an overlap hit can be traced to its
    // owner.
    detection->Attach<BoosterPart>(this);
    boosterAnimTextureList.clear();
    if (const nlohmann::json* frames = fields.Raw("boosterAnimTextureList")) {
        if (!frames->is_array()) fields.Fail("boosterAnimTextureList", "expected a list of colours");
        for (const auto& frame : *frames)
            boosterAnimTextureList.push_back(engine::JsonValues::ColorValue(frame, "frame"));
    }
    // One white frame keeps the modulo in OnUpdate from dividing by zero.
    if (boosterAnimTextureList.empty()) boosterAnimTextureList.emplace_back(1.0f);
}

// Starts from the first frame each time it is shown and switches the detection box on again, in
// case it was turned off during an earlier showing.
void BoosterEntity::OnShow() {
    EntityLogic::OnShow();
    animTextureTimer = 0;
    currentAnimTextureIndex = 0;
    ApplyFrame();
    if (boosterCollider) boosterCollider->SetEnabled(true);
}

void BoosterEntity::ApplyFrame() {
    if (meshRenderer && !boosterAnimTextureList.empty())
        meshRenderer->tint = boosterAnimTextureList[static_cast<size_t>(currentAnimTextureIndex)];
}

void BoosterEntity::OnUpdate(float dt, float realDt) {
    EntityLogic::OnUpdate(dt, realDt);
    // A rate of zero or less gives an interval so long that the first frame in effect stays.
    animTextureInterval = animTextureFrameRate > 0 ? 1 / animTextureFrameRate : 1e9f;
    animTextureTimer += dt;
    if (animTextureTimer < animTextureInterval) return;
    // Keeps the remainder, so the average rate holds. At most one frame passes per call: at 10
    // frames a second, a step of 0.25 leaves 0.15, and the next call advances again.
    animTextureTimer -= animTextureInterval;
    currentAnimTextureIndex = (currentAnimTextureIndex + 1) % static_cast<int>(boosterAnimTextureList.size());
    ApplyFrame();
}

}  // namespace game
