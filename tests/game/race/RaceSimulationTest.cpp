/*
 * Runs whole simulated races and checks what comes out of them: a finished drive, broken cars,
 * jumps, the shortened first race, a spread-out field and repeatability from a seed. A simple
 * driver, fed in through the steering callback, aims at the nearest target ahead. Watchers sample
 * the state while the race steps, because a jump or slow motion is gone again by the time the
 * expectations are read. Two helper classes reuse the fixture outside its test macro, so that one
 * test can run several races, each in an object of its own, and compare their results.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "game/cars/CarModelEntity.h"
#include "game/race/RaceFixture.h"
#include "game/race/car/CarAiControl.h"
#include "game/race/car/CarBoosting.h"
#include "game/race/car/CarRampBoosterJump.h"
#include "game/race/coins/RaceCoinEntity.h"
#include "game/race/road/BoosterEntity.h"

namespace game::test {
namespace {

class RaceSimulationTest : public RaceFixture {
protected:
    // The player's view of a point: how far ahead along the road and how far to the right.
    glm::vec2 InRoad(const glm::vec3& world) const {
        const RoadDetector* d = DetectorOf(player);
        // Both axes are those of the road at the player, so around a bend the result is a
        // straight-line estimate and not the distance along the road. A point 3 to the right and
        // 40 ahead gives {3, 40}; one behind the player has a negative y.
        const glm::vec3 v = world - d->CurrentRoadCenter();
        return {glm::dot(v, d->CurrentRoadRight()), glm::dot(v, d->CurrentRoadForward())};
    }
    float PlayerX() const { return DetectorOf(player)->LocalPositionInRoadSection().x; }

    // Steers to the booster or the computer car just ahead, else holds the middle.
    float Hunt() const {
        const RoadDetector* d = DetectorOf(player);
        // Without a road under the player there are no axes to measure with, so the stick stays
        // centred.
        if (!d || !d->CurrentRoadEntity()) return 0;
        // Larger than either search window below, so the first candidate in range replaces it; a
        // value still above 1e8 later means that no booster was chosen.
        float best = 1e9f;
        float targetX = 0;
        for (const BoosterEntity* booster : match->AllBoosterEntities()) {
            // A booster with its collider off is no target; the seeded race counts taken pads by
            // the same flag.
            if (!booster->BoosterCollider()->Enabled()) continue;
            const glm::vec2 p = InRoad(booster->CachedTransform()->Position());
            // The lower bound drops a booster that is almost under the car, where steering can no
            // longer help, and lets the next one become the target.
            if (p.y > 2 && p.y < 90 && p.y < best) {
                best = p.y;
                targetX = p.x;
            }
        }
        // Cars are looked at only when no booster qualified, so a booster 80 ahead wins over a car
        // 10 ahead.
        if (best > 1e8f)
            for (const CarEntity* ai : match->AllAiList()) {
                if (Broken(ai)) continue;
                const glm::vec2 p = InRoad(ai->CachedTransform()->Position());
                if (p.y > 0 && p.y < 120 && p.y < best) {
                    best = p.y;
                    targetX = p.x;
                }
            }
        // The stick grows with the side offset: 0.5 to the right gives 0.4, and from 1.25 on it is
        // full. With no target targetX is still 0, which brings the car back to the middle.
        return std::clamp((targetX - PlayerX()) * 0.8f, -1.0f, 1.0f);
    }
};

TEST_F(RaceSimulationTest, APlayerWhoHuntsBoostersAndCarsDrivesTheWholeRoadBreaksCarsAndFinishes) {
    StartRace();
    steering = [this] { return Hunt(); };
    const float halfRoad = SettingUtility::GameSetting().RoadHalfWidth();
    std::set<std::string> kinds;
    bool boosted = false, jumped = false, landed = false, offRoad = false, pastEdge = false;
    float highest = 0, lowestTimeScale = 1;
    int coinsShown = 0;
    // Goes up once for each collide event, however many coins the hit throws.
    engine.Events().Subscribe(GameEventID::OnCarCollide, engine::HandlerKey::Of(this, 2),
                              [&](const engine::GameEventArgs&) { ++coinsShown; });
    int lastPlace = place->LocalPlayerPlace();
    bool placeWorsened = false;
    watchers.push_back([&] {
        const RoadDetector* d = DetectorOf(player);
        // The road limits are checked only up to the finish; braking after it is covered by other
        // tests.
        if (!playerFinished) {
            if (!d->CurrentRoadEntity()) offRoad = true;
            // Half the car's width is added so that its side, not its centre, has to stay on the
            // road; the small margin absorbs float rounding.
            if (std::abs(d->LocalPositionInRoadSection().x) + player->HalfWidth() > halfRoad + 1e-3f)
                pastEdge = true;
        }
        if (const RoadEntity* road = d->CurrentRoadEntity()) {
            const auto& desc = road->Description();
            // The finish line is tested first, so a piece that carries it counts as "finish"
            // whatever its shape. The four names must match those looked up after the run.
            kinds.insert(desc.finishLineAt >= 0                                  ? "finish"
                         : !desc.IsCurve()                                       ? "straight"
                         : desc.path.bend == engine::StripPath::Bend::Horizontal ? "horizontal"
                                                                                 : "vertical");
        }
        // A boost during a ramp jump does not count, so this flag stands for a boost with the
        // wheels on the road.
        if (player->ContainComponent(EntityComponentID::CarBoosting) &&
            !player->ContainComponent(EntityComponentID::CarRampBoosterJump))
            boosted = true;
        if (player->ContainComponent(EntityComponentID::CarRampBoosterJump)) {
            jumped = true;
            highest = std::max(highest, player->XRotateRoot()->LocalPosition().y);
        } else if (jumped) {
            // Overwritten at every sample outside a jump, so the final value tells whether the car
            // was exactly at height 0 when last seen, not merely at some moment after a jump.
            landed = player->XRotateRoot()->LocalPosition().y == 0;
        }
        lowestTimeScale = std::min(lowestTimeScale, engine.GetTime().TimeScale());
        // A larger place number means that somebody overtook the player, which must not happen to
        // a driver who hunts.
        if (place->LocalPlayerPlace() > lastPlace) placeWorsened = true;
        lastPlace = place->LocalPlayerPlace();
    });
    ASSERT_TRUE(RunUntil([&] { return playerFinished; }, 120)) << "the player never reached the finish line";
    EXPECT_FALSE(offRoad);
    EXPECT_FALSE(pastEdge);
    for (const char* kind : {"straight", "horizontal", "vertical", "finish"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_TRUE(boosted) << "no booster pad taken";
    EXPECT_TRUE(jumped) << "no ramp taken";
    EXPECT_GT(highest, 1.0f);
    EXPECT_TRUE(landed);
    EXPECT_GE(collide->Combo(), 1);
    EXPECT_GE(coinsShown, 1);
    EXPECT_LT(lowestTimeScale, 0.5f);
    EXPECT_FALSE(placeWorsened);
    // The finish is reported while the car still rolls, so braking is waited for separately. The
    // three seconds after it give the slow motion time to return to normal speed.
    ASSERT_TRUE(RunUntil([&] { return MovementOf(player)->forwardSpeed == 0; }, 10))
        << "the player did not brake";
    RunFor(3);
    EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 1.0f);
    ASSERT_TRUE(RunUntil(
        [&] {
            // A broken car can no longer reach the line, so it counts as done; otherwise this wait
            // would run into its limit.
            for (const CarEntity* ai : match->AllAiList())
                if (!Broken(ai) && !Finished(ai)) return false;
            return true;
        },
        60))
        << "a computer car never finished";
}

TEST_F(RaceSimulationTest, TheFirstRaceIsShortenedAheadOfThePlayerAndEveryCarStillFinishes) {
    RaceOptions options;
    options.firstRace = true;
    options.maxUnlockCarLevel = 1;
    StartRace(options);
    steering = [this] { return Hunt(); };
    const int placeToShorten =
        SettingUtility::GameSetting().firstRaceDeleteAheadOfPlayerRoadWhenPlayerInPlace;
    // Taken before the first step, as the shortening removes road entities and the count must end
    // up below this.
    const size_t before = match->AllRoadEntities().size();
    bool stranded = false;
    bool totalStale = false;
    // Starting from 0 makes the first sample count as a place change for any place other than 0,
    // so a player who begins within the limit triggers the shortening at once.
    int lastPlace = 0;
    watchers.push_back([&] {
        // The first-race procedure shortens the road on each place change at or above that place.
        for (const CarEntity* ai : match->AllAiList())
            if (!Broken(ai) && !Finished(ai) && !DetectorOf(ai)->CurrentRoadEntity()) stranded = true;
        // Compares the length the place system holds with one summed afresh. The check stands
        // before the shortening call below, so the place system has until the next sample to take
        // in the new road.
        if (std::abs(place->RaceRoadsTotalLength() -
                     RoadUtility::CalculateRoadsTotalLength(match->RaceRoadsEntities())) > 1e-3f)
            totalStale = true;
        if (place->LocalPlayerPlace() != lastPlace && place->LocalPlayerPlace() <= placeToShorten)
            match->DeployFinishToAheadOfLocalPlayer();
        lastPlace = place->LocalPlayerPlace();
    });
    ASSERT_TRUE(RunUntil([&] { return playerFinished; }, 120));
    EXPECT_LT(match->AllRoadEntities().size(), before) << "the road was never shortened";
    EXPECT_FALSE(stranded) << "a computer car was left without road";
    // A few more steps, so that a shortening made in the last sampled step is measured too.
    RunFor(0.1f);
    EXPECT_FALSE(totalStale) << "the place system measured on the road before the shortening";
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const CarEntity* ai : match->AllAiList())
                if (!Broken(ai) && !Finished(ai)) return false;
            return true;
        },
        60))
        << "a computer car never finished";
    // The first race pays a fixed sum, so the amount must match exactly, whatever the drive broke
    // on its way.
    EXPECT_EQ(coins->AccumulateCoinInRace(),
              BigInteger(SettingUtility::GameSetting().firstRaceFixedCoinReward));
}

// The rules that keep a race in doubt, on a few seeds: a driver that keeps its hands off takes
// fewer pads and rams fewer cars that keep their lane than one who hunts them, the field is spread
// along the road when it settles, and the hunter ends in better places.
class SeededRace final : public RaceSimulationTest {
public:
    // GoogleTest declares this pure virtual; the empty body lets a plain TEST create the object
    // itself. The runner does not call SetUp or TearDown on such an object, so Run relies on
    // construction and StartRace alone.
    void TestBody() override {}

    // A lower place is better. The ramming count leaves out weaving cars, and the spread leaves
    // out the player.
    struct Outcome {
        int place = 0;
        int padsTaken = 0;
        int rammedOutOfLane = 0;
        float spreadMetres = 0;
        float seconds = 0;
    };
    Outcome Run(uint64_t seed, bool hunts) {
        RaceOptions options;
        options.seed = seed;
        options.maxUnlockCarLevel = 10;
        StartRace(options);
        // Without hunting no steering is set here: that is the driver who keeps hands off.
        if (hunts) steering = [this] { return Hunt(); };
        Outcome out;
        // Counts the flat pads that can still be taken. Taking one switches its collider off, so 9
        // at the start and 5 at the end mean 4 taken.
        auto pads = [&] {
            int n = 0;
            for (const BoosterEntity* b : match->AllBoosterEntities())
                n += b->GetBoosterType() == BoosterType::Plane && b->BoosterCollider()->Enabled();
            return n;
        };
        const int padsAtStart = pads();
        Frame();  // the computer drivers draw whether they weave when they attach
        std::set<const CarEntity*> weaving;
        for (const CarEntity* ai : match->AllAiList())
            if (const auto* control = ai->GetComponent<CarAiControl>(EntityComponentID::CarAiControl);
                control && control->CanSideMove())
                weaving.insert(ai);
        engine.Events().Subscribe(GameEventID::OnCarCollide, engine::HandlerKey::Of(this, 4),
                                  [&](const engine::GameEventArgs& e) {
                                      const auto* hit = EventArgsAs<OnCarCollideEventArgs>(e);
                                      // A weaving car may cross the player's path by itself, so
                                      // hitting it says nothing about the driver and is not
                                      // counted.
                                      if (hit && hit->collideCar && !weaving.count(hit->collideCar))
                                          ++out.rammedOutOfLane;
                                  });
        RunFor(12);
        // The gap between the foremost and the rearmost computer car, broken ones included:
        // distances of 350 and 820 give 470.
        float first = 1e9f, last = 0;
        for (const CarEntity* ai : match->AllAiList()) {
            first = std::min(first, DistanceOf(ai));
            last = std::max(last, DistanceOf(ai));
        }
        out.spreadMetres = last - first;
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(RunUntil([&] { return playerFinished; }, 120)) << "seed " << seed;
        out.place = place->LocalPlayerPlace();
        // Simulated time, the number of steps times their fixed length, so it does not depend on
        // the speed of the machine.
        out.seconds = static_cast<float>(frames) * kStep;
        out.padsTaken = padsAtStart - pads();
        return out;
    }
};

// Each run gets a temporary race that is destroyed before the next one is made. Pads and hits are
// compared seed by seed, but places only as a sum over the three seeds, so one unlucky race does
// not fail the test.
TEST(RaceRulesTest, HuntingPadsAndCarsPaysAndTheFieldIsSpreadOut) {
    int idlePlaces = 0, huntPlaces = 0;
    for (uint64_t seed : {3u, 4u, 5u}) {
        const SeededRace::Outcome idle = SeededRace().Run(seed, false);
        const SeededRace::Outcome hunt = SeededRace().Run(seed, true);
        // Pads and cars keep to the side lanes: only the drift out of a bend brings a car left to
        // itself onto one now and then.
        EXPECT_LT(idle.padsTaken, hunt.padsTaken) << "seed " << seed;
        EXPECT_LT(idle.rammedOutOfLane, hunt.rammedOutOfLane) << "seed " << seed;
        // Seven cars over the first few hundred metres: met one after another, not in a bunch.
        EXPECT_GT(idle.spreadMetres, 400) << "seed " << seed;
        idlePlaces += idle.place;
        huntPlaces += hunt.place;
    }
    EXPECT_LT(huntPlaces, idlePlaces);
}

// One whole race in a world of its own, its cars' positions once a second folded into a number.
class HashedRace final : public RaceSimulationTest {
public:
    void TestBody() override {}

    uint64_t Run(uint64_t seed) {
        RaceOptions options;
        options.seed = seed;
        StartRace(options);
        steering = [this] { return Hunt(); };
        uint64_t hash = 1469598103934665603ull;
        // Works on the bit pattern, so a difference in the last bit of one coordinate changes the
        // result; no tolerance is intended. The multiplication may overflow, which is well defined
        // for unsigned numbers.
        auto fold = [&hash](float v) {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        };
        // The result depends on the order of folding, so the list is fixed once: computer cars in
        // match order, then the player.
        std::vector<const CarEntity*> cars(match->AllAiList().begin(), match->AllAiList().end());
        cars.push_back(player);
        // Stops once the player has finished and stands still. The number of rounds also shapes
        // the hash, so a replay that ends a second later gives another number.
        for (int second = 0; second < 90 && !(playerFinished && MovementOf(player)->forwardSpeed == 0);
             ++second) {
            RunFor(1);
            for (const CarEntity* car : cars) {
                const glm::vec3 p = car->CachedTransform()->Position();
                for (float v : {p.x, p.y, p.z}) fold(v);
            }
        }
        EXPECT_TRUE(playerFinished) << "seed " << seed;
        return hash;
    }
};

TEST(RaceDeterminismTest, OneSeedReplaysTheSameRaceAndAnotherSeedAnotherOne) {
    const uint64_t first = HashedRace().Run(11);
    // Running seed 11 twice in one process also catches state that the first race leaves behind
    // and that would move a car in the second.
    EXPECT_EQ(HashedRace().Run(11), first);
    EXPECT_NE(HashedRace().Run(12), first);
}

}  // namespace
}  // namespace game::test
