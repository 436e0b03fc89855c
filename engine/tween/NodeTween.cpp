#include "engine/tween/NodeTween.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y, as the node composes them.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

TweenHandle Targeted(TweenHandle h, Node& node) {
    h.SetTarget(&node);
    return h;
}

}  // namespace

TweenHandle NodeTween::Scale(Node& node, glm::vec3 end, float duration) {
    Node* n = &node;
    return Targeted(TweenManager::Current().To([n] { return n->LocalScale(); },
                                               [n](glm::vec3 v) { n->SetLocalScale(v); }, end, duration),
                    node);
}

TweenHandle NodeTween::Move(Node& node, glm::vec3 worldEnd, float duration) {
    Node* n = &node;
    return Targeted(TweenManager::Current().To([n] { return n->Position(); },
                                               [n](glm::vec3 v) { n->SetPosition(v); }, worldEnd, duration),
                    node);
}

TweenHandle NodeTween::LocalMove(Node& node, glm::vec3 end, float duration) {
    Node* n = &node;
    return Targeted(TweenManager::Current().To([n] { return n->LocalPosition(); },
                                               [n](glm::vec3 v) { n->SetLocalPosition(v); }, end, duration),
                    node);
}

TweenHandle NodeTween::LocalRotate(Node& node, glm::vec3 eulerEnd, float duration) {
    Node* n = &node;
    return Targeted(TweenManager::Current().To([n] { return n->LocalRotation(); },
                                               [n](glm::quat q) { n->SetLocalRotation(q); },
                                               FromEuler(eulerEnd), duration),
                    node);
}

TweenHandle NodeTween::Rotate(Node& node, glm::vec3 eulerEnd, float duration) {
    Node* n = &node;
    return Targeted(
        TweenManager::Current().To([n] { return n->Rotation(); }, [n](glm::quat q) { n->SetRotation(q); },
                                   FromEuler(eulerEnd), duration),
        node);
}

TweenHandle NodeTween::LocalRotateEuler(Node& node, glm::vec3 eulerEnd, float duration) {
    Node* n = &node;
    return Targeted(
        TweenManager::Current().To([n] { return n->LocalEulerAngles(); },
                                   [n](glm::vec3 v) { n->SetLocalEulerAngles(v); }, eulerEnd, duration),
        node);
}

TweenHandle NodeTween::PunchScale(Node& node, glm::vec3 punch, float duration, int vibrato,
                                  float elasticity) {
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
    return Targeted(TweenManager::Current().Punch([n] { return n->LocalEulerAngles(); },
                                                  [n](glm::vec3 v) { n->SetLocalEulerAngles(v); }, punch,
                                                  duration, vibrato, elasticity),
                    node);
}

TweenHandle NodeTween::ShakeLocalPosition(Node& node, float duration, glm::vec3 strength, int vibrato,
                                          float randomness, bool fadeOut) {
    Node* n = &node;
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
