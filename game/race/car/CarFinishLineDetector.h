#pragma once

#include "game/race/car/CarComponent.h"

namespace game {

// Casts a short ray ahead along the road onto the FinishLine layer; reports the car's finish
// once (OnCarReachFinishLine, delivered at once) and goes. A car found on the road just past the
// line (up to PastLineReach metres) has reached it too, whether or not the ray saw the line.
class CarFinishLineDetector final : public CarComponent {
public:
    static constexpr float DefaultDetectDistance = 1;
    static constexpr float PastLineReach = 200;
    static constexpr float PastLineHeight = 10;

    int ID() const override { return EntityComponentID::CarFinishLineDetector; }
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
