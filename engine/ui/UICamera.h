#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/Node.h"

namespace engine {

// The camera a screen canvas is drawn through: its viewport (fractions of the screen: x, y from
// the bottom-left, width, height) and clip planes. Forms place their canvases between the clip
// planes so that 3D content inside forms overlaps in form order.
class UICamera final : public Node::Attachment {
public:
    float FarClipPlane() const { return farClipPlane; }
    void SetFarClipPlane(float value) { farClipPlane = value; }
    float NearClipPlane() const { return nearClipPlane; }
    void SetNearClipPlane(float value) { nearClipPlane = value; }
    const glm::vec4& Viewport() const { return viewport; }
    void SetViewport(const glm::vec4& rect) { viewport = rect; }

private:
    float farClipPlane = 1000;
    float nearClipPlane = 0.3f;
    glm::vec4 viewport{0, 0, 1, 1};
};

}  // namespace engine
