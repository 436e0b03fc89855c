#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Node.h"

namespace engine {

// Looks along its node's +z with the node's +y up. Cameras draw in ascending depth; each
// clears its viewport rectangle as its clear mode says.
struct Camera final : Node::Attachment {
    enum class Clear { ColorAndDepth, DepthOnly, Nothing };

    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, metres
    // Normalised viewport rectangle: x, y from the bottom-left corner, then width, height.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    int depth = 0;
    Clear clear = Clear::ColorAndDepth;
    glm::vec4 clearColor{0.55f, 0.78f, 0.95f, 1.0f};
    uint32_t cullingMask = 0xffffffffu;  // bit per node layer
    // Linear distance fog towards fogColor.
    bool fog = false;
    glm::vec4 fogColor{0.75f, 0.86f, 0.95f, 1.0f};
    float fogStart = 40;
    float fogEnd = 160;
    bool enabled = true;

    // Left-handed view and projection for a target of the given pixel size.
    glm::mat4 View(const Node& node) const;
    glm::mat4 Projection(float aspect) const;
    // World point to viewport pixels (origin top-left, y down) and depth; z < 0 behind the camera.
    glm::vec3 WorldToScreen(const Node& node, const glm::vec3& world, glm::vec2 targetSize) const;
};

}  // namespace engine
