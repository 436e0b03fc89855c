#pragma once

#include <deque>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/ColorGradient.h"
#include "engine/scene/Node.h"

namespace engine {

// A ribbon left behind by its node (boost streaks, brake marks). Points older than `time`
// seconds fade away. A ground-aligned trail lies flat across the node's right axis (tyre
// marks); otherwise it turns to face the camera.
class Trail final : public Node::Attachment {
public:
    struct Point {
        glm::vec3 position;
        glm::vec3 right;  // the node's right axis when the point was laid
        float birth;
    };

    float time = 0.6f;               // seconds a point lives
    float minVertexDistance = 0.2f;  // metres between laid points
    float startWidth = 0.5f, endWidth = 0.0f;
    ColorGradient color{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    bool emitting = true;
    bool alignToGround = false;
    bool additive = false;
    bool useUnscaledTime = false;

    void Clear() { points.clear(); }
    const std::deque<Point>& Points() const { return points; }
    float Now() const { return clock; }

    // One step with the node's world position and right axis (called by the render module).
    void Simulate(float dt, const glm::vec3& position, const glm::vec3& right);

private:
    std::deque<Point> points;
    float clock = 0;
};

}  // namespace engine
