/*
 * Pins down what ray casts, box overlaps and sphere overlaps report, and when a collider must not
 * be found. Overlaps write into a buffer owned by the caller and return how many entries they
 * wrote, while rays fill a RaycastHit. Many tests change a node or collider and query again at
 * once, without a step between, so the world has to take up pending changes by itself. The two
 * lifetime tests do without the fixture, because one needs no engine at all and the other needs
 * one that dies before its nodes.
 */
#include <array>
#include <set>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

using namespace engine;
using namespace test_layers;

using PhysicsQueryTest = PhysicsFixture;

TEST_F(PhysicsQueryTest, DownwardRayFindsTheLayersOfItsMask) {
    Node& road = AddStraightRoad("road 0", 20);
    Node& car = AddBox("car", Car, {0, 1, 5}, {2, 1, 4});
    struct Case {
        const char* name;
        uint32_t mask;
        Node* node;
        float distance;
    };
    // The car is 1 high and centred at y = 1, so its roof is at 1.5 and a ray from 50 travels
    // 48.5. The road lies at 0, a distance of 50.
    const Case cases[] = {
        {"road only ignores the car above it", LayerBit(Road), road.Find("Surface"), 50.0f},
        {"every layer stops at the car roof", kAllLayers, &car, 48.5f},
        {"car only", LayerBit(Car), &car, 48.5f},
        {"a layer with nothing on it", LayerBit(Booster), nullptr, 0.0f},
        {"the empty mask", 0u, nullptr, 0.0f},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(RayDown({0, 50, 5}, c.mask, &hit), c.node) << c.name;
        // On a miss the remaining fields have no collider to describe, so only the null node is
        // checked.
        if (!c.node) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.point.y, 50 - c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 1, 0)), 0, 1e-4f) << c.name;
        EXPECT_EQ(&hit.collider->GetNode(), c.node) << c.name;
    }
    // The hit leads back to its piece through the node's ancestors.
    EXPECT_EQ(RayDown({0, 50, 5}, LayerBit(Road))->Parent(), &road);
}

TEST_F(PhysicsQueryTest, RaysStopAtTheirLengthAndRejectNonsense) {
    AddStraightRoad("road", 20);
    RaycastHit hit;
    EXPECT_FALSE(physics.Raycast({0, 50, 5}, {0, -1, 0}, 49.9f, kAllLayers, hit));
    EXPECT_TRUE(
        physics.Raycast({0, 50, 5}, {0, -7, 0}, 50.1f, kAllLayers, hit));  // direction need not be unit
    // Distance is measured in world units: a direction of length 7 still gives 50, not 50 / 7.
    EXPECT_NEAR(hit.distance, 50, 1e-3f);
    // A zero direction, a negative length and a NaN origin each count as a miss.
    EXPECT_FALSE(physics.Raycast({0, 50, 5}, {0, 0, 0}, 100, kAllLayers, hit));
    EXPECT_FALSE(physics.Raycast({0, 50, 5}, {0, -1, 0}, -1, kAllLayers, hit));
    EXPECT_FALSE(physics.Raycast({0, NAN, 5}, {0, -1, 0}, 100, kAllLayers, hit));
    // The successful cast above had filled in a node, so finding null here shows that a failed
    // cast clears the old result.
    EXPECT_EQ(hit.node, nullptr);
    // From below, the surface is hit too, its normal turned towards the ray.
    ASSERT_TRUE(physics.Raycast({0, -3, 5}, {0, 1, 0}, 10, kAllLayers, hit));
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, -1, 0)), 0, 1e-4f);
}

TEST_F(PhysicsQueryTest, TriggersAreFoundUnlessIgnored) {
    Node& finish = AddBox("finish line", FinishLine, {0, 1, 30}, {8, 2, 0.5f}, true);
    RaycastHit hit;
    EXPECT_TRUE(physics.Raycast({0, 0.5f, 0}, {0, 0, 1}, 40, LayerBit(FinishLine), hit));
    EXPECT_EQ(hit.node, &finish);
    // Same ray and same layer as before; only the trigger setting differs.
    EXPECT_FALSE(
        physics.Raycast({0, 0.5f, 0}, {0, 0, 1}, 40, LayerBit(FinishLine), hit, QueryTriggers::Ignore));
}

TEST_F(PhysicsQueryTest, CarBoxOverlapFindsTriggersOnTheCarLayer) {
    AddStraightRoad("road", 40);
    Node& near = AddBox("near car", Car, {0.5f, 0.5f, 3}, {2, 1, 4}, true);
    Node& other = AddBox("other car", Car, {-1.5f, 0.5f, 4}, {2, 1, 4}, true);
    AddBox("far car", Car, {0, 0.5f, 30}, {2, 1, 4}, true);
    AddBox("pad", Booster, {0, 0.05f, 2}, {3, 0.1f, 3});
    // The box spans x = -1 to 1, y = 0 to 5 and z = -2 to 2. The near car begins at z = 1 and
    // overlaps it. The other car begins exactly at z = 2, so touching counts as an overlap. The
    // pad lies inside as well, but on a layer outside the mask.
    const glm::vec3 center(0, 2.5f, 0);
    const glm::vec3 half(1, 2.5f, 2);
    const glm::quat noTurn(1, 0, 0, 0);

    std::array<Collider*, 4> found{};
    ASSERT_EQ(physics.OverlapBox(center, half, noTurn, LayerBit(Car), found), 2);
    const std::set<Node*> both{&found[0]->GetNode(), &found[1]->GetNode()};
    EXPECT_EQ(both, (std::set<Node*>{&near, &other}));
    EXPECT_EQ(physics.OverlapBox(center, half, noTurn, LayerBit(Car), found, QueryTriggers::Ignore), 0);

    // A one-slot buffer takes one of them and stops.
    std::array<Collider*, 1> one{};
    ASSERT_EQ(physics.OverlapBox(center, half, noTurn, LayerBit(Car), one), 1);
    // Which of the two comes first is left open, so either is accepted.
    EXPECT_TRUE(one[0] == found[0] || one[0] == found[1]);
    // The result is the number of entries written, not the number of matches: no room means 0
    // although two cars are there.
    EXPECT_EQ(physics.OverlapBox(center, half, noTurn, LayerBit(Car), std::span<Collider*>{}), 0);

    // Turned 90 degrees the box is 4 wide and 2 deep: it reaches the other car only.
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // After the turn the box covers x = -5 to -1 and z = 4.5 to 6.5. The other car reaches in from
    // x = -2.5, while the near car begins at x = -0.5 and stays outside.
    ASSERT_EQ(physics.OverlapBox({-3, 2.5f, 5.5f}, half, turned, LayerBit(Car), found), 1);
    EXPECT_EQ(&found[0]->GetNode(), &other);
}

TEST_F(PhysicsQueryTest, SphereOverlapFindsBoostersOnTheirLayer) {
    Node* road = AddStraightRoad("road", 40).Find("Surface");
    Node& pad = AddBox("pad", Booster, {2, 0.05f, 10}, {3, 0.1f, 3}, true);
    AddBox("car", Car, {2, 0.5f, 10}, {2, 1, 4});
    std::array<Collider*, 1> found{};
    struct Case {
        const char* name;
        glm::vec3 center;
        uint32_t mask;
        Node* node;
    };
    // The pad covers x = 0.5 to 3.5 with its top at y = 0.1. From x = 4.2 the nearest point is 0.7
    // across and 0.4 down, about 0.81 away and within the radius of 1. From x = 5 it is 1.5 across
    // and out of reach.
    const Case cases[] = {
        {"on the pad", {2, 0.5f, 10}, LayerBit(Booster), &pad},
        {"just touching its edge", {4.2f, 0.5f, 10}, LayerBit(Booster), &pad},
        {"beside it", {5, 0.5f, 10}, LayerBit(Booster), nullptr},
        {"high above it", {2, 3, 10}, LayerBit(Booster), nullptr},
        {"on the pad, asking for roads", {2, 0.5f, 10}, LayerBit(Road), road},
        {"on the pad, asking for nothing", {2, 0.5f, 10}, 0u, nullptr},
    };
    for (const auto& c : cases) {
        // Cleared so that a pointer left by the previous case cannot satisfy the check below.
        found[0] = nullptr;
        const int n = physics.OverlapSphere(c.center, 1.0f, c.mask, found);
        EXPECT_EQ(n, c.node ? 1 : 0) << c.name;
        if (c.node) {
            EXPECT_EQ(&found[0]->GetNode(), c.node) << c.name;
        }
    }
}

TEST_F(PhysicsQueryTest, DisabledCollidersAndHiddenNodesAreNeverFound) {
    Node& group = root.CreateChild("boosters");
    Node& pad = group.CreateChild("pad");
    pad.SetLayer(Booster);
    pad.SetLocalPosition({0, 0.05f, 0});
    auto& collider = pad.Attach<BoxCollider>(pad, glm::vec3(3, 0.1f, 3));
    std::array<Collider*, 2> found{};
    // Asks all three kinds of query about the one pad and adds up the hits. A sum of 3 means each
    // kind found it and 0 means none did, so a query that ignores the collider's state shows up in
    // the total.
    const auto findings = [&] {
        RaycastHit hit;
        return physics.OverlapSphere({0, 0.5f, 0}, 1, LayerBit(Booster), found) +
               physics.OverlapBox({0, 0.5f, 0}, glm::vec3(1), glm::quat(1, 0, 0, 0), LayerBit(Booster),
                                  found) +
               (physics.Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerBit(Booster), hit) ? 1 : 0);
    };
    EXPECT_EQ(findings(), 3);
    EXPECT_TRUE(collider.InScene());
    collider.SetEnabled(false);
    EXPECT_EQ(findings(), 0);
    EXPECT_FALSE(collider.InScene());
    collider.SetEnabled(true);
    // Hides the parent rather than the pad. The collider's own enabled flag stays set, so showing
    // the parent again is enough to bring it back.
    group.SetActive(false);
    EXPECT_EQ(findings(), 0);
    group.SetActive(true);
    EXPECT_EQ(findings(), 3);
    pad.Detach(&collider);
    EXPECT_EQ(findings(), 0);
    EXPECT_EQ(physics.ColliderCount(), 0);
}

TEST_F(PhysicsQueryTest, MovedNodesAreFoundAtTheirNewPlaceWithoutASync) {
    Node& car = AddBox("car", Car, {0, 0.5f, 0}, {2, 1, 4});
    EXPECT_EQ(RayDown({0, 10, 0}, LayerBit(Car)), &car);
    car.SetLocalPosition({10, 0.5f, 0});
    // The old place must be empty as well; a stale copy there would be as wrong as a missing one
    // at the new place.
    EXPECT_EQ(RayDown({0, 10, 0}, LayerBit(Car)), nullptr);
    EXPECT_EQ(RayDown({10, 10, 0}, LayerBit(Car)), &car);

    // Moving the parent moves the collider too; so do scale, rotation and the layer.
    Node& piece = AddStraightRoad("piece", 10);
    piece.SetLocalPosition({0, 0, 100});
    EXPECT_NE(RayDown({0, 10, 105}, LayerBit(Road)), nullptr);
    piece.SetLocalEulerAngles({0, 90, 0});  // now runs along +x from (0, 0, 100)
    // The turned road is 4 wide to either side of z = 100, so it ends at z = 104 and this ray
    // passes beside it.
    EXPECT_EQ(RayDown({0, 10, 105}, LayerBit(Road)), nullptr);
    EXPECT_NE(RayDown({5, 10, 100}, LayerBit(Road)), nullptr);
    car.SetLocalScale({3, 1, 1});  // 6 m wide now
    // At scale 3 the car spans x = 7 to 13. Unscaled it would end at 11, and this ray would miss.
    EXPECT_EQ(RayDown({12.5f, 10, 0}, LayerBit(Car)), &car);
    car.SetLayer(Booster);
    EXPECT_EQ(RayDown({10, 10, 0}, LayerBit(Car)), nullptr);
    EXPECT_EQ(RayDown({10, 10, 0}, LayerBit(Booster)), &car);
}

TEST_F(PhysicsQueryTest, CollidersHonourCenterAndShapeChanges) {
    Node& n = AddBox("box", Car, {0, 0, 0}, {1, 1, 1});
    auto* box = n.Get<BoxCollider>();
    box->SetCenter({0, 0, 5});
    EXPECT_EQ(RayDown({0, 10, 5}, kAllLayers), &n);
    EXPECT_EQ(RayDown({0, 10, 0}, kAllLayers), nullptr);
    box->SetSize({1, 1, 20});
    RaycastHit hit;
    // Size 20 around the centre set before covers z = -5 to 15, so a hit at 14 needs both the new
    // size and the kept centre.
    ASSERT_EQ(RayDown({0, 10, 14}, kAllLayers, &hit), &n);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

    Node& ball = root.CreateChild("ball");
    ball.SetLocalPosition({30, 0, 0});
    auto& sphere = ball.Attach<SphereCollider>(ball, 1.0f);
    ASSERT_EQ(RayDown({30, 10, 0}, kAllLayers, &hit), &ball);
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    sphere.SetRadius(2);
    ball.SetLocalScale({1, 1.5f, 1});  // a sphere stays round: the largest axis counts
    ASSERT_EQ(RayDown({30, 10, 0}, kAllLayers, &hit), &ball);
    // Radius 2 times the largest scale 1.5 gives 3, even though only the y axis was stretched.
    EXPECT_NEAR(hit.point.y, 3, 1e-3f);
}

TEST(PhysicsWorldLifetimeTest, CollidersWithoutAWorldStayInert) {
    // The test means nothing if an engine is still alive, because the attachments could then find
    // a world.
    ASSERT_FALSE(Engine::Exists());
    Node loose("loose");
    auto& c = loose.Attach<BoxCollider>(loose, glm::vec3(1));
    auto& b = loose.Attach<Rigidbody>(loose);
    EXPECT_EQ(c.World(), nullptr);
    EXPECT_EQ(b.World(), nullptr);
    EXPECT_FALSE(c.InScene());
    // There is no simulated body to push, so the call only has to return without harm.
    b.AddForce({0, 10, 0}, ForceMode::Impulse);
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
}

TEST(PhysicsWorldLifetimeTest, NodesMayOutliveTheWorld) {
    Node root("root");
    Node& body = root.CreateChild("body");
    {
        // The inner scope destroys the engine while root and body live on, the reverse of the
        // fixture's order.
        Engine engine;
        auto& physics = engine.AddModule<PhysicsWorld>(FramePhase::Physics);
        root.Attach<BoxCollider>(root, glm::vec3(1));
        body.Attach<SphereCollider>(body, 0.5f);
        body.Attach<Rigidbody>(body);
        EXPECT_EQ(physics.ColliderCount(), 2);
        EXPECT_EQ(physics.RigidbodyCount(), 1);
        engine.RunFor(0.1f);
    }
    // The world has gone; the attachments must let go without reaching back.
    EXPECT_EQ(root.Get<BoxCollider>()->World(), nullptr);
    EXPECT_FALSE(root.Get<BoxCollider>()->InScene());
    // Detaching by hand runs the attachments' cleanup at a point where no world is left to
    // deregister from.
    body.DetachAll();
    root.DetachAll();
}

TEST_F(PhysicsQueryTest, BrokenOrVanishingTransformsAreLeftOut) {
    Node& car = AddBox("car", Car, {0, 0.5f, 0}, {2, 1, 4});
    // A NaN position takes the car out of the queries, and a valid one brings it back without any
    // call on the collider.
    car.SetLocalPosition({NAN, 0.5f, 0});
    EXPECT_EQ(RayDown({0, 10, 0}, kAllLayers), nullptr);
    car.SetLocalPosition({0, 0.5f, 0});
    EXPECT_EQ(RayDown({0, 10, 0}, kAllLayers), &car);

    // Interface models grow in from scale 0; a mesh at that scale must not upset the scene.
    Node& piece = AddStraightRoad("piece", 10, {50, 0, 0});
    piece.SetLocalScale(glm::vec3(0));
    EXPECT_EQ(RayDown({52, 10, 5}, kAllLayers), nullptr);
    piece.SetLocalScale(glm::vec3(1));
    EXPECT_NE(RayDown({52, 10, 5}, kAllLayers), nullptr);
}

TEST_F(PhysicsQueryTest, DestroyingATreeOfCollidersAndBodiesLetsGoCleanly) {
    // Kept outside the fixture's root, so that reset() can destroy the whole tree in the middle of
    // the test.
    auto wreck = std::make_unique<Node>("wreck");
    wreck->Attach<BoxCollider>(*wreck, glm::vec3(1));
    wreck->Attach<Rigidbody>(*wreck);
    Node& part = wreck->CreateChild("part");
    part.Attach<SphereCollider>(part, 0.3f);
    Node& loose = part.CreateChild("loose part");
    loose.Attach<BoxCollider>(loose, glm::vec3(0.2f));
    // The inner node has a body of its own, which makes two bodies for three colliders.
    loose.Attach<Rigidbody>(loose);
    engine.RunFor(0.2f);
    EXPECT_EQ(physics.ColliderCount(), 3);
    EXPECT_EQ(physics.RigidbodyCount(), 2);
    wreck.reset();
    EXPECT_EQ(physics.ColliderCount(), 0);
    EXPECT_EQ(physics.RigidbodyCount(), 0);
    // Steps the world once more, since a reference kept to a destroyed node or body could surface
    // only then.
    engine.RunFor(0.2f);
}
