/*
 * Builds tweens that read and write one transform property of a node through callbacks handed to
 * the current TweenManager. Plain moves, scales and turns go through NodeTo with a getter and a
 * setter, while punches, shakes and paths pass their own lambdas. Each resulting handle goes
 * through Targeted, so the node's address identifies its tweens. The callbacks hold a raw pointer,
 * so the node has to stay alive until its tweens are gone.
 */
#include "engine/tween/NodeTween.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Turns Euler degrees into a quaternion; glm wants radians. In a quaternion product the rightmost
// factor acts first, so the order of the factors matters and must stay in step with the node's
// own.
glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y, as the node composes them.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Stores the node's address as the tween's target and hands the handle back, so each builder can
// return it in one expression.
TweenHandle Targeted(TweenHandle h, Node& node) {
    h.SetTarget(&node);
    return h;
}

// A tween of one property of the node, targeted at the node.
template <class V, class Get, class Set>
TweenHandle NodeTo(Node& node, Get get, Set set, V end, float duration) {
    // The lambdas outlive this call, so they copy this pointer and the member pointers instead of
    // referring to the parameters. V follows from the type of end, which is how a quaternion end
    // gets a quaternion tween.
    Node* n = &node;
    return Targeted(
        TweenManager::Current().To(std::function<V()>([n, get] { return V((n->*get)()); }),
                                   std::function<void(V)>([n, set](V v) { (n->*set)(v); }), end, duration),
        node);
}

}  // namespace

TweenHandle NodeTween::Scale(Node& node, glm::vec3 end, float duration) {
    return NodeTo(node, &Node::LocalScale, &Node::SetLocalScale, end, duration);
}

TweenHandle NodeTween::Move(Node& node, glm::vec3 worldEnd, float duration) {
    // Both callbacks use the world position, so the value read at the start and worldEnd are in
    // the same space. Mixing a local getter with a world setter would make the node jump.
    return NodeTo(node, &Node::Position, &Node::SetPosition, worldEnd, duration);
}

TweenHandle NodeTween::LocalMove(Node& node, glm::vec3 end, float duration) {
    return NodeTo(node, &Node::LocalPosition, &Node::SetLocalPosition, end, duration);
}

TweenHandle NodeTween::LocalRotate(Node& node, glm::vec3 eulerEnd, float duration) {
    // As a quaternion the end keeps only an orientation, not a number of turns: 360 degrees about
    // one axis ends where 0 does. Use LocalRotateEuler for full spins.
    return NodeTo(node, &Node::LocalRotation, &Node::SetLocalRotation, FromEuler(eulerEnd), duration);
}

TweenHandle NodeTween::Rotate(Node& node, glm::vec3 eulerEnd, float duration) {
    return NodeTo(node, &Node::Rotation, &Node::SetRotation, FromEuler(eulerEnd), duration);
}

TweenHandle NodeTween::LocalRotateEuler(Node& node, glm::vec3 eulerEnd, float duration) {
    // The angles are mixed as three plain numbers, so going from 0 to 720 about an axis passes 360
    // on the way and makes two turns.
    return NodeTo(node, &Node::LocalEulerAngles, &Node::SetLocalEulerAngles, eulerEnd, duration);
}

TweenHandle NodeTween::PunchScale(Node& node, glm::vec3 punch, float duration, int vibrato,
                                  float elasticity) {
    // NodeTo cannot serve here, as it calls To with an end value; a punch is given an offset, a
    // vibrato and an elasticity instead.
    Node* n = &node;
    return Targeted(TweenManager::Current().Punch([n] { return n->LocalScale(); },
                                                  [n](glm::vec3 v) { n->SetLocalScale(v); }, punch, duration,
                                                  vibrato, elasticity),
                    node);
}

TweenHandle NodeTween::PunchLocalPosition(Node& node, glm::vec3 punch, float duration, int vibrato,
                                          float elasticity) {
    Node* n = &node;
    return Targeted(TweenManager::Current().Punch([n] { return n->LocalPosition(); },
                                                  [n](glm::vec3 v) { n->SetLocalPosition(v); }, punch,
                                                  duration, vibrato, elasticity),
                    node);
}

TweenHandle NodeTween::PunchRotation(Node& node, glm::vec3 punch, float duration, int vibrato,
                                     float elasticity) {
    Node* n = &node;
    // The callbacks exchange vec3 values, so the punch acts on Euler angles rather than on the
    // quaternion. LocalRotateEuler and ShakeLocalRotation write the same property, so running them
    // on one node at the same time makes them overwrite each other.
    return Targeted(TweenManager::Current().Punch([n] { return n->LocalEulerAngles(); },
                                                  [n](glm::vec3 v) { n->SetLocalEulerAngles(v); }, punch,
                                                  duration, vibrato, elasticity),
                    node);
}

TweenHandle NodeTween::ShakeLocalPosition(Node& node, float duration, glm::vec3 strength, int vibrato,
                                          float randomness, bool fadeOut) {
    Node* n = &node;
    // Shakes take the duration before the strength, whereas punches take the vector first.
    return Targeted(TweenManager::Current().Shake([n] { return n->LocalPosition(); },
                                                  [n](glm::vec3 v) { n->SetLocalPosition(v); }, duration,
                                                  strength, vibrato, randomness, fadeOut),
                    node);
}

TweenHandle NodeTween::ShakeLocalRotation(Node& node, float duration, glm::vec3 strength, int vibrato,
                                          float randomness, bool fadeOut) {
    Node* n = &node;
    return Targeted(TweenManager::Current().Shake([n] { return n->LocalEulerAngles(); },
                                                  [n](glm::vec3 v) { n->SetLocalEulerAngles(v); }, duration,
                                                  strength, vibrato, randomness, fadeOut),
                    node);
}

TweenHandle NodeTween::CubicBezierPath(Node& node, std::vector<glm::vec3> points, float duration,
                                       bool local) {
    Node* n = &node;
    // The space chosen here must hold for the getter, the setter and the points alike, since the
    // path starts at the value the getter returns. Only one branch runs, so the points are moved
    // once.
    if (local) {
        return Targeted(TweenManager::Current().CubicBezier([n] { return n->LocalPosition(); },
                                                            [n](glm::vec3 v) { n->SetLocalPosition(v); },
                                                            std::move(points), duration),
                        node);
    }
    return Targeted(TweenManager::Current().CubicBezier([n] { return n->Position(); },
                                                        [n](glm::vec3 v) { n->SetPosition(v); },
                                                        std::move(points), duration),
                    node);
}

}  // namespace engine
