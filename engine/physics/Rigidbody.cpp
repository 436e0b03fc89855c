/*
 * Wraps one Bullet rigid body as a node attachment and turns the game's units and force modes into
 * Bullet calls. Velocity, gravity and damping go to the Bullet body at once, while changes to
 * mass, kinematic state or continuous collision also mark the shape dirty for a later rebuild by
 * the scene. AddForce and AddTorque do that rebuild early when it is pending. Calls that would
 * push a kinematic body return without effect.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/physics/PhysicsScene.h"

namespace engine {

// A negative mass becomes 0. The Bullet body points at the compound inside the state, and its user
// pointer and index let callbacks get back here, so both are set before the scene receives the
// body. Without a world the body exists but is in no scene.
Rigidbody::Rigidbody(Node& node, float mass, PhysicsWorld* world)
    : node(node), mass(std::max(0.0f, mass)), state(std::make_unique<RigidbodyState>()) {
    state->world = world ? world : PhysicsWorld::Current();
    btRigidBody::btRigidBodyConstructionInfo info(this->mass, nullptr, &state->compound);
    state->body = std::make_unique<btRigidBody>(info);
    state->body->setUserPointer(this);
    state->body->setUserIndex(kBodyObject);
    state->body->setDamping(drag, angularDrag);
    if (state->world) state->world->scene->Add(*this);
}

// Runs before the state member is destroyed, so the scene can still reach the Bullet body while
// removing it.
Rigidbody::~Rigidbody() {
    if (state->world) state->world->scene->Remove(*this);
}

PhysicsWorld* Rigidbody::World() const { return state->world; }

// The scene's flag is needed as well as the body's own: Sync has nothing to do while no node moved
// and the scene is not dirty.
void Rigidbody::MarkShapeDirty() {
    state->shapeDirty = true;
    if (state->world) state->world->scene->dirty = true;
}

void Rigidbody::SetMass(float value) {
    mass = std::max(0.0f, value);
    MarkShapeDirty();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    btRigidBody& b = *state->body;
    if (value) {
        // Clearing the flag affects only later changes of world gravity, so the current value is
        // set by hand.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        if (state->world) b.setGravity(ToBt(state->world->Gravity()));
    } else {
        // Without this flag Bullet would give the body the world's gravity again when it is added
        // or the gravity changes.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::SetIsKinematic(bool value) {
    // Setting the same value again must not clear velocities or wake the body.
    if (kinematic == value) return;
    kinematic = value;
    btRigidBody& b = *state->body;
    if (value) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet's setActivationState does not replace DISABLE_DEACTIVATION, so only the forced
        // form lets the body sleep again.
        b.forceActivationState(ACTIVE_TAG);
    }
    MarkShapeDirty();
}

void Rigidbody::SetContinuousCollision(bool value) {
    continuous = value;
    MarkShapeDirty();
}

void Rigidbody::SetDrag(float linear, float angular) {
    drag = std::max(0.0f, linear);
    angularDrag = std::max(0.0f, angular);
    // Drag() keeps the value asked for, but Bullet's damping ends at 1: SetDrag(3, 0) reads back 3
    // and damps with 1.
    state->body->setDamping(std::min(drag, 1.0f), std::min(angularDrag, 1.0f));
}

glm::vec3 Rigidbody::Velocity() const { return ToGlm(state->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const glm::vec3& value) {
    if (kinematic) return;
    state->body->setLinearVelocity(ToBt(value));
    // Bullet does not move a sleeping body, so a new velocity would have no effect without waking
    // it.
    state->body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return glm::degrees(ToGlm(state->body->getAngularVelocity()));
}

void Rigidbody::SetAngularVelocity(const glm::vec3& degreesPerSecond) {
    if (kinematic) return;
    state->body->setAngularVelocity(ToBt(glm::radians(degreesPerSecond)));
    state->body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic) return;
    // Forces act on the shape's current mass, so bring it up to date first.
    if (state->shapeDirty && state->world) state->world->scene->RebuildBody(*this);
    btRigidBody& b = *state->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides the force by the mass, so multiplying first cancels it: with mass 2,
            // an acceleration of 3 becomes force 6 and gives 3 again.
            b.applyCentralForce(ToBt(force * mass));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (kinematic) return;
    if (state->shapeDirty && state->world) state->world->scene->RebuildBody(*this);
    btRigidBody& b = *state->body;
    // Force and Impulse take the vector as it is; Acceleration and VelocityChange read it in
    // degrees and convert it to the radians Bullet uses.
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::Acceleration: {
            // An angular acceleration whatever the inertia: torque = I * alpha.
            const btMatrix3x3& inverse = b.getInvInertiaTensorWorld();
            if (std::abs(inverse.determinant()) > 1e-12f)
                b.applyTorque(inverse.inverse() * ToBt(glm::radians(torque)));
            break;
        }
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(glm::radians(torque)));
            break;
    }
    b.activate(true);
}

// A body that is merely about to fall asleep has another activation state and still counts as
// awake.
bool Rigidbody::IsSleeping() const { return state->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
    if (kinematic) return;
    state->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (kinematic) return;
    state->body->activate(true);
}

}  // namespace engine
