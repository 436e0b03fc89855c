#pragma once

#include <glm/vec4.hpp>

#include "engine/events/Subscription.h"
#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

class OnCollideComboUpdatedEventArgs;
class CarSetting;
class CarEntity;
class CarModelEntity;

// The player's car effects: skid marks while it slides or brakes on the ground, the booster
// flame while boosting, and the combo's fire path behind it.
class CarFxHandler final : public EntityComponentBase {
public:
    int ID() const override { return EntityComponentID::CarFxHandler; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    bool IsPlayingBrakeEffect() const { return isPlayingBrakeEffect; }
    bool IsFirePathOn() const { return firePathOn; }
    float FirePathHideTimer() const { return firePathHideTimer; }

    // The fire colour of a combo: the first configured combo at or above it, the last one past
    // the end of the list, white for no combo.
    static glm::vec4 FirePathColor(int combo);

private:
    void OnCollideComboUpdated(const OnCollideComboUpdatedEventArgs& args);
    void SwitchFirePath(bool on);
    CarEntity* Car() const;
    CarModelEntity* Model() const;

    CarSetting* carSetting = nullptr;
    bool isPlayingBrakeEffect = false;
    bool firePathOn = false;
    float firePathHideTimer = 0;
    engine::Subscription subscription;
};

}  // namespace game
