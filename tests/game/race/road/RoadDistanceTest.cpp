/*
 * Measures distances between detectors on a row of joined straight pieces, checks how a detector
 * loses and regains its piece, and tries the road-edge test at chosen offsets. The constructor
 * lays the row so that it runs along z, with 40 m to a piece, and DetectorAt puts a detector over
 * it at a given z and side offset. The edge test starts a race of its own, since it needs a car
 * with a loaded model.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "game/cars/CarModelEntity.h"
#include "game/race/RaceFixture.h"
#include "game/race/RacePrefabRegistry.h"
#include "game/race/car/CarRoadEdge.h"
#include "game/race/road/RoadPart.h"
#include "game/runtime/assets/GameLayer.h"

namespace game::test {
namespace {

// Three straight pieces of 40 m in a row, and detectors that stand on them.
class RoadDistanceTest : public RaceFixture {
protected:
    RoadDistanceTest() {
        // The prefabs must be registered before ShowRoad can find a piece by name.
        RacePrefabRegistry::RegisterAll();
        for (int i = 0; i < 3; ++i) {
            roads.push_back(ShowRoad("City/Straight"));
            if (i > 0) RoadUtility::AppendRoadEntities(roads[i - 1], roads[i]);
        }
    }
    // Both objects live on the heap, so the returned reference and the detector's node pointer
    // stay valid when the vectors grow with later calls.
    RoadDetector& DetectorAt(float z, float x = 0) {
        nodes.push_back(std::make_unique<engine::Node>());
        nodes.back()->SetPosition({x, 0.5f, z});
        detectors.push_back(std::make_unique<RoadDetector>(nodes.back().get()));
        detectors.back()->OnComponentAttach();
        return *detectors.back();
    }

    std::vector<RoadEntity*> roads;
    // Declared before the detectors and so destroyed after them, as each detector holds a raw
    // pointer to its node.
    std::vector<std::unique_ptr<engine::Node>> nodes;
    std::vector<std::unique_ptr<RoadDetector>> detectors;
};

TEST_F(RoadDistanceTest, DetectorsMeasureAlongTheRoadWhicheverIsPassedFirst) {
    struct Case {
        float from, to, distance;
    };
    // From 30 to 95 the way is 10 m to the end of the first piece, 40 m across the second and 15 m
    // into the third, 65 in all. The side offsets of 2 and -3 must not add to it.
    for (auto [from, to, distance] : {Case{8, 28, 20}, Case{28, 8, 20}, Case{30, 95, 65}, Case{95, 30, 65}}) {
        RoadDetector& a = DetectorAt(from, 2);
        RoadDetector& b = DetectorAt(to, -3);
        ASSERT_TRUE(a.CurrentRoadEntity() && b.CurrentRoadEntity());
        EXPECT_NEAR(RoadUtility::CalculateDistanceOnRoadBetweenRoadDetector(&a, &b, roads), distance, 1e-3f)
            << from << " to " << to;
    }
    RoadDetector& ahead = DetectorAt(28);
    RoadDetector& behind = DetectorAt(8);
    // This variant keeps the sign: from 28 back to 8 is -20, where the one above gives 20 in
    // either order.
    EXPECT_NEAR(RoadUtility::CalculateDistanceAlongRoadFromRoadDetectorToRoadDetector(&ahead, &behind, roads),
                -20, 1e-3f);
}

TEST_F(RoadDistanceTest, ARayOnAColliderWithoutItsMarkLosesTheRoadUntilItFindsAMarkedOneAgain) {
    RoadDetector& d = DetectorAt(10);
    ASSERT_EQ(d.CurrentRoadEntity(), roads[0]);
    // A plank on the road layer that belongs to no piece, over the second piece.
    engine::Node plank("plank");
    plank.SetLayer(GameLayer::Road);
    plank.SetPosition({0, 0.1f, 50});
    plank.Attach<engine::BoxCollider>(plank, glm::vec3(12, 0.1f, 4));
    // The last node made is the one under d. Moving it changes nothing by itself, so DetectRoad is
    // called after each move.
    nodes.back()->SetPosition({0, 0.5f, 50});
    d.DetectRoad();
    EXPECT_EQ(d.CurrentRoadEntity(), nullptr);
    nodes.back()->SetPosition({0, 0.5f, 60});
    d.DetectRoad();
    EXPECT_EQ(d.CurrentRoadEntity(), roads[1]);
    EXPECT_NEAR(d.LocalPositionInRoadSection().y, 0.5f, 1e-3f);
}

TEST_F(RoadDistanceTest, TheEdgeTestNeedsAModelAndOutwardSteeringAtTheEdge) {
    RaceOptions options;
    options.road = StraightRoad();
    StartRace(options);
    // The model must have loaded by now, because the next line reads its width.
    RunFor(1.5f);
    // The offset of the car's centre at which its side touches the edge of the road.
    const float edge = SettingUtility::GameSetting().RoadHalfWidth() - player->LoadedModel()->CarWidth() / 2;
    struct Case {
        float x, target;
        bool outward;
    };
    // The steering must point to the side the car is on. A car 0.05 m short of the edge still
    // counts as being there, one 0.2 m short does not.
    for (auto [x, target, outward] :
         {Case{edge, 1, true}, Case{-edge, -1, true}, Case{edge, -1, false}, Case{edge - 0.2f, 1, false},
          Case{edge - 0.05f, 1, true}, Case{0, 1, false}}) {
        PlaceOnRoad(player, DetectorOf(player)->CurrentRoadEntity(), 0.5f, x);
        // Written directly and tested with no frame in between, so the car's own steering cannot
        // replace it.
        MovementOf(player)->sideTargetSpeed = target;
        EXPECT_EQ(IsCarTowardsRoadEdgeOutside(player), outward) << x << " " << target;
    }
}

}  // namespace
}  // namespace game::test
