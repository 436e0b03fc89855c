/*
 * Builds the view matrix from the node's position and axes and the projection from the camera's
 * fields, then combines them to place world points on the target in pixels.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace engine {

glm::mat4 Camera::View(const Node& node) const {
    const glm::vec3 eye = node.Position();
    return glm::lookAtLH(eye, eye + node.Forward(), node.Up());
}

glm::mat4 Camera::Projection(float aspect) const {
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreen(const Node& node, const glm::vec3& world, glm::vec2 size) const {
    const glm::vec2 vpSize(size.x * viewport.z, size.y * viewport.w);
    // A viewport without height would divide by zero, so its aspect falls back to 1.
    const glm::vec4 clip =
        Projection(vpSize.y > 0 ? vpSize.x / vpSize.y : 1.0f) * View(node) * glm::vec4(world, 1.0f);
    if (clip.w <= 0) return {0, 0, -1};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Maps -1..1 onto the viewport: 0.5 on a full width of 1080 gives 0.75 * 1080 = 810.
    const float x = size.x * viewport.x + (ndc.x * 0.5f + 0.5f) * vpSize.x;
    const float yUp = size.y * viewport.y + (ndc.y * 0.5f + 0.5f) * vpSize.y;
    return {x, size.y - yUp, clip.w};
}

}  // namespace engine
