#pragma once

#include "game/data/settings/AiSetting.h"
#include "game/race/car/CarComponent.h"

namespace game {

// A computer driver. Some weave: full steering towards one road edge, a pause there, then the
// other edge. The others hold their line.
class CarAiControl final : public CarComponent {
public:
    // How close to the road edge a weaving car turns back: the edge stop only ever closes in on
    // the edge, so a car waiting to pass it would weave once and then hug it for ever.
    static constexpr float EdgeTurnTolerance = 0.05f;

    explicit CarAiControl(const AiSetting& aiSetting) : aiSetting(aiSetting) {}

    int ID() const override { return EntityComponentID::CarAiControl; }
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    bool CanSideMove() const { return canSideMove; }
    int MoveDirection() const { return moveDirection; }
    float WaitingCountDown() const { return waitingCountDown; }

private:
    AiSetting aiSetting;
    bool canSideMove = false;
    int moveDirection = 1;
    float waitingCountDown = 0;
};

}  // namespace game
