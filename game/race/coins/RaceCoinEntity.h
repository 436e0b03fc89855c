#pragma once

#include <glm/vec3.hpp>

#include "game/runtime/components/EntityLogic.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A coin thrown out of a broken car ("Coin", group "Road"): a small physics body that tumbles
// for a few seconds and goes. Only a show; nobody collects it.
class RaceCoinEntity final : public EntityLogic {
public:
    void BindFields(const engine::PrefabFields& fields) override;
    void OnShow() override;
    void OnHide(bool isShutdown) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Adds v to the coin's velocity, whatever its mass.
    void ThrowOut(const glm::vec3& velocity);
    engine::Rigidbody* Body() const { return rigidbody; }

    // Sends every coin still in flight back to its pool: leaving the race must not carry the
    // last crash's coins into the garage.
    static void HideAll();

private:
    engine::Rigidbody* rigidbody = nullptr;
    float existDuration = 5;
    float existTimer = 0;
};

}  // namespace game
