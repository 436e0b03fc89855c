/*
 * Sets up the small world that the physics tests share: an engine with a physics module, a scene
 * root, and helpers that add roads and boxes and look straight down. The helpers return references
 * to nodes that live under the root, so a test can move or change them afterwards and query again.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/geometry/ProceduralMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"

// The race's layers, as its scenes set them up.
namespace test_layers {
// These are layer numbers as SetLayer takes them; a query mask needs LayerBit(Road) instead.
constexpr int FinishLine = 8;
constexpr int Road = 9;
constexpr int Booster = 10;
constexpr int Car = 11;
}  // namespace test_layers

// An engine with the physics module and a scene root; nodes go before the world does.
class PhysicsFixture : public ::testing::Test {
protected:
    engine::Engine engine{7};
    engine::PhysicsWorld& physics = engine.AddModule<engine::PhysicsWorld>(engine::FramePhase::Physics);
    // Declared after the engine and therefore destroyed before it, together with the nodes below.
    engine::Node root{"scene"};

    // A straight road piece: a node with a child "Surface" carrying the strip's own triangles.
    engine::Node& AddRoad(const std::string& name, const engine::StripShape& strip,
                          const glm::vec3& at = {}) {
        engine::Node& piece = root.CreateChild(name);
        piece.SetLocalPosition(at);
        // The collider sits on the child, so a hit reports "Surface" and the piece is its parent.
        engine::Node& surface = piece.CreateChild("Surface");
        surface.SetLayer(test_layers::Road);
        auto mesh = std::make_shared<const engine::CollisionMesh>(
            engine::ProceduralMesh::Strip(strip).ToCollisionMesh());
        surface.Attach<engine::MeshCollider>(surface, mesh);
        return piece;
    }

    // The road starts at the given point and runs along +z, 4 to either side: length 40 at the
    // origin covers z = 0 to 40.
    engine::Node& AddStraightRoad(const std::string& name, float length, const glm::vec3& at = {}) {
        engine::StripShape strip;
        strip.path = engine::StripPath::Line(length);
        strip.width = 8;
        return AddRoad(name, strip, at);
    }

    engine::Node& AddBox(const std::string& name, int layer, const glm::vec3& at, const glm::vec3& size,
                         bool trigger = false) {
        engine::Node& n = root.CreateChild(name);
        n.SetLayer(layer);
        n.SetLocalPosition(at);
        n.Attach<engine::BoxCollider>(n, size).SetIsTrigger(trigger);
        return n;
    }

    engine::Node* RayDown(const glm::vec3& from, uint32_t mask, engine::RaycastHit* out = nullptr) {
        engine::RaycastHit hit;
        const bool found = physics.Raycast(from, {0, -1, 0}, 100, mask, hit);
        // Copied on a miss too, so a caller never keeps the hit of an earlier call.
        if (out) *out = hit;
        return found ? hit.node : nullptr;
    }
};
