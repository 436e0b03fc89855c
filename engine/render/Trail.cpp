/*
 * Ages the trail on its own clock, dropping expired points from the front, even when not emitting,
 * before laying a new one.
 */
#include "engine/render/Trail.h"

#include <glm/geometric.hpp>

namespace engine {

void Trail::Simulate(float dt, const glm::vec3& position, const glm::vec3& right) {
    clock += dt;
    while (!points.empty() && clock - points.front().birth >= time) points.pop_front();
    if (!emitting) return;
    if (points.empty() || glm::length(position - points.back().position) >= minVertexDistance)
        points.push_back({position, right, clock});
}

}  // namespace engine
