/*
 * Keeps the state common to the collider shapes and passes changes on to the physics scene.
 * Enabling a collider or moving its centre only marks the scene dirty for its next Sync, while a
 * new shape or trigger state goes through Reshape at once. A collider without a world skips these
 * calls.
 */
#include "engine/physics/Collider.h"

#include <glm/common.hpp>

#include "engine/physics/PhysicsScene.h"

namespace engine {

Collider::Collider(Node& node, PhysicsWorld* world) : node(node), state(std::make_unique<ColliderState>()) {
    state->world = world ? world : PhysicsWorld::Current();
}

Collider::~Collider() { Unregister(); }

void Collider::Register() {
    if (state->world && !state->registered) state->world->scene->Add(*this);
}

// Runs again from the base destructor and may run after the world has gone; by then the state is
// cleared and it does nothing.
void Collider::Unregister() {
    if (state->world && state->registered) state->world->scene->Remove(*this);
}

PhysicsWorld* Collider::World() const { return state->world; }

void Collider::SetEnabled(bool value) {
    if (enabled != value && state->registered) state->world->scene->dirty = true;
    enabled = value;
}

void Collider::SetIsTrigger(bool value) {
    if (trigger == value) return;
    // Must be set before Reshape, whose FindBody reads it to choose between a body and standing
    // alone.
    trigger = value;
    // A trigger never rides in a body's compound: it must not push anything.
    if (state->registered) state->world->scene->Reshape(*this);
}

void Collider::SetCenter(const glm::vec3& value) {
    center = value;
    // The centre is not part of the node's version, so the stored one is reset to force a new
    // pose.
    state->syncedVersion = 0;
    if (state->registered) state->world->scene->dirty = true;
}

Rigidbody* Collider::AttachedRigidbody() const { return state->body; }

bool Collider::InScene() const { return state->registered && enabled && node.ActiveInHierarchy(); }

std::unique_ptr<btCollisionShape> Collider::MakeBodyShape() { return MakeShape(); }

void Collider::ApplyScale(btCollisionShape& shape, const glm::vec3& scale) const {
    shape.setLocalScaling(ToBt(glm::abs(scale)));
}

void Collider::ShapeChanged() {
    if (state->registered) state->world->scene->Reshape(*this);
}

}  // namespace engine
