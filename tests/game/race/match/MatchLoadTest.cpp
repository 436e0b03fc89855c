/*
 * Exercises the loading of a match: which levels the computer cars get, where booster pads land,
 * and how the road is shortened and measured. The first test calls the static level draw directly,
 * while the others start a real race on a straight road and inspect the lists held by the match.
 * Tests that start several races remove the race systems by hand between rounds, because the next
 * start needs a cleared match.
 */
#include <algorithm>

#include "game/race/RaceFixture.h"
#include "game/race/road/BoosterEntity.h"

namespace game::test {
namespace {

TEST(MatchLevelListTest, DrawsLevelsBesideThePlayersAscendingAndRepeatsAShortRange) {
    engine::Engine engine;
    struct Case {
        std::vector<int> range;
        int count;
        int player;
        std::vector<int> levels;  // empty: any levels of the range but the player's
    };
    // With range 3 to 5 and the player at 4, only 3 and 5 remain, so six cars split into three of
    // each. Range 1 to 2 beside a player at 1 leaves just 2, repeated six times. Range 1 to 1 has
    // no alternative, so the player's own level is used. Range 4 to 10 leaves six levels for four
    // cars, so its result is checked only by its bounds.
    for (const auto& c :
         {Case{{1, 2}, 6, 1, {2, 2, 2, 2, 2, 2}}, Case{{1, 1}, 4, 1, {1, 1, 1, 1}},
          Case{{3, 5}, 6, 4, {3, 3, 3, 5, 5, 5}}, Case{{4, 10}, 4, 10, {}}, Case{{2, 4}, 0, 3, {}}}) {
        const std::vector<int> levels = NormalMatchLoadSystem::FullFillLevelList(c.range, c.count, c.player);
        SCOPED_TRACE(std::to_string(c.range[0]) + ".." + std::to_string(c.range[1]) + " x" +
                     std::to_string(c.count));
        ASSERT_EQ(levels.size(), static_cast<size_t>(c.count));
        EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
        if (!c.levels.empty()) {
            EXPECT_EQ(levels, c.levels);
        }
        for (int level : levels) {
            EXPECT_GE(level, c.range[0]);
            EXPECT_LE(level, c.range[1]);
            // A range of a single level cannot avoid the player, so the inequality is only
            // demanded when there is a choice.
            if (c.range[0] != c.range[1]) {
                EXPECT_NE(level, c.player);
            }
        }
    }
}

class MatchLoadTest : public RaceFixture {
protected:
    int LevelOf(const CarEntity* car) const {
        return car->GetComponent<CarModelLoader>(EntityComponentID::CarModelLoader)->CarLevel();
    }
};

TEST_F(MatchLoadTest, NearerComputerCarsGetTheWeakerLevelsAndNoneThePlayersOwn) {
    for (int player : {10, 3, 1}) {
        RaceOptions options;
        options.maxUnlockCarLevel = player;
        options.ai = std::make_shared<AiSetting>(SettingUtility::FirstLevelAiSetting());
        options.road = StraightRoad();
        StartRace(options);
        const auto& ais = match->AllAiList();
        ASSERT_EQ(ais.size(), 5u);
        const auto* row = VehicleTable::Find(player);
        for (size_t i = 0; i < ais.size(); ++i) {
            // The first four cars in the list draw from the low range and the fifth from the high
            // range of the player's own table row.
            const auto& range = i < 4 ? row->LowAiLevelRangeList() : row->HighAiLevelRangeList();
            EXPECT_GE(LevelOf(ais[i]), range[0]) << "player " << player << " car " << i;
            EXPECT_LE(LevelOf(ais[i]), range[1]) << "player " << player << " car " << i;
            if (player > 1) {
                EXPECT_NE(LevelOf(ais[i]), player);
            }
            // This also compares the fifth car with the fourth, so the order must hold across the
            // change from the low range to the high one.
            if (i > 0) {
                EXPECT_GE(LevelOf(ais[i]), LevelOf(ais[i - 1]));
            }
            if (i < 4) {
                EXPECT_LE(LevelOf(ais[i]), player) << "a weaker car above the player";
            }
        }
        // The loop starts another race with the same fixture, so the systems of this one go first.
        // The frame lets the removal finish before the entities are counted.
        systems.RemoveSystem(SystemID::NormalMatchLoadSystem);
        systems.RemoveSystem(SystemID::LocalPlayerCarLoadSystem);
        for (int id : {SystemID::CarCollideSystem, SystemID::MatchPlaceSystem, SystemID::RaceCoinHandleSystem,
                       SystemID::GameDataSystem, SystemID::DynamicDifficultySystem})
            systems.RemoveSystem(id);
        Frame();
        EXPECT_EQ(entities->LoadedEntityCount(), 0) << "the match is not cleared";
    }
}

TEST_F(MatchLoadTest, ShorteningTheFirstRaceMovesCarsOffTheRemovedPiecesAndMeasuresTheRoadLeft) {
    RaceOptions options;
    options.firstRace = true;
    options.road = StraightRoad(40);
    StartRace(options);
    RunFor(0.5f);
    // Held by reference, so later searches and sizes see the list as it is after the road has been
    // cut.
    const auto& roads = match->AllRoadEntities();
    const size_t at =
        std::find(roads.begin(), roads.end(), DetectorOf(player)->CurrentRoadEntity()) - roads.begin();
    CarEntity* ahead = match->AllAiList().back();
    // Twenty pieces past the player's own is far enough for the shortening to remove it: with the
    // player on index 3 this is index 23.
    RoadEntity* doomed = roads[at + 20];
    PlaceOnRoad(ahead, doomed, 0.5f, 2);
    ASSERT_EQ(DetectorOf(ahead)->CurrentRoadEntity(), doomed);
    match->DeployFinishToAheadOfLocalPlayer();
    // The pointer is only compared by address here, so it does not matter what has become of the
    // piece.
    EXPECT_EQ(std::find(roads.begin(), roads.end(), doomed), roads.end()) << "the piece was not removed";
    ASSERT_NE(DetectorOf(ahead)->CurrentRoadEntity(), nullptr) << "the car hangs where its piece was";
    EXPECT_NE(std::find(roads.begin(), roads.end(), DetectorOf(ahead)->CurrentRoadEntity()), roads.end());
    EXPECT_GT(DistanceOf(ahead), DistanceOf(player)) << "the car must stay ahead";
    Frame();
    // The total kept by the place system must match a fresh sum over the remaining race pieces, or
    // progress would still be divided by the old, longer road.
    EXPECT_FLOAT_EQ(place->RaceRoadsTotalLength(),
                    RoadUtility::CalculateRoadsTotalLength(match->RaceRoadsEntities()));
    EXPECT_TRUE(logged.empty()) << logged.front();
    // Measured again from where the player is: a second call with the finish that close changes nothing.
    const size_t left = roads.size();
    match->DeployFinishToAheadOfLocalPlayer();
    EXPECT_EQ(roads.size(), left);
}

TEST_F(MatchLoadTest, ACarThatLosesTheRoadKeepsItsLastDistance) {
    RaceOptions options;
    options.road = StraightRoad();
    StartRace(options);
    RunFor(2);
    // The piece under the player goes: nothing below the car any more.
    EntityUtility::HideEntity(DetectorOf(player)->CurrentRoadEntity());
    Frame();
    Frame();
    // Taken after the piece was hidden, so this is the value that has to survive the next half
    // second without a road.
    const float progress = place->LocalPlayerMatchProgress();
    ASSERT_GT(progress, 0);
    RunFor(0.5f);
    // Confirms that the detector really has no road, otherwise the unchanged progress would prove
    // nothing.
    EXPECT_EQ(DetectorOf(player)->CurrentRoadEntity(), nullptr);
    EXPECT_FLOAT_EQ(place->LocalPlayerMatchProgress(), progress);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(MatchLoadTest, TheFinishPieceCountsAtItsFullLengthSoProgressNeverSnapsBack) {
    RaceOptions options;
    options.road = StraightRoad(20);
    StartRace(options);
    RoadEntity* finish = match->AllRoadEntities().back();
    ASSERT_NE(finish->FinishLine(), nullptr);
    float lastProgress = 0;
    bool snapped = false;
    // A drop between two samples sets the flag for good, so even a dip lasting one sample is still
    // known when the test ends.
    watchers.push_back([&] {
        if (place->LocalPlayerMatchProgress() < lastProgress) snapped = true;
        lastProgress = place->LocalPlayerMatchProgress();
    });
    ASSERT_TRUE(RunUntil([&] { return DetectorOf(player)->CurrentRoadEntity() == finish; }, 30));
    Frame();
    // Being anywhere on the finish piece is enough: the distance already covers the whole race
    // length and progress reads 1 before the car reaches the far end.
    EXPECT_GE(DistanceOf(player), place->RaceRoadsTotalLength());
    EXPECT_FLOAT_EQ(place->LocalPlayerMatchProgress(), 1);
    RunUntil([&] { return playerFinished; }, 10);
    RunFor(3);
    EXPECT_FALSE(snapped);
}

TEST_F(MatchLoadTest, PadsSpreadOverTheirRangeAndTheRestLandsOnItsLastPiece) {
    struct Case {
        int min, max, start, end;
        std::vector<int> pieces;  // race piece index of each pad
    };
    // The end index is exclusive. Two pads over 10 to 20 share ten pieces, five each, and land on
    // the last of each share, 14 and 19. Three pads over 10 to 13 get one piece each. A range that
    // ends before it starts yields no pads.
    for (const auto& c : {Case{1, 1, 10, 20, {19}}, Case{2, 2, 10, 20, {14, 19}},
                          Case{3, 3, 10, 13, {10, 11, 12}}, Case{1, 1, 5, 4, {}}}) {
        auto road = StraightRoad(30);
        // Equal minimum and maximum counts take chance out of the number of pads.
        road->planeBoosterSpawnMinCount = c.min;
        road->planeBoosterSpawnMaxCount = c.max;
        road->planeBoosterSpawnStartRoadUnitIndex = c.start;
        road->planeBoosterSpawnEndRoadUnitIndex = c.end;
        road->rampBoosterSpawnStartRoadUnitIndex = 40;  // beyond the road: no ramp
        road->rampBoosterSpawnEndRoadUnitIndex = 41;
        RaceOptions options;
        options.road = road;
        StartRace(options);
        std::vector<int> pieces;
        for (BoosterEntity* booster : match->AllBoosterEntities()) {
            EXPECT_EQ(booster->GetBoosterType(), BoosterType::Plane);
            // A road detector is attached to the pad to ask which piece lies under it, and that
            // piece is then turned into its index along the race.
            auto* detector = booster->AddComponent<RoadDetector>(std::string("probe")).get();
            const auto& race = match->RaceRoadsEntities();
            pieces.push_back(static_cast<int>(
                std::find(race.begin(), race.end(), detector->CurrentRoadEntity()) - race.begin()));
        }
        // Only the set of pieces matters, not the order in which the pads were created.
        std::sort(pieces.begin(), pieces.end());
        EXPECT_EQ(pieces, c.pieces) << c.min << " pads from " << c.start << " to " << c.end;
        for (int id : {SystemID::NormalMatchLoadSystem, SystemID::LocalPlayerCarLoadSystem,
                       SystemID::CarCollideSystem, SystemID::MatchPlaceSystem, SystemID::RaceCoinHandleSystem,
                       SystemID::GameDataSystem, SystemID::DynamicDifficultySystem})
            systems.RemoveSystem(id);
        Frame();
    }
}

}  // namespace
}  // namespace game::test
