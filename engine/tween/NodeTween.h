#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Node;

// Tweens of a scene node's transform. Each names the node as its target, so
// TweenManager::KillByTarget(&node) stops them; do that before the node goes away.
class NodeTween {
public:
    static TweenHandle Scale(Node& node, glm::vec3 end, float duration);
    static TweenHandle Scale(Node& node, float end, float duration) {
        return Scale(node, glm::vec3(end), duration);
    }
    static TweenHandle Move(Node& node, glm::vec3 worldEnd, float duration);
    static TweenHandle LocalMove(Node& node, glm::vec3 end, float duration);
    // To local Euler angles (degrees), the short way round.
    static TweenHandle LocalRotate(Node& node, glm::vec3 eulerEnd, float duration);
    // To world Euler angles (degrees), the short way round.
    static TweenHandle Rotate(Node& node, glm::vec3 eulerEnd, float duration);
    // Through the Euler angles themselves, so turns past 360 degrees spin all the way.
    static TweenHandle LocalRotateEuler(Node& node, glm::vec3 eulerEnd, float duration);

    static TweenHandle PunchScale(Node& node, glm::vec3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
    static TweenHandle PunchLocalPosition(Node& node, glm::vec3 punch, float duration, int vibrato = 10,
                                          float elasticity = 1);
    // Punch of the local Euler angles (degrees).
    static TweenHandle PunchRotation(Node& node, glm::vec3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1);
    static TweenHandle ShakeLocalPosition(Node& node, float duration, glm::vec3 strength, int vibrato = 10,
                                          float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeLocalRotation(Node& node, float duration, glm::vec3 strength, int vibrato = 10,
                                          float randomness = 90, bool fadeOut = true);
    // Along cubic Bezier segments from the current world position; points in threes per
    // segment (control 1, control 2, end), in world space or, with local, the parent's space.
    static TweenHandle CubicBezierPath(Node& node, std::vector<glm::vec3> points, float duration,
                                       bool local = false);
};

}  // namespace engine
