/*
 * Runs a thrown coin's life on screen: showing wakes its body and restarts its timer, updates
 * count the time and hide it when that runs out, and hiding brings the body to rest for the next
 * use. A shared list holds the coins now shown, so that HideAll can reach them without an owner.
 */
#include "game/race/coins/RaceCoinEntity.h"

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabFields.h"
#include "game/runtime/assets/EntityUtility.h"

namespace game {
namespace {

// Holds plain pointers without owning them; OnShow adds a coin and OnHide must take it out.
std::vector<RaceCoinEntity*>& Shown() {
    static std::vector<RaceCoinEntity*> shown;
    return shown;
}

}  // namespace

void RaceCoinEntity::BindFields(const engine::PrefabFields& fields) {
    EntityLogic::BindFields(fields);
    fields.Bind("existDuration", existDuration);
    rigidbody = fields.Root().Get<engine::Rigidbody>();
    if (!rigidbody) fields.Fail("rigidbody", "a coin needs a Rigidbody on its root");
}

void RaceCoinEntity::OnShow() {
    EntityLogic::OnShow();
    existTimer = 0;
    if (rigidbody) rigidbody->WakeUp();
    Shown().push_back(this);
}

void RaceCoinEntity::OnHide(bool isShutdown) {
    // The coin leaves the list even at shutdown, when the body is no longer touched.
    std::erase(Shown(), this);
    if (!isShutdown && rigidbody) {
        rigidbody->SetVelocity(glm::vec3(0));
        rigidbody->SetAngularVelocity(glm::vec3(0));
        rigidbody->Sleep();
    }
    EntityLogic::OnHide(isShutdown);
}

void RaceCoinEntity::HideAll() {
    const std::vector<RaceCoinEntity*> shown = Shown();  // hiding edits the list
    for (RaceCoinEntity* coin : shown) EntityUtility::HideEntity(coin);
}

void RaceCoinEntity::ThrowOut(const glm::vec3& velocity) {
    // The change adds to the present velocity, so two throws add up.
    if (rigidbody) rigidbody->AddForce(velocity, engine::ForceMode::VelocityChange);
}

void RaceCoinEntity::OnUpdate(float dt, float realDt) {
    EntityLogic::OnUpdate(dt, realDt);
    existTimer += dt;
    // Hiding comes last, so nothing here uses the coin after it has been handed back.
    if (existTimer >= existDuration) EntityUtility::HideEntity(this);
}

}  // namespace game
