#pragma once

#include "engine/ui/UiBehaviour.h"

namespace game {

// Spins a widget about the axis through the screen (loading wheels, shine rays).
class RecttransformRotate final : public engine::UiBehaviour {
public:
    explicit RecttransformRotate(engine::Node& owner) : UiBehaviour(owner) {}

    float rotateSpeed = 180;  // degrees per second
    bool randomInitialRotation = false;

    void Awake() override;
    void Update(float deltaTime, float realDeltaTime) override;
};

}  // namespace game
