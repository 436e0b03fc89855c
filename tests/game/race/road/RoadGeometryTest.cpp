/*
 * Checks the road pieces' geometry from several sides: fractions along the road, the frame at a
 * point, the collision surface and the joins between pieces. Most tests show a piece by name, take
 * points from its entrance, exit, centre line or path, and ask the road to turn them back into a
 * fraction or frame. Rays then confirm that the surface cars drive on lies where those rules say,
 * and the last test checks that joined pieces meet in both position and direction.
 */
#include <cmath>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "game/race/RaceFixture.h"
#include "game/race/RacePrefabRegistry.h"
#include "game/race/road/RoadPart.h"
#include "game/runtime/assets/GameLayer.h"

namespace game::test {
namespace {

class RoadGeometryTest : public RaceFixture {
protected:
    RoadGeometryTest() { RacePrefabRegistry::RegisterAll(); }

    // Compares the length of the whole difference, so small errors on several axes add up against
    // a single tolerance.
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const std::string& what) {
        EXPECT_LT(glm::length(a - b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                                 << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
    }
};

TEST_F(RoadGeometryTest, EveryPieceOfEveryStyleAnswersZeroAtItsEntranceAndOneAtItsExit) {
    const std::vector<ListedRoadPiece> listed = ListedRoadPieces();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(listed.empty());
    for (const ListedRoadPiece& piece : listed) {
        const std::string& path = piece.name;
        RoadEntity* road = ShowRoad(path);
        ASSERT_NE(road, nullptr) << path;
        const glm::vec3 e = road->EntranceTransform()->Position();
        const glm::vec3 x = road->ExitTransform()->Position();
        EXPECT_NEAR(road->CalculatePercentAlongRoad(e), 0, 1e-4f) << path;
        EXPECT_NEAR(road->CalculatePercentAlongRoad(x), 1, 1e-4f) << path;
        ExpectNear(road->GetRoadCenterPositionAlongRoadPercent(0), e, 1e-3f, path + " centre at 0");
        ExpectNear(road->GetRoadCenterPositionAlongRoadPercent(1), x, 1e-3f, path + " centre at 1");
        EXPECT_NEAR(road->Description().width, SettingUtility::GameSetting().roadWidth, 1e-6f)
            << path << ": the drawn width and the rules' width must agree";
        // Hidden before the next piece is shown, so that the loop does not pile the whole list up
        // in one scene.
        EntityUtility::HideEntity(road);
    }
}

TEST_F(RoadGeometryTest, AStraightPieceCountsBehindItAsNegativeAndPastItAsAboveOne) {
    RoadEntity* road = ShowRoad("City/Straight");
    ASSERT_NE(road, nullptr);
    struct Case {
        glm::vec3 point;
        float percent;
    };
    for (auto [point, percent] :
         {Case{{3, 0, -8}, -0.2f}, {{0, 0, 20}, 0.5f}, {{-4, 1, 40}, 1}, {{0, 0, 60}, 1.5f}})
        EXPECT_NEAR(road->CalculatePercentAlongRoad(point), percent, 1e-4f) << point.z;
}

TEST_F(RoadGeometryTest, TheCurveFrameFollowsTheArcOnEveryCurveKind) {
    for (const char* name : {"CurveLeft30", "CurveRight45", "SlopeUp15", "SlopeDown15"}) {
        RoadEntity* road = ShowRoad(std::string("Snow/") + name);
        ASSERT_NE(road, nullptr);
        const auto& path = road->Description().path;
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
            // The frame is used without applying the piece's transform, so the comparison needs
            // the piece to stand unmoved where ShowRoad puts it.
            const engine::StripPath::Frame f = path.At(path.Length() * t);
            glm::vec3 center, forward, up, right;
            // The point lies 3 m to the right of the centre line and 0.5 m above it. The road must
            // bring it back to the centre and give the directions at that place, not at the
            // nearest end.
            road->CalculateRoadInfosAtPoint(f.position + f.Right() * 3.0f + f.Up() * 0.5f, center, forward,
                                            up, right);
            const std::string what = std::string(name) + " at " + std::to_string(t);
            ExpectNear(center, f.position, 1e-3f, what + " centre");
            ExpectNear(forward, f.Forward(), 1e-3f, what + " forward");
            ExpectNear(up, f.Up(), 1e-3f, what + " up");
            ExpectNear(right, f.Right(), 1e-3f, what + " right");
        }
        EntityUtility::HideEntity(road);
    }
}

TEST_F(RoadGeometryTest, AVerticalCurveMeasuresItsFractionInTheCircleNotTheSideOffset) {
    // A point beside the centre line at the entrance is still at the entrance: the side offset
    // lies off the circle's plane.
    for (const char* name : {"SlopeUp15", "SlopeDown15"}) {
        RoadEntity* road = ShowRoad(std::string("City/") + name);
        ASSERT_NE(road, nullptr);
        const glm::vec3 e = road->EntranceTransform()->Position();
        EXPECT_NEAR(road->CalculatePercentAlongRoad(e + road->EntranceTransform()->Right() * 4.5f), 0, 1e-4f)
            << name;
        const glm::vec3 mid = road->GetRoadCenterPositionAlongRoadPercent(0.5f);
        glm::vec3 c, f, u, r;
        road->CalculateRoadInfosAtPoint(mid, c, f, u, r);
        // The same check on the other side and halfway along, where the fraction is known because
        // the centre point was requested at 0.5.
        EXPECT_NEAR(road->CalculatePercentAlongRoad(mid - r * 4.5f), 0.5f, 1e-3f) << name;
        EntityUtility::HideEntity(road);
    }
}

TEST_F(RoadGeometryTest, RaysHitTheTrianglesTheRulesDescribeAndFindTheirPiece) {
    RoadEntity* road = ShowRoad("Desert/SlopeDown15");
    ASSERT_NE(road, nullptr);
    auto* world = engine::PhysicsWorld::Current();
    for (float t : {0.1f, 0.5f, 0.9f})
        for (float side : {-4.5f, 0.0f, 4.5f}) {
            const glm::vec3 center = road->GetRoadCenterPositionAlongRoadPercent(t);
            glm::vec3 c, f, u, r;
            road->CalculateRoadInfosAtPoint(center, c, f, u, r);
            engine::RaycastHit hit;
            // The ray starts 10 m above the surface along the road's own up and runs 20 m, so it
            // should hit about halfway. Casting along the road's up rather than the world's keeps
            // the hit at the same fraction on a slope.
            ASSERT_TRUE(world->Raycast(center + r * side + u * 10.0f, -u, 20,
                                       engine::LayerBit(GameLayer::Road), hit));
            // The hit node itself must carry the RoadPart, which leads from a collider back to its
            // piece; the next line reads its owner.
            ASSERT_NE(hit.node->Get<RoadPart>(), nullptr);
            EXPECT_EQ(hit.node->Get<RoadPart>()->owner, road);
            // The tolerance is wider than elsewhere because flat triangles only approximate the
            // arc.
            EXPECT_NEAR(glm::length(hit.point - (center + r * side)), 0, 0.05f) << t << " " << side;
        }
}

TEST_F(RoadGeometryTest, AppendedPiecesJoinExitToEntranceAndAttachedOnesEntranceToExit) {
    RoadEntity* first = ShowRoad("City/CurveRight30");
    RoadEntity* second = ShowRoad("City/SlopeUp15");
    RoadEntity* before = ShowRoad("City/Straight");
    ASSERT_TRUE(first && second && before);
    // The first piece is moved and turned before the joins, which take their placement from it.
    // Left at the origin, it would let a join that ignores its position or rotation go unnoticed
    // more easily.
    first->CachedTransform()->SetPosition({5, 1, -3});
    first->CachedTransform()->SetRotation(glm::angleAxis(0.4f, glm::vec3(0, 1, 0)));
    RoadUtility::AppendRoadEntities(first, second);
    RoadUtility::AttachRoadEntityBefore(first, before);
    // The append is checked only after the attach has run, so attaching a piece in front must not
    // pull the first one away from its follower.
    ExpectNear(second->EntranceTransform()->Position(), first->ExitTransform()->Position(), 1e-4f, "append");
    // Ends that meet in position alone could still leave a kink, so the directions are compared
    // too.
    ExpectNear(second->EntranceTransform()->Forward(), first->ExitTransform()->Forward(), 1e-4f,
               "append forward");
    ExpectNear(before->ExitTransform()->Position(), first->EntranceTransform()->Position(), 1e-4f, "attach");
    ExpectNear(before->ExitTransform()->Forward(), first->EntranceTransform()->Forward(), 1e-4f,
               "attach forward");
}

}  // namespace
}  // namespace game::test
