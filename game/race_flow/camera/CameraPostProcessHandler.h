#pragma once

#include "engine/tween/TweenSequence.h"
#include "game/race_flow/camera/RaceCameraComponent.h"

namespace engine {
class GameEventArgs;
}

namespace game {

// The radial blur over the race picture at special combos, on high graphic quality only.
class CameraPostProcessHandler final : public RaceCameraComponent {
public:
    int ID() const override { return EntityComponentID::CameraPostProcessHandler; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

    float RadialBlurWidth() const { return radialBlurWidth; }
    bool IsBlurring() const { return radialBlurSequence.IsActive(); }

private:
    void OnCollideComboUpdated(const engine::GameEventArgs& e);
    void OnGraphicQualityChanged(const engine::GameEventArgs& e);
    void StopBlur();

    engine::TweenSequence radialBlurSequence;
    float radialBlurWidth = 0;
};

}  // namespace game
