/*
 * Turns the node about its z axis by a step that follows frame time, from an optional random
 * start.
 */
#include "game/runtime/common/RecttransformRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace game {

void RecttransformRotate::OnEnable() {
    if (!randomInitialRotation || !engine::Engine::Exists()) return;
    const float angle = engine::Engine::Current().GetRandom().Range(0.0f, 360.0f);
    GetNode().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
}

void RecttransformRotate::Update(float deltaTime, float) {
    const float step = glm::radians(rotateSpeed * deltaTime);
    // The step multiplies the current rotation, so the start angle is kept; at 180 degrees per
    // second, 0.02 s adds 3.6 degrees.
    GetNode().SetLocalRotation(GetNode().LocalRotation() * glm::angleAxis(step, glm::vec3(0, 0, 1)));
}

}  // namespace game
