#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Node;

// Colliders sit on their node's layer (0..31); queries take a mask of layer bits.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// Whether a query also finds trigger colliders. Queries find them unless told otherwise.
enum class QueryTriggers { Ignore, Collide };

// How AddForce and AddTorque apply their vector: over the next step (Force, Acceleration) or
// at once (Impulse, VelocityChange); Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RaycastHit {
    Collider* collider = nullptr;
    Node* node = nullptr;  // the collider's node; game code finds its owner from here
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // faces back towards the ray's origin
    float distance = 0.0f;
};

}  // namespace engine
