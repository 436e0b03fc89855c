/*
 * Builds colliders and rigid bodies from JSON descriptions and checks that they behave like ones
 * attached in code. Single components go through the factory registered for their type, while
 * whole node trees go through PrefabInstantiator. The checks read the values back, query the world
 * and let it run, so a value that is parsed but not applied can be noticed. Bad descriptions must
 * fail with a message that names the reason, and a failed prefab must leave no collider behind.
 */
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/scene/PrefabComponents.h"
#include "engine/scene/PrefabInstantiator.h"

using namespace engine;
using namespace test_layers;
using nlohmann::json;

using PhysicsPrefabComponentsTest = PhysicsFixture;

namespace {

// Does for one component what a prefab would: finds the factory by "type" and runs it on the node.
// A missing factory ends only this helper, not the calling test, because ASSERT_NE just returns
// from the function it is in. Exceptions from the factory do reach the caller.
void Make(Node& node, const char* text) {
    const json component = json::parse(text);
    const PrefabComponentFactory* factory = PrefabComponents::Find(component.at("type").get<std::string>());
    ASSERT_NE(factory, nullptr) << text;
    (*factory)(node, component);
}

}  // namespace

TEST_F(PhysicsPrefabComponentsTest, BuildsCollidersAndBodiesFromPrefabValues) {
    Node& piece = root.CreateChild("road piece");
    piece.SetLayer(Road);
    Make(piece, R"({"type": "MeshCollider", "mesh": {"shape": "Strip", "length": 20, "width": 8}})");
    Node& car = root.CreateChild("car");
    car.SetLayer(Car);
    car.SetLocalPosition({0, 0, 5});
    Make(car, R"({"type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0], "isTrigger": true})");
    Node& pad = root.CreateChild("pad");
    pad.SetLayer(Booster);
    Make(pad, R"({"type": "SphereCollider", "radius": 0.75, "center": [0, 0, 12], "enabled": false})");
    Node& coin = root.CreateChild("coin");
    coin.SetLocalPosition({0, 3, 15});
    Make(coin, R"({"type": "SphereCollider", "radius": 0.2})");
    // The collider is already on the node when the body arrives; the body has to pick it up, which
    // AttachedRigidbody confirms below.
    Make(coin, R"({"type": "Rigidbody", "mass": 0.1, "continuous": true, "interpolate": true, "drag": 0.5})");

    auto* box = car.Get<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), glm::vec3(2, 1, 4));
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->Center(), glm::vec3(0, 0.5f, 0));
    ASSERT_NE(pad.Get<SphereCollider>(), nullptr);
    EXPECT_FALSE(pad.Get<SphereCollider>()->Enabled());
    auto* body = coin.Get<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 0.1f);
    EXPECT_TRUE(body->ContinuousCollision());
    EXPECT_TRUE(body->Interpolate());
    EXPECT_EQ(coin.Get<SphereCollider>()->AttachedRigidbody(), body);

    RaycastHit hit;
    EXPECT_EQ(RayDown({0, 10, 5}, LayerBit(Road)), &piece);
    // The car is a trigger and is found all the same, since queries include triggers unless told
    // otherwise.
    EXPECT_EQ(RayDown({0, 10, 5}, LayerBit(Car), &hit), &car);
    // A box of height 1 centred 0.5 above the node spans y = 0 to 1, so the ray stops at 1. Losing
    // the centre would give 0.5.
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // The pad lies right under this ray, but its collider was created disabled.
    EXPECT_EQ(RayDown({0, 10, 12}, LayerBit(Booster)), nullptr);
    // The coin starts at y = 3 above a road that reaches z = 20. With radius 0.2 it should come to
    // rest with its centre at 0.2.
    engine.RunFor(2.0f);
    EXPECT_NEAR(coin.Position().y, 0.2f, 0.05f);  // the coin came to rest on the road
}

TEST_F(PhysicsPrefabComponentsTest, PiecesOfOneDescriptionShareTheirTriangles) {
    const char* text =
        R"({"type": "MeshCollider", "mesh": {"shape": "Strip", "path": "Arc", "radius": 40, "angle": 30}})";
    Node& a = root.CreateChild("a");
    Node& b = root.CreateChild("b");
    Make(a, text);
    Make(b, text);
    // Compares the mesh objects themselves, not their contents: two equal copies would fail.
    EXPECT_EQ(a.Get<MeshCollider>()->Mesh(), b.Get<MeshCollider>()->Mesh());
}

TEST_F(PhysicsPrefabComponentsTest, BadValuesSayWhy) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"type": "BoxCollider", "size": [1, 2]})", "key 'size': expected an array of 3 numbers"},
        {R"({"type": "BoxCollider", "size": [1, -2, 1]})", "'size' must not be negative"},
        {R"({"type": "BoxCollider", "isTrigger": "yes"})",
         "key 'isTrigger': expected true or false, got string"},
        {R"({"type": "SphereCollider", "radius": -1})", "'radius' must not be negative"},
        {R"({"type": "MeshCollider"})", "'mesh' is missing"},
        {R"({"type": "MeshCollider", "mesh": {"shape": "Blob"}})", "unknown mesh shape 'Blob'"},
        {R"({"type": "Rigidbody", "mass": -3})", "'mass' must not be negative"},
        {R"({"type": "Rigidbody", "drag": "lots"})", "key 'drag': expected a number, got string"},
    };
    for (const auto& c : cases) {
        Node& n = root.CreateChild("bad");
        const json component = json::parse(c.json);
        // Only std::runtime_error is caught. An error thrown by the JSON library itself has
        // another base class and would fail the test, so the factories must turn a wrong type into
        // their own message.
        try {
            (*PrefabComponents::Find(component["type"].get<std::string>()))(n, component);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& e) {
            // The whole text has to match, so rewording a message means changing the table above.
            EXPECT_STREQ(e.what(), c.reason) << c.json;
        }
    }
}

TEST_F(PhysicsPrefabComponentsTest, PrefabBodiesTakeTheCollidersBelowThem) {
    const json wreck = json::parse(R"({
        "name": "Wreck", "layer": 11, "position": [0, 4, 10],
        "components": [{"type": "Rigidbody", "mass": 2, "continuous": true}],
        "children": [
            {"name": "Body", "layer": 11, "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
            {"name": "Trigger", "layer": 11, "components": [{"type": "BoxCollider", "size": [2, 2, 4], "isTrigger": true}]}
        ]})");
    AddStraightRoad("road", 40);
    // This local root hides the fixture's member of the same name, hence this->root for the
    // parent.
    Node& root = PrefabInstantiator::Instantiate(wreck, "Wreck.prefab", this->root);
    auto* body = root.Get<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(root.Find("Body")->Get<BoxCollider>()->AttachedRigidbody(), body);
    // Both boxes hang below the body, but a trigger is not taken into it.
    EXPECT_EQ(root.Find("Trigger")->Get<BoxCollider>()->AttachedRigidbody(), nullptr);
    engine.RunFor(2.0f);
    // The solid box is 1 high and centred on the node, so the wreck rests at 0.5. The trigger is 2
    // high and would hold it up at 1 if it counted as solid.
    EXPECT_NEAR(root.Position().y, 0.5f, 0.1f);

    const json broken = json::parse(
        R"({"name": "Piece", "components": [{"type": "MeshCollider", "mesh": {"shape": "Blob"}}]})");
    try {
        PrefabInstantiator::Instantiate(broken, "Road/Piece.prefab", this->root);
        ADD_FAILURE() << "a broken mesh was accepted";
    } catch (const std::exception& e) {
        // Searches for the reason inside the message, which leaves room for other text around it.
        EXPECT_NE(std::string(e.what()).find("unknown mesh shape 'Blob'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(physics.ColliderCount(), 3);  // road, body, trigger: nothing left of the broken piece
}
