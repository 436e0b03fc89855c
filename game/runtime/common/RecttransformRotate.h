#pragma once

#include "engine/ui/UIBehaviour.h"

namespace game {

// Spins a widget about the axis through the screen (loading wheels, shine rays).
class RecttransformRotate final : public engine::UIBehaviour {
public:
    explicit RecttransformRotate(engine::Node& owner) : UIBehaviour(owner) {}

    float rotateSpeed = 180;  // degrees per second
    bool randomInitialRotation = false;

    // A fresh random start angle each time it is enabled, when asked for.
    void OnEnable() override;
    void Update(float deltaTime, float realDeltaTime) override;
};

}  // namespace game
