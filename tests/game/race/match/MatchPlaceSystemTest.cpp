/*
 * Tests the ranking of the local player against two computer cars. The start-up helper strips the
 * cars of what moves them, sets them on known pieces and records each place change event. The
 * tests then move the player by hand and step frames, watching the place change by one step at a
 * time.
 */
#include "game/race/RaceFixture.h"

namespace game::test {
namespace {

// Two computer cars standing still ahead of a player who is moved about by hand.
class MatchPlaceSystemTest : public RaceFixture {
protected:
    void Start() {
        RaceOptions options;
        options.road = StraightRoad(30);
        auto ai = std::make_shared<AiSetting>(SettingUtility::NormalLevelAiSetting());
        ai->aiCount = 2;
        options.ai = ai;
        StartRace(options);
        // Without their movement, collision and control components the cars stay exactly where
        // they are put, so the ranking alone decides the outcome.
        for (CarEntity* car : {player, match->AllAiList()[0], match->AllAiList()[1]}) {
            for (int id : {EntityComponentID::CarLogicMove, EntityComponentID::CarViewMove,
                           EntityComponentID::CarViewDriftMovement, EntityComponentID::CarCollideDetector,
                           EntityComponentID::CarAiStartBoosting, EntityComponentID::CarAiControl})
                car->RemoveComponent(id);
        }
        Frame();
        const auto& race = match->RaceRoadsEntities();
        PlaceOnRoad(match->AllAiList()[0], race[5], 0.5f, -3);
        PlaceOnRoad(match->AllAiList()[1], race[6], 0.5f, 3);
        PlaceOnRoad(player, race[1], 0.5f, 0);
        // Subscribed only after the cars are placed, so changes delivered during the setup above
        // are not recorded.
        engine.Events().Subscribe(
            GameEventID::OnLocalPlayerPlaceChanged, engine::HandlerKey::Of(this, 9),
            [this](const engine::GameEventArgs& e) {
                places.push_back(EventArgsAs<OnLocalPlayerPlaceChangedEventArgs>(e)->place);
            });
        Frame();
        Frame();
    }
    std::vector<int> places;
};

TEST_F(MatchPlaceSystemTest, ThePlayerStartsLastAndPassesOneCarPerFrame) {
    Start();
    EXPECT_EQ(place->TotalPlayerCount(), 3);
    EXPECT_EQ(place->LocalPlayerPlace(), 3);
    EXPECT_FLOAT_EQ(place->FirstPlayerMatchProgress(),
                    DistanceOf(match->AllAiList()[1]) / place->RaceRoadsTotalLength());
    // Piece 8 lies beyond both cars on pieces 5 and 6, yet each frame gives up only one place: 3,
    // then 2, then 1.
    PlaceOnRoad(player, match->RaceRoadsEntities()[8], 0.5f, 0);
    Frame();
    EXPECT_EQ(place->LocalPlayerPlace(), 2);
    Frame();
    EXPECT_EQ(place->LocalPlayerPlace(), 1);
    EXPECT_FLOAT_EQ(place->FirstPlayerMatchProgress(), place->LocalPlayerMatchProgress());
    RunFor(kStep * 2);
    EXPECT_EQ(places, (std::vector<int>{2, 1}));
    // Places never get worse: the ranking keeps the list order.
    PlaceOnRoad(player, match->RaceRoadsEntities()[2], 0.5f, 0);
    RunFor(kStep * 3);
    EXPECT_EQ(place->LocalPlayerPlace(), 1);
}

TEST_F(MatchPlaceSystemTest, ACarThatHasFinishedCanNoLongerBeOvertaken) {
    Start();
    // The finished car is the one directly ahead of the player. It blocks that step, so the
    // unfinished car in front of it cannot be passed either.
    match->AllAiList()[0]->AddComponent<CarRaceCompleteFlag>();
    PlaceOnRoad(player, match->RaceRoadsEntities()[8], 0.5f, 0);
    RunFor(kStep * 3);
    EXPECT_EQ(place->LocalPlayerPlace(), 3);
}

}  // namespace
}  // namespace game::test
