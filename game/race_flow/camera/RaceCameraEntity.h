#pragma once

#include <memory>
#include <optional>

#include "game/data/settings/MatchCameraSetting.h"
#include "game/runtime/components/EntityLogic.h"

namespace engine {
struct Camera;
struct PostProcessMaterial;
struct PostProcessPass;
}  // namespace engine

namespace game {

class CarEntity;

// The race camera: the entity's own position is set by the movement components; CameraRoot
// under it carries the rotation, CameraShakeRoot the shake, and the camera with its radial-blur
// pass sits below them.
class RaceCameraEntity final : public EntityLogic {
public:
    void BindFields(const engine::PrefabFields& fields) override;
    void OnInit() override;
    void OnShow() override;
    void OnHide(bool isShutdown) override;

    // The car model's own setting when one is set, else the camera asset's.
    const game::MatchCameraSetting& MatchCameraSetting() const {
        return overrideMatchCameraSetting ? *overrideMatchCameraSetting : matchCameraSetting;
    }
    const std::optional<game::MatchCameraSetting>& OverrideMatchCameraSetting() const {
        return overrideMatchCameraSetting;
    }
    void SetOverrideMatchCameraSetting(std::optional<game::MatchCameraSetting> setting) {
        overrideMatchCameraSetting = std::move(setting);
    }
    game::MatchCameraSetting& DefaultMatchCameraSetting() { return matchCameraSetting; }

    // A movement that has ended hands the camera to the chase of this car, unless the chase runs
    // already or a crash close-up (or its return) runs, which hands over to the chase itself.
    void ChaseAgain(CarEntity* car);

    engine::Camera* Camera() const { return camera; }
    engine::Node* CameraNode() const { return cameraNode; }
    engine::Node* CameraRoot() const { return cameraRoot; }
    engine::Node* CameraShakeRoot() const { return cameraShakeRoot; }
    engine::PostProcessPass* PostProcess() const { return postProcess; }
    // The material of the camera asset; the pass animates a copy of it.
    const std::shared_ptr<engine::PostProcessMaterial>& SharedPostProcessMaterial() const {
        return sharedMaterial;
    }

private:
    game::MatchCameraSetting matchCameraSetting;
    std::optional<game::MatchCameraSetting> overrideMatchCameraSetting;
    engine::Node* cameraRoot = nullptr;
    engine::Node* cameraShakeRoot = nullptr;
    engine::Node* cameraNode = nullptr;
    engine::Camera* camera = nullptr;
    engine::PostProcessPass* postProcess = nullptr;
    std::shared_ptr<engine::PostProcessMaterial> sharedMaterial;
};

}  // namespace game
