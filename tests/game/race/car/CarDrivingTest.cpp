/*
 * Tests how single cars behave on a straight road: steering and its limits, drifting, weaving
 * computer cars, breaking and the clean-up after it. Most tests first bring the car into a known
 * state, by waiting for speed, parking the player or fixing the computer drivers' random draws,
 * and assert that state before the behaviour is judged. Components are added or removed directly
 * to cut an action short, and watchers record extremes and changes between the checks.
 */
#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "game/cars/CarModelEntity.h"
#include "game/race/RaceFixture.h"
#include "game/race/car/CarAiControl.h"
#include "game/race/car/CarBoosting.h"
#include "game/race/car/CarBreaker.h"
#include "game/race/car/CarDriftingFlag.h"
#include "game/race/car/CarRampBoosterJump.h"
#include "game/race/car/CarViewMove.h"
#include "game/race/coins/RaceCoinEntity.h"
#include "game/race/road/RaceMath.h"

namespace game::test {
namespace {

class CarDrivingTest : public RaceFixture {
protected:
    // Without an argument the setting stays null and the match still has computer cars; tests that
    // want none pass NoComputerCars().
    void StartOnStraights(std::shared_ptr<AiSetting> ai = nullptr) {
        RaceOptions options;
        options.road = StraightRoad(40);
        options.ai = std::move(ai);
        StartRace(options);
    }
    static std::shared_ptr<AiSetting> NoComputerCars() {
        // The change is made on a copy, as the normal settings are shared with other tests.
        auto ai = std::make_shared<AiSetting>(SettingUtility::NormalLevelAiSetting());
        ai->aiCount = 0;
        return ai;
    }
    // Signed offset from the middle of the road: full stick to 1 ends at a positive value, to -1
    // at a negative one.
    float X(const CarEntity* car) const { return DetectorOf(car)->LocalPositionInRoadSection().x; }
    // Keeps a computer car out of the player's way.
    void StopPlayer() {
        // With the move component gone nothing raises the speed again after it is set to 0, and
        // without the collide detector the parked car breaks nobody.
        player->RemoveComponent(EntityComponentID::CarLogicMove);
        player->RemoveComponent(EntityComponentID::CarCollideDetector);
        MovementOf(player)->forwardSpeed = 0;
    }
};

TEST_F(CarDrivingTest, TheStartDriftHandsOverToTheViewAndIgnoresTheStickMeanwhile) {
    StartOnStraights();
    // Full stick from the very first step, so the zero offset checked halfway shows that the input
    // is ignored and not merely absent.
    steering = [] { return 1.0f; };
    const float duration = player->CarSettingRef().beginDriftAnimDuration;
    RunFor(duration * 0.5f);
    EXPECT_TRUE(player->ContainComponent(EntityComponentID::CarViewDriftMovement));
    EXPECT_TRUE(player->ContainComponent(EntityComponentID::CarDriftingFlag));
    EXPECT_NEAR(X(player), 0, 1e-3f) << "no side movement during the start drift";
    RunFor(duration * 0.5f + 0.05f);
    EXPECT_FALSE(player->ContainComponent(EntityComponentID::CarViewDriftMovement));
    EXPECT_TRUE(player->ContainComponent(EntityComponentID::CarViewMove));
}

TEST_F(CarDrivingTest, FullSteeringStopsTheCarAtTheRoadEdgeOnEitherSide) {
    StartOnStraights(NoComputerCars());
    // The car's side may touch the edge, so its centre stops half a width earlier: a half road of
    // 6 and a half width of 1 would give 5.
    const float limit = SettingUtility::GameSetting().RoadHalfWidth() - player->HalfWidth();
    ASSERT_NE(player->LoadedModel(), nullptr);
    for (float stick : {1.0f, -1.0f}) {
        steering = [stick] { return stick; };
        float widest = 0;
        // Replaces the watcher of the previous round instead of adding one, because that one
        // refers to a variable that no longer exists.
        watchers.assign(1, [&] { widest = std::max(widest, std::abs(X(player))); });
        RunFor(3);
        EXPECT_LE(widest, limit + 1e-4f) << stick;
        // The widest offset shows that the edge is not overshot; this one shows that the car
        // really gets there and stays. In the second round it has to cross the whole road within
        // the 3 s.
        EXPECT_NEAR(X(player), stick * limit, 0.02f) << stick;
    }
}

TEST_F(CarDrivingTest, LettingGoAtSpeedSwingsTheModelBackAsADriftAndTheStickEndsIt) {
    StartOnStraights(NoComputerCars());
    // The swing back depends on speed, so the car must be close to its full forward speed before
    // the stick is used.
    ASSERT_TRUE(RunUntil(
        [&] { return MovementOf(player)->forwardSpeed >= 0.95f * player->CarSettingRef().ForwardSpeed(); },
        5));
    steering = [] { return 1.0f; };
    RunFor(0.35f);
    // Guards the precondition: below this side speed, letting go would not start a drift and the
    // test would say nothing.
    ASSERT_GE(MovementOf(player)->sideSpeed,
              player->CarSettingRef().resetTowardsDriftingEnableWhenSideSpeedGreaterThan);
    steering = [] { return 0.0f; };
    RunFor(2 * kStep);
    EXPECT_TRUE(player->ContainComponent(EntityComponentID::CarDriftingFlag));
    steering = [] { return -1.0f; };
    RunFor(2 * kStep);
    EXPECT_FALSE(player->ContainComponent(EntityComponentID::CarDriftingFlag));
}

TEST_F(CarDrivingTest, ASwingBackCutShortGivesItsDriftingReasonBack) {
    StartOnStraights(NoComputerCars());
    ASSERT_TRUE(RunUntil(
        [&] { return MovementOf(player)->forwardSpeed >= 0.95f * player->CarSettingRef().ForwardSpeed(); },
        5));
    steering = [] { return 1.0f; };
    RunFor(0.35f);
    steering = [] { return 0.0f; };
    RunFor(2 * kStep);
    ASSERT_TRUE(player->ContainComponent(EntityComponentID::CarDriftingFlag));
    // Takes away the component that is swinging the model back, in the middle of the swing. It has
    // to return its drifting reason on removal, as nothing else would do so later.
    player->RemoveComponent(EntityComponentID::CarViewMove);
    Frame();
    EXPECT_FALSE(player->ContainComponent(EntityComponentID::CarDriftingFlag))
        << "the car would drift until hidden";
}

TEST_F(CarDrivingTest, TheDriftingFlagCountsItsReasons) {
    StartOnStraights();
    // The start drift holds a reason of its own. It must be given back first, or the counts below
    // would be one too high.
    RunFor(1.5f);
    ASSERT_FALSE(player->ContainComponent(EntityComponentID::CarDriftingFlag));
    CarDriftingFlag::Set(player, true);
    CarDriftingFlag::Set(player, true);
    // Two reasons set and one returned leave one, so the flag stays; returning the second removes
    // it.
    CarDriftingFlag::Set(player, false);
    EXPECT_TRUE(player->ContainComponent(EntityComponentID::CarDriftingFlag));
    CarDriftingFlag::Set(player, false);
    EXPECT_FALSE(player->ContainComponent(EntityComponentID::CarDriftingFlag));
}

TEST_F(CarDrivingTest, AWeavingComputerCarTurnsBackAtEachEdgeOfAStraight) {
    auto ai = std::make_shared<AiSetting>(SettingUtility::NormalLevelAiSetting());
    ai->aiCount = 2;
    // A probability of 1 makes every computer car weave, and equal minimum and maximum values take
    // the chance out of its side speed and its pause.
    ai->canSideMoveProbability = 1;
    ai->sideMaxSpeedRatioMin = ai->sideMaxSpeedRatioMax = 0.1f;
    ai->waitingAtEdgeMinTime = ai->waitingAtEdgeMaxTime = 0.2f;
    StartOnStraights(ai);
    StopPlayer();
    CarEntity* weaver = match->AllAiList().front();
    ASSERT_NE(weaver->LoadedModel(), nullptr);
    const auto* control = weaver->GetComponent<CarAiControl>(EntityComponentID::CarAiControl);
    ASSERT_TRUE(control && control->CanSideMove());
    int turns = 0;
    int direction = control->MoveDirection();
    watchers.push_back([&] {
        if (control->MoveDirection() != direction) ++turns;
        direction = control->MoveDirection();
    });
    RunFor(12);
    // A third turn needs a car that has turned back at both edges and come round again, so one
    // that sticks at an edge fails.
    EXPECT_GE(turns, 3) << "the car stopped turning back at the edges";
}

// At each edge a weaving car holds still, steering 0, for the time it drew there, then turns.
TEST_F(CarDrivingTest, AWeavingComputerCarPausesAtTheEdgeForItsDrawnTimeBeforeTurning) {
    auto ai = std::make_shared<AiSetting>(SettingUtility::NormalLevelAiSetting());
    ai->aiCount = 1;
    ai->canSideMoveProbability = 1;
    ai->sideMaxSpeedRatioMin = ai->sideMaxSpeedRatioMax = 0.1f;
    ai->waitingAtEdgeMinTime = 0.3f;
    ai->waitingAtEdgeMaxTime = 0.7f;
    StartOnStraights(ai);
    StopPlayer();
    CarEntity* weaver = match->AllAiList().front();
    const auto* control = weaver->GetComponent<CarAiControl>(EntityComponentID::CarAiControl);
    ASSERT_TRUE(control && control->CanSideMove());
    // One stop at an edge: the waiting time read when the car turned to face the other way, and
    // the steps it then spent without side speed.
    struct Pause {
        float drawn;
        int stillFrames;
    };
    std::vector<Pause> pauses;
    bool pausing = false;
    int direction = control->MoveDirection();
    watchers.push_back([&] {
        // The direction flips when the pause begins, not when it ends, so the countdown is read
        // here at its full value. Counting starts with the next step.
        if (control->MoveDirection() != direction) {
            direction = control->MoveDirection();
            pauses.push_back({control->WaitingCountDown(), 0});
            pausing = true;
            return;
        }
        if (!pausing) return;
        if (MovementOf(weaver)->sideTargetSpeed == 0) {
            ++pauses.back().stillFrames;
        } else {
            pausing = false;
            // The first steering after the pause must agree in sign with the direction taken when
            // it began.
            EXPECT_EQ(MovementOf(weaver)->sideTargetSpeed > 0, direction > 0)
                << "it turns the way it now faces";
        }
    });
    RunFor(12);
    ASSERT_GE(pauses.size(), 2u);
    pauses.pop_back();  // the last may still be running
    for (const Pause& p : pauses) {
        EXPECT_GE(p.drawn, ai->waitingAtEdgeMinTime);
        EXPECT_LE(p.drawn, ai->waitingAtEdgeMaxTime);
        // Steps turned into seconds must match the draw to within one and a half steps. With a
        // step of 0.02 and a draw of 0.5, 24 to 26 still steps would pass.
        EXPECT_NEAR(static_cast<float>(p.stillFrames) * kStep, p.drawn, kStep * 1.5f);
    }
}

TEST_F(CarDrivingTest, ACarBrakingPastTheFinishBreaksWhatItHitsWithoutSpeedingUp) {
    StartOnStraights();
    ASSERT_TRUE(RunUntil([&] { return playerFinished; }, 60));
    Frame();
    CarEntity* victim = match->AllAiList().front();
    // The player may have broken a car on its way to the finish, so the other end of the list is
    // tried before giving up.
    if (Broken(victim)) victim = match->AllAiList().back();
    ASSERT_FALSE(Broken(victim));
    // Without its move components the victim stays where it is put, and the braking car has to run
    // into it.
    victim->RemoveComponent(EntityComponentID::CarLogicMove);
    victim->RemoveComponent(EntityComponentID::CarViewMove);
    Frame();
    // Puts the victim a twentieth of the road piece ahead of the player and in the same lane: a
    // player at 0.40 finds it at 0.45.
    PlaceOnRoad(victim, DetectorOf(player)->CurrentRoadEntity(),
                DetectorOf(player)->CurrentRoadEntity()->CalculatePercentAlongRoad(
                    player->CachedTransform()->Position()) +
                    0.05f,
                X(player));
    float speed = MovementOf(player)->forwardSpeed;
    bool sped = false;
    watchers.push_back([&] {
        // Compared with the previous step, so even a short gain in speed is noticed; the boost
        // that follows a break in the race must not happen here.
        if (MovementOf(player)->forwardSpeed > speed) sped = true;
        speed = MovementOf(player)->forwardSpeed;
    });
    ASSERT_TRUE(RunUntil([&] { return Broken(victim); }, 3)) << "the braking car went through";
    RunFor(0.5f);
    EXPECT_FALSE(sped);
    EXPECT_FALSE(player->ContainComponent(EntityComponentID::CarBoosting));
}

TEST_F(CarDrivingTest, AHiddenCarStopsItsLandingSettleAndItsCoins) {
    StartOnStraights();
    RunFor(1.5f);
    player->AddComponent<CarRampBoosterJump>();
    // The car has to be down and in its settling phase, since that motion is what hiding must
    // stop.
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto* jump =
                player->GetComponent<CarRampBoosterJump>(EntityComponentID::CarRampBoosterJump);
            return jump && jump->CurrentPhase() == CarRampBoosterJump::JumpPhase::FinalShake;
        },
        5));
    CarEntity* victim = match->AllAiList().front();
    auto breaker = victim->AddComponent<CarBreaker>(player->GetCarSetting(), player);
    breaker->Break({0, 0, 30}, false);
    // Hidden in the same step as the break, before any coin is out, so coins still due must be
    // dropped along with it.
    EntityUtility::HideEntity(victim);
    engine::Node* pitch = player->XRotateRoot();
    EntityUtility::HideEntity(player);
    Frame();
    // Read one step after hiding; the exact comparison a second later then shows that nothing goes
    // on turning the node.
    const glm::quat settled = pitch->LocalRotation();
    RunFor(1);
    EXPECT_EQ(pitch->LocalRotation(), settled) << "the settle goes on turning a hidden car";
    EXPECT_EQ(ShownCount([](engine::Entity* e) { return dynamic_cast<RaceCoinEntity*>(e) != nullptr; }), 0)
        << "coins of a hidden wreck were thrown";
    // The front entry is read only when the check fails, so an empty log is no problem here.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(CarDrivingTest, ABreakThrowsCoinsAndPartsAndTheWreckIsClearedAfterTenSeconds) {
    StartOnStraights();
    StopPlayer();
    CarEntity* victim = match->AllAiList().front();
    ASSERT_NE(victim->LoadedModel(), nullptr);
    auto breaker = victim->AddComponent<CarBreaker>(player->GetCarSetting(), player);
    breaker->Break({0, 0, 30}, true);
    // The parts come loose within Break itself, so the count is complete before another step runs.
    EXPECT_EQ(breaker->FreedPartCount(), static_cast<int>(victim->LoadedModel()->CarParts().size()));
    EXPECT_FALSE(victim->ContainComponent(EntityComponentID::CarLogicMove));
    RunFor(0.2f);
    EXPECT_EQ(ShownCount([](engine::Entity* e) { return dynamic_cast<RaceCoinEntity*>(e) != nullptr; }),
              SettingUtility::GameSetting().breakCarThrowOutCoinCount);
    // Added to the 0.2 s already run, this ends just past the clearing time, when coins and model
    // must both be gone.
    RunFor(CarBreaker::DisappearTime);
    EXPECT_TRUE(breaker->IsReseted());
    EXPECT_FALSE(victim->ContainComponent(EntityComponentID::CarModelLoader));
    EXPECT_EQ(ShownCount([](engine::Entity* e) { return dynamic_cast<RaceCoinEntity*>(e) != nullptr; }), 0);
}

TEST_F(CarDrivingTest, TheCarNeverLeansFarWithoutAStickOrPastFullStick) {
    // The start drift alone, then swipes: a short full one let go at speed, one made during a boost,
    // and one held into the road's edge.
    StartOnStraights(NoComputerCars());
    float widest = 0;
    auto yaw = [&] { return std::abs(RaceMath::Yaw(player->YRotateRoot()->LocalRotation())); };
    // Keeps the largest lean since the last reset; the loop below resets it for each swipe, so one
    // case does not spoil the next.
    watchers.push_back([&] { widest = std::max(widest, yaw()); });
    RunFor(3);
    EXPECT_LE(widest, 30.0f) << "the start drift";
    EXPECT_NEAR(yaw(), 0, 0.5f) << "no stick, no lean";
    const float full = player->CarSettingRef().modelMaxSideAngle;
    struct Case {
        const char* what;
        float stick, holdSeconds;
        bool boosted;
    };
    for (auto [what, stick, hold, boosted] :
         {Case{"a quick swipe", 1, 0.2f, false}, Case{"during a boost", -1, 0.3f, true},
          Case{"into the edge", 1, 2, false}}) {
        widest = 0;
        if (boosted) {
            // The boost is started first and given 0.1 s, so that the whole swipe falls within its
            // 3 s.
            CarBoosting::Of(*player)->BoostOnce(30, 3);
            RunFor(0.1f);
        }
        // The pad fires on a drag and on the release only: a thumb held still fires nothing.
        steering = nullptr;
        Steer(stick);
        RunFor(hold);
        Steer(0);
        // Time for the model to swing back. The peak may pass the full-stick angle by no more than
        // half a degree, and the car must point straight again before the next case starts.
        RunFor(2);
        EXPECT_LE(widest, full + 0.5f) << what;
        EXPECT_NEAR(yaw(), 0, 0.5f) << what;
    }
}

}  // namespace
}  // namespace game::test
