#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/race/car/CarComponent.h"

namespace engine {
class Node;
class Rigidbody;
}  // namespace engine

namespace game {

class CarModelEntity;
class CarSetting;

// Breaks a car that was hit: it stops driving, its model flies off by physics with some parts
// apart, coins burst out, and after DisappearTime the wreck is cleared.
class CarBreaker final : public CarComponent {
public:
    static constexpr float DisappearTime = 10;

    // carSetting and casuerCar belong to the car that caused the hit.
    CarBreaker(CarSetting* carSetting, CarEntity* casuerCar);
    ~CarBreaker() override;

    int ID() const override { return EntityComponentID::CarBreaker; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Break(const glm::vec3& breakVelocity, bool isCompleteBreak);

    int FreedPartCount() const { return freedPartCount; }
    bool IsReseted() const { return isReseted; }
    int PendingCoinCount() const { return static_cast<int>(pendingCoins.size()); }

private:
    void ResetBreakParts();
    engine::Rigidbody* AddBody(engine::Node& node, const glm::vec3& velocity);

    float disappearTimer = 0;
    CarEntity* ownerCarEntity = nullptr;
    CarSetting* carSetting = nullptr;
    CarEntity* casuerCar = nullptr;
    CarModelEntity* breakedModelEntity = nullptr;
    std::vector<engine::Node*> shuffledParts;
    std::vector<engine::Rigidbody*> spawnedRigidBodies;
    std::vector<glm::vec3> partsOriginLocalPositions;
    std::vector<glm::quat> partsOriginLocalRotations;
    glm::vec3 lastBreakVelocity{0.0f};
    int freedPartCount = 0;
    bool isReseted = false;
    // Coins still loading: a wreck that goes first stops them, and they are never placed.
    std::vector<int> pendingCoins;
    std::shared_ptr<CarBreaker*> alive;
};

}  // namespace game
