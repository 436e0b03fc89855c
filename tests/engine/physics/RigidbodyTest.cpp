/*
 * Checks rigid bodies through the scene tree: a test attaches colliders and a body to nodes, lets
 * time pass and reads the result back from the nodes' positions or the bodies' velocities. Most
 * tests go through the engine's frames, which step the physics and carry poses between nodes and
 * bodies. The force test calls the physics module directly, so it has to sync the transforms
 * itself before it simulates. Resting and falling poses are compared within ranges, while things
 * that must not move are compared exactly.
 */
#include <vector>

#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

using namespace engine;
using namespace test_layers;

using RigidbodyTest = PhysicsFixture;

namespace {

// Builds a cube of mass 0.5 under the given root. The returned reference points into the tree, so
// it is good only while the node stays there.
Node& AddDebris(Node& root, const glm::vec3& at, float size, bool continuous) {
    Node& part = root.CreateChild("part");
    part.SetLocalPosition(at);
    part.Attach<BoxCollider>(part, glm::vec3(size));
    auto& body = part.Attach<Rigidbody>(part, 0.5f);
    body.SetContinuousCollision(continuous);
    return part;
}

}  // namespace

TEST_F(RigidbodyTest, FastSmallDebrisLandsOnTheRoadMesh) {
    AddStraightRoad("road", 40);
    Node& part = AddDebris(root, {0, 10, 20}, 0.2f, true);
    // A wreck made of two parts below its node: a compound, swept by the world itself.
    Node& wreck = root.CreateChild("wreck");
    wreck.SetLocalPosition({2, 10, 20});
    for (float x : {-0.15f, 0.15f}) {
        Node& piece = wreck.CreateChild("piece");
        piece.SetLocalPosition({x, 0, 0});
        piece.Attach<BoxCollider>(piece, glm::vec3(0.2f));
    }
    wreck.Attach<Rigidbody>(wreck, 0.5f).SetContinuousCollision(true);

    for (Node* n : {&part, &wreck}) {
        // Over a metre per step: without a sweep it would pass through the surface between steps.
        n->Get<Rigidbody>()->SetVelocity({0, -80, 0});
        n->Get<Rigidbody>()->AddTorque({0.002f, 0, 0.001f}, ForceMode::Impulse);
    }
    engine.RunFor(3.0f);
    for (Node* n : {&part, &wreck}) {
        SCOPED_TRACE(n->Name());
        // Above zero means the body did not go through the road, below 0.4 that it is not left
        // hanging in the air, and the low speed that it has come to rest.
        EXPECT_GT(n->Position().y, 0.0f);
        EXPECT_LT(n->Position().y, 0.4f);
        EXPECT_LT(glm::length(n->Get<Rigidbody>()->Velocity()), 0.5f);
    }
    // The node carries the body's pose, and queries find the part where it lies.
    RaycastHit hit;
    // The ray starts 5 above the part and is 10 long, so it would go on to the road below; hitting
    // the part shows that its collider lies where the node says.
    ASSERT_TRUE(physics.Raycast(part.Position() + glm::vec3(0, 5, 0), {0, -1, 0}, 10, kAllLayers, hit));
    EXPECT_EQ(hit.node, &part);
}

TEST_F(RigidbodyTest, HundredsOfPartsRestingAtOnceAllLand) {
    // More touching pairs than the contact pools are sized for: the rest come from the heap.
    engine::StripShape strip;
    strip.path = engine::StripPath::Line(60);
    strip.width = 40;
    AddRoad("road", strip);
    std::vector<Node*> parts;
    // A grid of 400 parts, with x from -19 to 19 and z from 1.5 to 58.5, which keeps them over the
    // 40 wide, 60 long road. The spacing of 2 and 3 keeps the 0.3 cubes apart, so they land on the
    // road and not on each other.
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            parts.push_back(&AddDebris(root, {-19.0f + 2.0f * i, 1.0f, 1.5f + 3.0f * j}, 0.3f, false));
    engine.RunFor(2.0f);
    // Counting gives one failure with a total instead of up to 400 separate messages.
    int landed = 0;
    for (Node* n : parts)
        if (n->Position().y > 0.0f && n->Position().y < 0.4f) ++landed;
    EXPECT_EQ(landed, static_cast<int>(parts.size()));
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheySay) {
    struct Case {
        const char* name;
        ForceMode mode;
        glm::vec3 push;
        float mass;
        glm::vec3 velocity;  // after one fixed step without gravity
    };
    const float step = 1.0f / 60;
    // With a mass of 4 and a step of 1/60, the impulse gives 8 / 4 = 2, the force 240 / 4 / 60 = 1
    // and the acceleration 60 / 60 = 1, while the velocity change of 3 is taken over as it is.
    const Case cases[] = {
        {"velocity change ignores mass", ForceMode::VelocityChange, {3, 0, 0}, 4.0f, {3, 0, 0}},
        {"impulse divides by mass", ForceMode::Impulse, {8, 0, 0}, 4.0f, {2, 0, 0}},
        {"force acts over one step", ForceMode::Force, {240, 0, 0}, 4.0f, {240 / 4.0f * step, 0, 0}},
        {"acceleration ignores mass", ForceMode::Acceleration, {60, 0, 0}, 4.0f, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        Node& n = root.CreateChild(c.name);
        n.SetLocalPosition({0, 100, 0});
        n.Attach<SphereCollider>(n, 0.5f);
        auto& body = n.Attach<Rigidbody>(n, c.mass);
        // Gravity alone would add 9.81 / 60, about 0.16, in the single step, far more than the
        // 1e-3 tolerance; drag is cleared for the same reason.
        body.SetUseGravity(false);
        body.SetDrag(0, 0);
        physics.SyncTransforms();
        body.AddForce(c.push, c.mode);
        physics.Simulate(step);
        EXPECT_NEAR(glm::distance(body.Velocity(), c.velocity), 0, 1e-3f) << c.name;
        // The next case starts at the same point, so this sphere has to leave the tree first or
        // the two would overlap.
        root.DetachChild(&n);
    }
}

TEST_F(RigidbodyTest, StepsFollowScaledTime) {
    Node& n = root.CreateChild("ball");
    n.SetLocalPosition({0, 100, 0});
    n.Attach<SphereCollider>(n, 0.5f);
    auto& body = n.Attach<Rigidbody>(n);
    body.SetDrag(0, 0);
    // At scale zero a whole second of frames must not move the ball at all, hence the exact
    // comparison.
    engine.GetTime().SetTimeScale(0);
    engine.RunFor(1.0f);
    EXPECT_EQ(n.Position(), glm::vec3(0, 100, 0));
    engine.GetTime().SetTimeScale(0.5f);
    engine.RunFor(2.0f);  // one second of game time
    // One second of free fall covers 0.5 * 9.81 = 4.905, so y should be near 95.1; the margin
    // allows for integrating in discrete steps.
    EXPECT_NEAR(n.Position().y, 100 - 0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(body.Velocity().y, -9.81f, 0.2f);
}

TEST_F(RigidbodyTest, MovingTheNodeTeleportsTheBody) {
    Node& n = AddDebris(root, {0, 50, 0}, 1.0f, false);
    engine.RunFor(0.5f);
    EXPECT_LT(n.Position().y, 50.0f);
    // A position set from outside has to win over the simulated one in the next frame, or the body
    // would drag the node back to its old place. The y margin is wide because the body goes on
    // falling during that frame.
    n.SetPosition({100, 20, 0});
    engine.Frame(1.0f / 60);
    EXPECT_NEAR(n.Position().x, 100, 1e-3f);
    EXPECT_NEAR(n.Position().y, 20, 0.5f);
}

TEST_F(RigidbodyTest, ABodyCarriesTheCollidersBelowIt) {
    AddStraightRoad("road", 40);
    Node& model = root.CreateChild("model");
    model.SetLocalPosition({0, 3, 10});
    Node& bodyPart = model.CreateChild("body");
    bodyPart.SetLayer(Car);
    bodyPart.Attach<BoxCollider>(bodyPart, glm::vec3(2, 1, 4));
    Node& wheel = model.CreateChild("wheel");
    wheel.SetLocalPosition({1.2f, 0, 1.5f});
    auto& wheelCollider = wheel.Attach<SphereCollider>(wheel, 0.4f);
    Node& trigger = model.CreateChild("trigger");
    trigger.SetLayer(Car);
    trigger.Attach<BoxCollider>(trigger, glm::vec3(3, 2, 5)).SetIsTrigger(true);
    auto& body = model.Attach<Rigidbody>(model, 10.0f);
    EXPECT_EQ(bodyPart.Get<BoxCollider>()->AttachedRigidbody(), &body);
    EXPECT_EQ(wheelCollider.AttachedRigidbody(), &body);
    // A trigger below the body still follows its node, but it is not part of the body's shape.
    EXPECT_EQ(trigger.Get<BoxCollider>()->AttachedRigidbody(), nullptr);  // triggers never push

    engine.RunFor(3.0f);
    // The body rests on its lowest part and the model moved with it.
    EXPECT_LT(model.Position().y, 1.0f);
    EXPECT_GT(model.Position().y, 0.0f);
    // Room for more hits than expected, so a surplus one would show up in the count.
    std::array<Collider*, 4> found{};
    // The wheel was never put on the Car layer, so the mask leaves it out although it lies within
    // reach.
    const int n = physics.OverlapBox(model.Position(), {2, 1, 3}, model.Rotation(), LayerBit(Car), found);
    EXPECT_EQ(n, 2);  // the body box, and the trigger that followed its node

    // Removing the body leaves its colliders standing where they came to rest.
    const glm::vec3 rest = wheel.Position();
    EXPECT_TRUE(model.Detach(&body));
    EXPECT_EQ(wheelCollider.AttachedRigidbody(), nullptr);
    engine.RunFor(1.0f);
    EXPECT_EQ(wheel.Position(), rest);
    RaycastHit hit;
    // The trigger box still encloses the wheel, so a ray from above would meet it first if
    // triggers were not ignored.
    ASSERT_TRUE(
        physics.Raycast(rest + glm::vec3(0, 5, 0), {0, -1, 0}, 10, kAllLayers, hit, QueryTriggers::Ignore));
    EXPECT_EQ(hit.node, &wheel);
    EXPECT_EQ(physics.RigidbodyCount(), 0);
}

TEST_F(RigidbodyTest, SleepStopsABodyUntilItIsWoken) {
    Node& n = AddDebris(root, {0, 50, 0}, 1.0f, false);
    auto* body = n.Get<Rigidbody>();
    engine.RunFor(0.2f);
    // The body hangs in mid-air with nothing below it, so only sleep can hold it there for the
    // next second.
    body->SetVelocity({0, 0, 0});
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    const glm::vec3 held = n.Position();
    engine.RunFor(1.0f);
    EXPECT_EQ(n.Position(), held);
    body->WakeUp();
    engine.RunFor(0.5f);
    // Half a second of fall from rest covers about 0.5 * 9.81 * 0.25 = 1.2, well past the 0.5
    // asked for.
    EXPECT_LT(n.Position().y, held.y - 0.5f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirNodeAndPushOthers) {
    AddStraightRoad("road", 40);
    Node& pusher = root.CreateChild("pusher");
    pusher.SetLocalPosition({-3, 0.5f, 10});
    pusher.Attach<BoxCollider>(pusher, glm::vec3(1, 1, 4));
    auto& kinematic = pusher.Attach<Rigidbody>(pusher, 100.0f);
    kinematic.SetIsKinematic(true);
    Node& crate = AddDebris(root, {0, 0.5f, 10}, 1.0f, false);
    engine.RunFor(0.5f);
    // Sixty frames of 0.05 move the pusher by 3, from x = -3 to 0, which is where the crate stood,
    // so the crate must have been shoved aside.
    for (int i = 0; i < 60; ++i) {
        pusher.SetLocalPosition(pusher.LocalPosition() + glm::vec3(0.05f, 0, 0));
        engine.Frame(1.0f / 60);
    }
    EXPECT_NEAR(pusher.Position().x, 0.0f, 1e-4f);  // the step never moves a kinematic body
    EXPECT_GT(crate.Position().x, 0.4f);
}

TEST_F(RigidbodyTest, InterpolationSmoothsBetweenSteps) {
    Node& n = root.CreateChild("ball");
    n.SetLocalPosition({0, 100, 0});
    n.Attach<SphereCollider>(n, 0.5f);
    auto& body = n.Attach<Rigidbody>(n);
    body.SetUseGravity(false);
    body.SetInterpolate(true);
    physics.SetFixedTimeStep(0.1f);
    physics.SyncTransforms();
    body.SetVelocity({10, 0, 0});
    // Frames of 0.05 against a fixed step of 0.1: the second frame completes a step, and the third
    // leaves half a step over. Without interpolation the node would already stand at x = 1.
    engine.RunFor(0.15f, 0.05f);  // one and a half steps
    // One step took the body to x = 1; the node shows it half way into the next.
    EXPECT_NEAR(n.Position().x, 0.5f, 0.05f);
}
