#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/geometry/ProceduralMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

constexpr int kRoadLayer = 9;
constexpr int kCarLayer = 11;
constexpr int kPieces = 100;
constexpr int kCars = 12;

// A race-sized scene: 100 road pieces (straights and gentle curves, each a surface and two
// walls) and 12 cars with a body box and a trigger box, spread along the road.
struct RaceScene {
    Engine engine{3};
    PhysicsWorld& physics = engine.AddModule<PhysicsWorld>(FramePhase::Physics);
    Node root{"race"};
    std::vector<Node*> cars;
    std::vector<glm::vec3> carSpots;

    RaceScene() {
        auto surface = [](const StripPath& path) {
            StripShape s;
            s.path = path;
            s.width = 8;
            MeshData mesh = ProceduralMesh::Strip(s);
            for (float side : {-4.0f, 4.0f}) {
                StripShape wall = s;
                wall.orientation = StripShape::Orientation::Vertical;
                wall.offset = side;
                wall.flipped = side > 0;
                mesh.Append(ProceduralMesh::Strip(wall));
            }
            return std::make_shared<const CollisionMesh>(mesh.ToCollisionMesh());
        };
        const StripPath straight = StripPath::Line(10);
        const StripPath left = StripPath::Arc(40, -15);
        const StripPath right = StripPath::Arc(40, 15);
        const auto straightMesh = surface(straight);
        const auto leftMesh = surface(left);
        const auto rightMesh = surface(right);

        glm::vec3 at(0.0f);
        glm::quat facing(1, 0, 0, 0);
        std::vector<std::pair<glm::vec3, glm::quat>> centres;
        for (int i = 0; i < kPieces; ++i) {
            const int kind = i % 10 == 4 ? 1 : i % 10 == 8 ? 2 : 0;
            const StripPath& path = kind == 1 ? left : kind == 2 ? right : straight;
            Node& piece = root.CreateChild("road " + std::to_string(i));
            piece.SetLocalPosition(at);
            piece.SetLocalRotation(facing);
            Node& collider = piece.CreateChild("Surface");
            collider.SetLayer(kRoadLayer);
            collider.Attach<MeshCollider>(collider, kind == 1   ? leftMesh
                                                    : kind == 2 ? rightMesh
                                                                : straightMesh);
            const StripPath::Frame mid = path.At(path.Length() * 0.5f);
            centres.emplace_back(at + facing * mid.position, facing * mid.rotation);
            const StripPath::Frame end = path.End();
            at += facing * end.position;
            facing = facing * end.rotation;
        }
        for (int i = 0; i < kCars; ++i) {
            const auto& [spot, turn] = centres[static_cast<size_t>(5 + i * 7)];
            Node& car = root.CreateChild("car " + std::to_string(i));
            car.SetLayer(kCarLayer);
            car.SetLocalPosition(spot + glm::vec3(0, 0.5f, 0));
            car.SetLocalRotation(turn);
            car.Attach<BoxCollider>(car, glm::vec3(2, 1, 4));
            Node& trigger = car.CreateChild("trigger");
            trigger.SetLayer(kCarLayer);
            trigger.Attach<BoxCollider>(trigger, glm::vec3(2.2f, 1.2f, 4.2f)).SetIsTrigger(true);
            cars.push_back(&car);
            carSpots.push_back(car.Position());
        }
        // A second of race frames first, so the broadphase has settled as it has in a race.
        engine.RunFor(1.0f);
    }
};

// One road detector's ray: from 50 m above the car straight down, road layer only.
void BM_RoadRayDown(benchmark::State& state) {
    RaceScene scene;
    RaycastHit hit;
    size_t i = 0;
    for (auto _ : state) {
        const glm::vec3 from = scene.carSpots[i++ % kCars] + glm::vec3(0, 50, 0);
        benchmark::DoNotOptimize(scene.physics.Raycast(from, {0, -1, 0}, 100, LayerBit(kRoadLayer), hit));
    }
}
BENCHMARK(BM_RoadRayDown);

// The player's collision check: a car-sized box on the car layer, triggers included, one slot.
void BM_CarBoxOverlap(benchmark::State& state) {
    RaceScene scene;
    std::array<Collider*, 1> found{};
    size_t i = 0;
    for (auto _ : state) {
        const Node* car = scene.cars[i++ % kCars];
        benchmark::DoNotOptimize(scene.physics.OverlapBox(car->Position() + glm::vec3(0, 2.5f, 0),
                                                          {1, 2.5f, 2}, car->Rotation(), LayerBit(kCarLayer),
                                                          found));
    }
}
BENCHMARK(BM_CarBoxOverlap);

// A race frame's physics queries: every car moves, then casts its road ray, then the player
// checks for a hit; the first query after the moves pays for picking them up.
void BM_RaceFrameQueries(benchmark::State& state) {
    RaceScene scene;
    RaycastHit hit;
    std::array<Collider*, 1> found{};
    float offset = 0;
    for (auto _ : state) {
        offset = offset > 0.5f ? 0 : offset + 0.01f;
        for (int c = 0; c < kCars; ++c)
            scene.cars[c]->SetLocalPosition(scene.carSpots[c] + glm::vec3(offset, 0, 0));
        for (int c = 0; c < kCars; ++c)
            benchmark::DoNotOptimize(scene.physics.Raycast(scene.cars[c]->Position() + glm::vec3(0, 50, 0),
                                                           {0, -1, 0}, 100, LayerBit(kRoadLayer), hit));
        benchmark::DoNotOptimize(scene.physics.OverlapBox(
            scene.cars[0]->Position(), {1, 2.5f, 2}, scene.cars[0]->Rotation(), LayerBit(kCarLayer), found));
    }
}
BENCHMARK(BM_RaceFrameQueries);

}  // namespace
