/*
 * Checks the timed parts of a drive on a straight road: a boost and its renewal, a ramp jump,
 * braking after the finish line, and treads that scroll with speed. The tests start a race without
 * computer cars, so nothing disturbs the player's speed. They then step to just before and just
 * after the moment when something should change, so a change that comes too early fails as well as
 * one that comes too late.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "game/cars/CarModelEntity.h"
#include "game/race/RaceFixture.h"
#include "game/race/car/CarBoosting.h"
#include "game/race/car/CarCaterpillarBandMovementView.h"
#include "game/race/car/CarRampBoosterJump.h"
#include "game/race/car/CarViewMove.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadEntity.h"
#include "game/runtime/components/ComponentInnerEventArgs.h"
#include "game/runtime/components/EntityComponentInnerEventId.h"

namespace game::test {
namespace {

class CarBoostAndFinishTest : public RaceFixture {
protected:
    void Start() {
        RaceOptions options;
        options.road = StraightRoad(40);
        // A copy of the normal settings, so that setting the count to zero does not reach other
        // tests.
        auto ai = std::make_shared<AiSetting>(SettingUtility::NormalLevelAiSetting());
        ai->aiCount = 0;
        options.ai = ai;
        StartRace(options);
        // Lets the start drift run out, so that each test begins with ordinary driving.
        RunFor(1.5f);
    }
    // Looked up anew on every call and null once the boost is over, so the result should not be
    // kept across steps.
    CarBoosting* Boost() const { return player->GetComponent<CarBoosting>(EntityComponentID::CarBoosting); }
};

TEST_F(CarBoostAndFinishTest, ARenewedBoostKeepsTheLargerSpeedAndRestartsTheTime) {
    Start();
    CarBoosting::Of(*player)->BoostOnce(10, 3);
    RunFor(1);
    // The weaker renewal comes after 1 s. The speed stays at 10, but the end moves from 3 s to 4
    // s: the boost is still there at 3.9 s and gone at 4.1 s.
    Boost()->BoostOnce(5, 3);
    EXPECT_FLOAT_EQ(Boost()->BoostSpeed(), 10);
    EXPECT_FLOAT_EQ(MovementOf(player)->forwardSpeed, 10 + player->CarSettingRef().ForwardSpeed());
    RunFor(2.9f);
    EXPECT_NE(Boost(), nullptr) << "the renewal gives 3 s from its own moment";
    RunFor(0.2f);
    EXPECT_EQ(Boost(), nullptr);
}

TEST_F(CarBoostAndFinishTest, ARampJumpPeaksHalfwayLandsAtItsTimeAndSettles) {
    Start();
    const CarSetting& setting = player->CarSettingRef();
    const float t = setting.rampBoosterCarJumpInAirTime;
    int landings = 0;
    // Subscribed before the jump is added, so that no landing can be missed.
    player->SubscribeComponentInnerEvent(
        EntityComponentInnerEventId::OnJumpLanding, engine::HandlerKey::Of(this, 7),
        [&](EntityComponentBase*, const ComponentInnerEventArgs&) { ++landings; });
    player->AddComponent<CarRampBoosterJump>();
    float highest = 0, highestAt = 0, time = 0;
    watchers.push_back([&] {
        time += kStep;
        const float y = player->XRotateRoot()->LocalPosition().y;
        // The strict comparison keeps the time of the first highest sample. Sampling hits the true
        // peak only to within a step, hence the tolerances below.
        if (y > highest) {
            highest = y;
            highestAt = time;
        }
    });
    // Stops 0.05 s before the landing is due; the next run ends 0.05 s after it, so the one
    // landing must fall in between.
    RunFor(t - 0.05f);
    EXPECT_EQ(landings, 0);
    EXPECT_NEAR(highest, setting.rampBoosterCarJumpHeight, 0.05f);
    EXPECT_NEAR(highestAt, t / 2, 2 * kStep);
    RunFor(0.1f);
    EXPECT_EQ(landings, 1);
    EXPECT_FLOAT_EQ(player->XRotateRoot()->LocalPosition().y, 0);
    // The component outlives the landing to let the car settle and has to be gone about half a
    // second later.
    EXPECT_TRUE(player->ContainComponent(EntityComponentID::CarRampBoosterJump)) << "settling";
    RunFor(0.5f);
    EXPECT_FALSE(player->ContainComponent(EntityComponentID::CarRampBoosterJump));
}

TEST_F(CarBoostAndFinishTest, BrakingAtTheFinishStopsInItsTimeAndTurnsTheModelToTheStopAngle) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return playerFinished; }, 60));
    const auto* brake = player->GetComponent<CarBrakeAtFinish>(EntityComponentID::CarBrakeAtFinish);
    ASSERT_NE(brake, nullptr);
    // Read right at the finish, before braking has used up much speed. A speed of 30 with a
    // deceleration of 20 would give a brake time of 1.5 s.
    const float speed = MovementOf(player)->forwardSpeed;
    const float deceleration = player->CarSettingRef().forwardDecelerationWhenThroughFinishLine;
    EXPECT_NEAR(brake->BrakeTime(), speed / deceleration, 1e-4f);
    // What steers, moves and boosts the car must be gone, or it would compete with the brake for
    // the speed and the model's angle.
    for (int id :
         {EntityComponentID::CarLogicMove, EntityComponentID::CarViewMove, EntityComponentID::CarInput,
          EntityComponentID::CarBoosterDetector, EntityComponentID::CarWheelControl})
        EXPECT_FALSE(player->ContainComponent(id)) << id;
    // The car must still roll 0.1 s before the computed time and stand exactly still 0.1 s after
    // it.
    RunFor(brake->BrakeTime() - 0.1f);
    EXPECT_GT(MovementOf(player)->forwardSpeed, 0);
    RunFor(0.2f);
    EXPECT_EQ(MovementOf(player)->forwardSpeed, 0);
    EXPECT_NEAR(RaceMath::Yaw(player->YRotateRoot()->LocalRotation()),
                player->CarSettingRef().stopAngleYWhenThroughFinishLine, 0.5f);
    EXPECT_NE(DetectorOf(player)->CurrentRoadEntity(), nullptr) << "the finish piece is too short to stop on";
}

// A car whose ray never meets the line (here: put down past it) still finishes, instead of
// driving off the end of the road with the race never ending.
TEST_F(CarBoostAndFinishTest, ACarThatSlipsPastTheFinishLineStillFinishes) {
    Start();
    const engine::Node* line = nullptr;
    for (const RoadEntity* road : match->AllRoadEntities())
        if (road->FinishLine()) line = road->FinishLine();
    ASSERT_NE(line, nullptr);
    // Had the player finished already, the wait at the end would succeed at once and show nothing.
    ASSERT_FALSE(playerFinished);
    // Moves only the detector's transform, 3 ahead of the line and 1.5 below it, so the crossing
    // itself is skipped and the finish has to be noticed in another way.
    DetectorOf(player)->DetectorTransform()->SetPosition(line->Position() + line->Forward() * 3.0f -
                                                         line->Up() * 1.5f);
    EXPECT_TRUE(RunUntil([&] { return playerFinished; }, 10));
}

TEST_F(CarBoostAndFinishTest, ATrackedCarScrollsItsTreadsWithItsSpeed) {
    RaceOptions options;
    options.road = StraightRoad(20);
    options.maxUnlockCarLevel = 15;  // the crawler
    auto ai = std::make_shared<AiSetting>(SettingUtility::NormalLevelAiSetting());
    ai->aiCount = 0;
    options.ai = ai;
    StartRace(options);
    const auto* bands = player->GetComponent<CarCaterpillarBandMovementView>(
        EntityComponentID::CarCaterpillarBandMovementView);
    ASSERT_NE(bands, nullptr);
    // With an empty list the loop at the end would pass without checking a single band.
    ASSERT_FALSE(player->LoadedModel()->CaterpillarBandMeshRenderers().empty());
    RunFor(1);
    EXPECT_GT(bands->TextureOffset(), 0);
    // All bands must show the offset the component holds, so left and right treads cannot drift
    // apart.
    for (const engine::MeshRenderer* band : player->LoadedModel()->CaterpillarBandMeshRenderers())
        EXPECT_FLOAT_EQ(band->material->textureOffset.y, bands->TextureOffset());
}

}  // namespace
}  // namespace game::test
