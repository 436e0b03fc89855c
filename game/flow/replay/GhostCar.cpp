/*
 * Builds a tinted, see-through copy of a car model once, then places it from a recorded race on
 * each update. The constructor copies meshes and child nodes under a hidden root; Update finds the
 * two samples around the given time, blends them, scales the distance to the present roads and
 * walks those roads to the right section. The parent node must outlive the ghost, whose destructor
 * detaches the root from it.
 */
#include "game/flow/replay/GhostCar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadEntity.h"

namespace game {
namespace {

// A pale blue wash keeps the ghost apart from the real, coloured cars.
constexpr glm::vec3 kGhostTint{0.72f, 0.86f, 1.0f};

void CopyLook(const engine::Node& from, engine::Node& to) {
    for (const auto& attachment : from.Attachments()) {
        const auto* mesh = engine::Node::As<engine::MeshRenderer>(attachment.get());
        if (!mesh || !mesh->enabled || !mesh->mesh || !mesh->material) continue;
        // The material is copied because the tint and alpha would otherwise show on the player's
        // own car as well.
        auto material = std::make_shared<engine::Material>(*mesh->material);
        material->transparent = true;
        material->color = glm::vec4(glm::mix(glm::vec3(material->color), kGhostTint, 0.5f), GhostCar::kAlpha);
        to.Attach<engine::MeshRenderer>(mesh->mesh, material, glm::vec4(1.0f));
    }
    for (const auto& child : from.Children()) {
        if (!child->ActiveSelf()) continue;
        engine::Node& copy = to.CreateChild(child->Name());
        copy.SetLocalPosition(child->LocalPosition());
        copy.SetLocalRotation(child->LocalRotation());
        copy.SetLocalScale(child->LocalScale());
        CopyLook(*child, copy);
    }
}

}  // namespace

GhostCar::GhostCar(RaceReplay bestRace, engine::Node& parentNode, const engine::Node& model)
    : best(std::move(bestRace)), parent(&parentNode), root(&parentNode.CreateChild("Ghost Car")) {
    CopyLook(model, *root);
    root->SetActive(false);
}

GhostCar::~GhostCar() {
    if (parent && root) parent->DetachChild(root);
}

bool GhostCar::Shown() const { return root->ActiveSelf(); }

void GhostCar::Update(float raceSeconds, const std::vector<RoadEntity*>& raceRoads) {
    const auto& samples = best.ghost;
    // At 12.34 s and 0.1 s per sample, `at` is 123.4: sample 123, blended 0.4 of the way to sample
    // 124.
    const float at = raceSeconds / RaceReplay::kGhostStepSeconds;
    const size_t i = at < 0 ? 0 : static_cast<size_t>(at);
    float total = 0;
    for (const RoadEntity* road : raceRoads) total += road->RoadLength();
    if (samples.size() < 2 || i + 1 >= samples.size() || best.raceRoadLength <= 0 || total <= 0) {
        root->SetActive(false);
        return;
    }
    const float f = at - static_cast<float>(i);
    const float distance = samples[i].distance + (samples[i + 1].distance - samples[i].distance) * f;
    const float lateral = samples[i].lateral + (samples[i + 1].lateral - samples[i].lateral) * f;
    // At 300 m of a recorded 1000 m, with 1200 m of road now, the ghost belongs at 360 m; on roads
    // of 200 m each that is 160 m into the second.
    float along = std::clamp(distance / best.raceRoadLength, 0.0f, 1.0f) * total;
    for (const RoadEntity* road : raceRoads) {
        const float length = road->RoadLength();
        // The last road takes whatever is left, so rounding in the sums cannot leave the ghost
        // without a place.
        if (along > length && road != raceRoads.back()) {
            along -= length;
            continue;
        }
        const glm::vec3 onCentre =
            road->GetRoadCenterPositionAlongRoadPercent(length > 0 ? along / length : 0);
        glm::vec3 centre, forward, up, right;
        road->CalculateRoadInfosAtPoint(onCentre, centre, forward, up, right);
        root->SetPosition(centre + right * lateral);
        root->SetRotation(RaceMath::LookRotation(forward, up));
        root->SetActive(true);
        return;
    }
}

}  // namespace game
