/*
 * Turns a hit car into a wreck and later undoes it. Attaching stops the car and records where its
 * parts sit; Break then requests the coins and gives the model and some parts physics bodies.
 * After DisappearTime, or on detach if that comes sooner, ResetBreakParts removes the bodies and
 * puts the parts back. Coins load on their own time, so their callbacks reach the breaker only
 * through the shared alive token, which is emptied when the breaker goes.
 */
#include "game/race/car/CarBreaker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/coins/RaceCoinEntity.h"
#include "game/race/road/RaceMath.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/common/RaceRandom.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {
namespace {

// Searches depth first for the node that carries this very particle system, comparing pointers;
// null when no node under root has it.
engine::Node* FindNodeOf(engine::Node* root, const engine::ParticleSystem* system) {
    if (!root) return nullptr;
    if (root->Get<engine::ParticleSystem>() == system) return root;
    for (const auto& child : root->Children())
        if (engine::Node* found = FindNodeOf(child.get(), system)) return found;
    return nullptr;
}

}  // namespace

CarBreaker::CarBreaker(CarSetting* carSetting, CarEntity* casuerCar)
    : carSetting(carSetting), casuerCar(casuerCar) {}
CarBreaker::~CarBreaker() {
    // Covers a breaker destroyed without a detach. The token is null if it was never attached.
    if (alive) *alive = nullptr;
}

void CarBreaker::OnComponentAttach() {
    CarComponent::OnComponentAttach();
    ownerCarEntity = Car();
    if (!ownerCarEntity) throw GameLogicException("CarBreaker 只能附加到 CarEntity 上");
    // Coin callbacks share this pointer to the breaker, so they can still read it, as null, after
    // the breaker is gone.
    alive = std::make_shared<CarBreaker*>(this);
    if (ownerCarEntity->CarTriggerCollider()) ownerCarEntity->CarTriggerCollider()->SetEnabled(false);
    // CarModelLoader is left out on purpose of the wreck: the model has to stay on the car until
    // ResetBreakParts removes the loader.
    for (int id :
         {EntityComponentID::CarAiControl, EntityComponentID::CarLogicMove, EntityComponentID::CarViewMove,
          EntityComponentID::CarAiStartBoosting, EntityComponentID::CarNameBillboardLoader,
          EntityComponentID::CarFirstPlaceBillboardLoader, EntityComponentID::CarWheelControl})
        ownerCarEntity->RemoveComponent(id);
    // The poses must be taken before Break lets physics move the parts. They follow the order of
    // CarParts(), and ResetBreakParts matches them by index.
    partsOriginLocalPositions.clear();
    partsOriginLocalRotations.clear();
    const CarModelEntity* model = ownerCarEntity->LoadedModel();
    if (!model) return;
    for (engine::Node* part : model->CarParts()) {
        partsOriginLocalPositions.push_back(part->LocalPosition());
        partsOriginLocalRotations.push_back(part->LocalRotation());
    }
    if (engine::ParticleSystem* sparks = model->CollideParticleSystem()) {
        const CarModelEntity* causerModel = casuerCar ? casuerCar->LoadedModel() : nullptr;
        engine::Node* sparkNode = FindNodeOf(model->CachedTransform(), sparks);
        // Points the sparks from the causing car towards this one. Without the causer's model they
        // play with the rotation they have.
        if (sparkNode && causerModel && causerModel->CachedTransform() && model->CachedTransform())
            sparkNode->SetRotation(RaceMath::LookRotation(
                model->CachedTransform()->Position() - causerModel->CachedTransform()->Position(),
                glm::vec3(0, 1, 0)));
        sparks->Play();
    }
}

void CarBreaker::OnComponentDetach() {
    // Emptied first, so that a coin arriving from here on is hidden instead of placed around a
    // wreck that is gone.
    if (alive) *alive = nullptr;
    for (int id : pendingCoins) EntityUtility::TryStopEntityLoading(id);
    pendingCoins.clear();
    ResetBreakParts();
    CarComponent::OnComponentDetach();
}

engine::Rigidbody* CarBreaker::AddBody(engine::Node& node, const glm::vec3& velocity) {
    // A body the node already has is reused. It is recorded below like a new one, so the reset
    // detaches it as well.
    engine::Rigidbody* body = node.Get<engine::Rigidbody>();
    if (!body) body = &node.Attach<engine::Rigidbody>(node, 1.0f);
    body->SetInterpolate(true);
    body->WakeUp();
    body->SetVelocity(velocity);
    if (carSetting) body->AddTorque(carSetting->breakTorque, engine::ForceMode::Impulse);
    spawnedRigidBodies.push_back(body);
    return body;
}

void CarBreaker::Break(const glm::vec3& breakVelocity, bool isCompleteBreak) {
    if (!ownerCarEntity) return;
    engine::Random& random = RaceRandom::Get();
    const int coins = SettingUtility::GameSetting().breakCarThrowOutCoinCount;
    for (int i = 0; i < coins; ++i) {
        std::shared_ptr<CarBreaker*> token = alive;
        // The id is known only when ShowEntity returns, but the callback needs it to strike the
        // coin off pendingCoins, so both share this int.
        auto placed = std::make_shared<int>(0);
        const int id =
            EntityUtility::ShowEntity("Coin", EntityGroupName::Road, [token, placed](EntityLogic* entity) {
                CarBreaker* self = *token;
                auto* coin = dynamic_cast<RaceCoinEntity*>(entity);
                // The wreck went before the coin was ready: nothing is left to place it by.
                if (!self || !self->ownerCarEntity) {
                    if (entity) EntityUtility::HideEntity(entity);
                    return;
                }
                auto& pending = self->pendingCoins;
                pending.erase(std::remove(pending.begin(), pending.end(), *placed), pending.end());
                if (!coin) return;
                engine::Random& rng = engine::Engine::Current().GetRandom();
                const glm::vec3 offset(rng.Range(-1.0f, 1.0f), rng.Range(1.0f, 2.0f), rng.Range(-1.0f, 1.0f));
                coin->CachedTransform()->SetPosition(self->ownerCarEntity->CachedTransform()->Position() +
                                                     offset);
                coin->CachedTransform()->SetLocalEulerAngles(
                    {rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f)});
                // Only the upward part is capped: a break velocity with y 5 throws the coin at 3,
                // one with y 2 at 2.
                coin->ThrowOut({self->lastBreakVelocity.x, std::min(3.0f, self->lastBreakVelocity.y),
                                self->lastBreakVelocity.z});
            });
        *placed = id;
        if (id > 0) pendingCoins.push_back(id);
    }
    lastBreakVelocity = breakVelocity;
    CarModelEntity* model = ownerCarEntity->LoadedModel();
    // Without a model only the coins are thrown, and the reset has no parts to restore.
    if (!model || !model->CachedTransform()) return;
    breakedModelEntity = model;
    for (engine::MeshCollider* collider : model->CarPartsMeshColliderList())
        if (collider) collider->SetEnabled(true);
    // The model as a whole gets a body; each part freed below gets one of its own with the same
    // starting velocity.
    AddBody(*model->CachedTransform(), breakVelocity);
    const int partCount = static_cast<int>(model->CarParts().size());
    // A complete break frees every part, otherwise a random count within the setting's limits,
    // both included. The clamp below keeps it to the parts there are: 5 drawn for a model with 3
    // parts frees 3.
    const int freed = isCompleteBreak
                          ? partCount
                          : random.RangeInclusive(carSetting ? carSetting->breakApartCountMin : 0,
                                                  carSetting ? carSetting->breakApartCountMax : 0);
    // Shuffles a copy, because the order of CarParts() must keep matching the recorded poses.
    shuffledParts = model->CarParts();
    CommonUtility::ShuffleArray(shuffledParts, 0, random);
    freedPartCount = std::clamp(freed, 0, partCount);
    for (int i = 0; i < freedPartCount; ++i) AddBody(*shuffledParts[static_cast<size_t>(i)], breakVelocity);
}

void CarBreaker::OnEntityUpdate(float dt, float) {
    disappearTimer += dt;
    if (disappearTimer >= DisappearTime) ResetBreakParts();
}

void CarBreaker::ResetBreakParts() {
    // Runs once: after the timer has cleared the wreck, later updates and the detach change
    // nothing here.
    if (isReseted) return;
    isReseted = true;
    // Bodies go before the poses are restored, so that physics no longer moves the nodes.
    for (engine::Rigidbody* body : spawnedRigidBodies) {
        body->SetVelocity(glm::vec3(0));
        body->Sleep();
        body->GetNode().Detach(body);
    }
    spawnedRigidBodies.clear();
    if (breakedModelEntity) {
        for (engine::MeshCollider* collider : breakedModelEntity->CarPartsMeshColliderList())
            if (collider) collider->SetEnabled(false);
        const auto& parts = breakedModelEntity->CarParts();
        // Stops at the shorter list, since a model that came after the attach has no recorded
        // poses. The parent is put right first because the poses are local to it.
        for (size_t i = 0; i < parts.size() && i < partsOriginLocalPositions.size(); ++i) {
            if (breakedModelEntity->CarPartsParent() &&
                parts[i]->Parent() != breakedModelEntity->CarPartsParent())
                parts[i]->SetParent(breakedModelEntity->CarPartsParent());
            parts[i]->SetLocalPosition(partsOriginLocalPositions[i]);
            parts[i]->SetLocalRotation(partsOriginLocalRotations[i]);
        }
    }
    breakedModelEntity = nullptr;
    // Comes last, when the parts are back in place and the pointer to the model has been dropped.
    if (ownerCarEntity) ownerCarEntity->RemoveComponent(EntityComponentID::CarModelLoader);
}

}  // namespace game
